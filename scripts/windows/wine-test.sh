#!/usr/bin/env bash
# wine-test.sh PROGRAM [ARGUMENT...]
# Runs a Windows test program under Wine as ctest runs a Linux one: with the
# environment ctest gave it (Qt's variables under the names Wine passes on),
# Qt Test's output on standard error, and the program's exit status. Every
# test starts with an empty settings store and local data folder: those of a
# Wine prefix (its registry, its AppData) are shared by all tests, which
# therefore run one at a time. Needs WINEPREFIX and WINEPATH (scripts/windows/test.sh).
set -euo pipefail
: "${WINEPREFIX:?wine-test.sh runs under scripts/windows/test.sh}"

# Qt's offscreen platform on Windows draws text with fonts from a folder:
# the DejaVu fonts that the Linux tests use.
export QT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'
# Wine gives a Windows program no QT_* variable; WINEQT_X reaches it as QT_X.
while IFS= read -r name; do
    case $name in
        QT_*) export "WINE$name=${!name}" ;;
    esac
done < <(compgen -e)
export WINEQT_FORCE_STDERR_LOGGING=1

wine reg delete 'HKCU\Software\velmora' /f >/dev/null 2>&1 || true
for user in "$WINEPREFIX"/drive_c/users/*/; do
    rm -rf "$user/AppData/Local/velmora" "$user/AppData/Roaming/velmora"
done
# Wine takes the time zone from TZ as Linux does, but Windows' C library would
# read TZ too, in a form of its own ("Europe/Berlin" is none): the program
# runs without it, through cmd, and keeps Wine's zone.
if [ -n "${TZ:-}" ]; then
    command=$(winepath -w "$1")
    shift
    for argument in "$@"; do
        command+=" \"$argument\""
    done
    exec wine cmd /c "set TZ=&& $command"
fi
exec wine "$@"
