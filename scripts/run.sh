#!/usr/bin/env bash
# Installs what building and running need, builds Examora and starts it on the data file
# beside it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" run
"$here/scripts/build.sh"
cd "$here/build/bin"
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop and no platform chosen: show the window on a virtual screen.
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./examora
fi
exec ./examora
