#!/usr/bin/env bash
# Renders the program's icon at the sizes of the hicolor theme. The PNGs are kept in the
# repository, so the build does not need this; run it after changing the SVG
# (rsvg-convert comes with Debian's librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$here/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$here/org.examora.Examora.svg" \
    -o "$here/${size}x${size}/org.examora.Examora.png"
done
