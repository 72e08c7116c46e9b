#!/usr/bin/env bash
# check-installed-runpath.sh BUILD_DIR LIBDIR: installs the tree
# into a scratch root once per prefix below and compares the RUNPATH of each
# installed program that links the device library with the case's. A prefix whose library
# folder the loader searches anyway gets none (Debian forbids one there);
# any other keeps $ORIGIN/../LIBDIR so that the tree runs from where it lies.
# The library and the programs that do not link it never need one.
set -euo pipefail
build=$1 libdir=$2

# prefix | expected RUNPATH of the programs that link the library
cases=(
  "/usr|"
  "/usr/local|\$ORIGIN/../$libdir"
  "/opt/varn16|\$ORIGIN/../$libdir"
  "/home/user/.local|\$ORIGIN/../$libdir"
)

runpath_of() {
  readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for case in "${cases[@]}"; do
  prefix=${case%%|*} expected=${case#*|}
  root=$work/root
  rm -rf "$root"
  DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null
  for program in "$root$prefix"/bin/*; do
    actual=$(runpath_of "$program")
    wanted=
    readelf -d "$program" | grep -q 'NEEDED.*\[libkrtusb\.' && wanted=$expected
    if [[ $actual != "$wanted" ]]; then
      echo "FAIL $prefix: ${program#"$root"} has RUNPATH [$actual], expected [$wanted]" >&2
      failed=1
    fi
  done
  for library in "$root$prefix"/lib*/libkrtusb.so.* "$root$prefix"/lib/*/libkrtusb.so.*; do
    [[ -f $library && ! -L $library ]] || continue
    actual=$(runpath_of "$library")
    if [[ -n $actual ]]; then
      echo "FAIL $prefix: ${library#"$root"} has RUNPATH [$actual], expected none" >&2
      failed=1
    fi
  done
done
((failed == 0)) && echo "${#cases[@]} prefixes: every installed RUNPATH as expected"
exit "$failed"
