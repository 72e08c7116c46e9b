# shellcheck shell=bash disable=SC2154  # work and the programs' paths come from run.sh
# Both windowed programs on every display platform Qt offers: each stays up
# and paints its main window (X11 beside openbox, native Wayland in a
# headless compositor, offscreen, minimal, VNC); the platforms that need
# hardware this machine lacks refuse with a message and status 1 instead
# of aborting. Sourced by run.sh.

# shellcheck source=tests/e2e/nested.sh
source "$here/nested.sh"
# shellcheck source=tests/e2e/sway.sh
source "$here/sway.sh"

# shellcheck disable=SC2034  # read by run.sh
SUITE_TOOLS=(weston weston-debug Xwayland python3 /usr/bin/python3 sway swaymsg wayvnc grim)

pl_programs() { echo settings relaydesk; }

pl_program_path() { # NAME
  case $1 in
    settings) echo "$VARN_SETTINGS" ;;
    relaydesk) echo "$work/bin/relaydesk" ;;
  esac
}

pl_main_title() { # NAME
  case $1 in
    settings) echo '^Setup$' ;;
    relaydesk) echo '^USB-VARN and TOLK Sample$' ;;
  esac
}

# A headless Wayland compositor of its own, with its socket in the private
# runtime folder; leaves WAYLAND_DISPLAY set for the programs.
pl_start_compositor() {
  xs_spawn weston weston --backend=headless-backend.so --socket=varn-e2e --width=1280 --height=1024 \
    --shell=desktop-shell.so --idle-time=0
  eventually 30 test -S "$XDG_RUNTIME_DIR/varn-e2e" || return 1
  export WAYLAND_DISPLAY=varn-e2e
}

# A free TCP port on loopback for the VNC platform.
pl_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

pl_painted() { grep -q '^first-frame ' "$1" 2>/dev/null; }

pl_alive() { kill -0 "$1" 2>/dev/null; }

pl_exited() { ! pl_alive "$1"; }

# A Wayland client's log shows a top-level surface titled TITLE, and a
# buffer attached to a surface after that.
pl_wayland_window_shown() { # LOG TITLE
  awk -v title="$2" '
    index($0, ".set_title(\"" title "\")") { titled = 1 }
    titled && /wl_surface@[0-9]+\.attach\(wl_buffer@/ { found = 1 }
    END { exit !found }' "$1"
}

# pl_run PROGRAM PLATFORM: starts the program on the platform with its
# start-up marks in a file; leaves pl_pid and pl_marks.
pl_run() {
  local program=$1 platform=$2 name=$1-${2%%:*}
  pl_marks=$work/$name.marks
  pl_log=$XS_WORK/$name.log
  xs_spawn "$name" env QT_QPA_PLATFORM="$platform" VARN_BENCH_REPORT="$pl_marks" VARN_BENCH_STAY=1 \
    WAYLAND_DEBUG="$([[ $platform == wayland ]] && echo client)" "$(pl_program_path "$program")"
  pl_pid=$XS_LAST_PID
}

# pl_ends_by_request PID: TERM ends it without a crash.
pl_ends_by_request() {
  local status=0
  kill -TERM "$1" 2>/dev/null
  xs_wait_exit "$1" 30 || return 1
  wait "$1" || status=$?
  # 0 where the program handles TERM, 143 where TERM ends it.
  ((status == 0 || status == 143))
}

pl_check_shows() { # PROGRAM PLATFORM
  local program=$1 platform=$2
  pl_run "$program" "$platform"
  check "$program on $platform paints its main window" eventually 60 pl_painted "$pl_marks"
  case ${platform%%:*} in
    xcb)
      check "$program on xcb shows its main window" eval "xs_wait_window '$(pl_main_title "$program")' 30 >/dev/null" ;;
    wayland)
      check "$program on wayland gives its titled main window a buffer" \
        eventually 30 pl_wayland_window_shown "$pl_log" "$(pl_main_title "$program" | tr -d '^$')" ;;
  esac
  # Asked of a live process for a while: a crash right after the first
  # frame (the first expose, the idle work) ends it within it.
  check "$program on ${platform%%:*} stays up after its first frame" \
    eval "! eventually 5 pl_exited $pl_pid"
  check "$program on ${platform%%:*} ends on request without a crash" pl_ends_by_request "$pl_pid"
}

# A Wayland desktop with XWayland: headless weston with its X server; the
# programs, given no platform, choose X11 there. Leaves pl_xwayland (the X
# display) set.
pl_start_xwayland_compositor() {
  xs_spawn weston-xwayland weston --backend=headless-backend.so --socket=varn-e2e-xw --xwayland --idle-time=0
  eventually 30 grep -q 'xserver listening on display :' "$XS_WORK/weston-xwayland.log" || return 1
  pl_xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$XS_WORK/weston-xwayland.log")
  [[ -n $pl_xwayland ]]
}

pl_xwayland_window() { # TITLE_REGEX
  [[ -n $(DISPLAY=$pl_xwayland xdotool search --onlyvisible --name "$1" 2>/dev/null) ]]
}

pl_xwayland_in_use() {
  local program name
  echo "-- on a Wayland desktop with XWayland"
  require "weston with XWayland starts" pl_start_xwayland_compositor
  for program in $(pl_programs); do
    name=$program-xwayland
    pl_marks=$work/$name.marks
    xs_spawn "$name" env -u QT_QPA_PLATFORM DISPLAY="$pl_xwayland" WAYLAND_DISPLAY=varn-e2e-xw \
      VARN_BENCH_REPORT="$pl_marks" VARN_BENCH_STAY=1 "$(pl_program_path "$program")"
    pl_pid=$XS_LAST_PID
    check "$program, given no platform, paints its main window" eventually 60 pl_painted "$pl_marks"
    check "$program chose X11: its main window is an XWayland window" \
      eventually 30 pl_xwayland_window "$(pl_main_title "$program")"
    check "$program under XWayland ends on request without a crash" pl_ends_by_request "$pl_pid"
  done
}

pl_check_refuses() { # PROGRAM PLATFORM
  local program=$1 platform=$2 status=0
  pl_run "$program" "$platform"
  xs_wait_exit "$pl_pid" 60
  wait "$pl_pid" || status=$?
  check "$program on $platform without its hardware refuses with status 1 (got $status)" test "$status" = 1
  check "$program on $platform says which platform cannot start" \
    grep -q "display platform '$platform' cannot start here" "$pl_log"
}

suite_platforms() {
  xs_copy_program "$VARN_RELAYDESK" "$work"
  export KRTUSB_STATE=$work/board.state
  require "a headless Wayland compositor starts" pl_start_compositor

  local program platform
  for program in $(pl_programs); do
    for platform in xcb wayland offscreen minimal "vnc:port=$(pl_free_port)"; do
      echo "-- $program on ${platform%%:*}"
      pl_check_shows "$program" "$platform"
    done
    if [[ ! -e /dev/fb0 ]]; then
      pl_check_refuses "$program" linuxfb
    fi
    if ! compgen -G '/dev/dri/card*' >/dev/null; then
      pl_check_refuses "$program" eglfs
    fi
  done
  nw_settings_in_use
  nw_relaydesk_in_use
  sw_settings_in_use
  pl_xwayland_in_use
}
