#!/bin/sh
# The Windows zip holds the VST3 bundle, the CLAP, both programs and the text on where things go, and
# everything in it imports only Windows' own DLLs (no MinGW runtime, no codec library DLL).
# Usage: check-package.sh ZIP
set -eu
zip=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package check: $*"; exit 1; }

unzip -q "$zip" -d "$scratch"
top="$scratch/$(basename "$zip" .zip)"
for expected in VST3/Tarvel.vst3/Contents/x86_64-win/Tarvel.vst3 CLAP/Tarvel.clap Tarvel.exe tarvel-render.exe README.txt; do
    [ -f "$top/$expected" ] || fail "$expected is missing from $zip"
done

# The DLLs every Windows installation has, which the framework and the C runtime use.
system_dlls=" advapi32.dll comctl32.dll comdlg32.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll "
system_dlls="$system_dlls ole32.dll oleaut32.dll opengl32.dll rpcrt4.dll shell32.dll shlwapi.dll user32.dll "
system_dlls="$system_dlls version.dll winmm.dll wininet.dll ws2_32.dll wsock32.dll d2d1.dll dwrite.dll dwmapi.dll "
for binary in "$top/Tarvel.exe" "$top/tarvel-render.exe" "$top/VST3/Tarvel.vst3/Contents/x86_64-win/Tarvel.vst3" "$top/CLAP/Tarvel.clap"; do
    imports=$(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z')
    [ -n "$imports" ] || fail "no imports read from $binary"
    for dll in $imports; do
        case "$system_dlls" in
            *" $dll "*) ;;
            *) fail "$(basename "$binary") imports $dll, which is no Windows system DLL" ;;
        esac
    done
    echo "$(basename "$binary"): $(echo $imports)"
done
grep -q 'not on a Windows machine' "$top/README.txt" || fail "README.txt does not say how it was tested"
