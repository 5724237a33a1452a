#!/usr/bin/env bash
# validate-install.sh BUILD_DIR APP_ID
# Installs the build into a temporary prefix and checks what the desktop needs:
# the binary and its modules, a valid .desktop file and AppStream metadata under
# APP_ID, and the application icons in the hicolor theme.
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
status=0
check() { "$@" || { echo "FAIL: $*" >&2; status=1; }; }

check test -x "$prefix/bin/tarnwick-desktop"
multiarch=$(gcc -print-multiarch 2>/dev/null || dpkg-architecture -qDEB_HOST_MULTIARCH)
for module in database keyring; do
    check test -s "$prefix/lib/$multiarch/tarnwick-desktop/tarnwick-$module.so"
done
check desktop-file-validate "$share/applications/$id.desktop"
check appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml"
check grep -qx "Icon=$id" "$share/applications/$id.desktop"
# What a software centre shows, in German and French too.
for lang in de fr; do
    check grep -q "<p xml:lang=\"$lang\">" "$share/metainfo/$id.metainfo.xml"
    check grep -q "<summary xml:lang=\"$lang\">" "$share/metainfo/$id.metainfo.xml"
done
for size in 16 22 24 32 48 64 128 256; do
    check test -s "$share/icons/hicolor/${size}x${size}/apps/$id.png"
done
check test -s "$share/icons/hicolor/scalable/apps/$id.svg"
[ "$status" -eq 0 ] && echo "install validated: $id"
exit "$status"
