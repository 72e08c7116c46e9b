#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer
# (g++, -DVARN_SANITIZE=ON) into build-asan/ (or $ASAN_BUILD_DIR) and runs
# the whole test suite there. Any sanitizer report fails its test.
# SANITIZER_JOBS sets the parallel jobs of the build and the run (default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ASAN_BUILD_DIR:-$root/build-asan}
"$root/scripts/install-deps.sh"
jobs=${SANITIZER_JOBS:-2}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARN_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"

# Leaks are checked at every test's end. tools/lsan.supp holds the system
# libraries' own (libdbus, fontconfig, the Wayland client, the VNC plugin),
# which each entry there explains; a copy anyone may read serves the tests
# that run programs as another user.
suppressions=$(mktemp "${TMPDIR:-/tmp}/varn-lsan.XXXXXX")
trap 'rm -f "$suppressions"' EXIT
cp "$root/tools/lsan.supp" "$suppressions"
chmod 0644 "$suppressions"
# verify_asan_link_order=0: the install test builds a plain C program
# against the installed (here sanitized) library, so the runtime comes in
# with the library instead of first.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:verify_asan_link_order=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$suppressions:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
status=0
ctest --output-on-failure -j"$jobs" -LE e2e || status=$?
# The end-to-end suites load the system's platform plugins and the
# libraries under them, built without frame pointers: only a full unwind
# at each allocation gives their leaks the stack a suppression matches.
LSAN_OPTIONS=$LSAN_OPTIONS:fast_unwind_on_malloc=0 ctest --output-on-failure -L e2e || status=$?
exit "$status"
