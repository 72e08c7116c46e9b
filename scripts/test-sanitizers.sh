#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer
# (g++, -DVARN_SANITIZE=ON) into build-asan/ (or $ASAN_BUILD_DIR) and runs
# the whole test suite there. Any sanitizer report fails its test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ASAN_BUILD_DIR:-$root/build-asan}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARN_SANITIZE=ON >/dev/null
cmake --build "$build" -j2

# Leaks are checked at every test's end; the suite needs no suppressions.
# verify_asan_link_order=0: the install test builds a plain C program
# against the installed (here sanitized) library, so the runtime comes in
# with the library instead of first.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:verify_asan_link_order=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
ctest --output-on-failure -j2
