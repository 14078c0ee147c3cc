#!/usr/bin/env bash
# Installs what is missing, builds, and translates the example tiles (or, with "gui", opens
# the desktop application). Only the program that runs is built, and only what it needs is
# installed: the command line needs no Qt and no GoogleTest.
set -euo pipefail
cd "$(dirname "$0")"

gui=OFF
case "${1:-}" in
    "") ;;
    gui) gui=ON ;;
    *)
        echo "usage: ./run.sh [gui]" >&2
        exit 2
        ;;
esac

if [ "$gui" = ON ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "./run.sh gui needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    echo "Run it from a desktop session; ./run.sh without gui translates the example tiles." >&2
    exit 1
fi

if [ "$gui" = ON ]; then
    ./tools/install_deps.sh --gui
else
    ./tools/install_deps.sh
fi
# The choices are given every time: build/ is shared with ./test.sh, which turns the tests and
# the window on again, and a cached choice from it would otherwise ask for Qt and GoogleTest.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZONDAR_BUILD_UI="$gui" \
    -DZONDAR_BUILD_TESTS=OFF >/dev/null
# On a terminal Ninja keeps its progress on one line; in a log it would take one line per
# file, so there it shows only what the compiler says.
quiet=()
[ -t 1 ] || quiet=(-- --quiet)

if [ "$gui" = ON ]; then
    echo "Building the window"
    cmake --build build --target zondar "${quiet[@]}"
    exec build/ui/zondar
fi
echo "Building ntf2dxf"
cmake --build build --target ntf2dxf "${quiet[@]}"
for tile in examples/*.ntf; do
    dxf="${tile%????}.dxf"
    build/ntf2dxf -q -o "$dxf" "$tile"
    echo "$tile -> $dxf ($(wc -c <"$dxf") bytes)"
done
