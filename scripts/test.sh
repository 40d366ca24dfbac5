#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal
# build and once with AddressSanitizer and UndefinedBehaviorSanitizer.
# Set BREVANTA_NO_SANITIZE=1 to skip the sanitizer pass.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
jobs=$(nproc)

run_ctest() {
  # One virtual display for the whole run; Mesa gives it software OpenGL.
  local dir=$1
  shift
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600 "$@"
}

"$here/setup.sh" "$top/build"
run_ctest "$top/build"

# The EXIF reader takes untrusted bytes: fuzz it for a bounded time.
"$here/fuzz-exif.sh" "${BREVANTA_FUZZ_SECONDS:-60}"

if [ "${BREVANTA_NO_SANITIZE:-0}" != 1 ]; then
  "$here/setup.sh" "$top/build-asan" -DBREVANTA_SANITIZE=ON -DBREVANTA_BUILD_BENCH=OFF
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Unit tests are checked for leaks too; what the platform below us keeps for
  # the whole process (Qt's platform plug-ins, fontconfig, Mesa, libgphoto2)
  # is suppressed by name.
  ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:abort_on_error=1 \
  LSAN_OPTIONS=suppressions="$top/tests/support/lsan.supp":print_suppressions=0 \
    run_ctest "$top/build-asan" -L unit
  # The QML engine's compiled code and type caches live until exit and its
  # JIT frames cannot be unwound, so QML and whole-program tests run without
  # the leak check (and with the fast unwinder, or they take minutes).
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    run_ctest "$top/build-asan" -LE unit
fi
