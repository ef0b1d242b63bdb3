#!/bin/sh
# Runs a test program on a virtual screen of its own (1920 x 1080 unless --screen WxHxD comes
# first), and ends that screen however the program ends: passed, failed, crashed or stopped.
# Listing the tests opens no window, so the build's test discovery needs no screen.
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;
esac

screen=1920x1080x24
if [ "$1" = "--screen" ]; then
    screen=$2
    shift 2
fi

# High display numbers, as a desktop's own screen is :0 and the tests that run without a
# display must not find this one there. A number another server holds makes Xvfb exit at
# once: the next one is tried. -noreset: a server resets whenever its last client leaves, and
# refuses connections while it does, which a test program whose plug-ins came and went would
# meet when it opens its next window.
display_file=$(mktemp)
server=
stop_server() { [ -z "$server" ] || { kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; }; rm -f "$display_file"; }
trap stop_server EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

number=99
while [ ! -s "$display_file" ]; do
    [ "$number" -ge 10 ] || { echo "run-on-display: no free display number" >&2; exit 1; }
    Xvfb ":$number" -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3> "$display_file" 2> /dev/null &
    server=$!

    # The server writes its display number once it takes connections.
    tries=0
    while [ ! -s "$display_file" ] && kill -0 "$server" 2> /dev/null; do
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || { echo "run-on-display: no virtual screen after 60 s" >&2; exit 1; }
        sleep 0.1
    done
    number=$((number - 1))
done

DISPLAY=:$(cat "$display_file")
export DISPLAY
"$@"
