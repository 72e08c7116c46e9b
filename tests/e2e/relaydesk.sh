# shellcheck shell=bash disable=SC2154  # work, here and the programs' paths come from run.sh
# relaydesk on the virtual board: output clicks reach the board, inputs set
# with krtusb show on screen, names are picked up and kept, and a board with
# several devices asks which one to use, in English and in German. Sourced
# by run.sh.

RD_TITLE='^USB-VARN and TOLK Sample$'
RD_SELECTION_TITLE='^KRTUSB Device Selection$'
LIME=00FF00
RED=FF0000

# Where the panels lie in the window: the outputs' and inputs' group boxes,
# the columns' panel offsets in them, channel k of a column at
# y = 200 - 24k; panels are 24 pixels square.
rd_panel_centre() { # KIND(out|in) CHANNEL -> "X Y" on the screen
  local kind=$1 channel=$2 group_x group_y=96 column_x
  if [[ $kind == out ]]; then
    group_x=16
    ((channel < 8)) && column_x=47 || column_x=184
  else
    group_x=366
    ((channel < 8)) && column_x=40 || column_x=192
  fi
  echo $((rd_x + group_x + column_x + 12)) $((rd_y + group_y + 200 - 24 * (channel % 8) + 12))
}

# The name box of an output channel 0 to 7 (88 x 21, right of its panel).
rd_output_name_box() {
  echo $((rd_x + 16 + 73 + 44)) $((rd_y + 96 + 200 - 24 * $1 + 2 + 10))
}

# rd_panel_colours KIND: the colours of that side's sixteen panels on screen.
rd_panel_colours() {
  local kind=$1 n points=()
  for ((n = 0; n < 16; n++)); do
    # shellcheck disable=SC2207
    points+=($(rd_panel_centre "$kind" "$n"))
  done
  xs_screenshot "$work/now.png" && xs_pixels "$work/now.png" "${points[@]}" | tr '\n' ' '
}

rd_all_panels_are() { # KIND COLOUR
  local expected
  expected=$(printf "$2 %.0s" {1..16})
  [[ $(rd_panel_colours "$1") == "$expected" ]]
}

rd_panel_is() { # KIND CHANNEL COLOUR
  local point
  read -ra point < <(rd_panel_centre "$1" "$2")
  xs_screenshot "$work/now.png" && [[ $(xs_pixels "$work/now.png" "${point[@]}") == "$3" ]]
}

# krtusb's word of the device's outputs.
rd_board_outputs() { # DEVICE
  "$VARN_KRTUSB" read "$1" --json | grep -o '"outputs":[0-9]*' | cut -d: -f2
}

rd_board_output_is() { # DEVICE OUTPUT BIT
  local word
  word=$(rd_board_outputs "$1") || return 1
  (((word >> $2 & 1) == $3))
}

rd_click_panel() { # KIND CHANNEL
  # shellcheck disable=SC2046
  xs_click $(rd_panel_centre "$1" "$2")
}

# rd_start: starts the copy of relaydesk; leaves its pid in rd_pid.
rd_start() {
  xs_spawn relaydesk "$rd_program"
  rd_pid=$XS_LAST_PID
}

# rd_main_window: waits for the main window and notes where it lies.
rd_main_window() {
  rd_window=$(xs_wait_window "$RD_TITLE" 10) || return 1
  read -r rd_x rd_y _ < <(xs_geometry "$rd_window")
  # Without a window manager there is no frame to measure.
  rd_first_outer=$(xs_outer_geometry "$rd_window" 2>/dev/null) || rd_first_outer=
}

# rd_centred X Y WIDTH HEIGHT: that rectangle is centred on the screen (to
# a pixel, as halving rounds).
rd_centred() {
  local screen_w screen_h
  read -r screen_w screen_h < <(xs_screen_size)
  (($1 * 2 + $3 - screen_w <= 2 && screen_w - $1 * 2 - $3 <= 2)) && (($2 * 2 + $4 - screen_h <= 2 && screen_h - $2 * 2 - $4 <= 2)) \
    || { echo "       $1,$2 $3x$4 is not centred on the ${screen_w}x$screen_h screen"; return 1; }
}

# rd_inside_centred: the window's inside is centred, as a window's is when
# its frame is taken to be none.
rd_inside_centred() {
  local geometry
  geometry=$(xs_geometry "$rd_window") || return 1
  # shellcheck disable=SC2086
  rd_centred $geometry
}

# rd_centred_where_first_seen: the whole window, frame included, is centred
# on the screen (its designed place), and it has not moved since it was
# first seen: it showed at its place, not at a guess corrected afterwards.
rd_centred_where_first_seen() {
  local now
  now=$(xs_outer_geometry "$rd_window") || return 1
  [[ $now == "$rd_first_outer" ]] || { echo "       first seen at $rd_first_outer, now at $now"; return 1; }
  # shellcheck disable=SC2086
  rd_centred $now
}

rd_quit() {
  xs_close_window "$rd_window" && xs_wait_exit "$rd_pid" 5
}

# rd_ended_normally: the program has ended with status 0.
rd_ended_normally() {
  xs_wait_exit "$rd_pid" 5 || return 1
  local status=0
  wait "$rd_pid" || status=$?
  ((status == 0))
}

rd_selection_open() {
  xs_wait_window "$RD_SELECTION_TITLE" 0 >/dev/null
}

# rd_device_field_shown: the right end of the status bar (the bottom 19
# pixels of the window's inside, right of its middle) holds text: the field
# that names the device driven and its kind.
rd_device_field_shown() {
  local darkest
  xs_screenshot "$work/now.png" || return 1
  darkest=$(convert "$work/now.png" -crop "300x15+$((rd_x + 390))+$((rd_y + 371 - 17))" +repage \
    -colorspace gray -format '%[fx:int(100*minima)]' info:) || return 1
  ((darkest < 40))
}

rd_names_file_has() { # KEY=VALUE
  grep -qxF "$1" "$rd_names_file"
}

suite_relaydesk() {
  # A copy, so that the names file (beside the program) lands in the work
  # folder rather than in the build tree.
  xs_copy_program "$VARN_RELAYDESK" "$work"
  rd_program=$work/bin/relaydesk
  rd_names_file=$work/bin/relaydesk.INI
  export KRTUSB_STATE=$work/board.state
  printf '%s\r\n' 'WINE REGISTRY Version 2' '' '[Software\\KORVEL\\VARNSignals] 1700000000' \
    '"Signal16"="Door contact"' >"$WINEPREFIX/user.reg"

  echo "-- one board attached"
  rd_start
  require "the main window opens straight away with one device attached" rd_main_window
  check "no device selection window is shown" xs_wait_no_window "$RD_SELECTION_TITLE" 0
  check "all outputs show lime (de-energized)" eventually 3 rd_all_panels_are out "$LIME"
  check "all inputs show red (low)" eventually 3 rd_all_panels_are in "$RED"
  check "the window opened centred, frame and all, and stayed where it first showed" rd_centred_where_first_seen

  rd_click_panel out 3
  check "clicking output 3 turns its panel red" eventually 1 rd_panel_is out 3 "$RED"
  check "krtusb reports output 3 energized" eventually 2 rd_board_output_is 0 3 0
  rd_click_panel out 8
  check "clicking output 8 (second column) energizes output 8" eventually 2 rd_board_output_is 0 8 0
  rd_click_panel out 3
  check "a second click de-energizes output 3" eventually 2 rd_board_output_is 0 3 1
  check "output 3 shows lime again" eventually 2 rd_panel_is out 3 "$LIME"
  check "output 8 still shows red" rd_panel_is out 8 "$RED"

  "$VARN_KRTUSB" input 0 9 1 >/dev/null
  check "input 9 set high with krtusb turns its panel lime within 2 seconds" eventually 2 rd_panel_is in 9 "$LIME"
  check "the other inputs stay red" rd_panel_is in 8 "$RED"
  "$VARN_KRTUSB" input 0 9 0 >/dev/null
  check "input 9 set low turns its panel red within 2 seconds" eventually 2 rd_panel_is in 9 "$RED"

  check "the status bar shows which device is driven" rd_device_field_shown

  # shellcheck disable=SC2046
  xs_click $(rd_output_name_box 5)
  xdotool type --delay 20 "Fan"
  xdotool key --clearmodifiers ctrl+Return
  check "Ctrl+Enter in output 5's name box energizes output 5" eventually 2 rd_board_output_is 0 5 0
  check "output 5 shows red" eventually 2 rd_panel_is out 5 "$RED"
  xdotool key --clearmodifiers Tab ctrl+Return
  check "Tab (to output 6's panel) then Ctrl+Enter energizes output 6" eventually 2 rd_board_output_is 0 6 0
  xdotool key --clearmodifiers shift+Tab ctrl+Return
  check "back to output 5, Ctrl+Enter de-energizes it" eventually 2 rd_board_output_is 0 5 1

  # Another board in the device's place is never switched; the device itself
  # plugged in again is.
  "$VARN_KRTUSB" unplug 0 >/dev/null
  "$VARN_KRTUSB" plug 0 --pid 0x8020 --name "Other board" >/dev/null
  sleep 1.2
  rd_click_panel out 2
  sleep 1
  check "a click does not switch the other board at its index" rd_board_output_is 0 2 1
  check "output 2 keeps its colour" rd_panel_is out 2 "$LIME"
  "$VARN_KRTUSB" plug 0 --pid 0x8010 --name USB-VARN-16 --force >/dev/null
  sleep 1.2
  rd_click_panel out 2
  check "plugged in again, the device's output 2 is switched" eventually 2 rd_board_output_is 0 2 0
  check "closing the main window ends the program" rd_quit
  check "the name typed for output 5 is saved beside the program" rd_names_file_has "Signal5=Fan"
  check "the registry name of input 0 was picked up and saved" rd_names_file_has "Signal16=Door contact"

  echo "-- asked to end by a signal"
  local signal
  for signal in TERM HUP; do
    rd_start
    require "the main window opens again" rd_main_window
    # shellcheck disable=SC2046
    xs_click $(rd_output_name_box 6)
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "Lamp $signal"
    sleep 0.3
    kill -"$signal" "$rd_pid"
    check "kill -$signal ends the program as closing its window does" rd_ended_normally
    check "the name typed before kill -$signal is saved" rd_names_file_has "Signal6=Lamp $signal"
    check "the name saved in an earlier run is kept" rd_names_file_has "Signal5=Fan"
  done

  echo "-- its X server goes away"
  local main_display=$DISPLAY
  require "a second X server starts" xs_start_server 1280x1024x24
  local second_server=$XS_LAST_PID
  # As if a window manager took frame requests but never answered one: the
  # window must not wait for the answer longer than its short deadline.
  xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_REQUEST_FRAME_EXTENTS
  rd_start
  require "the main window opens on the second X server" rd_main_window
  check "unanswered, the window shows centred by the toolkit's guess of its frame (none)" rd_inside_centred
  # shellcheck disable=SC2046
  xs_click $(rd_output_name_box 7)
  xdotool type --delay 20 "Lamp X"
  sleep 0.3
  xs_stop "$second_server"
  check "the program ends when its X server goes away" xs_wait_exit "$rd_pid" 5
  check "the name typed before the X server went away is saved" rd_names_file_has "Signal7=Lamp X"
  export DISPLAY=$main_display

  echo "-- three devices, two of them compatible"
  export KRTUSB_CONFIG=$here/three-devices.conf
  # Another configuration takes the board over only by a reset.
  "$VARN_KRTUSB" reset
  rd_start
  local selection
  selection=$(xs_wait_window "$RD_SELECTION_TITLE" 10)
  require "the device selection window opens" test -n "$selection"
  check "the main window waits for the choice" xs_wait_no_window "$RD_TITLE" 0
  local sx sy sw
  read -r sx sy sw _ < <(xs_geometry "$selection")
  # Line 0 of the list, then down to the wanted line; Go is at the top of
  # the 89-pixel button panel on the right.
  xs_click $((sx + 40)) $((sy + 9))
  xdotool key --clearmodifiers Down Down Down Down Down
  xs_click $((sx + sw - 89 + 8 + 36)) $((sy + 8 + 12))
  sleep 1
  check "Go on the incompatible device 5 leaves the selection open" rd_selection_open
  # From the list, Tab passes the status box on to Go, and Enter presses it.
  xs_click $((sx + 40)) $((sy + 9))
  xdotool key --clearmodifiers --delay 80 Down Down Tab Tab Return
  require "Tab from the list and the status box to Go, Enter on it: device 2 opens the main window" rd_main_window
  rd_click_panel out 0
  check "the click switches output 0 of device 2" eventually 2 rd_board_output_is 2 0 0
  check "device 0 is left alone" rd_board_output_is 0 0 1
  check "closing the main window ends the program" rd_quit

  echo "-- German"
  # The copy finds its translations beside its folder, as installed.
  mkdir -p "$work/share" && cp -r "$VARN_BUILD_DIR/share/relaydesk" "$work/share/"
  xs_spawn relaydesk env LANGUAGE=de LANG=de_DE.UTF-8 "$rd_program"
  rd_pid=$XS_LAST_PID
  # Matched by its ASCII beginning: xdotool's patterns follow its locale.
  selection=$(xs_wait_window '^KRTUSB-Ger' 10)
  require "the device selection window opens with its German title" test -n "$selection"
  read -r sx sy sw _ < <(xs_geometry "$selection")
  xs_click $((sx + 40)) $((sy + 9))
  xdotool key --clearmodifiers Down Down
  xs_click $((sx + sw - 89 + 8 + 36)) $((sy + 8 + 12))
  RD_TITLE='^USB-VARN- und TOLK-Beispiel$' require "Los on device 2 opens the German main window" rd_main_window
  check "closing the main window ends the program" rd_quit
}
