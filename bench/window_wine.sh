#!/usr/bin/env bash
# The native window's job against ntf2dxf.exe on one tile, both under Wine, for bench/run.sh:
#
#   bench/window_wine.sh TILE RUNS
#
# Prints one line: the best click of the window's job (tiles dropped on the real window, shown
# on an Xvfb display of its own, and Translate clicked), the best wall time of ntf2dxf.exe, the
# best wall time of the window job's whole process, and "same" or "different" for the two
# drawings; or "skip: REASON" when the MinGW build (build-mingw/, tests/windows/run.sh makes
# it), Wine or Xvfb is missing. Wine runs in a prefix of its own, build-mingw/wineprefix-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
tile=$(realpath "$1")
runs=$2
build=$PWD/build-mingw
exe=$build/ntf2dxf.exe
job=$build/win/zondar_window_job.exe

if [ ! -f "$exe" ] || [ ! -f "$job" ]; then
    echo "skip: build-mingw/ has no ntf2dxf.exe and zondar_window_job.exe"
    exit 0
fi
if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null ||
    ! command -v Xvfb >/dev/null; then
    echo "skip: wine or Xvfb is not installed"
    exit 0
fi

# A private Wine, without the .NET and HTML engines it would offer to fetch, nor menu entries
# under ~/.local/share; its server and the display end however the script ends.
export WINEPREFIX=$build/wineprefix-bench WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    WINEDEBUG=-all LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/zondar-wine-bench.XXXXXX")
xvfb_pid=""
finish() {
    wineserver -k >/dev/null 2>&1 || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "skip: Xvfb did not start"; exit 0; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
mkdir -p "$WINEPREFIX"
wineserver -k >/dev/null 2>&1 || true
# One server for every run, so that no run pays for starting Wine's services.
wineserver -p
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 300 wine wineboot --init >/dev/null 2>&1 </dev/null ||
        { echo "skip: Wine could not make its prefix"; exit 0; }
fi
timeout 120 wine wineboot >/dev/null 2>&1 </dev/null

windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f\n", b - a }'; }
best() { sort -g | head -n 1; }
mkdir "$work/exe" "$work/window"
name=$(basename "${tile%.*}").dxf
: >"$work/exe.txt"
: >"$work/click.txt"
: >"$work/process.txt"
# Alternating runs, so that both meet the machine in the same state.
for _ in $(seq "$runs"); do
    rm -f "$work/exe/$name" "$work/window/$name"
    start=$(now)
    wine "$exe" -q -j 1 -o "$(windows_path "$work/exe/$name")" "$(windows_path "$tile")" \
        </dev/null >/dev/null 2>&1 || { echo "failed: ntf2dxf.exe did not translate the tile"; exit 0; }
    since "$start" >>"$work/exe.txt"
    start=$(now)
    wine "$job" "$(windows_path "$work/window")" "$(windows_path "$tile")" </dev/null \
        >"$work/click.out" 2>"$work/job.err" ||
        { echo "failed: the window's job: $(tr -d '\r' <"$work/job.err" | tr '\n' ' ')"; exit 0; }
    since "$start" >>"$work/process.txt"
    tr -d '\r' <"$work/click.out" >>"$work/click.txt"
done
same=different
cmp -s "$work/exe/$name" "$work/window/$name" && same=same
echo "$(best <"$work/click.txt") $(best <"$work/exe.txt") $(best <"$work/process.txt") $same"
