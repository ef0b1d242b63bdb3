#!/bin/sh
# Runs a test program on its own virtual 1920 x 1080 screen, as the editor tests expect.
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
