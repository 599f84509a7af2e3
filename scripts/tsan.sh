#!/usr/bin/env bash
# Builds the plug-in and its threaded host tests with ThreadSanitizer in a
# build directory of their own and runs them: audio processed on one thread
# while others set parameters, switch programs and save state, with JUCE's
# message thread started and stopped around it; and the editor opened,
# idled, clicked and closed in X11 windows (under a virtual display of its
# own), which hands JUCE's message thread to the host's thread and back
# while audio runs. Bounded in time.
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
cmake --build "$build_dir" -j"$jobs" --target ov_vst plugin_thread_tests plugin_editor_tests

# Any report fails the run; the tests are bounded by counts, the timeouts only
# guard against a hang.
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=0 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
timeout 600 "$build_dir/tests/host/plugin_thread_tests"
timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
    "$build_dir/tests/host/plugin_editor_tests"
