#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)"
(cd "$build" && ctest --output-on-failure -j"$(nproc)")

# The unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# then every fuzz harness for a bounded time from its seed corpus; each in
# a build directory of its own.
BUILD_DIR= bash scripts/sanitize.sh
BUILD_DIR= bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
