#!/bin/sh
# Run on a virtual screen (tests/display/run-on-display.sh): starts the standalone app, waits for its window, prints the window's
# geometry, takes a screenshot of the screen and closes the app. Fails when no window appears
# or the app dies on the way.
# Usage: standalone-window.sh SCREENSHOT.png APP [ARGUMENTS...]
#   (APP may be a launcher, such as wine, with the app among its arguments)
screenshot=$1
shift

"$@" &
pid=$!

alive() { kill -0 "$pid" 2> /dev/null; }

window_id() { xwininfo -root -tree | awk '/"Tarvel"/ { print $1; exit }'; }

tries=0
until [ -n "$(window_id)" ]; do
    alive || { echo "the app exited before showing a window"; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -le 150 ] || { echo "no window named Tarvel after 30 s"; kill "$pid"; exit 1; }
    sleep 0.2
done

# Wait until the editor has painted (an empty window has one colour, an editor many), then
# take the picture; a stray X error would have ended the app by then.
tries=0
until [ "$(import -window root -format %k info: 2> /dev/null || echo 0)" -ge 16 ]; do
    alive || { echo "the app exited after showing its window"; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -le 150 ] || { echo "the window was not painted after 30 s"; kill "$pid"; exit 1; }
    sleep 0.2
done
alive || { echo "the app exited after showing its window"; exit 1; }

window=$(window_id)
[ -n "$window" ] || { echo "the window went away"; kill "$pid"; exit 1; }
xwininfo -id "$window"
import -window root "$screenshot"

kill "$pid"
wait "$pid" 2> /dev/null
exit 0
