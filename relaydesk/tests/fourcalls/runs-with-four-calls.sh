#!/bin/sh
# relaydesk starts and polls with a device library that has only the four
# device calls (the maker's library in libkrtusb's place).
# Usage: runs-with-four-calls.sh RELAYDESK FOUR_CALLS_LIBRARY_FOLDER
set -u
program=$1
library_folder=$2
work=$(mktemp -d) || exit 1
pid=
# The program saves its names as it ends: let it finish before its folder
# goes, or the failed save leaves it waiting on an error box.
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid"; rm -rf "$work"' EXIT
# A copy, so that a names file beside it stays out of the build tree.
cp "$program" "$work/relaydesk" || exit 1
export LD_LIBRARY_PATH="$library_folder"
# Every symbol resolved at load, not at its first call: a call the stand-in
# lacks fails the start, wherever in the program it hides.
export LD_BIND_NOW=1
export FOUR_CALLS_LOG="$work/calls"
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen
"$work/relaydesk" 2>"$work/stderr" &
pid=$!
# Settled at start, then polled (once a second) through the stand-in library.
tries=0
until grep -qx DIO_ReadAll "$work/calls" 2>/dev/null; do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "relaydesk ended with status $? before it polled:" >&2
    cat "$work/stderr" >&2
    pid=
    exit 1
  fi
  tries=$((tries + 1))
  if [ "$tries" -ge 300 ]; then
    echo "relaydesk never read the device through the four-call library" >&2
    exit 1
  fi
  sleep 0.1
done
