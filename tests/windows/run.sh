#!/usr/bin/env bash
# The Windows ntf2dxf.exe: cross-built with Debian's MinGW-w64 toolchain into build-mingw/,
# then run under Wine end to end (Windows paths, -o folders, the batch naming rules, failures
# and Ctrl-C, a name outside ASCII, and the same bytes as the Linux build), followed by the
# native window zondar.exe and the MSI (tests/windows/window.sh) and the core library's unit
# tests built for Windows. Run by ./test.sh; skips, with the reason and
# exit status 0, when MinGW-w64 or Wine cannot be installed.
#   NTF2DXF_LINUX=path  the Linux ntf2dxf to compare with (default: build/ntf2dxf, built when
#                       missing)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/build-mingw
started=$SECONDS
trap 'echo "tests/windows/run.sh: failed at line $LINENO: $BASH_COMMAND"' ERR

skip() {
    echo "== Windows tests skipped: $*"
    exit 0
}

echo "== Windows: ntf2dxf.exe cross-built with MinGW-w64 and run under Wine"
if [ "$(dpkg --print-architecture 2>/dev/null || true)" != amd64 ]; then
    skip "Wine runs the x86-64 ntf2dxf.exe only on an amd64 Debian machine"
fi
missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null && command -v wineserver >/dev/null || missing+=(wine)
[ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || skip "${missing[*]} not installed, and installing needs root"
        sudo=(sudo -n)
    fi
    echo "Installing: ${missing[*]}"
    log=$(mktemp)
    if ! { "${sudo[@]}" apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
            --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
        reason=$(tail -n 1 "$log")
        rm -f "$log"
        skip "${missing[*]} could not be installed ($reason)"
    fi
    rm -f "$log"
    command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null &&
        command -v wineserver >/dev/null && [ -x /usr/lib/wine/wine64 ] ||
        skip "${missing[*]} installed, but MinGW-w64 or Wine is still not found"
fi

# The window's tests and the installer want a display of their own, xdotool to drive it and
# msitools to build the MSI; without them those tests alone are skipped.
window_missing=()
command -v Xvfb >/dev/null || window_missing+=(xvfb)
command -v xdotool >/dev/null || window_missing+=(xdotool)
command -v wixl >/dev/null || window_missing+=(wixl)
command -v msibuild >/dev/null && command -v msiinfo >/dev/null || window_missing+=(msitools)
if [ ${#window_missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo -n)
    echo "Installing: ${window_missing[*]}"
    { "${sudo[@]}" apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
            --no-install-recommends "${window_missing[@]}"; } >/dev/null 2>&1 ||
        echo "${window_missing[*]} could not be installed: the window's tests will be skipped"
fi

# The Windows build: ntf2dxf.exe, zondar.exe, the MSI and, from Debian's GoogleTest source, the
# unit tests.
# As quiet as the other builds in a log: only what the compiler says.
quiet=()
[ -t 1 ] || quiet=(-- --quiet)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DZONDAR_BUILD_UI=OFF -DZONDAR_WERROR=ON >/dev/null
cmake --build "$build" "${quiet[@]}"
exe=$build/ntf2dxf.exe
built=$SECONDS

# The Linux build to compare with.
linux=${NTF2DXF_LINUX:-$root/build/ntf2dxf}
if [ -z "${NTF2DXF_LINUX:-}" ] && [ ! -x "$linux" ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build --target ntf2dxf
fi

# A private Wine, without a display, without the .NET and HTML engines it would offer to
# fetch; its server is ended however the script ends.
# Nor does it write menu entries and icons of the desktop under ~/.local/share for the
# programs it installs.
export WINEPREFIX=$build/wineprefix WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    WINEDEBUG=-all
export LC_ALL=C.UTF-8  # Wine reads the arguments as UTF-8
unset DISPLAY WAYLAND_DISPLAY
work=$build/e2e
trap 'wineserver -k >/dev/null 2>&1 || true; rm -f "$work/interrupt/big.ntf"' EXIT
# One server and one set of Wine's own services for every run, rather than new ones started
# and stopped for each; the services start here, with no output, so that they hold no pipe
# that a run's output is read from.
mkdir -p "$WINEPREFIX"
wineserver -k >/dev/null 2>&1 || true  # one left by an earlier run
wineserver -p
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    if ! timeout 300 wine wineboot --init >"$build/wineboot.log" 2>&1 </dev/null; then
        echo "Wine could not make its prefix $WINEPREFIX:"
        cat "$build/wineboot.log"
        exit 1
    fi
fi
timeout 120 wine wineboot >/dev/null 2>&1 </dev/null

passed=0
failed=0
status=0
out=""

# Runs ntf2dxf.exe under Wine in the folder $1 with the other arguments; sets status and out
# (standard output and error, carriage returns dropped).
win() {
    local folder=$1
    shift
    set +e
    out=$(cd "$folder" && timeout 120 wine "$exe" "$@" 2>&1)
    status=$?
    set -e
    out=${out//$'\r'/}
}

# check DESCRIPTION COMMAND...: counts the command's success; on failure shows the last run.
check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $what"
    else
        failed=$((failed + 1))
        echo "FAILED: $what (exit status $status)"
        [ -z "$out" ] || echo "$out" | sed 's/^/    /'
    fi
}

# The Windows spellings of a path of this machine: Z:\... and Z:/...
backslashed() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
slashed() { echo "Z:$(realpath -m "$1")"; }

exited() { [ "$status" -eq "$1" ]; }
says() { [[ "$out" == *"$1"* ]]; }
silent() { [ -z "$out" ]; }
same() { cmp -s "$1" "$2"; }
no_part_files() { [ -z "$(find "$1" -name '*.part')" ]; }
all_of() {
    local condition
    for condition in "$@"; do eval "$condition" || return 1; done
}

rm -rf "$work"
mkdir -p "$work"/{tiles,linux}
cd "$work"
cp "$root"/examples/*.ntf "$root"/tests/data/*.ntf tiles/
tiles=()
for tile in tiles/*.ntf; do tiles+=("$(basename "$tile" .ntf)"); done
for name in "${tiles[@]}"; do
    "$linux" -q -o "linux/$name.dxf" "tiles/$name.ntf"
    "$linux" -q --descriptive -o "linux/$name.descriptive.dxf" "tiles/$name.ntf"
done

# --- The program
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | tr '\n' ' ')
out="imports: $imports"
check "ntf2dxf.exe runs alone: it imports only the system's DLLs" \
    all_of '! grep -qiE "libstdc|libgcc|libwinpthread|zondar" <<<"$imports"'
linuxVersion=$("$linux" --version)
win . --version
check "--version as on Linux" all_of 'exited 0' '[ "$out" = "$linuxVersion" ]'
win . --bogus tiles/tq38se.ntf
check "a usage error exits with 2" all_of 'exited 2' 'says "unknown option"'

# --- The same bytes as the Linux build, in both naming styles
mkdir -p win/standard win/descriptive
backslashedTiles=()
slashedTiles=()
for name in "${tiles[@]}"; do
    backslashedTiles+=("tiles\\$name.ntf")
    slashedTiles+=("tiles/$name.ntf")
done
win . -q -o 'win\standard' "${backslashedTiles[@]}"
check "a batch of ${#tiles[@]} tiles translates" all_of 'exited 0' silent
win . -q --descriptive -o win/descriptive "${slashedTiles[@]}"
check "the same batch with descriptive layer names" all_of 'exited 0' silent
for name in "${tiles[@]}"; do
    check "$name.dxf equals the Linux build's" same "win/standard/$name.dxf" "linux/$name.dxf"
    check "$name.dxf with descriptive names equals the Linux build's" \
        same "win/descriptive/$name.dxf" "linux/$name.descriptive.dxf"
done

# --- One drawing of several tiles, set aside in a scratch file beside it while it is made
"$linux" -q --merge -o linux/site.dxf tiles/tq3080sw.ntf tiles/tq3181ne.ntf tiles/tq38se.ntf
mkdir -p merged
win . -q --merge -o 'merged\site.dxf' 'tiles\tq3080sw.ntf' tiles/tq3181ne.ntf "$(backslashed tiles/tq38se.ntf)"
check "--merge writes the Linux build's merged drawing, and nothing else" \
    all_of 'exited 0' silent 'same merged/site.dxf linux/site.dxf' \
    '[ "$(ls -A merged)" = site.dxf ]'
win . -q --merge -o 'merged\twice.dxf' 'tiles\tq38se.ntf' "$(slashed tiles/tq38se.ntf)"
check "--merge refuses a tile given twice under two spellings" \
    all_of 'exited 2' 'says "is the same file as"' '[ ! -e merged/twice.dxf ]'

# --- One tile given with a Windows path: the drawing goes beside it, or where -o says
mkdir -p paths/a paths/b paths/c "paths/my tiles"
cp tiles/tq3080sw.ntf paths/a/
cp tiles/tq3181ne.ntf paths/b/
cp tiles/tq38se.ntf paths/c/
cp tiles/tq38se.ntf "paths/my tiles/"
win . "$(backslashed paths/a/tq3080sw.ntf)"
check "Z:\\...\\tq3080sw.ntf writes tq3080sw.dxf beside it" \
    all_of 'exited 0' 'same paths/a/tq3080sw.dxf linux/tq3080sw.dxf'
win . "$(slashed paths/b/tq3181ne.ntf)"
check "Z:/.../tq3181ne.ntf writes tq3181ne.dxf beside it" \
    all_of 'exited 0' 'same paths/b/tq3181ne.dxf linux/tq3181ne.dxf'
win . 'paths\c\tq38se.ntf'
check "relative paths\\c\\tq38se.ntf writes beside it" \
    all_of 'exited 0' 'same paths/c/tq38se.dxf linux/tq38se.dxf'
win paths 'my tiles\tq38se.ntf' -o 'my tiles\plan'
check "-o names the drawing exactly, in a folder with a blank" \
    all_of 'exited 0' 'same "paths/my tiles/plan" linux/tq38se.dxf'

# --- Several tiles: -o is a folder, each drawing named after its tile; without -o each goes
# beside its tile, never at the drive's root
mkdir -p folders/in
cp tiles/tq3080sw.ntf folders/in/TQ3080SW.NTF
cp tiles/tq3181ne.ntf tiles/tq38se.ntf folders/in/
win folders -o "$(backslashed folders/outA)\\" 'in\TQ3080SW.NTF' in/tq3181ne.ntf
check "-o Z:\\...\\outA\\ (missing folder) fails for each tile" \
    all_of 'exited 1' 'says "Cannot create DXF file"' '[ ! -e folders/outA ]'
mkdir -p folders/outA folders/outB
win folders -o "$(backslashed folders/outA)\\" 'in\TQ3080SW.NTF' in/tq3181ne.ntf
check "-o Z:\\...\\outA\\ writes TQ3080SW.dxf and tq3181ne.dxf into it" \
    all_of 'exited 0' 'same folders/outA/TQ3080SW.dxf linux/tq3080sw.dxf' \
    'same folders/outA/tq3181ne.dxf linux/tq3181ne.dxf'
win folders -o outB/ 'in\tq38se.ntf' "$(slashed folders/in/tq3181ne.ntf)"
check "-o outB/ writes into outB" \
    all_of 'exited 0' 'same folders/outB/tq38se.dxf linux/tq38se.dxf' \
    'same folders/outB/tq3181ne.dxf linux/tq3181ne.dxf'
mkdir -p beside/a beside/b beside/c beside/d
cp tiles/tq3080sw.ntf beside/a/
cp tiles/tq3181ne.ntf beside/b/
cp tiles/tq38se.ntf beside/c/
cp tiles/tq3080sw.ntf tiles/tq38se.ntf beside/d/
win . "$(backslashed beside/a/tq3080sw.ntf)" "$(slashed beside/b/tq3181ne.ntf)" \
    'beside\c\tq38se.ntf'
check "several tiles without -o: each drawing beside its tile" \
    all_of 'exited 0' 'same beside/a/tq3080sw.dxf linux/tq3080sw.dxf' \
    'same beside/b/tq3181ne.dxf linux/tq3181ne.dxf' 'same beside/c/tq38se.dxf linux/tq38se.dxf'
win beside/d tq3080sw.ntf tq38se.ntf
check "tiles named without a folder: drawings in the working folder, not at the root" \
    all_of 'exited 0' 'same beside/d/tq3080sw.dxf linux/tq3080sw.dxf' \
    'same beside/d/tq38se.dxf linux/tq38se.dxf' '[ ! -e /tq3080sw.dxf ]' \
    '[ ! -e "$WINEPREFIX/drive_c/tq3080sw.dxf" ]'
mkdir -p same/a same/b same/out
cp tiles/tq38se.ntf same/a/tq38se.ntf
cp tiles/tq3181ne.ntf same/b/TQ38SE.NTF
win same -o out 'a\tq38se.ntf' 'b\TQ38SE.NTF'
check "two tiles of one name in any letter case: a warning, one after the other, the last wins" \
    all_of 'exited 0' 'says "all write"' '[ "$(ls same/out | wc -l)" -eq 1 ]' \
    'same "same/out/$(ls same/out)" linux/tq3181ne.dxf'

# Neither the command prompt nor PowerShell expands wildcards: ntf2dxf.exe does, in the last
# part of a file argument.
mkdir -p glob
win . -o glob 'tiles\tq*.ntf'
check "tiles\\tq*.ntf names the three example tiles" \
    all_of 'exited 0' '[ "$(ls glob | wc -l)" -eq 3 ]' 'same glob/tq3080sw.dxf linux/tq3080sw.dxf' \
    'same glob/tq3181ne.dxf linux/tq3181ne.dxf' 'same glob/tq38se.dxf linux/tq38se.dxf'
win . 'tiles\NONE*.ntf' 'tiles\tq38s?.NTF' -o glob
check "a pattern that names no file is reported as typed" \
    all_of 'exited 1' 'says "tiles\NONE*.ntf: Cannot read NTF file tiles\NONE*.ntf"' \
    'same glob/tq38se.dxf linux/tq38se.dxf'

# --- Failures leave what was there
mkdir -p fail/batch
head -c 3000 tiles/tq3080sw.ntf >fail/bad.ntf
cp linux/tq3080sw.dxf fail/tq3080sw.dxf
win . -o 'fail\tq3080sw.dxf' 'fail\bad.ntf'
check "a failing tile over a good drawing: the drawing stays byte for byte, no .part" \
    all_of 'exited 1' 'says "fail\bad.ntf: Error reading NTF file at line"' \
    'same fail/tq3080sw.dxf linux/tq3080sw.dxf' 'no_part_files fail'
win . -o 'fail\batch' 'tiles\tq38se.ntf' 'fail\bad.ntf' 'tiles\missing.ntf'
check "a batch goes on after failures and names each" \
    all_of 'exited 1' 'says "tiles\missing.ntf: Cannot read NTF file tiles\missing.ntf: No such file or directory"' \
    'says "fail\bad.ntf: Error reading NTF file"' 'same fail/batch/tq38se.dxf linux/tq38se.dxf' \
    '[ ! -e fail/batch/bad.dxf ]' 'no_part_files fail'
cp tiles/tq38se.ntf fail/input.ntf
win . -o 'fail\INPUT.NTF' "$(slashed fail/input.ntf)"
check "an output that is the input, in another spelling, is refused" \
    all_of 'exited 1' 'says "choose another DXF file"' 'same fail/input.ntf tiles/tq38se.ntf'
win fail -o NUL 'input.ntf'
check "-o NUL writes nothing, in place" \
    all_of 'exited 0' silent 'no_part_files fail' '[ ! -e fail/NUL ]'
win fail -o aux.dxf 'input.ntf'
check "-o aux.dxf, a device name, is refused" \
    all_of 'exited 1' \
    'says "input.ntf: Cannot create DXF file aux.dxf: AUX is the name of a device, not of a drawing"' \
    'no_part_files fail'
cp linux/tq3080sw.dxf fail/kept.dxf
attrib=$(cd fail && wine cmd /c attrib +r kept.dxf 2>&1) || true
win . -o 'fail\kept.dxf' 'tiles\tq38se.ntf'
check "a read-only drawing is kept" \
    all_of 'exited 1' 'says "Cannot create DXF file fail\kept.dxf: Permission denied"' \
    'same fail/kept.dxf linux/tq3080sw.dxf' 'no_part_files fail'
(cd fail && wine cmd /c attrib -r kept.dxf >/dev/null 2>&1) || true

# --- Names outside ASCII (and outside every ANSI code page)
name=$'\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0-\xe5\x9c\xb0\xe5\x9b\xb3'  # карта-地図
mkdir -p unicode
cp tiles/tq3080sw.ntf "unicode/$name.ntf"
cp tiles/tq38se.ntf unicode/tq38se.ntf
win . "unicode\\$name.ntf"
check "a tile named $name writes $name.dxf" \
    all_of 'exited 0' 'same "unicode/$name.dxf" linux/tq3080sw.dxf'
mkdir -p "unicode/$name-out"
win unicode -o "$name-out" "$name.ntf" "$(backslashed unicode/tq38se.ntf)"
check "-o a folder named $name-out" \
    all_of 'exited 0' 'same "unicode/$name-out/$name.dxf" linux/tq3080sw.dxf' \
    'same "unicode/$name-out/tq38se.dxf" linux/tq38se.dxf'
win unicode "$name-missing.ntf"
check "a message names $name-missing.ntf in UTF-8" \
    all_of 'exited 1' 'says "$name-missing.ntf: Cannot read NTF file $name-missing.ntf: No such file or directory"'

# --- Ctrl-C: the tile being written leaves no drawing and no .part; an earlier one stays
mkdir -p interrupt
python3 - tiles/tq3080sw.ntf interrupt/big.ntf <<'EOF'
import sys
# A large tile: the example's features a thousand times over, behind its section header.
lines = open(sys.argv[1], "rb").read().split(b"\r\n")
start = next(i for i, line in enumerate(lines) if line.startswith(b"07"))
end = next(i for i in range(start, len(lines)) if lines[i].endswith(b"0%"))
body = b"\r\n".join(lines[end + 1:-2]) + b"\r\n"
with open(sys.argv[2], "wb") as out:
    out.write(b"\r\n".join(lines[:end + 1]) + b"\r\n")
    for _ in range(1500):
        out.write(body)
    out.write(lines[-2] + b"\r\n")
EOF
cp linux/tq38se.dxf interrupt/big.dxf
(cd interrupt && exec wine "$exe" -q big.ntf) >interrupt/log 2>&1 &
pid=$!
for _ in $(seq 1 1000); do
    [ -n "$(find interrupt -name '*.part')" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
done
kill -INT "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
out=$(cat interrupt/log)
# STATUS_CONTROL_C_EXIT (0xC000013A), of which the shell sees the low byte.
check "Ctrl-C (SIGINT under Wine) ends with STATUS_CONTROL_C_EXIT, no .part, the earlier drawing as it was" \
    all_of 'exited 58' 'no_part_files interrupt' 'same interrupt/big.dxf linux/tq38se.dxf'
rm -f interrupt/big.ntf

echo "windows end to end: $passed passed, $failed failed"

# --- The window zondar.exe and the installer, in the same prefix
cd "$root"
window=0
bash tests/windows/window.sh "$build" "$linux" || window=$?
ended=$SECONDS

# --- The core library's unit tests, built for Windows
cd "$root"
# The window's tests ended their Wine session. The unit tests share one server and one set of
# services that stay up throughout, started here as for the runs above, so that no test starts
# while the server of the one before is going away (its socket then resets the new test's
# connection), and no service holds the pipe that ctest reads a test's output from.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wineserver -p
timeout 120 wine wineboot >/dev/null 2>&1 </dev/null
unit=0
if [ -f "$build/tests/CTestTestfile.cmake" ] &&
    grep -q add_test "$build/tests/CTestTestfile.cmake"; then
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || unit=$?
else
    echo "The unit tests are not built for Windows: no GoogleTest source in /usr/src/googletest"
fi
echo "Windows part: built in $((built - started)) s, end to end in $((ended - built)) s," \
     "unit tests in $((SECONDS - ended)) s"
[ "$failed" -eq 0 ] && [ "$unit" -eq 0 ] && [ "$window" -eq 0 ]
