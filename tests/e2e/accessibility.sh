# shellcheck shell=bash disable=SC2154  # work, here and the programs' paths come from run.sh
# Both programs as a screen reader and a keyboard user meet them: a private
# D-Bus session with the accessibility bus, each program started with its
# accessibility always on, and accessibility.py walking and using its tree
# (and typing keys with xdotool). The screenshots of focus rings it takes
# go to $A11Y_SHOTS when set (the work folder otherwise). Sourced by run.sh.

# shellcheck disable=SC2034  # read by run.sh
SUITE_TOOLS=(dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher /usr/bin/python3)

# a11y_session: a session bus of the suite's own and the accessibility bus on it.
a11y_session() {
  local socket=$work/session-bus
  xs_spawn dbus dbus-daemon --session --nofork --nopidfile --address="unix:path=$socket"
  eventually 10 test -S "$socket" || return 1
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$socket
  xs_spawn at-spi-bus /usr/libexec/at-spi-bus-launcher --launch-immediately
  eventually 10 a11y_bus_ready
}

a11y_bus_ready() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
    grep -q 'unix:'
}

# a11y_walk PROGRAM PID: the script's checks, counted in with the suite's.
a11y_walk() {
  local status=0
  /usr/bin/python3 "$here/accessibility.py" "$1" "$2" "${A11Y_SHOTS:-$work}" || status=$?
  check_failures=$((check_failures + status))
}

suite_accessibility() {
  require "a private session bus with the accessibility bus starts" a11y_session
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

  echo "-- settings"
  xs_spawn settings "$VARN_SETTINGS"
  local settings_pid=$XS_LAST_PID
  require "the main window opens" xs_wait_window '^Setup$' 15 >/dev/null
  a11y_walk settings "$settings_pid"
  xs_stop "$settings_pid"

  echo "-- relaydesk"
  xs_copy_program "$VARN_RELAYDESK" "$work"
  export KRTUSB_STATE=$work/board.state
  printf '%s\r\n' 'WINE REGISTRY Version 2' '' '[Software\\KORVEL\\VARNSignals] 1700000000' \
    '"Signal16"="Door contact"' >"$WINEPREFIX/user.reg"
  xs_spawn relaydesk "$work/bin/relaydesk"
  local relaydesk_pid=$XS_LAST_PID window
  window=$(xs_wait_window '^USB-VARN and TOLK Sample$' 15)
  require "the relaydesk window opens" test -n "$window"
  xdotool windowactivate --sync "$window" 2>/dev/null
  a11y_walk relaydesk "$relaydesk_pid"
  xs_stop "$relaydesk_pid"
}
