#!/usr/bin/env bash
# Fresh Debian bookworm machine to passing tests: installs the packages,
# builds everything once in Release with the tests, runs them, then runs the
# bounded fuzzing and ThreadSanitizer checks.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
# The editor's tests open windows: they get a virtual X display of their own,
# which stays up between them (-noreset: a server that resets when its last
# client leaves cuts off one that is connecting just then).
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
    ctest --test-dir build --output-on-failure -j"$jobs"

bash scripts/fuzz.sh
bash scripts/tsan.sh
