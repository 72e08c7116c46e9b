#!/usr/bin/env bash
# check-package.sh [BUILD_DIR]: builds the Debian packages from a built tree
# into a scratch folder, lists them, fails on a RUNPATH in any of their
# files or on a lintian error (warnings are printed), then unpacks them into
# a scratch root and starts each program there once. Exit status 77 when a
# tool it needs is missing (scripts/install-deps.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

for tool in cpack dpkg-deb dpkg-shlibdeps lintian readelf file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== building the packages"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log") ||
  { cat "$work/cpack.log"; exit 1; }
packages=("$work"/out/*.deb)

failed=0
for package in "${packages[@]}"; do
  echo "== ${package##*/}"
  dpkg-deb -c "$package"
  mkdir -p "$work/files" && dpkg-deb -x "$package" "$work/files"
done

echo "== RUNPATH"
while IFS= read -r -d '' file; do
  if readelf -d "$file" 2>/dev/null | grep -q '(RUNPATH)\|(RPATH)'; then
    echo "FAIL: ${file#"$work/files"} carries a RUNPATH"
    failed=1
  fi
done < <(find "$work/files" -type f -print0)

echo "== lintian"
lintian --fail-on error "${packages[@]}" >"$work/lintian.log" 2>&1 || failed=1
grep -v 'running with root privileges' "$work/lintian.log" || true

echo "== starting each program from the unpacked packages"
bin=$work/files/usr/bin
lib=$(dirname "$(find "$work/files" -name 'libkrtusb.so.1' | head -n1)")
export KRTUSB_STATE=$work/board.state
# krtusb is started with a command below.
for program in "$bin"/*; do
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY LD_LIBRARY_PATH="$lib" "$program" --version 2>&1) ||
    { echo "FAIL: ${program##*/} --version: $version"; failed=1; continue; }
  echo "${program##*/} --version: $version"
done
LD_LIBRARY_PATH="$lib" "$bin/krtusb" list || { echo "FAIL: krtusb list"; failed=1; }

((failed == 0)) && echo "the packages build, pass lintian and their programs start"
exit "$failed"
