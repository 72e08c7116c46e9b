# shellcheck shell=bash disable=SC2154  # work, here and the programs' paths come from run.sh
# The board guide as a person meets it: the help window once, Escape to the
# first popup, popups that follow the pointer, the menus with their entries,
# File > Exit; then the same board at scale factor 2, and in German.
# Sourced by run.sh.

# shellcheck disable=SC2034  # read by run.sh
RUN_SCREEN=2560x2048x24
ST_MAIN='^Setup$'
ST_HELP='^Instructions for Settings utility'
ST_HELP_CAPTION='Instructions for Settings utility'

# The highlights over the photograph: left, top, width, height.
declare -A ST_CIRCLE=(
  [power]="320 512 49 65" [usb]="245 512 73 73" [dcin]="424 496 65 97" [data]="528 120 41 385"
  [led]="136 504 73 89" [input]="56 96 41 257" [filter]="272 72 49 233")
# A point of the photograph under no circle.
ST_BARE_BOARD=(200 420)

st_start() { # [ENV=VALUE...]
  xs_spawn "settings-$((++st_runs))" env "$@" "$VARN_SETTINGS"
  st_pid=$XS_LAST_PID
}

st_main_window() {
  st_main=$(xs_wait_window "$ST_MAIN" 15) || return 1
  read -r st_x st_y st_width st_height < <(xs_geometry "$st_main")
}

st_maximised() {
  local screen_width screen_height
  read -r screen_width screen_height < <(xs_screen_size)
  ((st_x == 0 && st_width == screen_width && st_y + st_height == screen_height))
}

st_help_window() {
  st_help=$(xs_wait_window "$ST_HELP" 5)
}

st_one_help_window() { (($(xs_count_windows "$ST_HELP") == 1)); }

st_no_help_window() { (($(xs_count_windows "$ST_HELP") == 0)); }

st_titles_are_captions() {
  local title
  title=$(xdotool getwindowname "$st_help")
  [[ $title == "$ST_HELP_CAPTION" ]] || { echo "       the help window is titled '$title'"; return 1; }
}

# st_locate_board SCALE: finds the photograph on the screen (the main
# window is white around it; other windows are painted over first) and sets
# st_board_x, st_board_y (its top-left on the screen), st_board_width and
# st_board_height.
st_locate_board() {
  local scale=$1 shot=$work/board-search.png id x y w h masks=() skip
  xs_screenshot "$shot" || return 1
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [[ $id == "$st_main" ]] && continue
    read -r x y w h < <(xs_geometry "$id")
    # The window with the frame the window manager puts around it.
    masks+=(-draw "rectangle $((x - 8)),$((y - 40)) $((x + w + 8)),$((y + h + 8))")
  done
  # Below the menu bar and the header line.
  skip=$((80 * scale))
  read -r st_board_width st_board_height x y < <(convert "$shot" -fill white "${masks[@]}" \
    -crop "${st_width}x$((st_height - skip))+$st_x+$((st_y + skip))" +repage \
    -fuzz 3% -trim -format '%w %h %X %Y' info:)
  st_board_x=$((st_x + x))
  st_board_y=$((st_y + skip + y))
}

st_board_is() { # WIDTH HEIGHT
  ((st_board_width == $1 && st_board_height == $2)) ||
    { echo "       the photograph shows as ${st_board_width}x$st_board_height"; return 1; }
}

st_circle_centre() { # NAME -> "X Y" on the screen (scale 1)
  local left top width height
  read -r left top width height <<<"${ST_CIRCLE[$1]}"
  echo $((st_board_x + left + width / 2)) $((st_board_y + top + height / 2))
}

# A point on the ring of a circle, where its looks differ most.
st_ring_point() { # NAME -> "X Y"
  local left top width height
  read -r left top width height <<<"${ST_CIRCLE[$1]}"
  echo $((st_board_x + left + width / 2 + width * 7 / 16)) $((st_board_y + top + height / 2))
}

st_blue_at() { # X Y: the blue part of the colour there, 0 to 255
  xs_screenshot "$work/now.png" && echo $((16#$(xs_pixels "$work/now.png" "$1" "$2" | cut -c5-6)))
}

st_popup_open() { xs_wait_window "^$1" 0 >/dev/null; }

st_popup_closed() { xs_wait_no_window "^$1" 0; }

# st_menu KEY KEYS...: activates the main window, opens a menu with the
# first key and, once the menu is up, types the others; a loaded machine
# may take longer to show the menu than the keys take to arrive.
st_menu() {
  xs_keys "$st_main" "$1"
  shift
  sleep 0.4
  (($#)) && xdotool key --clearmodifiers --delay 120 "$@" 2>/dev/null
  return 0
}

# st_menu_toggles TITLE KEYS...: the entry reached with the keys opens the
# window of that title when it is closed and closes it when it is open;
# chosen again, it brings the window back as it was.
st_menu_toggles() {
  local title=$1 first=st_popup_open then=st_popup_closed
  shift
  st_popup_open "$title" && { first=st_popup_closed; then=st_popup_open; }
  st_menu "$@"
  eventually 3 "$first" "$title" || { echo "       '$title' did not change on the first choice"; return 1; }
  st_menu "$@"
  eventually 3 "$then" "$title" || { echo "       '$title' did not change back"; return 1; }
}

st_ends() { xs_wait_exit "$st_pid" 5; }

# st_client_top: the screen row where the main window's white client area
# begins, below its menu bar; sets st_client_top.
st_client_top() {
  xs_screenshot "$work/now.png" || return 1
  st_client_top=$(convert "$work/now.png" -crop "1x120+$((st_x + 3))+$st_y" +repage txt:- |
    awk -F'[,:]' '/#FFFFFF/ { print $2; exit }')
  [[ -n $st_client_top ]] && st_client_top=$((st_y + st_client_top))
}

# The photograph centred by the main window's whole size, frame included:
# the window's client area starts below the menu bar. With "across", only
# across: in the restored window the header line covers the photograph's
# top and the window's bottom edge cuts it, so its height cannot be found.
st_board_centred() { # [across]
  local x y w h
  read -r x y w h < <(xs_outer_geometry "$st_main")
  st_client_top || return 1
  st_locate_board 1
  local want_x=$((st_x + (w - 600) / 2)) want_y=$((st_client_top + (h - 615) / 2))
  [[ ${1:-} == across ]] && want_y=$st_board_y
  ((st_board_x == want_x && st_board_y == want_y)) ||
    { echo "       the photograph is at $st_board_x,$st_board_y, centred it would be at $want_x,$want_y"; return 1; }
}

# st_outer_is WINDOW_ID X Y WIDTH HEIGHT: the whole window, frame included.
st_outer_is() {
  local id=$1 geometry
  shift
  geometry=$(xs_outer_geometry "$id")
  [[ $geometry == "$*" ]] || { echo "       the window's frame is at $geometry, not $*"; return 1; }
}

# The window's inside, without its frame, is WIDTH x HEIGHT.
st_inside_is() { # WINDOW_ID WIDTH HEIGHT
  local w h
  read -r _ _ w h < <(xs_geometry "$1")
  ((w == $2 && h == $3)) || { echo "       the window's inside is ${w}x$h"; return 1; }
}

# The help window's frame centred over the main window's frame (halving may
# leave it a pixel up or left).
st_help_centred() {
  local mx my mw mh hx hy hw hh dx dy
  read -r mx my mw mh < <(xs_outer_geometry "$st_main")
  read -r hx hy hw hh < <(xs_outer_geometry "$st_help")
  dx=$((2 * hx + hw - 2 * mx - mw)) dy=$((2 * hy + hh - 2 * my - mh))
  ((dx >= -2 && dx <= 0 && dy >= -2 && dy <= 0)) ||
    { echo "       help window's frame $hx,$hy ${hw}x$hh over the main window's $mx,$my ${mw}x$mh"; return 1; }
}

# A popup has no minimise box of its own; where the window manager offers
# one all the same, minimising closes the popup alone.
st_minimise_closes() { # TITLE
  xdotool windowminimize "$(xs_wait_window "^$1" 1)" 2>/dev/null
  eventually 3 st_popup_closed "$1" || { echo "       the popup stayed on screen"; return 1; }
  (($(xs_count_windows "$ST_MAIN") == 1)) || { echo "       the main window went with it"; return 1; }
}

# A popup asks the window manager for move, resize and close alone in the
# Motif hints (flags 1: functions given; functions 0x26: resize 2, move 4,
# close 0x20), and the window manager lets it be closed and resized.
st_popup_asks_close_box_only() { # WINDOW_ID
  local hints flags functions allowed
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r flags functions _ <<<"$hints"
  if [[ -z $flags ]] || ! (((flags & 1) && functions == 0x26)); then
    echo "       _MOTIF_WM_HINTS: ${hints:-none}"
    return 1
  fi
  allowed=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  [[ $allowed == *_NET_WM_ACTION_CLOSE* && $allowed == *_NET_WM_ACTION_RESIZE* ]] || {
    echo "       $allowed"
    return 1
  }
}

# st_close_box_over_circle_leaves: the pinned Power popup, made 400 x 300,
# lies with its close box over the Output Header circle; a click on the
# close box closes it and leaves the pointer in that circle, whose popup
# opens; moving on to the white margin closes that one too.
st_close_box_over_circle_leaves() {
  local power x y w h left right top bottom box_x box_y cx cy margin_x margin_y
  # shellcheck disable=SC2046
  xdotool mousemove --sync $(st_circle_centre power) click 1
  power=$(xs_wait_window '^Power Selection Jumper' 5) || { echo "       no Power popup"; return 1; }
  xdotool windowsize --sync "$power" 400 300
  read -r cx cy < <(st_circle_centre data)
  read -r left right top bottom < <(xs_frame_extents "$power")
  # The close box is the rightmost button of the caption.
  xdotool windowmove --sync "$power" $((cx - 400 + 12)) $((cy - top / 2 + top))
  read -r x y w h < <(xs_outer_geometry "$power")
  box_x=$((x + w - right - 10))
  box_y=$((y + top / 2))
  xs_screenshot "$work/close-box-over-circle.png"
  read -r left top w h <<<"${ST_CIRCLE[data]}"
  if ((box_x < st_board_x + left || box_x >= st_board_x + left + w ||
    box_y < st_board_y + top || box_y >= st_board_y + top + h)); then
    echo "       the close box at $box_x,$box_y is not over the Output Header circle"
    return 1
  fi
  xdotool mousemove --sync "$box_x" "$box_y" click 1
  eventually 10 st_popup_closed "Power Selection Jumper" || { echo "       the Power popup stayed"; return 1; }
  eventually 10 st_popup_open "Output Header" || { echo "       the Output Header popup did not open"; return 1; }
  margin_x=$((st_x + 40))
  margin_y=$((st_board_y + st_board_height / 2))
  xdotool mousemove --sync "$margin_x" "$margin_y"
  eventually 10 st_popup_closed "Output Header" || { echo "       the Output Header popup stayed open"; return 1; }
}

# st_scroll_strip WINDOW_ID FILE: the vertical scroll bar of a popup's text
# box (58 high, ending 50 pixels above the window's bottom, 6 from its right).
st_scroll_strip() {
  local x y w h
  read -r x y w h < <(xs_geometry "$1")
  xs_screenshot "$work/now.png" && convert "$work/now.png" -crop "12x50+$((x + w - 20))+$((y + h - 104))" +repage "$2"
}

# st_text_fits TITLE MENU_KEYS...: the popup opened from its menu entry
# shows its whole text: its scroll bar looks as it does with nothing to
# scroll (the USB popup's one line).
st_text_fits() {
  local title=$1 id differ
  shift
  st_menu "$@"
  id=$(xs_wait_window "^$title" 3) || { echo "       '$title' did not open"; return 1; }
  sleep 0.4
  st_scroll_strip "$id" "$work/strip.png"
  st_menu "$@"
  eventually 3 st_popup_closed "$title"
  differ=$(compare -metric AE "$work/strip.png" "$work/strip-unscrolled.png" null: 2>&1)
  ((${differ%%.*} == 0)) || { echo "       its scroll bar differs in $differ pixels from one with nothing to scroll"; return 1; }
}

# st_toggle_maximised: a double click on the main window's title bar.
st_toggle_maximised() {
  local x y w h
  read -r x y w h < <(xs_outer_geometry "$st_main")
  xdotool mousemove --sync $((x + w / 3)) $((y + (st_y - y) / 2)) click --repeat 2 --delay 80 1
  sleep 1
  xs_park_pointer
  st_main_window
}

suite_settings() {
  st_runs=0
  echo "-- scale factor 1"
  st_start
  require "the main window opens" st_main_window
  check "the main window is maximised" st_maximised
  require "the help window appears" st_help_window
  check "there is one help window" st_one_help_window
  check "window titles are the captions alone" st_titles_are_captions
  st_locate_board 1
  check "the photograph shows whole, pixel for pixel (600 x 615)" st_board_is 600 615
  check "the photograph is centred by the main window's whole size" st_board_centred
  check "the help window is centred over the main window, frames and all" st_help_centred

  xs_keys "$st_help" Escape
  check "Escape hides the help window" eventually 2 st_no_help_window
  check "Escape opens the 'Filter Jumpers' popup" eventually 2 st_popup_open "Filter Jumpers"
  sleep 2
  check "the help window does not come back" st_no_help_window

  local idle_blue hot_blue
  xdotool mousemove --sync $((st_board_x + ST_BARE_BOARD[0])) $((st_board_y + ST_BARE_BOARD[1]))
  # shellcheck disable=SC2046
  idle_blue=$(st_blue_at $(st_ring_point usb))
  # shellcheck disable=SC2046
  xdotool mousemove --sync $(st_circle_centre usb)
  check "hovering the USB connector circle opens its popup" eventually 3 st_popup_open "USB Connector"
  local usb usb_width usb_height
  usb=$(xs_wait_window '^USB Connector' 1)
  check "the USB popup's inside is its panel with room below (242 x 118)" st_inside_is "$usb" 242 118
  check "the USB popup asks for move, resize and close alone, and may be closed and resized" \
    st_popup_asks_close_box_only "$usb"
  # The panel's place (-112, 512) moved as far as the photograph moved from
  # 142, 2 in the client area; the whole window stands there.
  read -r _ _ usb_width usb_height < <(xs_outer_geometry "$usb")
  check "the USB popup's frame stands where its panel was laid out" st_outer_is "$usb" \
    $((st_board_x - st_x - 254)) $((st_board_y - st_client_top + 510)) "$usb_width" "$usb_height"
  st_scroll_strip "$usb" "$work/strip-unscrolled.png"
  # shellcheck disable=SC2046
  hot_blue=$(st_blue_at $(st_ring_point usb))
  check "the hovered circle lights up (blue $idle_blue -> $hot_blue)" test "$hot_blue" -gt "$idle_blue"
  xdotool mousemove --sync $((st_board_x + ST_BARE_BOARD[0])) $((st_board_y + ST_BARE_BOARD[1]))
  check "leaving the circle closes its popup" eventually 3 st_popup_closed "USB Connector"
  check "the pinned 'Filter Jumpers' popup stays" st_popup_open "Filter Jumpers"
  # shellcheck disable=SC2046
  xdotool mousemove --sync $(st_circle_centre usb)
  eventually 3 st_popup_open "USB Connector"
  check "minimising a popup closes it and leaves the main window" st_minimise_closes "USB Connector"
  xdotool mousemove --sync $((st_board_x + ST_BARE_BOARD[0])) $((st_board_y + ST_BARE_BOARD[1]))

  # The menu bar reads File, Settings, Options, Help; each entry opens its
  # popup and closes it when chosen again.
  check "Settings, second in the menu bar, starts with 'Power Selection Jumper'" \
    st_menu_toggles "Power Selection Jumper" alt+f Right Return
  check "its second entry 'Filter Jumpers' closes the pinned popup and opens it again" \
    st_menu_toggles "Filter Jumpers" alt+s Down Return
  check "Settings has two entries (the third step wraps to the first)" \
    st_menu_toggles "Power Selection Jumper" alt+s Down Down Return
  check "Options, third in the menu bar, starts with 'USB Connector'" \
    st_menu_toggles "USB Connector" alt+f Right Right Return
  check "Options lists 'External Power Plug' second" st_menu_toggles "External Power Plug" alt+o Down Return
  check "Options lists 'Output Header' third" st_menu_toggles "Output Header" alt+o Down Down Return
  check "Options lists 'LED' fourth" st_menu_toggles "LED" alt+o Down Down Down Return
  check "Options lists 'Input Header' fifth" st_menu_toggles "Input Header" alt+o Down Down Down Down Return
  check "Options has five entries (the sixth step wraps to the first)" \
    st_menu_toggles "USB Connector" alt+o Down Down Down Down Down Return
  check "the 'External Power Plug' text fits its box" st_text_fits "External Power Plug" alt+o Down Return
  check "the 'Output Header' text fits its box" st_text_fits "Output Header" alt+o Down Down Return
  check "the 'LED' text fits its box" st_text_fits "LED" alt+o Down Down Down Return
  check "the 'Input Header' text fits its box" st_text_fits "Input Header" alt+o Down Down Down Down Return
  st_menu alt+s Down Return
  eventually 3 st_popup_closed "Filter Jumpers"
  check "the 'Filter Jumpers' text fits its box" st_text_fits "Filter Jumpers" alt+s Down Return
  st_menu alt+s Down Return
  st_menu alt+f Right Right Right Return
  check "Help, last in the menu bar, shows the help window again" eventually 3 st_one_help_window
  xs_close_window "$(xs_wait_window "$ST_HELP" 1)"
  st_menu alt+h Down Return
  check "Help > Technical Support shows the support window" eventually 3 st_popup_open "Technical Support"
  local tech tech_width tech_height
  tech=$(xs_wait_window '^Technical Support$' 1)
  read -r _ _ tech_width tech_height < <(xs_outer_geometry "$tech")
  check "the support window opens below the menu bar, where the main window's client area begins" \
    st_outer_is "$tech" "$st_x" "$st_client_top" "$tech_width" "$tech_height"
  xdotool key --clearmodifiers Escape
  check "Escape hides the support window" eventually 2 st_popup_closed "Technical Support"

  # The idle board, kept to compare with scale factor 2: every popup closed.
  st_popup_open "Filter Jumpers" && st_menu alt+s Down Return
  check "the pinned 'Filter Jumpers' popup closes from its menu entry" eventually 3 st_popup_closed "Filter Jumpers"
  xs_park_pointer
  sleep 0.5
  xs_screenshot "$work/scale1.png"
  local board1=("$st_board_x" "$st_board_y")

  st_toggle_maximised
  check "the restored main window's frame has the designed bounds" st_outer_is "$st_main" 248 159 873 686
  check "the photograph is centred across the restored window" st_board_centred across
  st_toggle_maximised
  check "maximised again, the main window fills the screen" st_maximised
  check "the photograph is centred again, by the maximised window's frame" st_board_centred
  check "a popup entered from a closed popup's close box closes on leaving its circle" \
    st_close_box_over_circle_leaves

  st_menu alt+o Return
  check "Options > USB Connector opens its popup" eventually 3 st_popup_open "USB Connector"
  st_menu alt+f Return
  check "File > Exit with a popup open ends the program" st_ends

  echo "-- scale factor 2"
  st_start QT_SCALE_FACTOR=2
  require "the main window opens" st_main_window
  require "the help window appears" st_help_window
  xs_close_window "$st_help"
  eventually 2 st_no_help_window
  sleep 0.5
  st_locate_board 2
  check "the photograph shows at twice the size (1200 x 1230)" st_board_is 1200 1230
  xs_screenshot "$work/scale2.png"
  convert "$work/scale1.png" -crop "600x615+${board1[0]}+${board1[1]}" +repage -filter point -resize 200% \
    "$work/board1x2.png"
  convert "$work/scale2.png" -crop "1200x1230+$st_board_x+$st_board_y" +repage "$work/board2.png"
  local name
  for name in usb filter; do
    check "the $name circle lies where it lies at scale 1" st_circle_aligned "$name"
    check "the $name circle is drawn at the screen's full resolution" st_circle_sharp "$name"
  done
  st_menu alt+f Return
  check "File > Exit ends the program" st_ends

  echo "-- German"
  # Titles are matched by their ASCII beginning: xdotool's patterns follow its locale.
  st_start LANGUAGE=de LANG=de_DE.UTF-8
  ST_MAIN='^Einrichtung$' require "the main window opens with its German title" st_main_window
  ST_HELP='^Anleitung zum Einstellprogramm$' require "the help window appears with its German title" st_help_window
  xs_keys "$st_help" Escape
  check "Escape opens the 'Filter-Jumper' popup" eventually 2 st_popup_open "Filter-Jumper"
  check "Optionen lists 'USB-Anschluss' first" st_menu_toggles "USB-Anschluss" alt+o Return
  check "the 'Buchse fuer externe Versorgung' text fits its box" st_text_fits "Buchse f" alt+o Down Return
  check "the 'Ausgangs-Stiftleiste' text fits its box" st_text_fits "Ausgangs-Stiftleiste" alt+o Down Down Return
  check "the 'LED' text fits its box" st_text_fits "LED" alt+o Down Down Down Return
  check "the 'Eingangs-Stiftleiste' text fits its box" st_text_fits "Eingangs-Stiftleiste" alt+o Down Down Down Down Return
  st_menu alt+e Down Return
  eventually 3 st_popup_closed "Filter-Jumper"
  check "the 'Filter-Jumper' text fits its box" st_text_fits "Filter-Jumper" alt+e Down Return
  st_menu alt+d Return
  check "Datei > Beenden ends the program" st_ends
}

# The circle's square at scale 2, and the same square at scale 1 enlarged.
st_circle_crops() { # NAME
  local left top width height
  read -r left top width height <<<"${ST_CIRCLE[$1]}"
  local geometry=$((2 * width))x$((2 * height))+$((2 * left))+$((2 * top))
  convert "$work/board2.png" -crop "$geometry" +repage "$work/$1-2.png"
  convert "$work/board1x2.png" -crop "$geometry" +repage "$work/$1-1x2.png"
}

# At scale 2 the circle may only be finer than the enlarged scale-1 circle,
# never elsewhere: the two differ little (a shift by one screen pixel makes
# about 0.04).
st_circle_aligned() { # NAME
  st_circle_crops "$1"
  local error
  error=$(compare -metric RMSE "$work/$1-2.png" "$work/$1-1x2.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  echo "       normalised difference $error"
  awk -v e="$error" 'BEGIN { exit !(e < 0.025) }'
}

# Drawn from a scale-1 image, every 2 x 2 block of the circle would be one
# colour; drawn at full resolution, the ring's shading differs inside the
# blocks.
st_circle_sharp() { # NAME
  local blocky=$work/$1-blocky.png changed
  convert "$work/$1-2.png" -sample 50% -sample 200% "$blocky"
  changed=$(compare -metric AE -fuzz 1% "$work/$1-2.png" "$blocky" null: 2>&1)
  echo "       $changed pixels differ from a 2 x 2 blocky copy"
  ((${changed%%.*} > 50))
}
