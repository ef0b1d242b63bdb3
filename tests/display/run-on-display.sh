#!/bin/sh
# Runs a test program on its own virtual 1920 x 1080 screen, as the editor tests expect.
# Listing the tests opens no window, so the build's test discovery needs no screen.
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;
esac
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
