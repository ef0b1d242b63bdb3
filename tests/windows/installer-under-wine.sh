#!/bin/sh
# The Windows installer in a throwaway wine prefix: a silent install puts the VST3 and the CLAP
# into the common VST3 and CLAP folders and the programs into Program Files, where the installed tarvel-render
# finds the installed plug-in; a silent uninstall removes all of it and leaves the user's presets.
# Usage: installer-under-wine.sh SETUP.EXE VERSION
set -eu
setup=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../scripts/windows/wine-run.sh"

scratch=$(mktemp -d)
WINEPREFIX="$scratch/prefix"
export WINEPREFIX
cleanup() { wineserver -k 2> /dev/null || true; rm -rf "$scratch"; }
trap cleanup EXIT

fail() { echo "installer test: $*"; exit 1; }
expect_file() { [ -f "$1" ] || fail "missing after the install: $1"; }

"$wine_run" "$setup" /S || fail "the installer failed"
wineserver -w

drive="$WINEPREFIX/drive_c"
vst3="$drive/Program Files/Common Files/VST3/Tarvel.vst3"
clap="$drive/Program Files/Common Files/CLAP/Tarvel.clap"
programs="$drive/Program Files/Korvane Audio/Tarvel"
expect_file "$vst3/Contents/x86_64-win/Tarvel.vst3"
expect_file "$clap"
expect_file "$programs/Tarvel.exe"
expect_file "$programs/tarvel-render.exe"
expect_file "$programs/Uninstall.exe"

# A user preset, saved as the plug-in saves it, which the uninstall must leave.
presets=$(find "$drive/users" -maxdepth 3 -path '*/AppData/Roaming' ! -path '*/Public/*' | head -n 1)/KorvaneAudio/Tarvel/version_$version/Presets
mkdir -p "$presets"
printf '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n<PARAMETERS><PARAM id="width" value="150.0"/></PARAMETERS>\r\n' > "$presets/Mine.xml"

render=$("$wine_run" 'C:\Program Files\Korvane Audio\Tarvel\tarvel-render.exe' --preset Mine -o 'C:\users\Public\demo.wav') \
  || fail "the installed tarvel-render failed: $render"
echo "$render" | grep -qF 'Bundle:      C:\Program Files\Common Files\VST3\Tarvel.vst3 (from %COMMONPROGRAMFILES%\VST3)' \
  || fail "the installed tarvel-render did not use the installed plug-in: $render"
[ -s "$drive/users/Public/demo.wav" ] || fail "the installed tarvel-render wrote nothing"

"$wine_run" 'C:\Program Files\Korvane Audio\Tarvel\Uninstall.exe' /S || fail "the uninstaller failed"
wineserver -w   # the uninstaller finishes in a copy of itself

[ ! -e "$vst3" ] || fail "the uninstall left the VST3"
[ ! -e "$clap" ] || fail "the uninstall left the CLAP"
[ ! -e "$programs" ] || fail "the uninstall left $programs: $(ls "$programs")"
[ -f "$presets/Mine.xml" ] || fail "the uninstall removed the user's preset"
echo "installed, used and uninstalled; the user's preset stays"
