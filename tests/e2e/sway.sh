# shellcheck shell=bash disable=SC2154  # work, here and the programs' paths come from run.sh
# The board guide on a tiling compositor: headless sway, driven through
# wayvnc on loopback with rfb.py, its window tree read with swaymsg. Sway
# refuses to run as root, so as root it runs, with the program, as an
# unprivileged user made for the tests. Sourced by platforms.sh.

SW_USER=varn-e2e

# sw_as COMMAND...: runs the command as the compositor's user, with only
# the environment given here.
sw_as() {
  env -i PATH=/usr/bin:/bin HOME="$sw_home" XDG_RUNTIME_DIR="$sw_runtime" XDG_CONFIG_HOME="$sw_home/config" \
    WAYLAND_DISPLAY=wayland-1 "${sw_user[@]}" "$@"
}

sw_prepare_user() {
  sw_user=()
  if ((EUID == 0)); then
    id -u "$SW_USER" >/dev/null 2>&1 ||
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$SW_USER" || return 1
    sw_user=(setpriv --reuid="$(id -u "$SW_USER")" --regid="$(id -g "$SW_USER")" --clear-groups)
    # The user passes through the work folder to its own folders only.
    chmod 711 "$work"
  fi
  sw_home=$work/sway-home sw_runtime=$work/sway-runtime
  mkdir -p "$sw_home/config" "$sw_runtime"
  chmod 0700 "$sw_runtime"
  ((EUID == 0)) && chown -R "$SW_USER:" "$sw_home" "$sw_runtime"
  return 0
}

sw_ipc_socket() { compgen -G "$sw_runtime/sway-ipc.*.sock" | head -n1; }

sw_start() {
  sw_prepare_user || return 1
  printf 'output HEADLESS-1 resolution 1280x1024\n' >"$sw_home/sway.config"
  xs_spawn sway env -i PATH=/usr/bin:/bin HOME="$sw_home" XDG_RUNTIME_DIR="$sw_runtime" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${sw_user[@]}" \
    sway -c "$sw_home/sway.config"
  eventually 30 test -S "$sw_runtime/wayland-1" || return 1
  eventually 30 sw_ipc_socket >/dev/null || return 1
  sw_port=$(pl_free_port)
  printf 'address=127.0.0.1\nport=%s\n' "$sw_port" >"$sw_home/wayvnc.config"
  xs_spawn wayvnc env -i PATH=/usr/bin:/bin HOME="$sw_home" XDG_RUNTIME_DIR="$sw_runtime" \
    WAYLAND_DISPLAY=wayland-1 "${sw_user[@]}" wayvnc -C "$sw_home/wayvnc.config" 127.0.0.1 "$sw_port"
  eventually 30 python3 "$here/rfb.py" "$sw_port"
}

# sw_windows: one line per window: "tiled|floating X Y WIDTH HEIGHT" of
# what the window shows inside the compositor's border, a tab and its title.
sw_windows() {
  sw_as swaymsg -s "$(sw_ipc_socket)" -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node, floating):
    if node.get("pid") and node.get("name"):
        r, w = node["rect"], node["window_rect"]
        print("floating" if floating else "tiled", r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], end="\t")
        print(node["name"])
    for child in node.get("nodes", []):
        walk(child, floating)
    for child in node.get("floating_nodes", []):
        walk(child, True)
walk(json.load(sys.stdin), False)'
}

sw_window() { sw_windows | awk -F '\t' -v title="$1" '$2 == title { print $1 }'; }

# sw_fills TITLE: the window's surface covers its tile. Sway shows a
# client that keeps a smaller size centred in the tile, on its background
# colour (#3f3f3f), so the tile's corners show that colour.
sw_fills() {
  local x y w h
  read -r _ x y w h < <(sw_window "$1") || return 1
  sw_as grim "$sw_home/sway.png" && cp "$sw_home/sway.png" "$work/sway-fills.png" &&
    /usr/bin/python3 -c '
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
x, y, w, h = map(int, sys.argv[2:])
corners = [(x + 3, y + 3), (x + w - 4, y + 3), (x + 3, y + h - 4), (x + w - 4, y + h - 4)]
if any(shot.getpixel(corner) == (63, 63, 63) for corner in corners):
    sys.exit("       the tile %dx%d+%d+%d shows the background at a corner" % (w, h, x, y))' "$work/sway-fills.png" "$x" "$y" "$w" "$h"
}

sw_main_shows() { [[ -n $(sw_window Setup) ]]; }

# The program's one window is the main window, tiled, and it still fills
# the workspace as it did when it opened.
sw_main_kept() {
  [[ $(sw_windows | wc -l) == 1 && $(sw_window Setup) == "$sw_main" ]] ||
    { echo "       windows: $(sw_windows | tr '\n' ';')"; return 1; }
}

# sw_frame: the window inside the main window that has the keyboard, on a
# screenshot: "LEFT TOP RIGHT BOTTOM TITLE_HEIGHT"; fails while none shows.
sw_frame() {
  local x y w h
  read -r _ x y w h < <(sw_window Setup) || return 1
  sw_as grim "$sw_home/sway.png" && cp "$sw_home/sway.png" "$work/sway-now.png" &&
    /usr/bin/python3 "$here/inwindow.py" "$work/sway-now.png" "$x" "$y" $((x + w)) $((y + h))
}

sw_frame_shows() { sw_frame >/dev/null; }

sw_frame_moved() { # RECT
  local now
  now=$(sw_frame) && [[ $now != "$1" ]]
}

# sw_frame_centred RECT: its middle within 3 pixels of the main window's.
sw_frame_centred() {
  local left top right bottom x y w h
  read -r left top right bottom _ <<<"$1"
  read -r _ x y w h < <(sw_window Setup)
  local dx=$(((left + right) - (2 * x + w))) dy=$(((top + bottom) - (2 * y + h)))
  ((dx >= -6 && dx <= 6 && dy >= -6 && dy <= 6)) || { echo "       frame $1, main window $x $y $w $h"; return 1; }
}

sw_settings_in_use() {
  local help left top right bottom
  echo "-- settings on a tiling compositor (sway)"
  require "headless sway starts with wayvnc" sw_start
  xs_spawn settings-sway env -i PATH=/usr/bin:/bin HOME="$sw_home" XDG_RUNTIME_DIR="$sw_runtime" \
    XDG_CONFIG_HOME="$sw_home/config" WAYLAND_DISPLAY=wayland-1 QT_QPA_PLATFORM=wayland \
    KRTUSB_STATE="$sw_home/board.state" "${sw_user[@]}" "$VARN_SETTINGS"
  local pid=$XS_LAST_PID
  require "the main window opens" eventually 60 sw_main_shows
  check "the help window shows inside the main window" eventually 60 sw_frame_shows
  help=$(sw_frame)
  cp "$work/sway-now.png" "$work/sway-help.png"
  sw_main=$(sw_window Setup)
  check "the main window is tiled alone, the program's only window" sw_main_kept
  check "the main window fills its tile" eventually 10 sw_fills Setup
  check "the help window is centred over the main window" sw_frame_centred "$help"
  read -r left top right bottom _ <<<"$help"
  # Start lies in the middle of the help window's bottom row.
  python3 "$here/rfb.py" "$sw_port" "move,$(((left + right) / 2 - 5)),$((bottom - 32))" \
    "click,$(((left + right) / 2)),$((bottom - 27))"
  check "Start opens the 'Filter Jumpers' popup inside the main window" eventually 30 sw_frame_moved "$help"
  check "the main window stays tiled alone where it was" sw_main_kept
  cp "$work/sway-now.png" "$work/sway-popup.png"
  xs_stop "$pid"
}
