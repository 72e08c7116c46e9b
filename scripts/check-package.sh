#!/usr/bin/env bash
# check-package.sh [BUILD_DIR]: builds the Debian packages the README's way
# into BUILD_DIR/packages (and, with a lower version number, into
# BUILD_DIR/packages/previous for the upgrade test of
# check-package-install.sh), lists them, and fails on a lintian error or
# warning, a RUNPATH in any file, a file in the wrong package, a program that
# does not start from the unpacked packages, or a CMake project that does not
# build against the unpacked libkrtusb-dev. Exit status 77 when a tool it
# needs is missing (scripts/install-deps.sh installs them).
#
# Packages are made from a tree configured for /usr, as the README says (the
# library folder, the units' program path): BUILD_DIR itself when it was,
# otherwise BUILD_DIR/package-tree, configured and built here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

out=$build/packages
# Never packages of an earlier run for check-package-install.sh.
rm -rf "$out"

for tool in cmake cpack cc dpkg-deb dpkg-shlibdeps lintian readelf file strip; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$2/CMakeCache.txt"; }

tree=$build
if [[ $(cache_value CMAKE_INSTALL_PREFIX "$build") != /usr ]]; then
  tree=$build/package-tree
  echo "== building a tree configured for /usr in $tree"
  jobs=$(nproc)
  ((jobs > 6)) && jobs=6
  { cmake -S "$root" -B "$tree" -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
      -DCMAKE_BUILD_TYPE="$(cache_value CMAKE_BUILD_TYPE "$build")" &&
      cmake --build "$tree" -j"$jobs"; } >"$work/tree.log" 2>&1 || { cat "$work/tree.log"; exit 1; }
fi

make_packages() { # folder [cpack options]
  local folder=$1
  shift
  (cd "$work" && cpack -G DEB --config "$tree/CPackConfig.cmake" -B "$folder" "$@" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; exit 1; }
  rm -rf "$folder/_CPack_Packages"
}
echo "== building the packages"
make_packages "$out"
packages=("$out"/*.deb)
version=$(dpkg-deb -f "${packages[0]}" Version)
make_packages "$out/previous" -D CPACK_PACKAGE_VERSION="$version~previous"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

for package in "${packages[@]}"; do
  echo "== ${package##*/}"
  dpkg-deb -f "$package" Package Version Depends
  dpkg-deb -c "$package"
  mkdir -p "$work/files" && dpkg-deb -x "$package" "$work/files"
  name=$(dpkg-deb -f "$package" Package)
  mkdir -p "$work/each/$name" && dpkg-deb -x "$package" "$work/each/$name"
done

echo "== each package holds its role's files"
# package | files it must hold (globs below /usr)
roles=(
  "libkrtusb1|lib/*/libkrtusb.so.1 lib/*/libkrtusb.so.1.*"
  "libkrtusb-dev|include/krtusb/krtusb.h lib/*/libkrtusb.so lib/*/pkgconfig/krtusb.pc lib/*/cmake/krtusb/krtusbConfig.cmake"
  "krtusb|bin/krtusb share/man/man1/krtusb.1.gz share/bash-completion/completions/krtusb share/krtusb/translations/krtusb_de.qm share/krtusb/translations/varn16-platform_de.qm"
  "krtusb-mqtt|bin/krtusb-mqtt lib/systemd/system/krtusb-mqtt.service lib/systemd/user/krtusb-mqtt.service share/man/man1/krtusb-mqtt.1.gz share/bash-completion/completions/krtusb-mqtt share/krtusb-mqtt/translations/krtusb-mqtt_de.qm share/krtusb-mqtt/translations/varn16-platform_de.qm"
  "relaydesk|bin/relaydesk share/applications/com.korvel.varn16.relaydesk.desktop share/man/man1/relaydesk.1.gz share/relaydesk/translations/relaydesk_de.qm share/relaydesk/translations/varn16-platform_de.qm"
  "varn16-settings|bin/varn16-settings share/applications/com.korvel.varn16.settings.desktop share/man/man1/varn16-settings.1.gz share/varn16-settings/translations/varn16-settings_de.qm share/varn16-settings/translations/varn16-platform_de.qm"
)
for role in "${roles[@]}"; do
  name=${role%%|*}
  [[ -d $work/each/$name ]] || { fail "no package $name"; continue; }
  for pattern in ${role#*|}; do
    compgen -G "$work/each/$name/usr/$pattern" >/dev/null || fail "$name lacks /usr/$pattern"
  done
done
[[ $(find "$work/files" -name 'libkrtusb.so.1*' -type f | wc -l) == 1 ]] || fail "the library is in more than one package"
# The library loads the MQTT client library at run time; its binary does
# not name it, so the package has to.
for package in "${packages[@]}"; do
  [[ $(dpkg-deb -f "$package" Package) == libkrtusb1 ]] || continue
  dpkg-deb -f "$package" Depends | grep -q 'libmosquitto1' || fail "libkrtusb1 does not depend on libmosquitto1"
done

echo "== RUNPATH"
while IFS= read -r -d '' file; do
  if readelf -d "$file" 2>/dev/null | grep -q '(RUNPATH)\|(RPATH)'; then
    fail "${file#"$work/files"} carries a RUNPATH"
  fi
done < <(find "$work/files" -type f -print0)

echo "== lintian"
lintian --fail-on error,warning --display-info "${packages[@]}" >"$work/lintian.log" 2>&1 || fail "lintian"
grep -v 'running with root privileges' "$work/lintian.log" || true

echo "== starting each program from the unpacked packages"
bin=$work/files/usr/bin
lib=$(dirname "$(find "$work/files" -name 'libkrtusb.so.1' | head -n1)")
export KRTUSB_STATE=$work/board.state
# krtusb is started with a command below.
for program in "$bin"/*; do
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY LD_LIBRARY_PATH="$lib" "$program" --version 2>&1) ||
    { fail "${program##*/} --version: $answer"; continue; }
  echo "${program##*/} --version: $answer"
done
LD_LIBRARY_PATH="$lib" "$bin/krtusb" list || fail "krtusb list"
# Each program finds its translations where its package put them.
for program in "$bin"/*; do
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 \
    LD_LIBRARY_PATH="$lib" "$program" --help 2>&1) || { fail "${program##*/} --help: $answer"; continue; }
  grep -q 'Platine' <<<"$answer" || fail "${program##*/} --help under a German locale: $answer"
done

echo "== a CMake project built against the unpacked libkrtusb-dev"
if cmake -S "$root/tests/package/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/files/usr" \
  >"$work/consumer.log" 2>&1 && cmake --build "$work/consumer" >>"$work/consumer.log" 2>&1; then
  answer=$(LD_LIBRARY_PATH="$lib" "$work/consumer/consumer" 2>&1) || fail "the consumer program: $answer"
  echo "$answer"
  [[ $answer == "devices 0x1, device 0: USB-VARN-16 (PID 0x8010)" ]] || fail "the consumer program said: $answer"
else
  cat "$work/consumer.log"
  fail "find_package(krtusb CONFIG) and krtusb::krtusb"
fi

((failed == 0)) && echo "the packages build, pass lintian and their programs start"
exit "$failed"
