#!/usr/bin/env bash
# Renders the PNG sizes of the program icons from their SVG sources in
# hicolor/scalable/apps/ into hicolor/NxN/apps/. The PNGs are committed, so
# this only needs to run after an SVG changes. Needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sizes=(16 22 24 32 48 64 128 256)

if ! command -v rsvg-convert >/dev/null; then
  echo "make-icons: rsvg-convert is missing; install the Debian package librsvg2-bin" >&2
  exit 1
fi

shopt -s nullglob
sources=("$here"/hicolor/scalable/apps/*.svg)
if ((${#sources[@]} == 0)); then
  echo "make-icons: no SVG icons in $here/hicolor/scalable/apps" >&2
  exit 1
fi

for svg in "${sources[@]}"; do
  name=$(basename "$svg" .svg)
  for size in "${sizes[@]}"; do
    out=$here/hicolor/${size}x${size}/apps/$name.png
    mkdir -p "$(dirname "$out")"
    rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$out"
  done
  echo "Rendered $name at ${sizes[*]} pixels"
done
