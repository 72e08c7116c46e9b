#!/bin/sh
# relaydesk starts and polls with a device library that has only the four
# device calls (the maker's library in libkrtusb's place).
# Usage: runs-with-four-calls.sh RELAYDESK FOUR_CALLS_LIBRARY_FOLDER
set -u
program=$1
library_folder=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# A copy, so that a names file beside it stays out of the build tree.
cp "$program" "$work/relaydesk" || exit 1
export LD_LIBRARY_PATH="$library_folder"
# Every symbol resolved at load, not at its first call: a call the stand-in
# lacks fails the start, wherever in the program it hides.
export LD_BIND_NOW=1
export FOUR_CALLS_LOG="$work/calls"
export XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen
timeout 3 "$work/relaydesk" 2>"$work/stderr"
status=$?
if [ "$status" -ne 124 ]; then
  echo "relaydesk ended with status $status before it was stopped:" >&2
  cat "$work/stderr" >&2
  exit 1
fi
# Settled at start, then polled through the stand-in library.
if ! grep -qx DIO_ReadAll "$work/calls" 2>/dev/null; then
  echo "relaydesk never read the device through the four-call library" >&2
  exit 1
fi
