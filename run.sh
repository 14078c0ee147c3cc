#!/usr/bin/env bash
# Installs what is missing, builds, and translates the example tiles (or, with "gui", opens
# the desktop application).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build

if [ "${1:-}" = "gui" ]; then
    exec build/ui/zondar
fi
for tile in examples/*.ntf; do
    dxf="${tile%????}.dxf"
    build/ntf2dxf -q -o "$dxf" "$tile"
    echo "$tile -> $dxf ($(wc -c <"$dxf") bytes)"
done
