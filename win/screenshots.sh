#!/usr/bin/env bash
# Takes the README's pictures of the native window under Wine, at 96 and at 192 dots per inch
# (Wine's LogPixels, the Wine server restarted between): the main window after a batch of
# three tiles, its preview zoomed in on the first, the output-folder dialog and the About box.
# Needs Xvfb, xdotool and Python's
# Pillow; uses the Wine prefix of tests/windows/run.sh.
#   win/screenshots.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "$1")
out=$(realpath "$2")
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix} WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
work=$build/screenshots
rm -rf "$work"
mkdir -p "$work/tiles/drawings" "$out"
cp "$root"/examples/*.ntf "$work/tiles/"

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

wait_window() {
    for _ in $(seq 1 600); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# A picture of one window, as the X server holds it (there is no window manager to frame it).
shot() {
    local id=$1 file=$2
    eval "$(xdotool getwindowgeometry --shell "$id")"
    /usr/bin/python3 -c "
from PIL import ImageGrab
import sys
x, y, w, h = map(int, sys.argv[2:6])
ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=sys.argv[1]).save(sys.argv[6])" \
        "$DISPLAY" "$X" "$Y" "$WIDTH" "$HEIGHT" "$file"
}
windows_path() { local path; path=$(realpath -m "$1"); echo "Z:${path//\//\\}"; }

for dpi in 96 192; do
    suffix=$([ "$dpi" = 96 ] && echo "" || echo "_${dpi}dpi")
    wineserver -k >/dev/null 2>&1 || true
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -w
    (cd "$work" && exec wine "$build/win/zondar.exe") >/dev/null 2>&1 &
    main=$(wait_window '^ZONDAR $')
    sleep 4
    xdotool mousemove --window "$main" 300 8 click 1
    sleep 0.3
    xdotool key alt+s
    dialog=$(wait_window '^Select NTF file\(s\)$')
    xdotool type --delay 10 "$(windows_path "$work/tiles")\\"
    xdotool key Return
    sleep 0.5
    xdotool type --delay 10 '"tq3080sw.ntf" "tq3181ne.ntf" "tq38se.ntf"'
    xdotool key Return
    sleep 1
    xdotool key alt+c
    folder=$(wait_window '^Select output folder')
    xdotool key Down
    sleep 0.5
    shot "$folder" "$out/win_folder$suffix.png"
    xdotool key alt+o
    sleep 1
    xdotool key alt+t
    sleep 4
    shot "$main" "$out/win_window$suffix.png"
    # The preview, from the link where the window says it is (control 134), zoomed in twice
    # about the middle of the drawing (control 107).
    read -r left top right bottom < <(wine "$build/win/window_probe.exe" place 134 | tr -d '\r')
    xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
    preview=$(wait_window '^ZONDAR preview')
    sleep 2
    read -r left top right bottom < <(wine "$build/win/window_probe.exe" preview place 107 |
        tr -d '\r')
    xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 4 click 4
    sleep 2
    shot "$preview" "$out/win_preview$suffix.png"
    xdotool key alt+F4
    sleep 0.5
    xdotool mousemove --window "$main" 300 8 click 1
    sleep 0.3
    xdotool key alt+a
    about=$(wait_window '^About ZONDAR$')
    sleep 0.5
    shot "$about" "$out/win_about$suffix.png"
    xdotool key alt+o
    sleep 0.5
    xdotool key alt+l
    sleep 1
    [ -n "$dialog" ]
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
