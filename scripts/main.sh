#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the library and loads the sample
# document, printing the library's own dumps of its layer tree.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTRATAFOLD_TESTS=OFF -DSTRATAFOLD_ENGINE=OFF
cmake --build "$build" -j"$(nproc)" --target print_document
"$build"/examples/print_document tests/data/fixtures/groups.kra
