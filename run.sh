#!/usr/bin/env bash
# Installs what is missing, builds, and translates the example tiles (or, with "gui", opens
# the desktop application; with "web", serves the browser edition on 127.0.0.1). Only the
# program that runs is built, and only what it needs is installed: the command line needs no
# Qt and no GoogleTest.
set -euo pipefail
cd "$(dirname "$0")"

gui=OFF
case "${1:-}" in
    "") ;;
    gui) gui=ON ;;
    web)
        # The page is built into build-web/ with Debian's Emscripten, which runs under Debian's
        # node, and served to this machine only; it works as well opened from the file.
        ./tools/install_deps.sh --web
        export PATH="/usr/bin:$PATH" NODE_PATH=/usr/share/nodejs
        echo "Building the browser edition"
        cmake -S web -B build-web -G Ninja --toolchain "$PWD/cmake/emscripten.cmake" >/dev/null
        quiet=()
        [ -t 1 ] || quiet=(-- --quiet)
        cmake --build build-web --target zondar_web_page "${quiet[@]}"
        port="${ZONDAR_WEB_PORT:-8080}"
        echo "ZONDAR in the browser: http://127.0.0.1:$port/zondar-web.html"
        echo "(or open $PWD/build-web/zondar-web.html itself; Ctrl-C stops the server)"
        exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
        ;;
    *)
        echo "usage: ./run.sh [gui | web]" >&2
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
