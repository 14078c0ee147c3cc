#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, the same tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")"

# Each stage says how long it took, when the next one starts and at the end.
stage_name=""
stage_start=$SECONDS
stage_time() {
    [ -z "$stage_name" ] || echo "-- $stage_name: $((SECONDS - stage_start)) s"
}
stage() {
    stage_time
    stage_name=$1
    stage_start=$SECONDS
    echo "== $1"
}
trap stage_time EXIT

stage "Installing what is missing"
./tools/install_deps.sh --test

stage "Source format and layers"
# Every C++ file of ours is as clang-format writes it.
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
tools/check_layers.sh

# On a terminal Ninja keeps its progress on one line; in a log it would take one line per
# file, so there it shows only what the compiler says.
quiet=()
[ -t 1 ] || quiet=(-- --quiet)

stage "Tests"
# The window and the tests are asked for every time: build/ is shared with ./run.sh, which
# turns them off, and a cached choice would otherwise leave their tests out unnoticed.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZONDAR_WERROR=ON \
      -DZONDAR_BUILD_UI=ON -DZONDAR_BUILD_TESTS=ON >/dev/null
cmake --build build "${quiet[@]}"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"
# A window test that skipped a case says so here, not only in ctest's log.
grep -h '^SKIP   :' build/Testing/Temporary/LastTest.log 2>/dev/null | sort -u || true

# Any sanitizer report ends the process with a failure, leaks included.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"

stage "Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZONDAR_SANITIZE=ON \
      -DZONDAR_BUILD_UI=OFF -DZONDAR_BUILD_TESTS=ON -DZONDAR_WERROR=ON >/dev/null
cmake --build build-asan "${quiet[@]}"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

stage "Fuzzing the translation of one file"
cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZONDAR_WERROR=ON \
      >/dev/null
cmake --build build-fuzz "${quiet[@]}"
# The fuzzer grows its corpus in the build folder; the seeds in tests/ stay as committed.
mkdir -p build-fuzz/corpus build-fuzz/artifacts
# libFuzzer reports every input it keeps; all it says goes to a log, and here one line says
# how it went, or a failure shows the log from the report on.
fuzz_log=build-fuzz/fuzz.log
fuzz_failed() {
    local report
    report=$(grep -n -m 1 -E 'ERROR: |runtime error:' "$fuzz_log" | cut -d: -f1)
    if [ -n "$report" ]; then
        tail -n +"$report" "$fuzz_log" | head -n 120 >&2
    else
        tail -n 40 "$fuzz_log" >&2
    fi
    echo "Fuzzing failed $1; the lines above are from $fuzz_log, the input is in" \
         "build-fuzz/artifacts/" >&2
    exit 1
}
# Every regression fixture and seed must pass first, each run once; libFuzzer's note that
# fuzzing was not performed belongs to such a run and is no failure.
inputs=(tests/data/regressions/*.ntf tests/fuzz/corpus/*)
echo "== Each of the ${#inputs[@]} regression fixtures and seeds once" >"$fuzz_log"
build-fuzz/fuzz_translate -artifact_prefix=build-fuzz/artifacts/ "${inputs[@]}" >>"$fuzz_log" 2>&1 ||
    fuzz_failed "on a regression fixture or seed"
# Then the fuzzer searches for about a minute, in memory. A crash, a sanitizer report, a leak,
# an input slower than a second or more memory than the limits allow stops it with a failure
# and leaves the input in build-fuzz/artifacts. A fixed seed makes a run repeatable;
# ZONDAR_FUZZ_SEED=0 lets the fuzzer pick one.
fuzz_seconds="${ZONDAR_FUZZ_SECONDS:-60}"
echo "== Fuzzing for $fuzz_seconds s" >>"$fuzz_log"
build-fuzz/fuzz_translate -max_total_time="$fuzz_seconds" -timeout=1 \
    -seed="${ZONDAR_FUZZ_SEED:-20261215}" \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=16384 -print_final_stats=1 \
    -dict=tests/fuzz/ntf.dict -artifact_prefix=build-fuzz/artifacts/ \
    build-fuzz/corpus tests/fuzz/corpus >>"$fuzz_log" 2>&1 || fuzz_failed "while searching"
# The final statistics give the number of runs and their rate.
fuzz_stat() { sed -n "s/^stat::$1: *//p" "$fuzz_log"; }
echo "Fuzzing passed: ${#inputs[@]} regression fixtures and seeds, then $(fuzz_stat number_of_executed_units)" \
     "runs in $fuzz_seconds s ($(fuzz_stat average_exec_per_sec) a second), $(fuzz_stat new_units_added)" \
     "new inputs kept in build-fuzz/corpus; log in $fuzz_log"

# The reading in pieces of random sizes finds what the reading of the whole text finds: the
# fixtures, the seeds and what the search above kept, then a search of its own of a third as long.
echo "== Reading in pieces against the whole text" >>"$fuzz_log"
build-fuzz/fuzz_pieces -artifact_prefix=build-fuzz/artifacts/ "${inputs[@]}" >>"$fuzz_log" 2>&1 ||
    fuzz_failed "reading a fixture or seed in pieces"
build-fuzz/fuzz_pieces -max_total_time="$((fuzz_seconds / 3 + 1))" -timeout=1 \
    -seed="${ZONDAR_FUZZ_SEED:-20261215}" -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -max_len=16384 -dict=tests/fuzz/ntf.dict -artifact_prefix=build-fuzz/artifacts/ \
    build-fuzz/corpus >>"$fuzz_log" 2>&1 || fuzz_failed "reading in pieces"
echo "Reading in pieces passed: the fixtures, the seeds and the kept inputs, then $((fuzz_seconds / 3 + 1)) s of search"

# The browser edition, built with Emscripten and driven in chromium; it installs its own
# packages, and the Debian package below builds its page too.
stage "Browser edition"
ZONDAR_NTF2DXF=build/ntf2dxf tests/web/run.sh

stage "Debian package"
packaging/test-deb.sh

# ntf2dxf.exe cross-built with MinGW-w64 and tested under Wine (skipped when they are missing).
stage "Windows build under Wine"
tests/windows/run.sh
