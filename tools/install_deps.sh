#!/usr/bin/env bash
# Installs the Debian packages that building and running ZONDAR need, when missing; with
# --test, also those that its tests, the fuzzer and the Debian package build need.
set -euo pipefail

# fonts-dejavu-core gives the preview the face that names are drawn in.
packages=(g++ cmake ninja-build libgtest-dev qt6-base-dev fonts-wine fonts-dejavu-core)
if [ "${1:-}" = "--test" ]; then
    # llvm brings llvm-symbolizer, so that sanitizer and fuzzer reports name functions.
    # git and clang-format check the sources; locales brings localedef for the comma-locale tests.
    packages+=(python3 python3-ezdxf python3-matplotlib clang libclang-rt-dev llvm
               build-essential debhelper lintian help2man dpkg-dev fakeroot man-db git clang-format
               locales)
    # MinGW-w64 and Wine build ntf2dxf.exe and run its tests; Xvfb and xdotool drive the
    # Windows window, wixl and msitools build and check its MSI.
    packages+=(g++-mingw-w64-x86-64-posix wine wine64 xvfb xdotool wixl msitools)
fi
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Installing them needs root; as root, run:" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
