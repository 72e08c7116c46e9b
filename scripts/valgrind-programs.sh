#!/usr/bin/env bash
# Starts and quits both programs (settings, relaydesk) under valgrind's
# memcheck on a virtual X display with a window manager, and fails when
# memcheck reports an error or a definite leak. Reports that come from the
# toolkit and the system libraries alone are suppressed by
# tools/valgrind.supp, which says why for each.
#
#   scripts/valgrind-programs.sh [settings|relaydesk ...]
#
# Builds without sanitizers into $VALGRIND_BUILD_DIR (default
# build-fuzz/valgrind); memcheck's logs go to that folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VALGRIND_BUILD_DIR:-$root/build-fuzz/valgrind}
programs=(settings relaydesk)
(($#)) && programs=("$@")

"$root/scripts/install-fuzz-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target "${programs[@]}" -j2

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

display=:$((200 + $$ % 500))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
openbox >/dev/null 2>&1 &
pids+=($!)
# The virtual board's state stays in the scratch folder.
export KRTUSB_STATE=$work/board.state

# Title of each program's main window, and its file in the build tree.
declare -A titles=([settings]="Setup" [relaydesk]="USB-VARN and TOLK Sample")
declare -A files=([settings]=settings/varn16-settings [relaydesk]=relaydesk/relaydesk)

failed=0
for program in "${programs[@]}"; do
  log=$build/valgrind-$program.log
  # Children that the toolkit forks to start helper programs are not ours.
  valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
    --child-silent-after-fork=yes \
    --errors-for-leak-kinds=definite --num-callers=40 --gen-suppressions=all \
    --suppressions="$root/tools/valgrind.supp" --log-file="$log" \
    "$build/${files[$program]}" &
  pid=$!
  pids+=("$pid")
  title=${titles[$program]}
  window=
  for _ in $(seq 600); do
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -1 || true)
    [[ -n $window ]] && break
    sleep 0.5
  done
  if [[ -z $window ]]; then
    echo "$program: no window \"$title\" appeared under valgrind" >&2
    failed=1
    continue
  fi
  # Let start-up finish (first paint, idle work, timers) before quitting.
  sleep 8
  # Closed as a person closes it: Alt+F4 to the window manager.
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
  status=0
  for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
  wait "$pid" || status=$?
  summary=$(grep -E 'ERROR SUMMARY' "$log" | tail -1)
  echo "$program: exit status $status; ${summary#==*== } (log: $log)"
  [[ $status -eq 0 ]] || failed=1
done
exit $failed
