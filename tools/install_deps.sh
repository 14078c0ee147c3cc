#!/usr/bin/env bash
# Installs the Debian packages that ZONDAR needs, when missing: without an option those that
# build ntf2dxf; with --gui, also those of the desktop window; with --test, also those that the
# tests, the fuzzer, the Debian package build and the Windows build need.
set -euo pipefail

# ntf2dxf needs a C++20 compiler, CMake and Ninja, and nothing else.
packages=(g++ cmake ninja-build)
# The window is built on Qt 6 and drawn in Wine's fonts; fonts-dejavu-core gives the preview
# the face that names are drawn in.
gui_packages=(qt6-base-dev fonts-wine fonts-dejavu-core)
# The browser edition: Debian's Emscripten, which runs under Debian's node; its tests drive
# Debian's chromium through puppeteer-core from npm.
web_packages=(emscripten nodejs)
web_test_packages=(chromium fonts-dejavu-core)
# An npm that came with another node stays; Debian's would replace that node.
command -v npm >/dev/null || web_test_packages+=(npm)
if [ "${1:-}" = --web ]; then
    packages+=("${web_packages[@]}")
    shift
    if [ "${1:-}" = --test ]; then
        packages+=("${web_test_packages[@]}")
        shift
    fi
    [ $# -eq 0 ] || set -- --usage
fi
case "${1:-}" in
    "") ;;
    --gui) packages+=("${gui_packages[@]}") ;;
    --test)
        packages+=("${gui_packages[@]}" libgtest-dev)
        # llvm brings llvm-symbolizer, so that sanitizer and fuzzer reports name functions.
        # git and clang-format check the sources; locales brings localedef for the
        # comma-locale tests.
        packages+=(python3 python3-ezdxf python3-matplotlib clang libclang-rt-dev llvm
                   build-essential debhelper lintian help2man dpkg-dev fakeroot man-db git
                   clang-format locales)
        # MinGW-w64 and Wine build ntf2dxf.exe and run its tests; Xvfb and xdotool drive the
        # Windows window, wixl and msitools build and check its MSI.
        packages+=(g++-mingw-w64-x86-64-posix wine wine64 xvfb xdotool wixl msitools)
        ;;
    *)
        echo "usage: tools/install_deps.sh [--gui | --test | --web [--test]]" >&2
        exit 2
        ;;
esac
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Installing them needs root; as root, run:" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing the missing Debian packages: ${missing[*]}"
# What they depend on is installed with them; the count of installed packages before and
# after says how much that was.
installed_count() { dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }
count_before=$(installed_count)
# apt and dpkg report every package they fetch, unpack and set up; that goes to a log, which
# is shown only when they fail. sudo would drop an exported variable, so env passes it on.
log=$(mktemp "${TMPDIR:-/tmp}/zondar-install.XXXXXX")
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq)
if ! { "${apt[@]}" update && "${apt[@]}" install --no-install-recommends "${missing[@]}"; } \
    >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "apt-get failed; the lines above end its output, which is kept in $log" >&2
    exit 1
fi
count=$(($(installed_count) - count_before))
if [ "$count" -eq 1 ]; then
    echo "Installed 1 Debian package"
else
    echo "Installed $count Debian packages, with what they depend on"
fi
rm -f "$log"
