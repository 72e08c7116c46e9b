#!/usr/bin/env bash
# The system unit's exposure as systemd-analyze rates it: below 5.0 (its
# scale's 50), or the test fails with the rating's table. Skipped (77)
# where systemd-analyze is missing.
set -euo pipefail
unit=$1
command -v systemd-analyze >/dev/null || { echo "SKIP: systemd-analyze is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The rating reads the file by its unit name.
cp "$unit" "$work/krtusb-mqtt.service"
if ! report=$(systemd-analyze security --offline=yes --threshold=49 "$work/krtusb-mqtt.service" 2>&1); then
  echo "$report"
  echo "FAIL: the unit is rated 5.0 or more (or cannot be rated)"
  exit 1
fi
tail -n 1 <<<"$report"
