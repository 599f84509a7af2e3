#!/usr/bin/env bash
# From a fresh clone to hearing the reverb: installs the packages, builds the
# plug-in and the renderer in Release into build/, renders the built-in dry
# test signal (clicks and noise bursts) through the plug-in into a WAV file
# and prints where the plug-in binary and the WAV file are.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs" --target ov_vst ov-render

plugin=$(realpath build/plugin/vst/OV-Reverb-VX.so)
wav=$(realpath -m build/ov-render-demo.wav)
build/tools/ov-render --plugin "$plugin" --output "$wav"

echo
echo "plug-in binary: $plugin"
echo "rendered demo:  $wav"
echo "install it for a host: cmake --install build --component plugin   (into ~/.vst)"
