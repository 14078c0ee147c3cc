#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, the same tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install_deps.sh --test

echo "== Source format and layers"
# Every C++ file of ours is as clang-format writes it.
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
tools/check_layers.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZONDAR_WERROR=ON >/dev/null
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"

# Any sanitizer report ends the process with a failure, leaks included.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZONDAR_SANITIZE=ON \
      -DZONDAR_BUILD_UI=OFF -DZONDAR_WERROR=ON >/dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

echo "== Fuzzing the translation of one file"
cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZONDAR_WERROR=ON \
      >/dev/null
cmake --build build-fuzz
# The fuzzer grows its corpus in the build folder; the seeds in tests/ stay as committed.
mkdir -p build-fuzz/corpus build-fuzz/artifacts
# Every regression fixture and seed must pass first, then the fuzzer searches for about a
# minute, in memory. The final stats show its rate of executions. A crash, a sanitizer report, a leak, an input slower than a second or more memory
# than the limits allow stops it with a failure and leaves the input in build-fuzz/artifacts.
build-fuzz/fuzz_translate tests/data/regressions/*.ntf tests/fuzz/corpus/*
# A fixed seed makes a run repeatable; ZONDAR_FUZZ_SEED=0 lets the fuzzer pick one.
build-fuzz/fuzz_translate -max_total_time="${ZONDAR_FUZZ_SECONDS:-60}" -timeout=1 \
    -seed="${ZONDAR_FUZZ_SEED:-20261215}" \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=16384 -print_final_stats=1 \
    -dict=tests/fuzz/ntf.dict -artifact_prefix=build-fuzz/artifacts/ \
    build-fuzz/corpus tests/fuzz/corpus

echo "== Debian package"
packaging/test-deb.sh

# ntf2dxf.exe cross-built with MinGW-w64 and tested under Wine (skipped when they are missing).
tests/windows/run.sh
