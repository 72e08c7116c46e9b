#!/usr/bin/env bash
# Makes the README's screenshots in docs/screenshots/ from the built
# programs, run on a private X server (Xvfb and openbox, first free display
# from :70) against a virtual board of their own. Build first
# (scripts/build.sh); BUILD_DIR chooses the build folder (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=$root/docs/screenshots
settings=$build/settings/varn16-settings
relaydesk=$build/relaydesk/relaydesk
krtusb=$build/krtusb/krtusb

# shellcheck source=tests/e2e/xsession.sh
source "$root/tests/e2e/xsession.sh"

for program in "$settings" "$relaydesk" "$krtusb"; do
  [[ -x $program ]] || { echo "screenshots: $program is missing; run scripts/build.sh first" >&2; exit 1; }
done
missing=$(xs_missing_tools | tr '\n' ' ')
[[ -z $missing ]] || { echo "screenshots: missing tools: $missing(run scripts/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/varn-screenshots.XXXXXX")
xs_begin "$work/x" 1280x1024x24
trap 'xs_end; rm -rf "$work"' EXIT
mkdir -p "$out"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config WINEPREFIX=$work/wine QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
unset QT_SCALE_FACTOR KRTUSB_CONFIG
export KRTUSB_STATE=$work/board.state

window() { # TITLE_REGEX
  xs_wait_window "$1" 15 || { echo "screenshots: no window '$1' (logs in $work/x)" >&2; exit 1; }
}

# Settles the pointer out of the way and lets the windows finish painting.
settle() {
  xs_park_pointer
  sleep "${1:-0.7}"
}

shot_settings() {
  xs_spawn settings "$settings"
  local pid=$XS_LAST_PID main help power x y w h
  main=$(window '^Setup$')
  help=$(window '^Instructions for Settings utility$')
  settle
  xs_window_shot "$help" "$out/settings-help.png"
  xs_close_window "$help"
  # The power-selection popup, opened from its menu entry.
  xs_keys "$main" alt+s Return
  power=$(window '^Power Selection Jumper$')
  settle
  xs_screenshot "$out/settings-board.png"
  xs_window_shot "$power" "$out/settings-power-usb.png"
  # One click on the drawn jumper moves it to VEXT and checks "External Powered".
  read -r x y w h < <(xs_geometry "$power")
  xs_click $((x + 73)) $((y + 30))
  settle
  xs_window_shot "$power" "$out/settings-power-external.png"
  xs_keys "$main" alt+f Return
  xs_wait_exit "$pid" 5
}

shot_relaydesk() {
  # A copy of the program with a names file beside it.
  xs_copy_program "$relaydesk" "$work"
  cat >"$work/bin/relaydesk.INI" <<'EOF'
[names]
Signal0=Pump
Signal1=Fan
Signal2=Heater
Signal3=Valve A
Signal4=Valve B
Signal8=Alarm horn
Signal9=Beacon
Signal16=Door contact
Signal17=Level high
Signal18=Level low
Signal19=Pressure OK
Signal24=E-stop
Signal25=Key switch
EOF
  local output input
  for output in 0 3 9; do "$krtusb" write 0 "$output" 0 >/dev/null; done
  for input in 0 2 3 8; do "$krtusb" input 0 "$input" 1 >/dev/null; done
  xs_spawn relaydesk "$work/bin/relaydesk"
  local pid=$XS_LAST_PID main
  main=$(window '^USB-VARN and TOLK Sample$')
  # The first poll colours the panels from the board.
  settle 1.5
  xs_window_shot "$main" "$out/relaydesk.png"
  xs_close_window "$main"
  xs_wait_exit "$pid" 5
}

shot_selection() {
  export KRTUSB_CONFIG=$root/tests/e2e/three-devices.conf
  # Another configuration takes the board over only by a reset.
  "$krtusb" reset
  xs_spawn selection "$work/bin/relaydesk"
  local pid=$XS_LAST_PID selection x y w h
  selection=$(window '^KRTUSB Device Selection$')
  read -r x y w h < <(xs_geometry "$selection")
  # Select the line of device 2.
  xs_click $((x + 40)) $((y + 9))
  xdotool key --clearmodifiers Down Down
  settle
  xs_window_shot "$selection" "$out/relaydesk-selection.png"
  xs_close_window "$selection"
  xs_wait_exit "$pid" 5
  unset KRTUSB_CONFIG
}

shot_settings
shot_relaydesk
shot_selection
echo "Wrote $(cd "$out" && echo *.png) to $out"
