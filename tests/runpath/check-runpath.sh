#!/usr/bin/env bash
# check-runpath.sh BINARY...: fails when a program or library carries an
# empty or relative RUNPATH (or RPATH) entry: the loader reads those against
# the current folder, so a library planted there would be loaded. Entries
# must be absolute or start at the binary's own folder ($ORIGIN). Binaries
# not built (benchmarks, fuzz targets) are passed over.
set -euo pipefail

# safe_entries PATH: every ':'-separated entry (an empty one too) is safe.
safe_entries() {
  local rest=$1 entry
  while :; do
    entry=${rest%%:*}
    [[ $entry == /* || $entry == '$ORIGIN'* || $entry == '${ORIGIN}'* ]] || return 1
    [[ $rest == *:* ]] || return 0
    rest=${rest#*:}
  done
}

checked=0
bad=()
for file in "$@"; do
  [[ -f $file ]] || continue
  checked=$((checked + 1))
  while IFS= read -r path; do
    safe_entries "$path" || bad+=("$file: [$path]")
  done < <(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
done

if ((checked == 0)); then
  echo "none of the $# programs and libraries is built: build first" >&2
  exit 1
fi
if ((${#bad[@]} > 0)); then
  echo "empty or relative RUNPATH entries, which the loader reads as the current folder:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "$checked programs and libraries: every RUNPATH entry is absolute or starts at \$ORIGIN"
