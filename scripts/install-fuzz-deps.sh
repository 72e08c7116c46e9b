#!/usr/bin/env bash
# Installs what the robustness checks need on top of scripts/install-deps.sh:
# clang with libFuzzer and its sanitizer runtimes (fuzz targets) and
# valgrind (programs under memcheck, closed through the window manager with
# xdotool, which the real-window checks install).
# The sanitizer build itself uses g++, whose runtimes come with it. Does nothing when all is present.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" clang libclang-rt-dev valgrind
