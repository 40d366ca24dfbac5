#!/usr/bin/env bash
# Builds the libFuzzer target of the EXIF reader with clang in its own build
# folder and runs it for a bounded time (default 60 s; first argument or
# BREVANTA_FUZZ_SECONDS). The seed corpus in library/import/fuzz/corpus is copied,
# so new inputs never land in the tree. Exits non-zero when the fuzzer finds
# a crash; the reproducer is kept in the build folder.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
seconds=${1:-${BREVANTA_FUZZ_SECONDS:-60}}
build=${BREVANTA_FUZZ_BUILD:-$top/build-fuzz}

for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "fuzz-exif: $tool is missing (apt-get install clang libclang-rt-14-dev)" >&2; exit 2; }
done

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBREVANTA_FUZZ=ON -DBREVANTA_BUILD_TESTS=OFF -DBREVANTA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_exifreader

work="$build/fuzz-exif"
rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$top"/library/import/fuzz/corpus/*.jpg "$work/corpus/"
cd "$work"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$build/library/import/fuzz/fuzz_exifreader" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 corpus
