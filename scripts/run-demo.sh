#!/usr/bin/env bash
# Builds the engine plug-in into the demo project and runs the demo headless:
# it loads demo/sample.kra (or the KRA/KRZ file given as the first argument),
# prints the layer tree and saves the layers as PNG files into demo/out/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTRATAFOLD_ENGINE=ON -DSTRATAFOLD_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target stratafold

document=()
if [ $# -gt 0 ]; then
  document=("$(realpath "$1")")
fi
LC_ALL=C.UTF-8 godot3-server --path demo -s res://export_layers.gd "${document[@]}"
