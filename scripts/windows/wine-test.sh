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

# Qt's offscreen platform on Windows draws text with the fonts of a folder,
# the first of them where the font asked for is not there: DejaVu Sans, as
# on Linux (test.sh lays the folder out).
export QT_QPA_FONTDIR=${TARNWICK_WINDOWS_TEST_FONTS:?}
# Wine gives a Windows program no QT_* variable; WINEQT_X reaches it as QT_X.
while IFS= read -r name; do
    case $name in
        QT_*) export "WINE$name=${!name}" ;;
    esac
done < <(compgen -e)
export WINEQT_FORCE_STDERR_LOGGING=1

# The client's settings and its entries in the credential store (Wine keeps
# Windows' Credential Manager in the prefix's registry), as each run of the
# Linux suites has a keyring of its own.
empty=$(mktemp --suffix=.reg "${TMPDIR:-/tmp}/tarnwick-wine-empty.XXXXXX")
printf 'REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\Software\\velmora]\r\n\r\n[-HKEY_CURRENT_USER\\Software\\Wine\\Credential Manager]\r\n' >"$empty"
wine regedit /S "$(winepath -w "$empty")" >/dev/null 2>&1 || true
rm -f "$empty"
for user in "$WINEPREFIX"/drive_c/users/*/; do
    rm -rf "$user/AppData/Local/velmora" "$user/AppData/Roaming/velmora"
done
# Wine takes the time zone from TZ as Linux does, but Windows' C library would
# read TZ too, in a form of its own ("Europe/Berlin" is none): the program
# runs without it, through cmd, and keeps Wine's zone.
command=(wine "$@")
if [ -n "${TZ:-}" ]; then
    line=$(winepath -w "$1")
    for argument in "${@:2}"; do
        line+=" \"$argument\""
    done
    command=(wine cmd /c "set TZ=&& $line")
fi

# Under Wine a Qt program that has finished now and then never ends: the
# end of its process waits for ever in a DLL's clean-up. A Qt Test program
# that has finished every test object it began, and then says nothing for
# 10 s, is ended, its status taken from its totals (each "0 failed").
output=$(mktemp "${TMPDIR:-/tmp}/tarnwick-wine-test.XXXXXX")
trap 'rm -f "$output"' EXIT
setsid "${command[@]}" > >(tee "$output") 2>&1 &
program=$!
size=-1
quiet=0
while kill -0 "$program" 2>/dev/null; do
    sleep 0.1
    now=$(stat -c %s "$output")
    if [ "$now" != "$size" ]; then
        size=$now
        quiet=0
        continue
    fi
    quiet=$((quiet + 1))
    [ "$quiet" -ge 100 ] || continue
    begun=$(grep -ac '^\*\*\*\*\*\*\*\*\* Start testing of ' "$output" || true)
    ended=$(grep -ac '^\*\*\*\*\*\*\*\*\* Finished testing of ' "$output" || true)
    if [ "$begun" -gt 0 ] && [ "$begun" = "$ended" ]; then
        kill -KILL -- "-$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
        echo "wine-test.sh: the program did not end after its tests; ended"
        ! grep -a '^Totals: ' "$output" | grep -vq ' 0 failed,'
        exit
    fi
done
wait "$program"
