#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang 14, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting
# from the seed corpus that tests/fuzz/make_corpus.py makes and from what
# earlier runs in the same build directory found. Any finding fails: a
# crash or sanitizer report, an input slower than TIMEOUT seconds, or one
# that allocates past the memory limits. Findings are written to
# BUILD_DIR/fuzz-run/findings/HARNESS/; a fixed one becomes a file in
# tests/data/regressions.
#
#   scripts/fuzz.sh [SECONDS]        seconds per harness (default 60)
#   HARNESSES="lzf tile_stream"      run only these
#   WORKERS=N                        processes per harness (default 1)
#   JOBS=N                           parallel compile jobs (default: all)
#   COVERAGE=1                       instead: lines of kra/ that the
#                                    documents harness reaches from its
#                                    corpus (llvm-cov)
set -euo pipefail
cd "$(dirname "$0")/.."

STRATAFOLD_FUZZ_DEPS=1 bash scripts/install-deps.sh
seconds=${1:-60}
build=${BUILD_DIR:-build-fuzz}
harnesses=${HARNESSES:-document tile_stream lzf planes}
workers=${WORKERS:-1}
jobs=${JOBS:-$(nproc)}
timeout=${TIMEOUT:-30}
work="$build/fuzz-run"
clang=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)

if [ "${COVERAGE:-0}" = 1 ]; then
  cov="$build-coverage"
  flags="-fprofile-instr-generate -fcoverage-mapping"
  cmake -S . -B "$cov" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRATAFOLD_FUZZ=ON -DSTRATAFOLD_ENGINE=OFF \
    "${clang[@]}" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags"
  cmake --build "$cov" -j"$jobs" --target fuzz_document
  rm -f "$cov"/document-*.profraw
  LLVM_PROFILE_FILE="$cov/document-%p.profraw" "$cov/tests/fuzz/fuzz_document" -runs=0 \
    -close_fd_mask=3 "$work/corpus/document"
  llvm-profdata-14 merge -sparse "$cov"/document-*.profraw -o "$cov/document.profdata"
  llvm-cov-14 report "$cov/tests/fuzz/fuzz_document" -instr-profile="$cov/document.profdata" \
    "$PWD/kra"
  exit 0
fi

targets=()
for harness in $harnesses; do
  targets+=("fuzz_$harness")
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRATAFOLD_FUZZ=ON -DSTRATAFOLD_ENGINE=OFF \
  "${clang[@]}"
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

rm -rf "$work/seeds"
python3 tests/fuzz/make_corpus.py "$work/seeds"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
parallel=()
if [ "$workers" -gt 1 ]; then
  parallel=(-fork="$workers")
fi
failed=()
for harness in $harnesses; do
  mkdir -p "$work/corpus/$harness" "$work/findings/$harness"
  options=(-max_total_time="$seconds" -timeout="$timeout" -close_fd_mask=3 -print_final_stats=1
           -artifact_prefix="$work/findings/$harness/" "${parallel[@]}")
  # No single allocation of the library passes 1 GiB and a little (an entry
  # or a composed layer at its limit); the sanitizer's own memory comes on
  # top of the resident limit.
  options+=(-rss_limit_mb=4096 -malloc_limit_mb=1536)
  if [ -f "tests/fuzz/$harness.dict" ]; then
    options+=(-dict="tests/fuzz/$harness.dict")
  fi
  echo "== fuzz_$harness: $seconds s, $workers worker(s)"
  if ! "$build/tests/fuzz/fuzz_$harness" "${options[@]}" "$work/corpus/$harness" "$work/seeds/$harness"; then
    failed+=("$harness")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]} (see $work/findings)" >&2
  exit 1
fi
