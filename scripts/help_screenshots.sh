#!/usr/bin/env bash
# Takes the pictures of the help pages again from the real windows, headless, into
# help/help/images/. Run it after a window changes, and commit the pictures.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" "$here/build" >/dev/null
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$(mktemp -d) \
  "$here/build/tools/help_screenshots" "$here/help/help/images"
