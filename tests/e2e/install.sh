# shellcheck shell=bash disable=SC2154  # work, here and the programs' paths come from run.sh
# The installed tree: `cmake --install` into a fresh prefix gives the
# programs, the library with header and pkg-config file, launchers, icons,
# metainfo and manual pages, and the programs run from there. Sourced by
# run.sh.

IN_IDS=(com.korvel.varn16.settings com.korvel.varn16.relaydesk)
IN_ICON_SIZES=(16 22 24 32 48 64 128 256)

in_install() {
  cmake --install "$VARN_BUILD_DIR" --prefix "$in_prefix" >"$work/install.log" 2>&1
}

# Every file a desktop expects, relative to the prefix; prints the missing.
in_missing_files() {
  local id size path catalogue
  local expected=(bin/varn16-settings bin/relaydesk bin/krtusb include/krtusb/krtusb.h
    "$in_libdir/libkrtusb.so" "$in_libdir/libkrtusb.so.1" "$in_libdir/pkgconfig/krtusb.pc"
    share/man/man1/varn16-settings.1 share/man/man1/relaydesk.1 share/man/man1/krtusb.1
    "$in_libdir/cmake/krtusb/krtusbConfig.cmake" share/bash-completion/completions/krtusb
    share/bash-completion/completions/krtusb-mqtt)
  for catalogue in varn16-settings relaydesk krtusb krtusb-mqtt; do
    expected+=("share/$catalogue/translations/${catalogue}_de.qm" "share/$catalogue/translations/varn16-platform_de.qm")
  done
  for id in "${IN_IDS[@]}"; do
    expected+=("share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
      "share/icons/hicolor/scalable/apps/$id.svg")
    for size in "${IN_ICON_SIZES[@]}"; do
      expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
    done
  done
  for path in "${expected[@]}"; do
    [[ -e $in_prefix/$path ]] || echo "$path"
  done
}

in_all_files_present() {
  local missing
  missing=$(in_missing_files)
  [[ -z $missing ]] || { echo "missing: $missing"; return 1; }
}

# The PNG icons have the size their folder names.
in_icon_sizes_right() {
  local id size actual
  for id in "${IN_IDS[@]}"; do
    for size in "${IN_ICON_SIZES[@]}"; do
      actual=$(identify -format '%wx%h' "$in_prefix/share/icons/hicolor/${size}x$size/apps/$id.png")
      [[ $actual == "${size}x$size" ]] || { echo "$id at $size is $actual"; return 1; }
    done
  done
}

# A launcher starts an installed program and shows an installed icon.
in_launchers_point_at_installed_files() {
  local id desktop program icon
  for id in "${IN_IDS[@]}"; do
    desktop=$in_prefix/share/applications/$id.desktop
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [[ -x $in_prefix/bin/$program ]] || { echo "$id: Exec=$program is not installed"; return 1; }
    [[ $icon == "$id" ]] || { echo "$id: Icon=$icon is not the installed icon"; return 1; }
  done
}

in_validate() { # TOOL ARGS... FILES: runs a validator when it is installed
  if ! command -v "$1" >/dev/null; then
    echo "       ($1 is not installed: not validated)"
    return 0
  fi
  local output
  output=$("$@" 2>&1) || { echo "$output"; return 1; }
}

in_manuals_format_cleanly() {
  local page warnings
  if ! command -v groff >/dev/null; then
    echo "       (groff is not installed: not formatted)"
    return 0
  fi
  for page in varn16-settings relaydesk krtusb; do
    warnings=$(groff -Tutf8 -man -ww -z "$in_prefix/share/man/man1/$page.1" 2>&1)
    [[ -z $warnings ]] || { echo "$page.1: $warnings"; return 1; }
  done
}

# A C program built against the installed header and library through
# pkg-config calls the library.
in_builds_with_pkg_config() {
  local flags
  flags=$(PKG_CONFIG_PATH=$in_prefix/$in_libdir/pkgconfig pkg-config --cflags --libs krtusb) || return 1
  cat >"$work/caller.c" <<'EOF'
#include <krtusb/krtusb.h>
#include <stdio.h>
int main(void)
{
    printf("%u\n", (unsigned)GetDevices());
    return 0;
}
EOF
  # shellcheck disable=SC2086
  cc "$work/caller.c" -o "$work/caller" $flags -Wl,-rpath,"$in_prefix/$in_libdir" &&
    [[ $(KRTUSB_STATE=$work/caller.state "$work/caller") == 1 ]]
}

in_krtusb_runs_from_prefix() {
  env -u LD_LIBRARY_PATH KRTUSB_STATE="$work/cli.state" "$in_prefix/bin/krtusb" list | grep -q 'USB-VARN-16'
}

in_settings_runs_from_prefix() {
  local pid window
  xs_spawn settings env -u LD_LIBRARY_PATH "$in_prefix/bin/varn16-settings"
  pid=$XS_LAST_PID
  window=$(xs_wait_window '^Setup$' 15) || return 1
  # The help window takes the focus when it comes up: close the main window
  # after that.
  xs_wait_window '^Instructions for Settings utility$' 5 >/dev/null || return 1
  xs_close_window "$window" && xs_wait_exit "$pid" 5
}

# As a user who cannot write the program's folder, relaydesk keeps its
# names under $XDG_CONFIG_HOME/relaydesk. Root can write everywhere, so root
# runs it as nobody; others take away their own write permission.
in_relaydesk_keeps_names_in_config_home() {
  local user_home=$work/user run=()
  mkdir -p "$user_home/config" "$user_home/wine" "$user_home/runtime"
  chmod 0700 "$user_home/runtime"
  if ((EUID == 0)); then
    chmod 0755 "$work"
    chown -R 65534:65534 "$user_home"
    run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    chmod a-w "$in_prefix/bin"
  fi
  local pid window status=1
  xs_spawn relaydesk-installed "${run[@]}" env -u LD_LIBRARY_PATH HOME="$user_home" \
    XDG_CONFIG_HOME="$user_home/config" XDG_RUNTIME_DIR="$user_home/runtime" WINEPREFIX="$user_home/wine" \
    KRTUSB_STATE="$user_home/board.state" "$in_prefix/bin/relaydesk"
  pid=$XS_LAST_PID
  if window=$(xs_wait_window '^USB-VARN and TOLK Sample$' 15) && xs_close_window "$window" &&
    xs_wait_exit "$pid" 5; then
    [[ -f $user_home/config/relaydesk/relaydesk.INI && ! -e $in_prefix/bin/relaydesk.INI ]] && status=0
  fi
  ((EUID == 0)) || chmod u+w "$in_prefix/bin"
  return "$status"
}

# An installed relaydesk never writes into its program folder, even when it
# may (root, or a prefix the user owns); names put beside it are read and
# carried into the per-user file.
in_relaydesk_leaves_program_folder_alone() {
  local user_home=$work/owner pid window status=1
  mkdir -p "$user_home/config" "$user_home/wine" "$user_home/runtime"
  chmod 0700 "$user_home/runtime"
  printf '[names]\r\nSignal0=Admin pump\r\n' >"$in_prefix/bin/relaydesk.INI"
  xs_spawn relaydesk-installed-owner env -u LD_LIBRARY_PATH HOME="$user_home" \
    XDG_CONFIG_HOME="$user_home/config" XDG_RUNTIME_DIR="$user_home/runtime" WINEPREFIX="$user_home/wine" \
    KRTUSB_STATE="$user_home/board.state" "$in_prefix/bin/relaydesk"
  pid=$XS_LAST_PID
  if window=$(xs_wait_window '^USB-VARN and TOLK Sample$' 15) && xs_close_window "$window" &&
    xs_wait_exit "$pid" 5; then
    grep -qxF 'Signal0=Admin pump' "$user_home/config/relaydesk/relaydesk.INI" &&
      [[ $(cat "$in_prefix/bin/relaydesk.INI") == $'[names]\r\nSignal0=Admin pump\r' ]] && status=0
  fi
  rm -f "$in_prefix/bin/relaydesk.INI"
  return "$status"
}

suite_install() {
  in_prefix=$work/prefix
  require "cmake --install fills a fresh prefix" in_install
  in_libdir=$(cd "$in_prefix" && dirname "$(find . -name libkrtusb.so.1 | head -n1)")
  in_libdir=${in_libdir#./}
  check "programs, library, header, pkg-config file, launchers, metainfo, icons and manuals are installed" \
    in_all_files_present
  check "every PNG icon has the size of its folder" in_icon_sizes_right
  check "the launchers start installed programs with their installed icons" in_launchers_point_at_installed_files
  check "the launchers are valid desktop entries" \
    in_validate desktop-file-validate "$in_prefix"/share/applications/*.desktop
  check "the metainfo files are valid" \
    in_validate appstreamcli validate --no-net "$in_prefix"/share/metainfo/*.xml
  check "the manual pages format without warnings" in_manuals_format_cleanly
  check "a C program builds against the installed library through pkg-config and runs" in_builds_with_pkg_config
  check "the installed krtusb finds the installed library" in_krtusb_runs_from_prefix
  check "the installed settings opens its window" in_settings_runs_from_prefix
  check "the installed relaydesk keeps the names in \$XDG_CONFIG_HOME/relaydesk when it cannot write its folder" \
    in_relaydesk_keeps_names_in_config_home
  check "the installed relaydesk never writes into its program folder, even when it could" \
    in_relaydesk_leaves_program_folder_alone
}
