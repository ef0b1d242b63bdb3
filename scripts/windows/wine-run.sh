#!/bin/sh
# Runs a Windows program under wine, headless, in the wine prefix WINEPREFIX names: a prefix of
# the build's own, never ~/.wine. The prefix is made on first use (one process at a time).
# Exits with the program's status.
# Usage: WINEPREFIX=DIR wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -eu

[ -n "${WINEPREFIX:-}" ] || { echo "wine-run: set WINEPREFIX to a prefix of the build's own" >&2; exit 2; }
case $WINEPREFIX in
  "$HOME/.wine" | "$HOME/.wine/") echo "wine-run: not in ~/.wine" >&2; exit 2 ;;
esac

# No Mono or Gecko prompts, and no menu entries or file associations written into the home
# folder (winemenubuilder) for what a test installs.
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        [ -f "$WINEPREFIX/system.reg" ] || { wineboot -i > /dev/null 2>&1 && wineserver -w; }
    ) 9> "$WINEPREFIX.lock"
fi

exec wine "$@"
