#!/usr/bin/env bash
# Installs what is missing, builds, and translates the example tiles (or, with "gui", opens
# the desktop application). Only the program that runs is built.
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = "gui" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
    [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "./run.sh gui needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    echo "Run it from a desktop session; ./run.sh without gui translates the example tiles." >&2
    exit 1
fi

./tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

if [ "${1:-}" = "gui" ]; then
    cmake --build build --target zondar
    exec build/ui/zondar
fi
cmake --build build --target ntf2dxf
for tile in examples/*.ntf; do
    dxf="${tile%????}.dxf"
    build/ntf2dxf -q -o "$dxf" "$tile"
    echo "$tile -> $dxf ($(wc -c <"$dxf") bytes)"
done
