#!/usr/bin/env bash
# Installs what the robustness checks need on top of scripts/install-deps.sh:
# clang with libFuzzer and its sanitizer runtimes (fuzz targets), valgrind
# and wmctrl (programs under memcheck, closed through the window manager).
# The sanitizer build itself uses g++, whose runtimes come with it. Does nothing when all is present.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

packages=(clang libclang-rt-dev valgrind wmctrl)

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
