#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time.
#
#   scripts/fuzz.sh [TARGET...]     default: every target, one after another
#
# Each target stops after FUZZ_RUNS executions (default 2000000) or
# FUZZ_SECONDS seconds (default 600), whichever comes first. Seeds come from
# fuzz/corpus/TARGET; inputs found on the way go to
# $FUZZ_BUILD_DIR/corpus/TARGET, crashing inputs to
# $FUZZ_BUILD_DIR/artifacts/TARGET. The last line of each run goes to
# $FUZZ_BUILD_DIR/fuzz-summary.txt. Exits non-zero when a target crashed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
runs=${FUZZ_RUNS:-2000000}
seconds=${FUZZ_SECONDS:-600}
mapfile -t all < <(awk '!/^#/ && NF { print $1 }' "$root/fuzz/targets.txt")
targets=("${@:-${all[@]}}")

"$root/scripts/install-fuzz-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARN_SANITIZE=ON -DVARN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j2

# Leaks are not looked for: the toolkit keeps caches (fonts, glyphs) for
# the life of the process, which the per-input leak check takes for leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
# The readers that take a path read a file rewritten for every input.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm

failed=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  options=(-runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$artifacts/" -print_final_stats=1)
  [[ -f $root/fuzz/dict/$target.dict ]] && options+=(-dict="$root/fuzz/dict/$target.dict")
  log=$build/$target.log
  echo "== $target: up to $runs runs or $seconds s (log: $log)"
  start=$(date +%s)
  if "$build/fuzz/$target" "${options[@]}" "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    result=clean
  else
    result="FAILED (see $log and $artifacts)"
    failed=1
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  line="$target: ${execs:-?} executions in $(( $(date +%s) - start )) s, $result"
  echo "$line" | tee -a "$build/fuzz-summary.txt"
done
exit $failed
