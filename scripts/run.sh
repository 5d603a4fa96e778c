#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zorvek on the default simulated Mac.
# Arguments are passed to the program (for example --status).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No screen: the window opens on a virtual one. It has no refresh for the threaded
  # render loop to follow, so the basic loop draws and advances the animations.
  export QSG_RENDER_LOOP="${QSG_RENDER_LOOP:-basic}"
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/zorvek
fi
exec build/bin/zorvek "$@"
