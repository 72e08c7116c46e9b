#!/bin/sh
# krtusb lists, reads and writes the devices of a library with only the
# four device calls in libkrtusb's place, and says which maintenance it
# cannot do there; nothing of the virtual board answers in its stead.
# Usage: krtusb-with-four-calls.sh KRTUSB FOUR_CALLS_LIBRARY_FOLDER
set -u
program=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
export LD_LIBRARY_PATH="$2"
export LD_BIND_NOW=1
export FOUR_CALLS_LOG="$work/calls"
export KRTUSB_STATE="$work/state"
fail() {
  echo "$1" >&2
  exit 1
}
list=$("$program" list) || fail "krtusb list failed: $list"
echo "$list" | grep -q '^0 .* attached .*Stand-in$' || fail "krtusb list did not show the stand-in's device: $list"
echo "$list" | grep -q 'USB-VARN-16' && fail "krtusb list showed the virtual board: $list"
grep -qx GetDevices "$work/calls" || fail "krtusb list did not ask the stand-in library"
read=$("$program" read 0) || fail "krtusb read failed: $read"
echo "$read" | grep -q 'Stand-in' || fail "krtusb read did not show the stand-in's device: $read"
"$program" write 0 3 on || fail "krtusb write failed"
grep -qx DIO_Write1 "$work/calls" || fail "krtusb write did not reach the stand-in library"
said=$("$program" unplug 0 2>&1) && fail "krtusb unplug claimed success with a four-call library"
echo "$said" | grep -q 'has no KRTUSB_Unplug (it has only the four device calls)' \
  || fail "krtusb unplug did not say why it cannot: $said"
[ -e "$work/state" ] && fail "krtusb made a virtual board's state file beside the stand-in library"
exit 0
