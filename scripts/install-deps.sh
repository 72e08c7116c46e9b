#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the real-window
# checks need, and any further packages named as arguments; does nothing
# when they are all present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config binutils python3
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-tools-dev qt6-l10n-tools
  libjpeg62-turbo-dev libxcb1-dev
  xvfb xauth openbox xdotool imagemagick x11-utils fonts-dejavu-core fonts-liberation
  qt6-wayland weston xwayland sway wayvnc grim passwd
  desktop-file-utils appstream groff-base
  libmosquitto-dev libssl-dev libsystemd-dev mosquitto mosquitto-clients openssl
  dpkg-dev lintian file systemd bash-completion
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-pil
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
