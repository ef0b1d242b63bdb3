#!/bin/sh
# Starts the Windows standalone app under wine on a virtual screen of its own, waits until its
# window "Tarvel" shows the painted editor and checks the window: a plausible size, on the
# screen, and many colours inside it (an empty window has one). The screenshot stays as
# SCREENSHOT.png for a person to look at.
# Usage: WINEPREFIX=DIR standalone-under-wine.sh TARVEL.EXE SCREENSHOT.png
set -eu
app=$1
screenshot=$2
here=$(cd "$(dirname "$0")" && pwd)

report=$("$here/../display/run-on-display.sh" --screen 1280x800x24 \
         "$here/../host/standalone-window.sh" "$screenshot" "$here/../../scripts/windows/wine-run.sh" "$app") \
  || { echo "$report"; exit 1; }
wineserver -k 2> /dev/null || true

value() { echo "$report" | sed -n "s/^ *$1 *//p" | head -n 1; }
x=$(value "Absolute upper-left X:")
y=$(value "Absolute upper-left Y:")
width=$(value "Width:")
height=$(value "Height:")
echo "window: ${width} x ${height} at ${x}, ${y}"

[ "$width" -ge 300 ] && [ "$height" -ge 200 ] || { echo "the window is too small"; exit 1; }
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1280 ] && [ $((y + height)) -le 800 ] \
  || { echo "the window is not on the screen"; exit 1; }

colours=$(convert "$screenshot" -crop "${width}x${height}+${x}+${y}" +repage -format %k info:)
echo "colours in the window: $colours"
[ "$colours" -ge 16 ] || { echo "the window shows no painted editor"; exit 1; }
