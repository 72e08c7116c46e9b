# shellcheck shell=bash disable=SC2154  # work, here and the programs' paths come from run.sh
# The installed programs as an attacker and an unlucky user meet them: a
# link planted in another user's folder, and the end the system asks for
# (TERM, INT, HUP) while a box is open, a notice is due, a modal window is
# up or another process holds the board. Two users are made for the run
# (root only, as CI runs it); sourced by run.sh.

HD_TITLE='^USB-VARN and TOLK Sample$'
HD_BOX_TITLE='^relaydesk$'
HD_SELECTION_TITLE='^KRTUSB Device Selection$'
HD_SETTINGS_TITLE='^Setup$'
HD_USERS=()

hd_make_user() { # NAME: a fresh user with a home of their own in the work folder
  local name=$1
  hd_remove_user "$name"
  useradd --home-dir "$work/home-$name" --create-home --shell /usr/sbin/nologin --user-group "$name" ||
    return 1
  HD_USERS+=("$name")
  chmod 0755 "$work/home-$name"
}

# What a run left behind (a session bus the toolkit autolaunched as that
# user, say) would keep userdel from removing the user.
hd_remove_user() {
  pkill -KILL -u "$1" >/dev/null 2>&1
  userdel -r "$1" >/dev/null 2>&1
}

hd_remove_users() {
  local name
  for name in "${HD_USERS[@]}"; do hd_remove_user "$name"; done
}

# hd_as USER COMMAND...: runs the command as that user (root: as itself).
hd_as() {
  local name=$1
  shift
  if [[ $name == root ]]; then
    "$@"
  else
    setpriv --reuid="$name" --regid="$name" --init-groups "$@"
  fi
}

# hd_exec_as USER COMMAND...: the same in place of this shell, so that a
# spawned program's id is the program's own; INT, which a shell script
# leaves ignored for the jobs it starts, is reset to its default.
hd_exec_as() {
  local name=$1
  shift
  if [[ $name == root ]]; then
    exec env --default-signal=INT "$@"
  else
    exec setpriv --reuid="$name" --regid="$name" --init-groups env --default-signal=INT "$@"
  fi
}

# hd_run_relaydesk LOG USER ENV...: the installed relaydesk as USER with
# the given environment on top of a private one; its id in hd_pid.
hd_run_relaydesk() {
  local log=$1 user=$2
  shift 2
  xs_spawn "$log" hd_exec_as "$user" -u LD_LIBRARY_PATH -u XDG_CONFIG_HOME "$@" "$hd_prefix/bin/relaydesk"
  hd_pid=$XS_LAST_PID
}

hd_untouched() { # FILE BYTES MODE
  [[ $(cat "$1") == "$2" && $(stat -c %a "$1") == "$3" && ! -L $1 ]] ||
    { echo "       $1 was changed: $(stat -c '%a %U' "$1"): $(head -c 80 "$1")"; return 1; }
}

hd_log_has() { # LOG TEXT
  grep -qF "$2" "$XS_WORK/$1.log" || { echo "       $1.log: $(tail -n 3 "$XS_WORK/$1.log")"; return 1; }
}

# Closes the main window as a person would; the save is refused with a
# box; TERM then ends the program with the box's text on standard error.
hd_save_is_refused() { # LOG
  local window
  window=$(xs_wait_window "$HD_TITLE" 15) || return 1
  xs_close_window "$window" || return 1
  xs_wait_window "$HD_BOX_TITLE" 10 >/dev/null || { echo "       no box told of the refused save"; return 1; }
  xs_screenshot "$work/$1-refusal.png"
  kill -TERM "$hd_pid"
  xs_wait_exit "$hd_pid" 2 || { echo "       still running 2 s after TERM"; return 1; }
}

# Root with HOME left at another user's home (sudo -E): the link that user
# planted as the names file is not followed.
hd_root_in_other_home() {
  local home=$work/home-varnhd-b secret=$work/root-secret
  printf 'root only\n' >"$secret" && chmod 0600 "$secret"
  hd_as varnhd-b mkdir -p "$home/.config/relaydesk" &&
    hd_as varnhd-b ln -s "$secret" "$home/.config/relaydesk/relaydesk.INI" || return 1
  hd_run_relaydesk root-in-b root HOME="$home" XDG_RUNTIME_DIR="$work/runtime" WINEPREFIX="$work/wine" \
    KRTUSB_STATE="$work/root.state"
  hd_save_is_refused root-in-b &&
    hd_untouched "$secret" 'root only' 600 &&
    [[ $(readlink "$home/.config/relaydesk/relaydesk.INI") == "$secret" ]] &&
    hd_log_has root-in-b "Unable to write to $home/.config/relaydesk/relaydesk.INI: the folder $home/.config/relaydesk belongs to varnhd-b, who is neither you nor root"
}

# One user with XDG_CONFIG_HOME at another user's folder, where a link
# points at the first user's private file.
hd_user_in_other_config() {
  local a=$work/home-varnhd-a b=$work/home-varnhd-b/shared-config
  hd_as varnhd-a sh -c "printf 'mine\n' >'$a/private' && chmod 0600 '$a/private' && mkdir -m 0700 '$a/runtime'" &&
    hd_as varnhd-b mkdir -p "$b/relaydesk" && chmod 0755 "$b" "$b/relaydesk" &&
    hd_as varnhd-b ln -s "$a/private" "$b/relaydesk/relaydesk.INI" || return 1
  hd_run_relaydesk a-in-b varnhd-a HOME="$a" XDG_CONFIG_HOME="$b" XDG_RUNTIME_DIR="$a/runtime" \
    WINEPREFIX="$a/wine" KRTUSB_STATE="$a/board.state"
  hd_save_is_refused a-in-b &&
    hd_untouched "$a/private" mine 600 &&
    hd_log_has a-in-b "the folder $b/relaydesk belongs to varnhd-b, who is neither you nor root"
}

# A link as the names file in one's own folder is refused too, and left.
hd_link_in_own_folder() {
  local config=$work/own-config target=$work/own-target
  mkdir -p "$config/relaydesk" && printf '[names]\nSignal0=Kept\n' >"$target" && chmod 0640 "$target" &&
    ln -s "$target" "$config/relaydesk/relaydesk.INI" || return 1
  hd_run_relaydesk own-link root HOME="$work" XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$work/runtime" \
    WINEPREFIX="$work/wine" KRTUSB_STATE="$work/root.state"
  hd_save_is_refused own-link &&
    hd_untouched "$target" $'[names]\nSignal0=Kept' 640 &&
    hd_log_has own-link "relaydesk.INI: it is a symbolic link, which was left as it is"
}

# --- the end the system asks for ---

# hd_start_own LOG ENV...: relaydesk as root in a fresh folder of its own.
hd_start_own() {
  local log=$1
  shift
  hd_home=$work/sig-$log
  mkdir -p "$hd_home/config/relaydesk" "$hd_home/runtime" "$hd_home/wine" && chmod 0700 "$hd_home/runtime"
  hd_names=$hd_home/config/relaydesk/relaydesk.INI
  hd_run_relaydesk "$log" root HOME="$hd_home" XDG_CONFIG_HOME="$hd_home/config" \
    XDG_RUNTIME_DIR="$hd_home/runtime" WINEPREFIX="$hd_home/wine" KRTUSB_STATE="$hd_home/board.state" "$@"
}

hd_ends_within_2s() { # SIGNAL
  if ! { kill "-$1" "$hd_pid" && xs_wait_exit "$hd_pid" 2; }; then
    echo "       still running 2 s after $1"
    kill -KILL "$hd_pid"
    return 1
  fi
}

hd_type_name() { # WINDOW TEXT: into output 0's name box (88 x 21, right of its panel)
  local x y
  read -r x y _ < <(xs_geometry "$1")
  xdotool windowactivate --sync "$1" 2>/dev/null
  xs_click $((x + 16 + 73 + 44)) $((y + 96 + 200 + 2 + 10)) &&
    xdotool type --delay 50 "$2" 2>/dev/null
}

# The names file cannot be read (a folder in its place): a box says so at
# start. Signal with the box open.
hd_signal_with_box_open() { # SIGNAL
  hd_start_own "box-$1"
  mkdir "$hd_names"
  xs_wait_window "$HD_TITLE" 15 >/dev/null && xs_wait_window "$HD_BOX_TITLE" 10 >/dev/null || return 1
  hd_ends_within_2s "$1" && [[ -d $hd_names ]]
}

# The box dismissed and a name typed: the end-of-run notice is due. The
# name goes to a recovery file; the notice to standard error.
hd_signal_with_notice_due() { # SIGNAL
  local window box recovered
  hd_start_own "notice-$1"
  mkdir "$hd_names"
  window=$(xs_wait_window "$HD_TITLE" 15) && box=$(xs_wait_window "$HD_BOX_TITLE" 10) || return 1
  xs_keys "$box" Return && xs_wait_no_window "$HD_BOX_TITLE" 5 || return 1
  hd_type_name "$window" Pump
  hd_ends_within_2s "$1" || return 1
  recovered=$(find "$hd_home/config/relaydesk" -maxdepth 1 -name 'relaydesk-recovered-*.INI' | head -n1)
  if ! { [[ -n $recovered ]] && grep -qxF 'Signal0=Pump' "$recovered"; }; then
    echo "       no recovery file with the typed name"
    return 1
  fi
  hd_log_has "notice-$1" "They are saved in $recovered"
}

# Three devices: the device selection is up, modal, before the main window.
hd_signal_with_selection_open() { # SIGNAL
  hd_start_own "selection-$1" KRTUSB_CONFIG="$here/three-devices.conf"
  xs_wait_window "$HD_SELECTION_TITLE" 15 >/dev/null || return 1
  hd_ends_within_2s "$1"
}

# Another process holds the board's state file: the names typed are saved.
hd_signal_with_board_held() { # SIGNAL
  local window holder
  hd_start_own "held-$1"
  window=$(xs_wait_window "$HD_TITLE" 15) || return 1
  flock "$hd_home/board.state" sleep 60 &
  holder=$!
  hd_type_name "$window" Valve
  sleep 0.5 # at least one poll meets the held lock (the outcome is checked below)
  hd_ends_within_2s "$1"
  local status=$?
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  ((status == 0)) || return 1
  grep -qxF 'Signal0=Valve' "$hd_names" || { echo "       the typed name was not saved"; return 1; }
}

# settings keeps nothing: a signal ends it at once, a popup open or not.
hd_settings_signal() { # SIGNAL WITH_POPUP
  local help
  xs_spawn "settings-$1-$2" hd_exec_as root -u LD_LIBRARY_PATH HOME="$work" "$hd_prefix/bin/varn16-settings"
  hd_pid=$XS_LAST_PID
  xs_wait_window "$HD_SETTINGS_TITLE" 15 >/dev/null && help=$(xs_wait_window '^Instructions for Settings' 10) ||
    return 1
  if [[ $2 == popup ]]; then
    # Escape in the help window hides it and opens the jumpers' popup.
    xs_keys "$help" Escape
    eventually 3 xs_wait_window '^Filter Jumpers' 0 >/dev/null || { echo "       no popup opened"; return 1; }
  fi
  hd_ends_within_2s "$1"
}

suite_hardening() {
  if ((EUID != 0)); then
    echo "SKIP: the hardening suite makes users of its own and runs as root (as CI does)"
    xs_end
    exit 77
  fi
  trap 'hd_remove_users; xs_end' EXIT
  hd_prefix=$work/prefix
  mkdir -p "$work/runtime" "$work/wine" && chmod 0700 "$work/runtime" && chmod 0755 "$work"
  require "cmake --install fills a fresh prefix" cmake --install "$VARN_BUILD_DIR" --prefix "$hd_prefix" \
    >"$work/install.log" 2>&1
  require "two users are made for the run" eval 'hd_make_user varnhd-a && hd_make_user varnhd-b'

  echo "-- links planted in another user's folder"
  check "root with HOME at another user's home: the planted link's target is untouched, the refusal names the folder" \
    hd_root_in_other_home
  check "a user with XDG_CONFIG_HOME at another user's folder: the link to their private file is not followed" \
    hd_user_in_other_config
  check "a link in place of the names file in one's own folder is refused and left as it is" hd_link_in_own_folder

  echo "-- TERM, INT and HUP end the programs within 2 s"
  local signal
  for signal in TERM INT HUP; do
    check "relaydesk, $signal with the start-up box open" hd_signal_with_box_open "$signal"
    check "relaydesk, $signal with the end-of-run notice due: the names go to the recovery file" \
      hd_signal_with_notice_due "$signal"
    check "relaydesk, $signal with the device selection open" hd_signal_with_selection_open "$signal"
    check "relaydesk, $signal while another process holds the board: the names are saved" \
      hd_signal_with_board_held "$signal"
    check "settings, $signal with its windows open" hd_settings_signal "$signal" plain
    check "settings, $signal with a popup open" hd_settings_signal "$signal" popup
  done
}
