#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows tests in the given folder; needs no display. The folder
# must be absent or empty, so that no test inherits another's state. Running in it:
#   scripts/windows/wine_prefix.sh /tmp/orvel-wine
#   export WINEPREFIX=/tmp/orvel-wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
#   export WINEPATH="$(winepath -w "$qt/bin")"  # the Qt and MinGW DLLs; plugins come along
#   wine program.exe
# Wine drops every QT_* variable of the Linux side; WINEQT_* reaches the program as QT_*:
#   WINEQT_QPA_PLATFORM=offscreen
#   WINEQT_FORCE_STDERR_LOGGING=1  # else, with no console, Qt Test's text goes to the debugger
#   WINEQT_QPA_FONTDIR="$(winepath -w /usr/share/fonts/truetype/liberation)"  # offscreen has none
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/install_missing.sh
source "$here/../install_missing.sh"

[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
# Wine takes only an absolute prefix.
prefix="$(realpath -m "$1")"
if [ -e "$prefix" ] && [ -n "$(ls -A "$prefix")" ]; then
    echo "$prefix is not empty; a fresh prefix needs an empty or absent folder" >&2
    exit 1
fi

# wine32 runs the 32-bit NSIS installer stub; Liberation Sans stands in for Arial.
install_missing wine wine64 wine32:i386 fonts-liberation

export WINEPREFIX="$prefix" WINEDEBUG=-all
# No Mono or Gecko download prompts: nothing here is .NET or a web page.
export WINEDLLOVERRIDES='mscoree,mshtml='
# No display: wineboot needs none, and a stray one would put its windows on a test's screen.
unset DISPLAY

mkdir -p "$prefix"
wineboot -i
wineserver -w
# Without Arial, Qt falls back to a wider serif and the screens no longer match the Linux ones.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f \
    >/dev/null
wineserver -w
echo "$prefix"
