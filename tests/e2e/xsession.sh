# shellcheck shell=bash
# Helpers for driving the programs on a private X server; sourced by
# tests/e2e/run.sh and scripts/screenshots.sh (bash).
#
# xs_begin starts Xvfb on the first free display from :70 and openbox on it,
# and arranges that every process started through xs_spawn, the X server and
# the window manager are ended when the calling script exits for any reason.
# A watcher ends them as well should the script itself be killed.

XS_STARTED=()
XS_TOOLS=(Xvfb openbox xdotool xwininfo xprop import convert identify compare)
XS_FIRST_DISPLAY=${XS_FIRST_DISPLAY:-70}
XS_LAST_DISPLAY=$((XS_FIRST_DISPLAY + 99))

# The tools that are missing, one per line; nothing when all are there.
xs_missing_tools() {
  local tool
  for tool in "${XS_TOOLS[@]}"; do
    command -v "$tool" >/dev/null || echo "$tool"
  done
}

# xs_begin WORKDIR [SCREEN]: SCREEN such as 1280x1024x24.
xs_begin() {
  XS_WORK=$1
  local screen=${2:-1280x1024x24}
  mkdir -p "$XS_WORK"
  XS_PIDS=$XS_WORK/pids
  : >"$XS_PIDS"
  trap xs_end EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  xs_start_watcher
  xs_start_server "$screen"
  xs_start_window_manager
  xs_park_pointer
}

# Moves the pointer to the screen's bottom-right corner, off anything that
# reacts to it (Xvfb starts it in the middle of the screen).
xs_park_pointer() {
  local width height
  read -r width height < <(xs_screen_size)
  xdotool mousemove --sync $((width - 1)) $((height - 1))
}

# Ends what was started, newest first: programs, then the window manager,
# then the X server. Safe to call twice. Works from the list in memory, so
# that it ends everything even when the work folder has gone.
xs_end() {
  local status=$? i
  for ((i = ${#XS_STARTED[@]} - 1; i >= 0; i--)); do
    xs_stop_pid "${XS_STARTED[i]}"
  done
  XS_STARTED=()
  [[ -n ${XS_WATCHER:-} ]] && kill "$XS_WATCHER" 2>/dev/null
  [[ -n ${XS_PIDS:-} ]] && rm -f "$XS_PIDS"
  return "$status"
}

xs_stop_pid() {
  local pid=$1 tries
  kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null
  for ((tries = 0; tries < 30; tries++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
}

# Should this shell be killed outright, its traps do not run: a small
# watcher ends the listed processes once this shell is gone.
xs_start_watcher() {
  local parent=$$ list=$XS_PIDS
  (
    trap '' INT
    while kill -0 "$parent" 2>/dev/null; do sleep 1; done
    [[ -f $list ]] || exit 0
    # TERM first, so that the X server removes its lock files.
    tac "$list" | while read -r pid; do kill -TERM "$pid" 2>/dev/null; done
    sleep 2
    tac "$list" | while read -r pid; do kill -KILL "$pid" 2>/dev/null; done
  ) &
  XS_WATCHER=$!
}

# xs_spawn NAME COMMAND...: runs COMMAND in the background with its output
# in WORKDIR/NAME.log; the process id is left in XS_LAST_PID.
xs_spawn() {
  local name=$1
  shift
  "$@" >"$XS_WORK/$name.log" 2>&1 &
  XS_LAST_PID=$!
  XS_STARTED+=("$XS_LAST_PID")
  echo "$XS_LAST_PID" >>"$XS_PIDS"
}

# xs_stop PID: ends one spawned process now (the normal end of a program).
xs_stop() { xs_stop_pid "$1"; }

xs_start_server() {
  local screen=$1 n tries
  for ((n = XS_FIRST_DISPLAY; n <= XS_LAST_DISPLAY; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    xs_spawn "xvfb-$n" Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset
    for ((tries = 0; tries < 100; tries++)); do
      if DISPLAY=:$n xwininfo -root >/dev/null 2>&1; then
        export DISPLAY=:$n
        return 0
      fi
      # Lost a race for this display to another server: try the next one.
      kill -0 "$XS_LAST_PID" 2>/dev/null || continue 2
      sleep 0.1
    done
    xs_stop_pid "$XS_LAST_PID"
  done
  echo "xsession: could not start Xvfb on any display from :$XS_FIRST_DISPLAY to :$XS_LAST_DISPLAY" >&2
  return 1
}

xs_start_window_manager() {
  mkdir -p "$XS_WORK/xdg-cache" "$XS_WORK/xdg-config"
  XDG_CACHE_HOME=$XS_WORK/xdg-cache XDG_CONFIG_HOME=$XS_WORK/xdg-config xs_spawn openbox openbox
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$XS_LAST_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "xsession: openbox did not start (see $XS_WORK/openbox.log)" >&2
  return 1
}

# xs_wait_window TITLE_REGEX [SECONDS]: prints the id of the first visible
# window whose title matches; fails when none shows within the time.
xs_wait_window() {
  local regex=$1 seconds=${2:-10} end id
  end=$((SECONDS + seconds))
  while ((SECONDS <= end)); do
    id=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -n1)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# xs_count_windows TITLE_REGEX: how many visible windows have a matching title.
xs_count_windows() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}

# xs_wait_no_window TITLE_REGEX [SECONDS]: succeeds once no visible window
# matches.
xs_wait_no_window() {
  local regex=$1 seconds=${2:-5} end
  end=$((SECONDS + seconds))
  while ((SECONDS <= end)); do
    (($(xs_count_windows "$regex") == 0)) && return 0
    sleep 0.1
  done
  return 1
}

# xs_screen_size: "WIDTH HEIGHT" of the screen.
xs_screen_size() {
  xwininfo -root | awk '/^  Width:/ { w = $NF } /^  Height:/ { h = $NF } END { print w, h }'
}

# xs_geometry WINDOW_ID: "X Y WIDTH HEIGHT" of the window's inside on screen.
xs_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF }
    /^  Width:/ { w = $NF }
    /^  Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# xs_frame_extents WINDOW_ID: "LEFT RIGHT TOP BOTTOM" of the frame the window
# manager puts around the window.
xs_frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g'
}

# xs_outer_geometry WINDOW_ID: "X Y WIDTH HEIGHT" of the whole window on
# screen, its frame included.
xs_outer_geometry() {
  local x y w h left right top bottom
  read -r x y w h < <(xs_geometry "$1")
  read -r left right top bottom < <(xs_frame_extents "$1")
  echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# xs_screenshot FILE: the whole screen as a person sees it.
xs_screenshot() { import -window root "$1"; }

# xs_window_shot WINDOW_ID FILE: the window with the frame the window
# manager draws around it, as it shows on the screen.
xs_window_shot() {
  local x y w h
  read -r x y w h < <(xs_outer_geometry "$1")
  import -window root -crop "${w}x$h+$x+$y" +repage "$2"
}

# xs_pixels FILE X1 Y1 [X2 Y2 ...]: the colours at those points as RRGGBB
# (upper case), one per line.
xs_pixels() {
  local file=$1 format=""
  shift
  while (($# >= 2)); do
    format+="%[hex:p{$1,$2}]\n"
    shift 2
  done
  convert "$file" -format "$format" info: | cut -c1-6
}

# xs_wait_exit PID [SECONDS]: succeeds once the process has ended.
xs_wait_exit() {
  local pid=$1 seconds=${2:-5} end
  end=$((SECONDS + seconds))
  while ((SECONDS <= end)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# xs_keys WINDOW_ID KEYS...: brings the window to the front and types the
# keys (such as alt+f Return) into it. (xdotool complains on stderr while no
# window is active; that is harmless here.)
xs_keys() {
  local window=$1
  shift
  xdotool windowactivate --sync "$window" key --clearmodifiers --delay 80 "$@" 2>/dev/null
}

# xs_close_window WINDOW_ID: closes a window as a person would (Alt+F4 to
# the window manager).
xs_close_window() { xs_keys "$1" alt+F4; }

# xs_click X Y: a left click at a screen position.
xs_click() { xdotool mousemove --sync "$1" "$2" click 1; }

# xs_copy_program PROGRAM FOLDER: a copy of a build-tree program in
# FOLDER/bin that finds the device library where the original does, at
# $ORIGIN/../<libdir>, which is linked to the build tree's library folder.
xs_copy_program() {
  local program=$1 folder=$2 libdir
  libdir=$(readelf -d "$program" | sed -n 's|.*(RUNPATH).*\[\$ORIGIN/\.\./\([^]:]*\).*|\1|p')
  mkdir -p "$folder/bin"
  cp "$program" "$folder/bin/"
  if [[ -n $libdir && ! -e $folder/$libdir ]]; then
    mkdir -p "$(dirname "$folder/$libdir")"
    ln -s "$(cd "$(dirname "$program")/../$libdir" && pwd)" "$folder/$libdir"
  fi
}
