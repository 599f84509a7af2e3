#!/usr/bin/env bash
# Builds the plug-in and its threaded host test with ThreadSanitizer in a
# build directory of their own and runs that test: audio processed on one
# thread while others set parameters, switch programs and save state, with
# JUCE's message thread started and stopped around it. Bounded in time.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${OV_TSAN_BUILD_DIR:-build-tsan}
jobs=${OV_JOBS:-$(nproc)}
flags="-fsanitize=thread -g -O1"

cmake -S . -B "$build_dir" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" \
    -DOV_BUILD_TESTS=ON -DOV_BUILD_BENCH=OFF
cmake --build "$build_dir" -j"$jobs" --target ov_vst plugin_thread_tests

# Any report fails the run; the test is bounded by counts, the timeout only
# guards against a hang.
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=0 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
timeout 600 "$build_dir/tests/host/plugin_thread_tests"
