#!/usr/bin/env bash
# Measures the translator on generated Land-Line tiles and prints one table in Markdown: single
# tiles of about 1, 10 and 100 MB against the time of copying their DXF, the peak memory of
# tiles of 10, 100 and 300 MB and of --box over a header after 200 MB of other lines, tiles of
# 50 and 100 MB side by side with dd writing their drawings, where the CPU time of the 100 MB
# tile goes (user and system, instructions per NTF byte), a batch of 2,000 tiles of 30 to 500 KB
# on one core and on all of them, the fixed cost of a file, the fuzzer's inputs a second in its
# sanitizer build, the sifting of an archive of 20,000 small tiles by a box, the window's job
# when it has been built, the native window's job and ntf2dxf.exe on the 100 MB tile under Wine
# when build-mingw/ holds them (bench/window_wine.sh), the page of the browser edition when
# tests/web/run.sh has built it, and GDAL's own conversion when ogr2ogr is installed. Run it
# after ./run.sh has built the program.
#
#   bench/run.sh [--install-gdal] [--runs N]
#
# --install-gdal  installs Debian's gdal-bin first when ogr2ogr is missing
# --runs N        runs each measurement N times and keeps the fastest (default 3)
# NTF2DXF=PATH    measures another build of the translator (default build/ntf2dxf)
# WINDOW_JOB=PATH measures another build of the window's job (default build/ui/zondar_bench)
# TMPDIR          where the tiles and drawings go while measuring (about 6 GB, removed after)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

install_gdal=0
runs=3
while [ $# -gt 0 ]; do
    case "$1" in
        --install-gdal) install_gdal=1 ;;
        --runs) runs="${2:?--runs needs a number}"; shift ;;
        -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "bench/run.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
    shift
done

ntf2dxf="${NTF2DXF:-build/ntf2dxf}"
if [ ! -x "$ntf2dxf" ]; then
    if [ -n "${NTF2DXF:-}" ]; then
        echo "bench/run.sh: $ntf2dxf is not an executable" >&2
        exit 2
    fi
    echo "Building build/ntf2dxf" >&2
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build --target ntf2dxf >/dev/null
fi
ntf2dxf=$(realpath "$ntf2dxf")
# The window's job, when a build of it exists, takes an output folder and the tiles.
window_job="${WINDOW_JOB:-$root/build/ui/zondar_bench}"

if [ "$install_gdal" = 1 ] && ! command -v ogr2ogr >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing gdal-bin" >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        gdal-bin >/dev/null
fi

cores=$(nproc)
# The machine may be shared: the load before the run says how quiet it was.
load_before=$(cut -d" " -f1-3 /proc/loadavg)
work=$(mktemp -d "${TMPDIR:-/tmp}/zondar-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -o "$work/measure" "$root/bench/measure.cpp"

measure() { "$work/measure" --runs "$runs" "$@"; }
make_tile() { /usr/bin/python3 "$root/tools/make_tile.py" "$@"; }
mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1e6 }'; }
size() { stat -c %s "$1"; }
# Arithmetic on measured values; prints with the format given first.
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
yes_no() { awk "BEGIN { print ($1) ? \"met\" : \"not met\" }"; }

# The instructions a command runs in user mode, and what counted them: perf where the processor
# lets it count, else callgrind, whose count is the same on every run; nothing when neither can.
count_instructions() {
    local n
    if command -v perf >/dev/null &&
        perf stat -x, -e instructions:u -o "$work/perf.txt" -- "$@" >/dev/null 2>&1; then
        n=$(awk -F, '/instructions/ { print $1; exit }' "$work/perf.txt")
        if [[ "$n" =~ ^[0-9]+$ ]]; then
            echo "$n perf"
            return
        fi
    fi
    if command -v valgrind >/dev/null &&
        valgrind --tool=callgrind --callgrind-out-file=/dev/null -- "$@" \
            >/dev/null 2>"$work/callgrind.txt"; then
        n=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/callgrind.txt")
        [ -n "$n" ] && echo "$n callgrind"
    fi
}

table="$work/table.md"
{
    echo "| Case | NTF MB | Time s | NTF MB/s | Peak MB | Compared with | Ratio | Target | Result |"
    echo "|---|---:|---:|---:|---:|---|---:|---|---|"
} >"$table"
row() {
    local line="|" cell
    for cell in "$@"; do line+=" $cell |"; done
    echo "$line" >>"$table"
}

echo "Generating tiles in $work" >&2
make_tile "$work/tile-1mb.ntf" --scale 1250 --size-mb 1 --seed 101
make_tile "$work/tile-10mb.ntf" --scale 2500 --size-mb 10 --seed 102
make_tile "$work/tile-100mb.ntf" --scale 10000 --size-mb 100 --seed 103
# A realistic archive: 2,000 tiles of 30 to 500 KB, most of them small (sizes spread evenly on
# a log scale over 40 different tiles at the three scales, copied under new names).
batch_count=2000
mkdir "$work/seeds" "$work/batch" "$work/small" "$work/out-j1" "$work/out-jn" "$work/out-small"
scales=(1250 2500 10000 1250)
for k in $(seq 0 39); do
    make_tile "$work/seeds/seed-$k.ntf" --scale "${scales[$((k % 4))]}" \
        --size-mb "$(calc %.4f "0.03 * (500 / 30) ^ ($k / 39)")" --seed $((200 + k))
done
for n in $(seq -w 1 "$batch_count"); do
    cp "$work/seeds/seed-$((10#$n % 40)).ntf" "$work/batch/tile-$n.ntf"
done
# The fixed cost of a file: the same number of the smallest tiles.
for n in $(seq -w 1 "$batch_count"); do
    cp "$work/seeds/seed-0.ntf" "$work/small/tile-$n.ntf"
done

declare -A seconds
for tile in 1mb 10mb 100mb; do
    ntf="$work/tile-$tile.ntf"
    dxf="$work/tile-$tile.dxf"
    echo "Translating the $tile tile" >&2
    result=$(measure --remove "$dxf" -- "$ntf2dxf" -q -j 1 -o "$dxf" "$ntf")
    read -r t kb user sys <<<"$result"
    result=$(measure --remove "$work/copy.dxf" -- cp "$dxf" "$work/copy.dxf")
    read -r cp_t _ <<<"$result"
    rm -f "$work/copy.dxf"
    seconds[$tile]=$t
    ntf_bytes=$(size "$ntf")
    ntf_mb=$(mb "$ntf_bytes")
    peak=$(calc %.1f "$kb * 1024 / 1e6")
    rate=$(calc %.0f "$ntf_bytes / 1e6 / $t")
    ratio=$(calc %.1f "$t / $cp_t")
    # A tile is read in pieces: the same small memory whatever its size.
    mem_limit=16
    mem_ok=$(yes_no "$peak <= $mem_limit")
    compared="cp of its $(mb "$(size "$dxf")") MB DXF: $(calc %.3f "$cp_t") s"
    if [ "$tile" = 100mb ]; then
        row "$ntf_mb MB tile, ntf2dxf -j 1" "$ntf_mb" "$(calc %.3f "$t")" "$rate" "$peak" \
            "$compared" "$ratio" "≥ 100 MB/s; ≤ 3 × cp; peak ≤ $mem_limit MB" \
            "$(yes_no "$rate >= 100"); $(yes_no "$ratio <= 3"); $mem_ok"
        # Where the time goes: our own work is the user CPU, reading and writing the system's.
        breakdown="user $(calc %.3f "$user") s ($(calc %.2f "$user * 1e9 / $ntf_bytes") ms per"
        breakdown+=" NTF MB), system $(calc %.3f "$sys") s"
        breakdown+=" ($(calc %.2f "$sys * 1e9 / $ntf_bytes") ms per NTF MB)"
        row "$ntf_mb MB tile, ntf2dxf -j 1: CPU" "$ntf_mb" "$(calc %.3f "$user + $sys")" "" "" \
            "$breakdown" "" "" ""
    else
        row "$ntf_mb MB tile, ntf2dxf -j 1" "$ntf_mb" "$(calc %.3f "$t")" "$rate" "$peak" \
            "$compared" "$ratio" "peak ≤ $mem_limit MB" "$mem_ok"
    fi
    if [ "$tile" = 10mb ]; then
        echo "Counting the instructions of the 10mb tile" >&2
        rm -f "$dxf.counted"
        counted=$(count_instructions "$ntf2dxf" -q -j 1 -o "$dxf.counted" "$ntf" || true)
        rm -f "$dxf.counted"
        if [ -n "$counted" ]; then
            read -r instructions counter <<<"$counted"
            row "$ntf_mb MB tile, ntf2dxf -j 1: instructions" "$ntf_mb" "" "" "" \
                "$(calc %.1f "$instructions / $ntf_bytes") user instructions per NTF byte ($counter)" \
                "" "" ""
        else
            row "$ntf_mb MB tile, ntf2dxf -j 1: instructions" "$ntf_mb" "" "" "" \
                "n/a (neither perf nor valgrind can count them)" "" "" ""
        fi
    fi
    [ "$tile" = 10mb ] || rm -f "$dxf"
done

# Medians of alternating runs: the translation of a tile and dd writing its drawing, one after
# the other, so that both meet the machine in the same state.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
side_by_side() {
    local ntf="$1" dxf="$2" pairs=$((runs * 3)) k
    "$ntf2dxf" -q -j 1 -o "$dxf" "$ntf"
    : >"$work/ours.txt"
    : >"$work/dd.txt"
    for k in $(seq "$pairs"); do
        measure --runs 1 --remove "$work/side.dxf" -- "$ntf2dxf" -q -j 1 -o "$work/side.dxf" \
            "$ntf" >>"$work/ours.txt"
        measure --runs 1 --remove "$work/dd.dxf" -- dd if="$dxf" of="$work/dd.dxf" bs=1M \
            status=none >>"$work/dd.txt"
    done
    rm -f "$work/side.dxf" "$work/dd.dxf"
    local f
    for f in ours dd; do
        for k in 1 3 4; do cut -d" " -f"$k" "$work/$f.txt" | median; done | tr "\n" " "
    done
}
make_tile "$work/tile-50mb.ntf" --scale 10000 --size-mb 50 --seed 104
for tile in 50mb 100mb; do
    ntf="$work/tile-$tile.ntf"
    echo "The $tile tile side by side with dd" >&2
    read -r t user sys dd_t dd_user dd_sys <<<"$(side_by_side "$ntf" "$work/tile-$tile.dxf")"
    wall_ratio=$(calc %.2f "$t / $dd_t")
    sys_ratio=$(calc %.2f "$sys / $dd_sys")
    row "$(mb "$(size "$ntf")") MB tile, ntf2dxf -j 1 and dd bs=1M of its drawing (medians of $((runs * 3)) pairs)" \
        "$(mb "$(size "$ntf")")" "$(calc %.3f "$t")" "$(calc %.0f "$(size "$ntf") / 1e6 / $t")" "" \
        "ntf2dxf: wall $(calc %.3f "$t"), user $(calc %.3f "$user"), system $(calc %.3f "$sys") s; dd of its $(mb "$(size "$work/tile-$tile.dxf")") MB: wall $(calc %.3f "$dd_t"), user $(calc %.3f "$dd_user"), system $(calc %.3f "$dd_sys") s" \
        "wall $wall_ratio, system $sys_ratio" "≤ 2.5 × dd wall; ≤ 2 × dd system" \
        "$(yes_no "$wall_ratio <= 2.5"); $(yes_no "$sys_ratio <= 2")"
    rm -f "$work/tile-$tile.dxf"
done
rm -f "$work/tile-50mb.ntf"

# The native window's job under Wine: the 100 MB tile dropped on the window and Translate
# clicked, against ntf2dxf.exe translating it under the same Wine (bench/window_wine.sh).
echo "The 100mb tile through the native window's job under Wine" >&2
ntf="$work/tile-100mb.ntf"
wine_case="$(mb "$(size "$ntf")") MB tile, window job under Wine vs ntf2dxf.exe"
wine_line=$(bench/window_wine.sh "$ntf" "$runs" || echo "failed: bench/window_wine.sh broke")
read -r wclick wexe wprocess wsame <<<"$wine_line"
if [[ "$wclick" =~ ^[0-9.]+$ ]]; then
    wine_ratio=$(calc %.2f "$wclick / $wexe")
    row "$wine_case" "$(mb "$(size "$ntf")")" "$(calc %.3f "$wclick")" \
        "$(calc %.0f "$(size "$ntf") / 1e6 / $wclick")" "" \
        "ntf2dxf.exe -q -j 1 under Wine: $(calc %.3f "$wexe") s wall; the window job's whole process $(calc %.3f "$wprocess") s; the $wsame drawing" \
        "$wine_ratio" "≤ 1.3 × ntf2dxf.exe" "$(yes_no "$wine_ratio <= 1.3")"
else
    echo "The window job under Wine: ${wine_line#skip: }" >&2
    row "$wine_case" "" "n/a (${wine_line#skip: })" "" "" "" "" "≤ 1.3 × ntf2dxf.exe" ""
fi

# Peak memory whatever the size of the tile: 10, 100 and 300 MB, and a header after 200 MB of
# other lines found by --box.
echo "Peak memory of tiles of 10 to 300 MB" >&2
make_tile "$work/tile-300mb.ntf" --scale 10000 --size-mb 300 --seed 105
peaks=()
for tile in 10mb 100mb 300mb; do
    result=$(measure --runs 1 --remove "$work/peak.dxf" -- "$ntf2dxf" -q -j 1 \
        -o "$work/peak.dxf" "$work/tile-$tile.ntf")
    read -r _ kb _ <<<"$result"
    peaks+=("$(calc %.1f "$kb * 1024 / 1e6")")
    [ "$tile" = 10mb ] || rm -f "$work/tile-$tile.ntf"
done
rm -f "$work/peak.dxf"
row "Tiles of 10, 100 and 300 MB, ntf2dxf -j 1: peak memory" "10-300" "" "" \
    "${peaks[0]}, ${peaks[1]}, ${peaks[2]}" "" "" "< 16 MB each" \
    "$(yes_no "${peaks[0]} < 16 && ${peaks[1]} < 16 && ${peaks[2]} < 16")"
# The 10 MB tile's records behind 200 MB of comment lines before its section header.
/usr/bin/python3 - "$work/tile-10mb.ntf" "$work/late.ntf" <<'PY'
import sys
tile = open(sys.argv[1], "rb").read()
first_end = tile.index(b"\n") + 1
comments = b"".join(b"90COMMENT %08d BEFORE THE SECTION HEADER OF THIS TILE0%%\r\n" % i
                    for i in range(8192))
with open(sys.argv[2], "wb") as out:
    out.write(tile[:first_end])
    for _ in range(200_000_000 // len(comments)):
        out.write(comments)
    out.write(tile[first_end:])
PY
mkdir "$work/late-out"
result=$(measure --runs 1 --remove "$work/late-out" -- "$ntf2dxf" -q -j 1 --box \
    0,0,1000000,1000000 -o "$work/late-out" "$work/late.ntf")
read -r tl kbl _ <<<"$result"
late_peak=$(calc %.1f "$kbl * 1024 / 1e6")
row "$(mb "$(size "$work/late.ntf")") MB tile, header after 200 MB of comments, ntf2dxf --box" \
    "$(mb "$(size "$work/late.ntf")")" "$(calc %.3f "$tl")" "" "$late_peak" \
    "the header found by reading on, a piece at a time" "" "< 16 MB" \
    "$(yes_no "$late_peak < 16")"
rm -rf "$work/late.ntf" "$work/late-out"

echo "Translating the batch" >&2
batch_bytes=$(du -b -c "$work"/batch/*.ntf | tail -1 | cut -f1)
batch_mb=$(mb "$batch_bytes")
batch_case="$batch_count tiles of 30-500 KB"
# Files per second and NTF MB per second of a batch run.
rates() { echo "$(calc %.0f "$batch_count / $1") files/s, $(calc %.0f "$batch_bytes / 1e6 / $1") NTF MB/s"; }
result=$(measure --remove "$work/out-j1" -- "$ntf2dxf" -q -j 1 -o "$work/out-j1" \
    "$work"/batch/*.ntf)
read -r t1 kb1 user1 sys1 <<<"$result"
result=$(measure --remove "$work/out-jn" -- "$ntf2dxf" -q -j "$cores" -o "$work/out-jn" \
    "$work"/batch/*.ntf)
read -r tn kbn _ <<<"$result"
row "$batch_case, ntf2dxf -j 1" "$batch_mb" "$(calc %.3f "$t1")" \
    "$(calc %.0f "$batch_bytes / 1e6 / $t1")" "$(calc %.1f "$kb1 * 1024 / 1e6")" "$(rates "$t1")" \
    "" "" ""
row "$batch_case, ntf2dxf -j 1: CPU" "$batch_mb" "$(calc %.3f "$user1 + $sys1")" "" "" \
    "user $(calc %.3f "$user1") s, system $(calc %.3f "$sys1") s" "" "" ""
jn_ratio=$(calc %.2f "$tn / $t1")
if [ "$cores" -ge 2 ]; then
    jn_target="≤ 0.6 × -j 1"
    jn_result=$(yes_no "$jn_ratio <= 0.6")
else
    jn_target="(one core: none)"
    jn_result=""
fi
row "$batch_case, ntf2dxf -j $cores" "$batch_mb" "$(calc %.3f "$tn")" \
    "$(calc %.0f "$batch_bytes / 1e6 / $tn")" "$(calc %.1f "$kbn * 1024 / 1e6")" \
    "$(rates "$tn"); -j 1: $(calc %.3f "$t1") s" "$jn_ratio" "$jn_target" "$jn_result"

echo "Translating the small tiles" >&2
small_bytes=$(du -b -c "$work"/small/*.ntf | tail -1 | cut -f1)
result=$(measure --remove "$work/out-small" -- "$ntf2dxf" -q -j 1 -o "$work/out-small" \
    "$work"/small/*.ntf)
read -r ts kbs users syss <<<"$result"
row "$batch_count tiles of $(calc %.0f "$small_bytes / $batch_count / 1e3") KB, ntf2dxf -j 1" \
    "$(mb "$small_bytes")" "$(calc %.3f "$ts")" "$(calc %.0f "$small_bytes / 1e6 / $ts")" \
    "$(calc %.1f "$kbs * 1024 / 1e6")" \
    "$(calc %.3f "$ts * 1e3 / $batch_count") ms per file (user $(calc %.3f "$users") s, system $(calc %.3f "$syss") s)" \
    "" "" ""
rm -rf "$work/out-small"

# The fuzzer's pace: the sanitizer build of tests/fuzz, as ./test.sh builds it, on a copy of the
# seed corpus with a fixed seed, so that every run tries the same 4,000 inputs. A translator
# that made anew, for each input, what it is meant to keep (the writer's buffer) fell to a
# tenth of this.
fuzz_runs=4000
fuzz_seed=20261215
fuzz_case="fuzz_translate, $fuzz_runs inputs from the seed corpus (sanitizer build, seed $fuzz_seed)"
if command -v clang++ >/dev/null; then
    echo "Fuzzing $fuzz_runs inputs" >&2
    cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build build-fuzz >/dev/null
    best_rate=0
    for _ in $(seq "$runs"); do
        rm -rf "$work/fuzz-corpus"
        cp -r tests/fuzz/corpus "$work/fuzz-corpus"
        build-fuzz/fuzz_translate -runs="$fuzz_runs" -seed="$fuzz_seed" -timeout=1 \
            -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=16384 -print_final_stats=1 \
            -dict=tests/fuzz/ntf.dict -artifact_prefix="$work/" "$work/fuzz-corpus" \
            >"$work/fuzz.log" 2>&1 || true
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/fuzz.log")
        [ "${rate:-0}" -gt "$best_rate" ] && best_rate=$rate
    done
    rm -rf "$work/fuzz-corpus"
    if [ "$best_rate" -gt 0 ]; then
        row "$fuzz_case" "" "$(calc %.3f "$fuzz_runs / $best_rate")" "" "" \
            "$best_rate inputs/s" "" "> 2,000 inputs/s" "$(yes_no "$best_rate > 2000")"
    else
        row "$fuzz_case" "" "failed (see the fuzzer's log)" "" "" "" "" "> 2,000 inputs/s" \
            "not met"
    fi
else
    row "$fuzz_case" "" "n/a (clang++ not installed)" "" "" "" "" "" ""
fi

# A site from an archive: a box that meets four of 20,000 small tiles in 200 folders. The same
# four tiles merged by name write the same drawing; the difference in time is the sifting, which
# reads the header of every tile.
echo "Sifting an archive of 20,000 tiles by a box" >&2
archive_count=20000
/usr/bin/python3 "$root/tools/make_archive.py" "$work/archive" --count "$archive_count"
archive_bytes=$(find "$work/archive" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
# The archive's tiles are 500 m squares from 500000,100000, 142 to a row; the box is on the
# corner that four of them share, near the middle.
box=530400,130400,530600,130600
mapfile -t four < <(printf '%s\n' "$work"/archive/sq006_006/t53{0000,0500}_13{0000,0500}.* |
    LC_ALL=C sort)
result=$(measure --remove "$work/site.dxf" -- "$ntf2dxf" -q --merge --box "$box" \
    -o "$work/site.dxf" "$work/archive")
read -r ta kba usera sysa <<<"$result"
result=$(measure --remove "$work/four.dxf" -- "$ntf2dxf" -q --merge -o "$work/four.dxf" \
    "${four[@]}")
read -r tf _ <<<"$result"
if cmp -s "$work/site.dxf" "$work/four.dxf"; then four_same="the same drawing"; else
    four_same="A DIFFERENT DRAWING"; fi
sift=$(calc %.3f "$ta - $tf")
row "$archive_count tiles of $(calc %.1f "$archive_bytes / $archive_count / 1e3") KB, ntf2dxf --merge --box (4 tiles meet it)" \
    "$(mb "$archive_bytes")" "$(calc %.3f "$ta")" "" "$(calc %.1f "$kba * 1024 / 1e6")" \
    "the 4 tiles merged by name: $(calc %.3f "$tf") s, $four_same; sifting $sift s (user $(calc %.3f "$usera") s, system $(calc %.3f "$sysa") s in all)" \
    "" "sifting < 1 s" "$(yes_no "$sift < 1")"
rm -rf "$work/archive" "$work/site.dxf" "$work/four.dxf"

same=0
for f in "$work"/out-j1/*.dxf; do
    cmp -s "$f" "$work/out-jn/$(basename "$f")" && same=$((same + 1))
done
compared_files="-j 1 and -j $cores"
total_files=$batch_count
rm -rf "$work/out-jn"

if [ -x "$window_job" ]; then
    echo "Translating the batch through the window's job" >&2
    mkdir "$work/out-window"
    result=$(QT_QPA_PLATFORM=offscreen measure --remove "$work/out-window" -- \
        "$window_job" "$work/out-window" "$work"/batch/*.ntf)
    read -r tw kbw _ <<<"$result"
    w_ratio=$(calc %.2f "$tw / $t1")
    row "$batch_case, window's job (offscreen)" "$batch_mb" "$(calc %.3f "$tw")" \
        "$(calc %.0f "$batch_bytes / 1e6 / $tw")" "$(calc %.1f "$kbw * 1024 / 1e6")" \
        "$(rates "$tw"); ntf2dxf -j 1: $(calc %.3f "$t1") s" "$w_ratio" "≤ 1.3 × ntf2dxf -j 1" \
        "$(yes_no "$w_ratio <= 1.3")"
    for f in "$work"/out-j1/*.dxf; do
        cmp -s "$f" "$work/out-window/$(basename "$f")" && same=$((same + 1))
    done
    compared_files="$compared_files and the window's job"
    total_files=$((2 * batch_count))
else
    row "$batch_case, window's job (offscreen)" "$batch_mb" "n/a (window job not built)" \
        "" "" "" "" "≤ 1.3 × ntf2dxf -j 1" ""
fi

# The browser edition: the 10 MB tile in the page in headless chromium, from Translate to the
# drawing on offer, each run in a fresh page (tests/web/run.sh builds the page and installs
# chromium and puppeteer-core); its peak is the module's memory.
if [ -f build-web/zondar-web.html ] && [ -x /usr/bin/chromium ] &&
    [ -d tests/web/node_modules/puppeteer-core ]; then
    echo "Translating the 10 MB tile in the page" >&2
    read -r tp tp_first tp_memory _ < <(cd tests/web && PATH="/usr/bin:$PATH" node page_bench.js \
        --page "$root/build-web/zondar-web.html" --tile "$work/tile-10mb.ntf" --runs "$runs")
    p_ratio=$(calc %.2f "$tp / ${seconds[10mb]}")
    row "$(mb "$(size "$work/tile-10mb.ntf")") MB tile, the page in chromium" \
        "$(mb "$(size "$work/tile-10mb.ntf")")" "$(calc %.3f "$tp")" \
        "$(calc %.0f "$(size "$work/tile-10mb.ntf") / 1e6 / $tp")" "$(calc %.1f "$tp_memory / 1e6")" \
        "ntf2dxf -j 1: $(calc %.3f "${seconds[10mb]}") s; first run of a page $tp_first s" \
        "$p_ratio" "≤ 2 × ntf2dxf -j 1" "$(yes_no "$p_ratio <= 2")"
else
    row "10 MB tile, the page in chromium" "" "n/a (run tests/web/run.sh first)" "" "" "" "" \
        "≤ 2 × ntf2dxf -j 1" ""
fi

# GDAL's DXF writer takes one layer per drawing, so each of the three layers it reads from a
# Land-Line tile goes into a drawing of its own; the times add up and the peak is the largest.
gdal_row() {
    local ntf="$work/tile-10mb.ntf" total=0 peak=0 layer result tg kbg
    for layer in LANDLINE_POINT LANDLINE_LINE LANDLINE_NAME; do
        result=$(measure --runs 1 --remove "$work/gdal.dxf" -- \
            ogr2ogr -f DXF "$work/gdal.dxf" "$ntf" "$layer" 2>/dev/null) || return 1
        read -r tg kbg _ <<<"$result"
        total=$(calc %.4f "$total + $tg")
        peak=$((kbg > peak ? kbg : peak))
    done
    rm -f "$work/gdal.dxf"
    row "$(mb "$(size "$ntf")") MB tile, GDAL ogr2ogr -f DXF (3 layers)" "$(mb "$(size "$ntf")")" \
        "$(calc %.3f "$total")" "$(calc %.1f "$(size "$ntf") / 1e6 / $total")" \
        "$(calc %.1f "$peak * 1024 / 1e6")" "ntf2dxf -j 1: $(calc %.3f "${seconds[10mb]}") s" \
        "$(calc %.1f "$total / ${seconds[10mb]}")" "" ""
}
if command -v ogr2ogr >/dev/null; then
    echo "Converting the 10 MB tile with GDAL" >&2
    gdal_row || row "10 MB tile, GDAL ogr2ogr -f DXF" "" "failed" "" "" "" "" "" ""
else
    row "10 MB tile, GDAL ogr2ogr -f DXF" "" "n/a (gdal-bin not installed)" "" "" "" "" "" ""
fi

row "Output bytes identical (cmp), $compared_files" "" "" "" "" \
    "$same of $total_files DXF files equal" "" "all equal" "$(yes_no "$same == $total_files")"

echo "ntf2dxf: $ntf2dxf; $cores cores; $(uname -m); best of $runs runs (GDAL: 1);" \
    "load average before: $load_before."
echo
cat "$table"
