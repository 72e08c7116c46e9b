# shellcheck shell=bash disable=SC2154  # work and the programs' paths come from run.sh
# The board guide at scale factors 2, 1.5 and 1.25 on a 1280 x 1024 screen:
# at 2 it cannot hold the board, which scrolls below the header line; at
# 1.5 and 1.25 the board shows whole. Every circle, brought into view, opens its
# popup when hovered and closes it when left, leaving the white margins
# beside the board as they were (where the board shows whole). Sourced by
# run.sh.

# shellcheck source=tests/e2e/settings.sh
source "$here/settings.sh"
# shellcheck disable=SC2034  # read by run.sh
RUN_SCREEN=1280x1024x24

declare -A HD_TITLE=(
  [power]="Power Selection Jumper" [usb]="USB Connector" [dcin]="External Power Plug" [data]="Output Header"
  [led]="LED" [input]="Input Header" [filter]="Filter Jumpers")

# The colours of one column or row of the screen, one RRGGBB a line.
hd_strip() { # FILE GEOMETRY (such as 1x400+50+100)
  convert "$1" -crop "$2" +repage -depth 8 txt:- | sed -n 's/.*#\([0-9A-F]\{6\}\).*/\1/p'
}

# hd_px LENGTH: a length of the layout in screen pixels at the scale
# (hd_percent), rounded.
hd_px() { echo $((($1 * hd_percent + 50) / 100)); }

# Where the board's left edge and, scrolled to the top, its top edge lie:
# the first pixels that are not white along a row two thirds down the
# window and, below the menu bar, along a column inside its left edge (left
# of the header's text).
hd_measure_top() {
  local shot=$work/hidpi-now.png offset
  xs_screenshot "$shot" || return 1
  offset=$(hd_strip "$shot" "${st_width}x1+$st_x+$((st_y + st_height * 2 / 3))" | grep -nvm1 '^FFFFFF$' | cut -d: -f1)
  [[ -n $offset ]] || return 1
  hd_board_x=$((st_x + offset - 1))
  # Below the menu bar: past the first white pixel.
  offset=$(hd_strip "$shot" "1x${st_height}+$((hd_board_x + 6))+$st_y" |
    awk '$0 == "FFFFFF" { white = 1; next } white { print NR; exit }')
  [[ -n $offset ]] || return 1
  hd_top_y=$((st_y + offset - 1))
}

hd_shot_of_view() { # FILE: the part of the window the board scrolls in
  import -window root -crop "${st_width}x$((st_y + st_height - hd_top_y))+$st_x+$hd_top_y" +repage "$1"
}

# hd_scroll up|down: turns the wheel over the board well past its end and
# waits for the view to change and then hold still.
hd_scroll() {
  local button=5 before=$work/hidpi-before.png
  [[ $1 == up ]] && button=4
  hd_shot_of_view "$before"
  xdotool mousemove --sync $((hd_board_x + 20)) $((st_y + st_height - 60))
  for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool click "$button"; done
  eventually 20 hd_view_settled "$before"
}

hd_view_settled() { # BEFORE
  hd_shot_of_view "$work/hidpi-a.png" && sleep 0.2 && hd_shot_of_view "$work/hidpi-b.png" || return 1
  [[ $(compare -metric AE "$work/hidpi-a.png" "$work/hidpi-b.png" null: 2>&1) == 0 ]] &&
    [[ $(compare -metric AE "$1" "$work/hidpi-a.png" null: 2>&1) != 0 ]]
}

# The view's height and the board's, in screen pixels.
hd_view_height() { echo $((st_y + st_height - hd_top_y)); }

# hd_hover_opens NAME: brings the circle into view, points at its middle
# and sees its popup; then points at the white margin and sees it close.
# hd_open and hd_closed name the checks (given the popup's title) that see
# a popup open and closed; X11 windows by title unless set.
hd_hover_opens() {
  local name=$1 title=${HD_TITLE[$1]} left top width height middle board_top
  read -r left top width height <<<"${ST_CIRCLE[$name]}"
  middle=$(hd_px $((top + height / 2)))
  if ((middle < $(hd_view_height) - 20)); then
    [[ $hd_at == top ]] || { hd_scroll up || return 1; hd_at=top; }
    board_top=$hd_top_y
  else
    [[ $hd_at == bottom ]] || { hd_scroll down || return 1; hd_at=bottom; }
    board_top=$((st_y + st_height - $(hd_px 615)))
  fi
  xdotool mousemove --sync $((hd_board_x + $(hd_px $((left + width / 2))))) $((board_top + middle))
  eventually 10 "${hd_open:-st_popup_open}" "$title" || { echo "       '$title' did not open"; return 1; }
  # The white margin on the side away from the circle, where its popup does
  # not lie.
  local margin_x=$((st_x + 10))
  ((left + width / 2 < 300)) && margin_x=$((st_x + st_width - 10))
  xdotool mousemove --sync "$margin_x" $((hd_top_y + 100))
  eventually 10 "${hd_closed:-st_popup_closed}" "$title" || { echo "       '$title' stayed open"; return 1; }
}

# hd_margins_shot FILE: the white margins left and right of the board,
# below the header line, side by side in one picture.
hd_margins_shot() {
  local right=$((hd_board_x + $(hd_px 600) + 2)) height=$((st_y + st_height - hd_top_y))
  xs_screenshot "$work/hidpi-screen.png" || return 1
  convert "$work/hidpi-screen.png" \
    \( -clone 0 -crop "$((hd_board_x - 2 - st_x))x$height+$st_x+$hd_top_y" +repage \) \
    \( -clone 0 -crop "$((st_x + st_width - right))x$height+$right+$hd_top_y" +repage \) \
    -delete 0 +append "$1"
}

# A closed popup leaves nothing behind in the margins (the window system
# shows there what lay under the popup until the program draws it again):
# every pixel is as it was before the first popup opened.
hd_margins_as_before() {
  hd_margins_shot "$work/hidpi-margins-now.png" || return 1
  hd_margins_changed=$(compare -metric AE "$work/hidpi-margins.png" "$work/hidpi-margins-now.png" null: 2>&1)
  [[ $hd_margins_changed == 0 ]]
}

hd_margins_clean() {
  eventually 10 hd_margins_as_before || { echo "       $hd_margins_changed pixels of the margins changed"; return 1; }
}

hd_view_too_small() { (($(hd_view_height) < $(hd_px 615))); }

hd_view_holds_board() { ! hd_view_too_small; }

# hd_scale PERCENT: the board guide at that scale factor.
hd_scale() {
  hd_percent=$1
  local scale
  scale=$(awk -v p="$1" 'BEGIN { print p / 100 }')
  echo "-- scale factor $scale on 1280 x 1024"
  st_start QT_SCALE_FACTOR="$scale"
  require "the main window opens" st_main_window
  require "the help window appears" st_help_window
  xs_close_window "$st_help"
  eventually 10 st_no_help_window
  xs_park_pointer
  require "the board shows below the header line" eventually 20 hd_measure_top
  if ((hd_percent >= 200)); then
    check "the screen cannot hold the whole board" hd_view_too_small
  else
    check "the window holds the whole board" hd_view_holds_board
  fi
  # Where the board scrolls, its scroll bar moves in the right margin.
  local margins=false
  if hd_view_holds_board; then
    margins=true
    require "the margins beside the board are seen" hd_margins_shot "$work/hidpi-margins.png"
  fi
  hd_at=top
  local name
  for name in input filter data power usb dcin led; do
    check "the '${HD_TITLE[$name]}' circle, scrolled into view, opens its popup and closes it" \
      hd_hover_opens "$name"
    if $margins; then
      check "the closed '${HD_TITLE[$name]}' popup leaves nothing behind in the margins" hd_margins_clean
    fi
  done
  xs_screenshot "$work/hidpi-$hd_percent.png"
  st_menu alt+f Return
  check "File > Exit ends the program" eventually 10 st_ends
}

suite_hidpi() {
  st_runs=0
  for p in ${HD_ONLY:-200 150 125}; do hd_scale "$p"; done
}
