#!/usr/bin/env bash
# check-package-install.sh PACKAGES_DIR: what a Debian user does with the
# packages check-package.sh built, on this machine's own system: install
# the previous version with apt-get, enable the bridge's units, upgrade to
# the current version, run each program from /usr/bin, build a CMake project
# against the installed libkrtusb-dev, purge, and check that nothing is
# left (no package state, no files in /etc, no dangling unit links, no
# loader cache entry). Whatever happens, the packages are purged again on
# the way out. Exit status 77 when not run as root, when apt-get or dpkg is
# missing, when one of the packages is installed already (the test would
# remove it), or when check-package.sh left no packages.
set -euo pipefail
((EUID == 0)) || { echo "SKIP: installs into the system, so it runs as root only (CI does)"; exit 77; }
root=$(cd "$(dirname "$0")/.." && pwd)
if ! compgen -G "$1/*.deb" >/dev/null || ! compgen -G "$1/previous/*.deb" >/dev/null; then
  echo "SKIP: no packages in $1 (check-package.sh was skipped)"
  exit 77
fi
packages=$(cd "$1" && pwd)
for tool in apt-get dpkg dpkg-query flock cmake cc; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

names=(libkrtusb1 libkrtusb-dev krtusb krtusb-mqtt relaydesk varn16-settings)
# The packages of the same programs before they were split by role.
earlier=(varn16 varn16-dev)

# Other checkouts on this machine run the same test: one at a time.
mkdir -p /run/lock
exec 9>/run/lock/varn16-package-install.lock
flock -w 1800 9 || { echo "FAIL: another package test holds /run/lock/varn16-package-install.lock"; exit 1; }

installed_state() { dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | tr -d ' '; }
for name in "${names[@]}" "${earlier[@]}"; do
  state=$(installed_state "$name") || true
  if [[ -n $state && $state != un ]]; then
    echo "SKIP: $name is on this system already (state $state); the test would remove it"
    exit 77
  fi
done

export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends)

work=$(mktemp -d)
purge_all() {
  "${apt[@]}" purge "${names[@]}" >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; return 1; }
}
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  local present=()
  for name in "${names[@]}"; do
    [[ $(installed_state "$name") =~ ^(un)?$ ]] || present+=("$name")
  done
  ((${#present[@]} == 0)) || "${apt[@]}" purge "${present[@]}" >/dev/null 2>&1 || echo "could not purge ${present[*]}" >&2
  rm -rf "$work"
}
trap cleanup EXIT

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# What /etc and the unit links look like before, to compare with after:
# anything of systemd's, and anything named for these programs (other files
# in /etc may come and go meanwhile: the machine is not this test's alone).
snapshot() {
  find /etc -xdev \( -path '/etc/systemd/*' -o -iname '*krtusb*' -o -iname '*varn16*' -o -iname '*relaydesk*' \) \
    -print 2>/dev/null | sort
}
snapshot >"$work/etc.before"
find /etc/systemd -xtype l 2>/dev/null | sort >"$work/dangling.before"

echo "== installing the previous version"
"${apt[@]}" install "$packages"/previous/*.deb >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
for name in "${names[@]}"; do
  [[ $(installed_state "$name") == ii ]] || fail "$name is not installed after apt-get install"
done

echo "== enabling the bridge as an administrator would"
if command -v systemctl >/dev/null; then
  systemctl enable krtusb-mqtt.service >"$work/enable.log" 2>&1 || { cat "$work/enable.log"; fail "systemctl enable"; }
  systemctl --global enable krtusb-mqtt.service >>"$work/enable.log" 2>&1 ||
    { cat "$work/enable.log"; fail "systemctl --global enable"; }
  [[ -L /etc/systemd/system/multi-user.target.wants/krtusb-mqtt.service ]] || fail "no link after systemctl enable"
else
  echo "systemctl is not installed: the units are not enabled"
fi

echo "== upgrading to the current version"
"${apt[@]}" install "$packages"/*.deb >"$work/upgrade.log" 2>&1 || { cat "$work/upgrade.log"; exit 1; }
current=$(dpkg-deb -f "$(compgen -G "$packages/krtusb_*.deb")" Version)
for name in "${names[@]}"; do
  version=$(dpkg-query -W -f='${Version}' "$name")
  [[ $version == "$current" ]] || fail "$name is at $version after the upgrade, not $current"
done
if command -v systemctl >/dev/null; then
  [[ -L /etc/systemd/system/multi-user.target.wants/krtusb-mqtt.service ]] || fail "the upgrade disabled the bridge"
fi

echo "== files in /etc are conffiles only"
for name in "${names[@]}"; do
  conffiles=$(dpkg-query -W -f='${Conffiles}\n' "$name" | awk 'NF {print $1}')
  while IFS= read -r path; do
    [[ $path == /etc/* && -f $path ]] || continue
    grep -qxF -- "$path" <<<"$conffiles" || fail "$name installs $path, which is not a conffile"
  done < <(dpkg -L "$name")
done

echo "== each program from /usr/bin"
export KRTUSB_STATE=$work/board.state
for program in krtusb krtusb-mqtt relaydesk varn16-settings; do
  [[ $(command -v "$program") == /usr/bin/$program ]] || { fail "$program is not /usr/bin/$program"; continue; }
  answer=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY "/usr/bin/$program" --version 2>&1) ||
    { fail "$program --version: $answer"; continue; }
  echo "$program --version: $answer"
done
(cd / && /usr/bin/krtusb list) || fail "krtusb list"
ldconfig -p | grep -q 'libkrtusb\.so\.1 ' || fail "the loader's cache lacks libkrtusb.so.1 (the ldconfig trigger)"

echo "== a CMake project built against the installed libkrtusb-dev"
if cmake -S "$root/tests/package/consumer" -B "$work/consumer" >"$work/consumer.log" 2>&1 &&
  cmake --build "$work/consumer" >>"$work/consumer.log" 2>&1; then
  answer=$("$work/consumer/consumer" 2>&1) || fail "the consumer program: $answer"
  echo "$answer"
  [[ $answer == "devices 0x1, device 0: USB-VARN-16 (PID 0x8010)" ]] || fail "the consumer program said: $answer"
else
  cat "$work/consumer.log"
  fail "find_package(krtusb CONFIG) and krtusb::krtusb against /usr"
fi

echo "== purging"
purge_all || fail "apt-get purge"
for name in "${names[@]}"; do
  state=$(installed_state "$name") || true
  [[ $state =~ ^(un)?$ ]] || fail "$name is in state '$state' after the purge"
  dpkg -L "$name" >/dev/null 2>&1 && fail "dpkg -L $name still lists files"
  [[ ! -e /usr/share/doc/$name ]] || fail "/usr/share/doc/$name is left"
done
snapshot >"$work/etc.after"
comm -13 "$work/etc.before" "$work/etc.after" >"$work/etc.new"
[[ ! -s $work/etc.new ]] || fail "left in /etc: $(tr '\n' ' ' <"$work/etc.new")"
find /etc/systemd -xtype l 2>/dev/null | sort >"$work/dangling.after"
comm -13 "$work/dangling.before" "$work/dangling.after" >"$work/dangling.new"
[[ ! -s $work/dangling.new ]] || fail "dangling links: $(tr '\n' ' ' <"$work/dangling.new")"
if compgen -G "/var/lib/systemd/deb-systemd-*helper-*/*krtusb-mqtt*" >/dev/null; then
  fail "deb-systemd-helper still keeps state of krtusb-mqtt.service"
fi
ldconfig -p | grep -q 'libkrtusb\.so\.1 ' && fail "the loader's cache still names libkrtusb.so.1"

((failed == 0)) && echo "installed, upgraded, run and purged without a trace"
exit "$failed"
