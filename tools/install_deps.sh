#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing ZONDAR need, when missing.
set -euo pipefail

packages=(g++ cmake ninja-build libgtest-dev qt6-base-dev fonts-wine
          python3 python3-ezdxf python3-matplotlib
          clang libclang-rt-dev
          g++-mingw-w64-x86-64-posix wine wine64)
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
