#!/usr/bin/env bash
# Renders every SVG icon under src/resources/icons to the 16x16 PNG the client
# uses and to the 32x32 @2x PNG that HiDPI screens get, the three tray pictures
# also in the sizes that tray hosts ask for (22 to 64 px, in icons/sizes), and
# the tray picture to the application icons in packaging/icons, and the tray
# pictures' variants for dark panels (icons/dark). Run it after editing an SVG and
# commit the PNGs with it (the build does not render them).
set -euo pipefail
cd "$(dirname "$0")/../src/resources/icons"
command -v rsvg-convert >/dev/null || { echo "render-icons: rsvg-convert missing (package librsvg2-bin)" >&2; exit 1; }
for svg in *.svg; do
    name=${svg%.svg}
    rsvg-convert -w 16 -h 16 -f png -o "$name.png" "$svg"
    rsvg-convert -w 32 -h 32 -f png -o "$name@2x.png" "$svg"
done

mkdir -p sizes
for name in systray_icon systray_icon_warning systray_subzero; do
    for size in 22 24 32 48 64; do
        rsvg-convert -w "$size" -h "$size" -f png -o "sizes/$name-$size.png" "$name.svg"
    done
done

# The tray pictures for dark panels: the same drawings with a dark glass and a
# light outline, so that they stand out there as the others do on light panels.
mkdir -p dark/sizes
for name in systray_icon systray_icon_warning systray_subzero; do
    sed -e 's/#f4f4f4/#3c4248/g' -e 's/#4a4a4a/#e8e8e8/g' "$name.svg" >"dark/$name.svg"
    rsvg-convert -w 16 -h 16 -f png -o "dark/$name.png" "dark/$name.svg"
    rsvg-convert -w 32 -h 32 -f png -o "dark/$name@2x.png" "dark/$name.svg"
    for size in 22 24 32 48 64; do
        rsvg-convert -w "$size" -h "$size" -f png -o "dark/sizes/$name-$size.png" "dark/$name.svg"
    done
    rm "dark/$name.svg"
done

for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" -f png -o "../../../packaging/icons/tarnwick-desktop-$size.png" \
        systray_icon.svg
done
