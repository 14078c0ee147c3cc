#!/usr/bin/env bash
# The native window zondar.exe and its installer under Wine, on an Xvfb display of its own
# with no window manager, driven with xdotool as a user would: a tile picked by typing its
# Windows path, Alt+T, the Linux ntf2dxf's bytes; a batch of three into a folder chosen in the
# output-folder dialog, then one drawing of them; Stop at once on a 100 MB tile; Close during
# a job; the Help; a move to a screen of 192 DPI; tiles dropped from Explorer; then the MSI
# installed and removed silently. Run by tests/windows/run.sh with its Wine prefix and its
# environment; skips, with the reason, without Xvfb or xdotool.
#   window.sh BUILD_DIR LINUX_NTF2DXF
set -eEuo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$1
linux=$2
trap 'echo "tests/windows/window.sh: failed at line $LINENO: $BASH_COMMAND"' ERR

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
    echo "== window tests skipped: Xvfb or xdotool is not installed"
    exit 0
}
[ -x "$build/win/zondar.exe" ] && [ -x "$build/win/window_probe.exe" ] || {
    echo "== window tests skipped: zondar.exe was not built"
    exit 0
}
echo "== Windows: the window zondar.exe under Wine and Xvfb, and its installer"

work=$build/window
rm -rf "$work"
mkdir -p "$work"/{tiles,batch/out,single,stop,help,preview}
xvfb_pid=""
finish() {
    wineserver -k >/dev/null 2>&1 || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap finish EXIT

# A display of its own: Xvfb names a free one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "== window tests skipped: Xvfb did not start"; exit 0; }
export DISPLAY=":$(cat "$work/display")"
# A Wine session started before, without this display (the command line's tests), keeps its
# desktop process on no screen, and the window would never show: this one starts afresh.
wineserver -k >/dev/null 2>&1 || true

# Tahoma from Debian's fonts-wine, registered, else Wine takes another face for it.
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
for face in tahoma tahomabd; do
    [ -f "/usr/share/wine/fonts/$face.ttf" ] && cp "/usr/share/wine/fonts/$face.ttf" "$fonts/"
done
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' /v 'Tahoma (TrueType)' \
    /d tahoma.ttf /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
    /v 'Tahoma Bold (TrueType)' /d tahomabd.ttf /f >/dev/null 2>&1
# The Help opens .html with whatever the prefix associates: here a command that notes the file.
wine reg add 'HKCR\.html' /ve /d zondartest.html /f >/dev/null 2>&1
wine reg add 'HKCR\zondartest.html\shell\open\command' /ve \
    /d "cmd.exe /c echo %1> $(echo "Z:$work/help/opened.txt" | tr / '\\')" /f >/dev/null 2>&1

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $what"
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}
windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
# Waits up to $2 seconds (default 30) for a window whose name matches $1; prints its id.
wait_window() {
    local id
    for _ in $(seq 1 $((${2:-30} * 10))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
wait_gone() {
    for _ in $(seq 1 $((${2:-30} * 10))); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
# Waits for a condition (an eval'd command) for up to $2 seconds.
wait_for() {
    for _ in $(seq 1 $((${2:-60} * 10))); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}
probe() { wine "$build/win/window_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
shows() { probe texts | grep -qF -- "$1"; }
# The control of id $1 shows exactly $2.
control_shows() { probe texts | cut -f 1,3 | grep -qxF "$1"$'\t'"$2"; }
# The drawing of the stopped tile: no .part beside it, the earlier drawing as it was.
left_as_it_was() {
    [ -z "$(find "$work/stop" -name '*.part')" ] && cmp -s "$work/stop/big.dxf" "$work/tiles/tq38se.linux"
}
ended() { ! kill -0 "$program" 2>/dev/null; }
no_part_files() { [ -z "$(find "$1" -name '*.part')" ]; }
program=""
start_window() {
    (cd "$work" && exec wine "$build/win/zondar.exe") >"$work/zondar.log" 2>&1 &
    program=$!
    main=$(wait_window '^ZONDAR $' 60)
    # The splash holds the window for three seconds; then the prompt shows.
    wait_for 'shows "Select Land-Line NTF file(s), then click Translate..."' 30
    focus_main
}
# Keys reach a window without a window manager once it has been clicked: on the top panel,
# where a click does nothing else.
focus_main() {
    xdotool mousemove --window "$main" 300 8 click 1
    sleep 0.3
}
# Picks files in the open dialog: the folder first, then the names, typed as a user would.
pick() {
    local folder=$1
    shift
    focus_main
    xdotool key alt+s
    local dialog
    dialog=$(wait_window '^Select NTF file\(s\)$') || return 0
    xdotool type --delay 10 "$(windows_path "$folder")\\"
    xdotool key Return
    sleep 0.5
    xdotool type --delay 10 "$*"
    xdotool key Return
    wait_gone '^Select NTF file\(s\)$'
}

for tile in tq3080sw tq3181ne tq38se; do
    cp "$root/examples/$tile.ntf" "$work/tiles/"
    "$linux" -q -o "$work/tiles/$tile.linux" "$root/examples/$tile.ntf"
done

# --- One tile, typed in the open dialog, Alt+T
start_window
check "the window comes up, its prompt after the splash" true
cp "$work/tiles/tq3080sw.ntf" "$work/single/"
pick "$work/single" tq3080sw.ntf
check "the tile is listed and its drawing proposed beside it" \
    shows "$(windows_path "$work/single/tq3080sw.dxf")"
focus_main
xdotool key alt+t
wait_for 'shows "Translation complete!"' 60 || true
check "Alt+T writes the Linux ntf2dxf's bytes" cmp -s "$work/single/tq3080sw.dxf" "$work/tiles/tq3080sw.linux"
# LabelFilesTranslated is control 119.
check "the counters show the job: 1 file translated" control_shows 119 1

# --- A batch of three into a folder chosen in the output-folder dialog
cp "$work"/tiles/*.ntf "$work/batch/"
pick "$work/batch" '"tq3080sw.ntf" "tq3181ne.ntf" "tq38se.ntf"'
check "three tiles give the batch's output text" shows "$(windows_path "$work/batch")\\<auto>"
focus_main
xdotool key alt+c
folder=$(wait_window '^Select output folder \(batch conversion\)$') || true
# The dialog opens on the tiles' folder; its one sub-folder, out, is the line below it.
xdotool key Down
sleep 0.3
xdotool key alt+o
wait_gone '^Select output folder'
check "OK takes the highlighted folder" shows "$(windows_path "$work/batch/out")\\<auto>"
focus_main
xdotool key alt+t
wait_for '[ "$(ls "$work/batch/out" | wc -l)" -eq 3 ] && shows "Translation complete!"' 60 || true
for tile in tq3080sw tq3181ne tq38se; do
    check "batch: $tile.dxf equals the Linux build's" \
        cmp -s "$work/batch/out/$tile.dxf" "$work/tiles/$tile.linux"
done

# --- One drawing of the three, named in the save dialog: ntf2dxf --merge's bytes
focus_main
xdotool key alt+c
folder=$(wait_window '^Select output folder \(batch conversion\)$') || true
xdotool key alt+d
save=$(wait_window '^Select DXF file \(one drawing of several files\)$') || true
xdotool type --delay 10 "$(windows_path "$work/batch/site.dxf")"
xdotool key Return
wait_gone '^Select DXF file' || true
check "One drawing... names the drawing in the output box" \
    shows "$(windows_path "$work/batch/site.dxf")"
# In the order of the window's list, which is the order of the drawing.
listed=()
while IFS= read -r item; do
    listed+=("$work/batch/${item##*\\}")
done < <(probe texts | awk -F'\t' '$2 == "item" { print $3 }')
"$linux" -q --merge -o "$work/batch/site.linux" "${listed[@]}"
focus_main
xdotool key alt+t
wait_for '[ -s "$work/batch/site.dxf" ] && shows "Translation complete!"' 60 || true
check "Translate writes ntf2dxf --merge's drawing of the ${#listed[@]} tiles" \
    cmp -s "$work/batch/site.dxf" "$work/batch/site.linux"

# --- The preview of the drawing just written: its layers, a picture, a box saved as a drawing
# The link, left of the folder link, is clicked where the window says it is (ids of
# win/main.cpp and win/preview_window.cpp: 134 the link; 104 the box note, 106 the layer list,
# 107 the drawing, 108 the status line).
click_control() {
    local left top right bottom
    read -r left top right bottom < <(probe "$@") || return 0
    xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
}
preview_shows() { probe preview texts | grep -qF -- "$1"; }
click_control place 134
preview=$(wait_window '^ZONDAR preview - site\.dxf$' 60) || preview=""
check "Preview opens a window titled ZONDAR preview - site.dxf" test -n "$preview"
wait_for 'preview_shows "site.dxf, from "' 60 || true
# Keys reach the preview once it has been clicked, as the main window: on its status line.
click_control preview place 108
# The layers of the drawing's entities, each once, by name, every box ticked.
/usr/bin/python3 -c '
import ezdxf, sys
print("\n".join(sorted({e.dxf.layer for e in ezdxf.readfile(sys.argv[1]).modelspace()})))' \
    "$work/batch/site.dxf" >"$work/preview/layers.expected" 2>/dev/null || true
probe preview texts | awk -F'\t' '$1 == 106 && $2 == "item" { print $3 }' >"$work/preview/layers.listed"
check "its layer list holds the drawing's layers ($(wc -l <"$work/preview/layers.listed"))" \
    test -s "$work/preview/layers.listed" -a \
    -z "$(diff "$work/preview/layers.expected" "$work/preview/layers.listed")"
check "every layer is ticked" test -z "$(probe preview texts |
    awk -F'\t' '$1 == 106 && $2 == "item" && $4 != "ticked"')"
# A picture of 400 by 300 pixels: proportions unticked, the width and the height typed; prints
# the size and the pixels of each layer colour (tests/windows/png_colours.py).
save_picture() {
    local size file=$1
    xdotool key alt+s
    size=$(wait_window '^Save picture$' 30) || return 0
    xdotool key alt+k alt+w
    xdotool type --delay 10 400
    xdotool key alt+h
    xdotool type --delay 10 300
    xdotool key Return
    wait_for "xdotool search --onlyvisible --name '^Save picture\$' 2>/dev/null | grep -qvx $size" 30 ||
        return 0
    xdotool type --delay 10 "$(windows_path "$file")"
    xdotool key Return
    wait_for '[ -s "$file" ] && ! xdotool search --onlyvisible --name "^Save picture$" >/dev/null 2>&1' \
        60 || true
    /usr/bin/python3 "$root/tests/windows/png_colours.py" "$file" 2>&1 || true
}
pixels_of() { awk -v colour="$1" '$1 == colour { print $2 }' <<<"$2"; }
picture=$(save_picture "$work/preview/site.png")
check "Save picture... writes a PNG of the size asked (got ${picture%%$'\n'*})" \
    grep -q '^400 300 [1-9]' <<<"$picture"
check "the picture shows the drawing in its layers' colours: black, red and green" \
    test -n "$(pixels_of 0,0,0 "$picture")" -a -n "$(pixels_of 255,0,0 "$picture")" \
    -a -n "$(pixels_of 0,255,0 "$picture")"
# The first layer, the buildings' red outlines, unticked with the space bar: the next picture
# has fewer red pixels.
first=$(head -n 1 "$work/preview/layers.listed")
read -r left top right bottom < <(probe preview place 106) || true
xdotool mousemove $((left + 60)) $((top + 10)) click 1
xdotool key space
unticked_line="106"$'\t'"item"$'\t'"$first"$'\t'"unticked"
wait_for 'probe preview texts | grep -qxF "$unticked_line"' 10 || true
check "the space bar unticks the layer $first" eval 'probe preview texts | grep -qxF "$unticked_line"'
unticked=$(save_picture "$work/preview/unticked.png")
check "a picture without the layer $first has fewer red pixels ($(pixels_of 255,0,0 "$unticked") of $(pixels_of 255,0,0 "$picture"))" \
    test "$(pixels_of 255,0,0 "$unticked")" -lt "$(pixels_of 255,0,0 "$picture")"
# A box dragged with Shift held over the middle of the drawing, saved as a drawing: the bytes
# of ntf2dxf --merge --box --clip of the job's tiles with the corners the window shows.
read -r left top right bottom < <(probe preview place 107) || true
width=$((right - left))
height=$((bottom - top))
xdotool mousemove $((left + width * 3 / 10)) $((top + height * 3 / 10)) keydown shift mousedown 1 \
    mousemove $((left + width / 2)) $((top + height / 2)) \
    mousemove $((left + width * 6 / 10)) $((top + height * 6 / 10)) mouseup 1 keyup shift
box=$(probe preview texts | awk -F'\t' '$1 == 104 { print $3 }' | sed -n 's/^Box \([^ ]*\) (.*/\1/p')
check "Shift and a drag draw a box, its corners shown (got $box)" test -n "$box"
xdotool key alt+x
wait_window '^Save the box as a drawing$' 30 >/dev/null || true
xdotool type --delay 10 "$(windows_path "$work/preview/box")"
xdotool key Return
wait_for 'preview_shows "was saved as"' 60 || true
"$linux" -q --merge --box "$box" --clip -o "$work/preview/box.linux" "${listed[@]}" || true
check "Save the box as a drawing... writes ntf2dxf --merge --box $box --clip's bytes" \
    cmp -s "$work/preview/box.dxf" "$work/preview/box.linux"
check "and says so" preview_shows "The box $box was saved as $(windows_path "$work/preview/box.dxf"), from"
# A screen of 192 DPI: the preview lays itself out again, its buttons twice as tall.
button_height() {
    local left top right bottom
    read -r left top right bottom < <(probe preview place 101) || return 0
    echo $((bottom - top))
}
probe preview dpi 192 >/dev/null
height=$(button_height)
check "WM_DPICHANGED to 192 DPI lays the preview out again: Fit 50 pixels high (got $height)" \
    test "$height" = 50
probe preview dpi 96 >/dev/null
height=$(button_height)
check "and back at 96 DPI: 25 pixels (got $height)" test "$height" = 25
xdotool key alt+F4
check "Alt+F4 closes the preview" wait_gone '^ZONDAR preview' 30

# --- Help: the installed HTML help, beside the program, in the browser of the prefix
focus_main
xdotool key alt+h
wait_for '[ -s "$work/help/opened.txt" ]' 30 || true
check "Help opens share\\zondar\\zondar-help.html in the associated program" \
    grep -qi 'share\\zondar\\zondar-help.html' "$work/help/opened.txt"

# --- A screen of 192 DPI: the window lays itself out again at twice the size
size=$(probe dpi 192)
check "WM_DPICHANGED to 192 DPI doubles the client area (got $size)" \
    test "$size" = "1172 808"
size=$(probe dpi 96)
check "and back at 96 DPI (got $size)" test "$size" = "586 404"

# --- Stop at once on a 100 MB tile: no drawing, no .part, the earlier drawing as it was
big=$build/window-big.ntf
[ -s "$big" ] || python3 "$root/tools/make_tile.py" --size-mb 100 --seed 21 "$big" >/dev/null
ln -sf "$big" "$work/stop/big.ntf"
cp "$work/tiles/tq38se.linux" "$work/stop/big.dxf"
pick "$work/stop" big.ntf
focus_main
xdotool key alt+t
xdotool key alt+t
wait_for 'shows "Translation stopped!"' 120 || true
check "Alt+T, Alt+T: \"Translation stopped!\"" shows "Translation stopped!"
check "a stopped tile leaves no .part, and the earlier drawing unchanged" left_as_it_was

# --- Close during a job asks: No lets the job run on, Yes stops it and ends the program
# (the close-during-a-job table of the Qt window's tests, ui/tests/job_test.cpp). Close right
# behind Translate: the window takes it in the job's first handling of messages, long before
# the tile is done.
focus_main
xdotool key alt+t
xdotool key alt+l
question=$(wait_window '^ZONDAR$' 30) || question=""
check "Close during a job asks first" test -n "$question"
[ -z "$question" ] || xdotool key alt+n
wait_gone '^ZONDAR$' 10 || true
# ButtonTranslate is control 106: it still reads S&top, the job running on to its end.
check "No lets the job run on" eval 'kill -0 "$program" 2>/dev/null && control_shows 106 "S&top"'
wait_for 'shows "Translation complete!"' 300 || true
check "to its end, the window still open" eval 'kill -0 "$program" 2>/dev/null && shows "Translation complete!"'
cp "$work/tiles/tq38se.linux" "$work/stop/big.dxf"
focus_main
xdotool key alt+t
xdotool key alt+l
question=$(wait_window '^ZONDAR$' 30) || question=""
check "Close during the next job asks again" test -n "$question"
[ -z "$question" ] || xdotool key alt+y
wait_for '! kill -0 "$program" 2>/dev/null' 60 || true
check "Yes ends the program" ended
check "and leaves no .part, the earlier drawing unchanged" left_as_it_was
rm -f "$work/stop/big.ntf"

# --- Tiles dropped from Explorer: a drop made in the window's own process
if [ -x "$build/win/window_drops.exe" ]; then
    drops=$(timeout 120 wine "$build/win/window_drops.exe" 2>/dev/null | tr -d '\r') || true
    echo "$drops" | grep -v '^window drops:' | sed 's/^/  drops /'
    check "tiles dropped on the window are taken as the open dialog takes them; a key behind the splash acts" \
        grep -q '^window drops: 0 failed$' <<<"$drops"
fi

# --- The preview's readings stopped by another drawing or by closing: in the window's own
# process, with the 100 MB tile
if [ -x "$build/win/window_preview.exe" ]; then
    readings=$(timeout 120 wine "$build/win/window_preview.exe" "$(windows_path "$big")" \
        "$(windows_path "$work/tiles/tq3080sw.ntf")" 2>/dev/null | tr -d '\r') || true
    echo "$readings" | grep -v '^window preview:' | sed 's/^/  preview /'
    check "the preview stops a reading for another drawing or when closed" \
        grep -q '^window preview: 0 failed$' <<<"$readings"
fi

# --- The installer: silent install, the installed ntf2dxf.exe, the shortcut, silent removal
msi=$(ls "$build"/zondar-*-x64.msi 2>/dev/null | head -n 1) || true
if [ -z "$msi" ]; then
    echo "== installer tests skipped: no MSI was built (wixl and msitools are not installed)"
else
    installed="$WINEPREFIX/drive_c/Program Files/ZONDAR"
    # An earlier ZONDAR of the same version would stay beside this one: it goes first.
    for product in $(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
            /s 2>/dev/null | tr -d '\r' | awk '/^HKEY/ { key = $0 } /DisplayName.*ZONDAR$/ {
            sub(/.*\\/, "", key); print key }'); do
        wine msiexec /x "$product" /qn >/dev/null 2>&1 || true
    done
    wine msiexec /i "$(windows_path "$msi")" /qn >/dev/null 2>&1
    check "msiexec /i /qn installs into Program Files\\ZONDAR" \
        test -f "$installed/bin/zondar.exe" -a -f "$installed/bin/ntf2dxf.exe" \
        -a -f "$installed/share/zondar/zondar-help.html" -a -f "$installed/LICENSE.txt"
    shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'ZONDAR.lnk' | head -n 1)
    check "the Start-menu shortcut exists" test -n "$shortcut"
    (cd "$work/tiles" && wine "$installed/bin/ntf2dxf.exe" -q -o installed.dxf tq3181ne.ntf) \
        >/dev/null 2>&1 || true
    check "the installed ntf2dxf.exe writes the Linux bytes" \
        cmp -s "$work/tiles/installed.dxf" "$work/tiles/tq3181ne.linux"
    wine msiexec /x "$(windows_path "$msi")" /qn >/dev/null 2>&1
    removed() {
        [ ! -e "$installed" ] &&
            [ -z "$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'ZONDAR.lnk')" ] &&
            ! wine reg query 'HKLM\Software\ZONDAR' >/dev/null 2>&1
    }
    check "msiexec /x /qn leaves no file or folder of ours" removed
    wine msiexec /i "$(windows_path "$msi")" /qn ADDLOCAL=Program,CommandLineOnPath >/dev/null 2>&1
    machinePath() {
        wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' \
            /v PATH 2>/dev/null | tr -d '\r'
    }
    on_path() { machinePath | grep -qi 'ZONDAR.bin'; }
    check "the feature CommandLineOnPath puts ntf2dxf.exe's folder on the PATH" on_path
    wine msiexec /x "$(windows_path "$msi")" /qn >/dev/null 2>&1
    check "and its removal takes it off again" eval '! on_path'
fi

echo "windows window and installer: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
