# shellcheck shell=bash disable=SC2154  # work, here and the programs' paths come from run.sh
# Both programs on Qt's Wayland plugin in a compositor that takes input:
# weston's X11 back end in a window on the X server, driven with xdotool.
# Weston places every top-level window itself; its scene graph
# (weston-debug) tells where each lies. The board guide's popups and help
# window show inside its main window, found on screenshots by their frames.
# Sourced by platforms.sh.

# shellcheck source=tests/e2e/settings.sh
source "$here/settings.sh"
# shellcheck source=tests/e2e/relaydesk.sh
source "$here/relaydesk.sh"
# shellcheck source=tests/e2e/hidpi.sh
source "$here/hidpi.sh"
# shellcheck disable=SC2034  # read by run.sh; settings.sh asks for a larger one
RUN_SCREEN=1280x1024x24
NW_SOCKET=varn-e2e-x11

nw_find_compositor() {
  nw_window=$(xdotool search --onlyvisible --classname '^weston' 2>/dev/null | head -n1)
  [[ -n $nw_window ]]
}

# Starts weston with its debug streams on; notes where its output lies on
# the X screen (nw_x, nw_y) and brings the pointer into its window from
# outside, which is what gives a client pointer and keyboard focus.
nw_start_compositor() {
  xs_spawn weston-x11 weston --backend=x11-backend.so --socket=$NW_SOCKET --width=1200 --height=900 \
    --idle-time=0 --debug
  eventually 30 test -S "$XDG_RUNTIME_DIR/$NW_SOCKET" || return 1
  eventually 30 nw_find_compositor || return 1
  local w h
  read -r nw_x nw_y w h < <(xs_geometry "$nw_window")
  xs_park_pointer
  xdotool mousemove --sync $((nw_x + w / 2)) $((nw_y + 30))
  xdotool windowactivate --sync "$nw_window" 2>/dev/null
  return 0
}

nw_scene() { WAYLAND_DISPLAY=$NW_SOCKET timeout 20 weston-debug scene-graph 2>/dev/null; }

# nw_inside TITLE: "LEFT TOP RIGHT BOTTOM" on the X screen of the inside of
# the top-level window titled TITLE (its opaque region: Qt's decorations
# and their shadow lie outside it); fails while there is none.
nw_inside() {
  local inside
  inside=$(nw_scene | awk -v title="top-level window '$1' of " -v ox="$nw_x" -v oy="$nw_y" '
    index($0, title) { want = 1; next }
    want && /\[opaque:/ { split($0, n, /[^0-9]+/); print n[2] + ox, n[3] + oy, n[4] + ox, n[5] + oy; exit }
    want && /^\tView/ { exit }')
  [[ -n $inside ]] && echo "$inside"
}

nw_open() { nw_inside "$1" >/dev/null; }

nw_closed() { ! nw_inside "$1" >/dev/null; }

# nw_point X Y: the pointer to that point, arriving by a short move so that
# the client hears of motion over what lies there, not only an entry.
nw_point() {
  xdotool mousemove --sync $(($1 - 3)) $(($2 - 3))
  sleep 0.2
  xdotool mousemove --sync "$1" "$2"
}

nw_click() { nw_point "$1" "$2" && sleep 0.2 && xdotool click 1; }

# nw_click_button TITLE previous|next|done: a button of a popup's bottom row.
nw_click_button() {
  local left top right bottom x
  read -r left top right bottom < <(nw_inside "$1") || return 1
  case $2 in
    previous) x=$((left + 35)) ;;
    next) x=$(((left + right) / 2)) ;;
    done) x=$((right - 35)) ;;
  esac
  nw_click "$x" $((bottom - 32))
}

# The close box of Qt's own decorations, right in the title bar above the
# window's inside.
nw_close_box() { # TITLE
  local top right
  read -r _ top right _ < <(nw_inside "$1") || return 1
  nw_click $((right - 14)) $((top - 14))
}

# The window inside the main window that has the keyboard (the board
# guide's popups and help window show there): "LEFT TOP RIGHT BOTTOM
# TITLE_HEIGHT" of its whole frame on the X screen, from a screenshot; fails
# while none shows.
nw_frame() {
  local left top right bottom
  read -r left top right bottom < <(nw_inside Setup) || return 1
  xs_screenshot "$work/nw-frame.png" &&
    /usr/bin/python3 "$here/inwindow.py" "$work/nw-frame.png" "$left" "$top" "$right" "$bottom" "${nw_scale:-1}"
}

nw_frame_shows() { nw_frame >/dev/null; }

nw_no_frame() { ! nw_frame >/dev/null; }

# nw_frame_is RECT: the frame shows, at that place and size.
nw_frame_is() { [[ $(nw_frame) == "$1" ]]; }

# nw_frame_moved RECT: a frame shows, not at that place or size.
nw_frame_moved() {
  local now
  now=$(nw_frame) && [[ $now != "$1" ]]
}

# nw_frame_near RECT X Y: the frame's rectangle lies within 100 pixels of
# the point.
nw_frame_near() {
  local left top right bottom dx=0 dy=0
  read -r left top right bottom _ <<<"$1"
  (($2 < left)) && dx=$((left - $2))
  (($2 >= right)) && dx=$(($2 - right + 1))
  (($3 < top)) && dy=$((top - $3))
  (($3 >= bottom)) && dy=$(($3 - bottom + 1))
  ((dx * dx + dy * dy <= 100 * 100)) || { echo "       frame $1 is not beside $2,$3"; return 1; }
}

# nw_frame_centred RECT: its middle within 3 pixels of the main window's.
nw_frame_centred() {
  local left top right bottom ml mt mr mb
  read -r left top right bottom _ <<<"$1"
  read -r ml mt mr mb < <(nw_inside Setup) || return 1
  local dx=$(((left + right) - (ml + mr))) dy=$(((top + bottom) - (mt + mb)))
  ((dx >= -6 && dx <= 6 && dy >= -6 && dy <= 6)) ||
    { echo "       frame $1, main window inside $ml $mt $mr $mb"; return 1; }
}

# nw_click_button RECT previous|next|done: a button of a popup's bottom row.
nw_click_button() {
  local left top right bottom x
  read -r left top right bottom _ <<<"$1"
  case $2 in
    previous) x=$((left + 5 + 35)) ;;
    next) x=$(((left + right) / 2)) ;;
    done) x=$((right - 5 - 35)) ;;
  esac
  nw_click "$x" $((bottom - 5 - 32))
}

# The close box at the right of the frame's title bar.
nw_close_box() { # RECT
  local top right title
  read -r _ top right _ title <<<"$1"
  nw_click $((right - 6 - (title - 4) / 2)) $((top + 6 + (title - 4) / 2))
}

nw_shot() { # RECT FILE: the frame as the compositor shows it
  local left top right bottom
  read -r left top right bottom _ <<<"$1"
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$2"
}

nw_changed() { # RECT BEFORE
  nw_shot "$1" "$work/nw-now.png" &&
    [[ $(compare -metric AE "$2" "$work/nw-now.png" null: 2>&1) != 0 ]]
}

# Finds the photograph in the main window as st_locate_board does, with
# the pointer resting in the header band above it (weston keeps drawing
# the pointer where it was); sets st_board_x and st_board_y.
nw_locate_board() {
  local left top right bottom x y
  read -r left top right bottom < <(nw_inside Setup) || return 1
  nw_point $((left + 10)) $((top + 40))
  sleep 0.3
  xs_screenshot "$work/nw-board.png" || return 1
  read -r x y < <(convert "$work/nw-board.png" -crop "$((right - left))x$((bottom - top - 80))+$left+$((top + 80))" \
    +repage -fuzz 3% -trim -format '%X %Y' info: | tr -d +)
  st_board_x=$((left + x)) st_board_y=$((top + 80 + y))
  [[ -n $x && -n $y ]]
}

nw_settings_in_use() {
  local log usb_x usb_y frame help filter usb
  echo "-- settings on a Wayland compositor with input"
  require "weston's X11 back end starts and takes the pointer" nw_start_compositor
  WAYLAND_DISPLAY=$NW_SOCKET pl_run settings wayland
  log=$pl_log
  check "the main window gets a buffer" eventually 60 pl_wayland_window_shown "$log" Setup
  eventually 30 pl_painted "$pl_marks"
  eventually 30 grep -q '^help-shown ' "$pl_marks"
  require "the help window shows inside the main window" eventually 60 nw_frame_shows
  help=$(nw_frame)
  xs_screenshot "$work/wayland-help.png"
  check "the help window is centred over the main window" nw_frame_centred "$help"
  check "the main window is the only window of the program" pl_wayland_only_window "$log" Setup
  require "the photograph shows in the main window" eventually 30 nw_locate_board
  local left top right bottom
  read -r left top right bottom _ <<<"$help"
  # Start lies in the middle of the bottom row.
  nw_click $(((left + right) / 2)) $((bottom - 5 - 22))
  check "a click on the help window's Start opens the first popup" eventually 30 nw_frame_moved "$help"
  filter=$(nw_frame)
  xs_screenshot "$work/wayland-popup.png"
  # shellcheck disable=SC2046
  check "the 'Filter Jumpers' popup stands beside its circle" nw_frame_near "$filter" $(st_circle_centre filter)

  nw_click_button "$filter" next
  check "Next walks to the next popup, in its own place" eventually 30 nw_frame_moved "$filter"
  frame=$(nw_frame)
  eventually 10 nw_shot "$frame" "$work/nw-power.png"
  xdotool key --clearmodifiers Tab
  check "keys go to the popup (Tab moves its focus)" eventually 10 nw_changed "$frame" "$work/nw-power.png"
  nw_click_button "$frame" previous
  check "Previous walks back to 'Filter Jumpers' in its place" eventually 30 nw_frame_is "$filter"
  nw_click_button "$filter" "done"
  check "Done closes the popup" eventually 30 nw_no_frame

  read -r usb_x usb_y < <(st_circle_centre usb)
  nw_point "$usb_x" "$usb_y"
  check "hovering the USB connector circle opens its popup" eventually 30 nw_frame_shows
  usb=$(nw_frame)
  xs_screenshot "$work/wayland-hover.png"
  check "the USB popup stands where its panel was laid out" nw_usb_popup_placed "$usb"
  nw_point $((st_board_x + ST_BARE_BOARD[0])) $((st_board_y + ST_BARE_BOARD[1]))
  check "leaving the circle for the bare board closes it" eventually 30 nw_no_frame
  nw_point "$usb_x" "$usb_y"
  eventually 30 nw_frame_shows
  read -r left top right bottom _ <<<"$usb"
  # Into the popup's explanation, and about in it.
  nw_point $((left + 60)) $((top + 50))
  nw_point $((left + 80)) $((top + 60))
  sleep 1
  check "the pointer moved from the circle into the popup keeps it open" nw_frame_is "$usb"
  nw_point $((st_board_x + ST_BARE_BOARD[0])) $((st_board_y + ST_BARE_BOARD[1]))
  check "leaving the popup for the bare board closes it" eventually 30 nw_no_frame
  nw_click "$usb_x" "$usb_y"
  eventually 30 nw_frame_shows
  nw_point $((st_board_x + ST_BARE_BOARD[0])) $((st_board_y + ST_BARE_BOARD[1]))
  sleep 1
  check "a click on the circle pins its popup: it stays when the pointer leaves" nw_frame_is "$usb"
  nw_close_box "$usb"
  check "the popup's close box closes it" eventually 30 nw_no_frame

  # The menus by keyboard: the main window has the keyboard once clicked.
  nw_click $((st_board_x + ST_BARE_BOARD[0])) $((st_board_y + ST_BARE_BOARD[1]))
  sleep 0.5
  xdotool key --clearmodifiers alt+o
  sleep 0.5
  xdotool key --clearmodifiers Return
  check "Options > USB Connector by keyboard opens its popup in its place" eventually 30 nw_frame_is "$usb"
  xs_screenshot "$work/wayland-menu-popup.png"
  check "settings on the nested compositor ends on request" pl_ends_by_request "$pl_pid"
  nw_hidpi
}

# The board guide at scale factor 2 in the 1200 x 900 output, which cannot
# hold the board: it scrolls below the header line, and every circle,
# scrolled into view, opens its popup inside the main window when hovered
# and closes it when left.
nw_hidpi() {
  echo "-- settings on the Wayland compositor at scale factor 2"
  local nw_scale=2 help left top right bottom name
  WAYLAND_DISPLAY=$NW_SOCKET QT_SCALE_FACTOR=2 pl_run settings wayland
  require "at scale 2 the help window shows inside the main window" eventually 60 nw_frame_shows
  help=$(nw_frame)
  xs_screenshot "$work/wayland-hidpi-help.png"
  check "at scale 2 the help window is centred over the main window" nw_frame_centred "$help"
  read -r left top right bottom _ <<<"$help"
  # Start, in the middle of the bottom row.
  nw_click $(((left + right) / 2)) $((bottom - 50))
  require "at scale 2 Start opens the first popup" eventually 30 nw_frame_moved "$help"
  xdotool key --clearmodifiers Escape
  require "Esc closes it" eventually 30 nw_no_frame
  read -r st_x st_y right bottom < <(nw_inside Setup)
  st_width=$((right - st_x)) st_height=$((bottom - st_y)) hd_percent=200
  require "the board shows below the header line" eventually 20 hd_measure_top
  check "the window cannot hold the whole board" hd_view_too_small
  local hd_at=top hd_open=nw_frame_shows hd_closed=nw_no_frame
  for name in input filter data power usb dcin led; do
    check "at scale 2 the '${HD_TITLE[$name]}' circle, scrolled into view, opens its popup and closes it" \
      hd_hover_opens "$name"
  done
  xs_screenshot "$work/wayland-hidpi.png"
  check "settings at scale 2 ends on request" pl_ends_by_request "$pl_pid"
}

# The USB panel's laid-out place (-112, 512) moved as far as the photograph
# moved from 142, 2 in the main window's client area: the frame's left edge
# lies there, its top edge there or up to the menu bar's height above it.
nw_usb_popup_placed() { # RECT
  local left top
  read -r left top _ <<<"$1"
  ((left >= st_board_x - 254 - 2 && left <= st_board_x - 254 + 2 &&
    top >= st_board_y + 510 - 40 && top <= st_board_y + 510 + 2)) ||
    { echo "       frame $1, photograph at $st_board_x,$st_board_y"; return 1; }
}

# The log shows no top-level surface but the one titled TITLE.
pl_wayland_only_window() { # LOG TITLE
  [[ $(grep -o 'xdg_toplevel@[0-9]*\.set_title("[^"]*")' "$1" | sed 's/.*set_title("\(.*\)")/\1/' | sort -u) == "$2" ]]
}

# relaydesk's device selection and main window, with three devices: the
# list and Go by pointer, then output clicks reach the chosen device.
nw_relaydesk_in_use() {
  echo "-- relaydesk on a Wayland compositor with input"
  local selection=${RD_SELECTION_TITLE//[\^\$]/} main=${RD_TITLE//[\^\$]/} sx sy right
  # A board of its own, so that the other checks keep their one device.
  local -x KRTUSB_CONFIG=$here/three-devices.conf KRTUSB_STATE=$work/three-devices.state
  "$VARN_KRTUSB" reset
  WAYLAND_DISPLAY=$NW_SOCKET pl_run relaydesk wayland
  require "the device selection window shows" eventually 60 nw_open "$selection"
  read -r sx sy right _ < <(nw_inside "$selection")
  # Line 0 of the list, down to device 2 (line 2), then Go at the top of the
  # button panel on the right.
  nw_click $((sx + 40)) $((sy + 9))
  sleep 0.3
  xdotool key --clearmodifiers --delay 80 Down Down
  nw_click $((right - 89 + 8 + 36)) $((sy + 8 + 12))
  require "Go on device 2 opens the main window" eventually 60 nw_open "$main"
  check "the selection window has gone" eventually 30 nw_closed "$selection"
  read -r rd_x rd_y _ < <(nw_inside "$main")
  # shellcheck disable=SC2046
  nw_click $(rd_panel_centre out 0)
  check "a click on output 0 switches output 0 of device 2" \
    eventually 30 rd_board_output_is 2 0 0
  check "device 0 is left alone" rd_board_output_is 0 0 1
  xs_screenshot "$work/wayland-relaydesk.png"
  check "relaydesk on the nested compositor ends on request" pl_ends_by_request "$pl_pid"
}
