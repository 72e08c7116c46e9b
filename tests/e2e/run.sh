#!/usr/bin/env bash
# End-to-end checks of the built programs on a real X server: starts its own
# Xvfb (first free display from :70) and openbox, runs the programs, drives
# them with xdotool and checks what a person would see: window titles,
# window geometry and the colours on the screen.
#
# Usage: tests/e2e/run.sh SUITE     SUITE: relaydesk, settings, install, platforms, hidpi,
#                                   accessibility or hardening
#
# The programs come from $VARN_RELAYDESK, $VARN_KRTUSB and $VARN_SETTINGS,
# the tree to install from $VARN_BUILD_DIR (CTest sets them all), otherwise
# all from $BUILD_DIR (default build/). Exit status:
# 0 all checks passed, 1 a check failed, 77 a needed tool is missing
# (scripts/install-deps.sh installs them). On failure the logs and
# screenshots stay in the folder the script names.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/build}
VARN_RELAYDESK=${VARN_RELAYDESK:-$build/relaydesk/relaydesk}
VARN_KRTUSB=${VARN_KRTUSB:-$build/krtusb/krtusb}
VARN_SETTINGS=${VARN_SETTINGS:-$build/settings/varn16-settings}
VARN_BUILD_DIR=${VARN_BUILD_DIR:-$build}

# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"
# shellcheck source=tests/e2e/checks.sh
source "$here/checks.sh"

suite=${1:-}
case $suite in
  relaydesk | settings | install | platforms | hidpi | accessibility | hardening) ;;
  *)
    echo "usage: $0 relaydesk|settings|install|platforms|hidpi|accessibility|hardening" >&2
    exit 2
    ;;
esac

# shellcheck source=/dev/null
source "$here/$suite.sh"

# A suite may name tools of its own in SUITE_TOOLS.
XS_TOOLS+=(${SUITE_TOOLS[@]+"${SUITE_TOOLS[@]}"})
missing=$(xs_missing_tools | tr '\n' ' ')
if [[ -n $missing ]]; then
  echo "SKIP: missing tools: $missing(run scripts/install-deps.sh)"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/varn-e2e-$suite.XXXXXX")
xs_begin "$work/x" "${RUN_SCREEN:-1280x1024x24}"
echo "X server $DISPLAY, work folder $work"

# The programs see a private user: own runtime folder, board state, names
# and registry files; the caller's Qt settings do not apply.
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config WINEPREFIX=$work/wine
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$WINEPREFIX"
chmod 0700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI KRTUSB_CONFIG KRTUSB_STATE

"suite_$suite"

xs_end
if ((check_failures > 0)); then
  echo "$check_failures check(s) failed; logs and screenshots in $work"
  exit 1
fi
rm -rf "$work"
echo "All checks passed."
