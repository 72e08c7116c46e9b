#!/usr/bin/env bash
# Builds the asset generator and regenerates the board photograph and the
# power-plug polarity picture in settings/assets/. A second run into a
# scratch folder must give the same bytes, or the generator has become
# non-reproducible and the script fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ASSETS_BUILD_DIR:-$root/build-assets}
assets=$root/settings/assets

cmake -S "$root/tools/boardphoto" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target assetgen -j2

"$build/assetgen" "$assets"

check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
"$build/assetgen" "$check"
for picture in board.jpg polarity.bmp; do
  if ! cmp -s "$assets/$picture" "$check/$picture"; then
    echo "make-assets: $picture differs between two runs; the generator is not reproducible" >&2
    exit 1
  fi
done
echo "Wrote $assets/board.jpg and $assets/polarity.bmp"
