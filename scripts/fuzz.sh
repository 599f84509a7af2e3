#!/usr/bin/env bash
# Builds the state-chunk fuzzers with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in their own build directory and runs each for
# a bounded time, about a minute in all. Any crash, sanitizer report or
# broken round trip fails the script.
#   FUZZ_SECONDS  seconds per fuzzer (default 28)
#   FUZZ_JOBS     build parallelism (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-28}
jobs=${FUZZ_JOBS:-$(nproc)}
build=build-fuzz

cmake -S . -B "$build" -DOV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_Preset_chunk fuzz_Bank_chunk

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for reader in Preset Bank; do
    seeds=tests/fuzz/corpus/$(echo "$reader" | tr '[:upper:]' '[:lower:]')
    # New inputs go to a working corpus in the build tree, never into the
    # committed seeds.
    corpus=$build/corpus-$reader
    mkdir -p "$corpus"
    echo "== fuzzing the ${reader,,} reader for ${seconds}s"
    "$build/tests/fuzz/fuzz_${reader}_chunk" "$corpus" "$seeds" \
        -dict=tests/fuzz/state.dict -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/crash-$reader-"
done
