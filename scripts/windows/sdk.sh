#!/usr/bin/env bash
# sdk.sh: prints the folder of the Windows SDK (Qt, QtKeychain, libpq and
# libecpg, OpenSSL and SQLite for x86_64-w64-mingw32), making it first where
# it is not there yet. The SDK is tarnwick-windows-sdk-1 (sdk/MANIFEST.md),
# unpacked into the cache (${XDG_CACHE_HOME:-~/.cache}/tarnwick, or
# TARNWICK_WINDOWS_SDK_CACHE) from its archive, checked against the sha256 in
# sdk/: the archive is TARNWICK_WINDOWS_SDK_ARCHIVE, or the one in
# shared/windows-sdk beside the checkout. Where there is none, sdk/build-sdk.sh
# builds it from Debian's source packages (about an hour on two cores).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
name=tarnwick-windows-sdk-1
cache=${TARNWICK_WINDOWS_SDK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick}
target=$cache/$name
expected=$(cut -d' ' -f1 "$here/sdk/$name.tar.xz.sha256")

if [ -f "$target/sdk/toolchain-mingw.cmake" ] && [ "$(cat "$target/sha256" 2>/dev/null)" = "$expected" ]; then
    echo "$target/sdk"
    exit 0
fi

archive=${TARNWICK_WINDOWS_SDK_ARCHIVE:-$root/../shared/windows-sdk/$name.tar.xz}
mkdir -p "$cache"
if [ ! -f "$archive" ]; then
    echo "sdk.sh: no $archive; building the SDK from Debian's sources into $cache" >&2
    archive=$cache/$name.tar.xz
    work=$(mktemp -d "$cache/build.XXXXXX")
    ARCHIVE=$archive MANIFEST=$here/sdk/MANIFEST.md JOBS=${JOBS:-$(nproc)} \
        "$here/sdk/build-sdk.sh" "$work/sdk" "$work/work" >&2
    rm -rf "$work"
fi
actual=$(sha256sum "$archive" | cut -d' ' -f1)
if [ "$actual" != "$expected" ] && [ "$archive" != "$cache/$name.tar.xz" ]; then
    echo "sdk.sh: $archive is not the SDK this project builds with (sha256 $actual, not $expected)" >&2
    exit 1
fi
rm -rf "$target.new"
mkdir -p "$target.new"
tar -C "$target.new" -xJf "$archive"
# A rebuilt archive differs in its timestamps: it is taken as the one it was built as.
echo "$expected" >"$target.new/sha256"
rm -rf "$target"
mv "$target.new" "$target"
echo "$target/sdk"
