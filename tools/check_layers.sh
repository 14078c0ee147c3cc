#!/usr/bin/env bash
# Checks that the libraries depend one way only: reading (ntf/) and writing (dxf/) include
# nothing of each other or of the translation (core/), the translation nothing of the front
# ends, and the window's decisions (window/) only the translation, no toolkit. Prints each offending include and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
check() {
    local folder=$1 forbidden=$2
    local hits
    hits=$(grep -nE "^\s*#\s*include\s*\"($forbidden)/" "$folder"/*.h "$folder"/*.cpp || true)
    if [ -n "$hits" ]; then
        echo "$folder/ may not include $forbidden/:"
        echo "$hits"
        status=1
    fi
}
check ntf 'dxf|core|ui|cli'
check dxf 'ntf|core|ui|cli'
check core 'ui|cli|window'
check window 'ui|cli'
qt=$(grep -nE '^\s*#\s*include\s*<Q' window/*.h window/*.cpp window/tests/*.cpp || true)
if [ -n "$qt" ]; then
    echo "window/ may not include Qt:"
    echo "$qt"
    status=1
fi
[ $status -eq 0 ] && echo "layers: ntf/ and dxf/ stand alone; core/ uses only them; window/ only core/"
exit $status
