#!/usr/bin/env bash
# Installs what is missing, builds, and starts the board guide.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
exec "$build/settings/varn16-settings" "$@"
