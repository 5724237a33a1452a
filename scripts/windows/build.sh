#!/usr/bin/env bash
# build.sh [CMAKE OPTIONS...]
# Cross-builds the client for 64-bit Windows with MinGW-w64 against the
# Windows SDK (sdk.sh): the client, its modules, its translations and its
# tests, into build-windows/ (TARNWICK_WINDOWS_BUILD_DIR); then lays out
# build-windows/deploy/, a folder that runs as it stands, on Windows or under
# Wine: the client and its modules, the Qt, QtKeychain, PostgreSQL, OpenSSL
# and SQLite DLLs they load, Qt's plugins, MinGW's run time and Qt's own
# translations.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${TARNWICK_WINDOWS_BUILD_DIR:-$root/build-windows}

"$root/scripts/install-deps.sh" --only cmake ninja-build pkg-config \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools \
    qt6-translations-l10n libecpg-dev wine wine64 xvfb xauth xdotool imagemagick x11-utils
sdk=$("$here/sdk.sh")

cmake -G Ninja -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$sdk/toolchain-mingw.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DTARNWICK_TEST_RUNNER="$here/wine-test.sh" "$@"
cmake --build "$build" --parallel "$(nproc)"

# The deployed folder: what the programs load, found from their imports.
deploy=$build/deploy
rm -rf "$deploy"
mkdir -p "$deploy"
runtime_dirs=("$sdk/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
cp "$build/bin/tarnwick-desktop.exe" "$build/bin/libtarnwick_core.dll" \
    "$build/bin/tarnwick-database.dll" "$build/bin/tarnwick-keyring.dll" "$deploy/"
for plugin in platforms/qwindows.dll sqldrivers/qsqlite.dll tls/qschannelbackend.dll \
    tls/qcertonlybackend.dll styles/qwindowsvistastyle.dll imageformats/qico.dll; do
    mkdir -p "$deploy/plugins/$(dirname "$plugin")"
    cp "$sdk/plugins/$plugin" "$deploy/plugins/$plugin"
done
# Every DLL imported by a deployed file and found in the SDK or MinGW's run
# time, until none is missing; Windows' own DLLs are Windows'.
todo=("$deploy"/*.exe "$deploy"/*.dll "$deploy"/plugins/*/*.dll)
while [ ${#todo[@]} -gt 0 ]; do
    file=${todo[0]}
    todo=("${todo[@]:1}")
    while read -r dll; do
        # Windows' names know no case (LIBPQ.dll is libpq.dll).
        [ -n "$(find "$deploy" -maxdepth 1 -iname "$dll")" ] && continue
        found=$(find "${runtime_dirs[@]}" -maxdepth 1 -iname "$dll" -print -quit)
        if [ -n "$found" ]; then
            cp "$found" "$deploy/"
            todo+=("$deploy/$(basename "$found")")
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
# Qt's own translations, for the deployed folder and the build tree's programs.
mkdir -p "$deploy/translations" "$build/bin/translations"
for lang in de fr; do
    cp "/usr/share/qt6/translations/qtbase_$lang.qm" "$deploy/translations/"
    cp "/usr/share/qt6/translations/qtbase_$lang.qm" "$build/bin/translations/"
done
# Qt's plugins and translations beside the program rather than in the SDK's folders.
printf '[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n' >"$deploy/qt.conf"
echo "build.sh: $deploy"
