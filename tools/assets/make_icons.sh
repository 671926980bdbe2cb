#!/bin/sh
# Renders the menu icons from the logo sheet: the logo on a dark rounded
# square, one PNG a size, into OUT (default assets/icons). The icons are
# committed, so building the game needs no ImageMagick; the tests render
# them again and compare. Needs ImageMagick.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-"$root/assets/icons"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The logo without its black background, cut to the letters.
convert "$root/assets/sheets/Logo.bmp" -fuzz 0 -transparent black -trim +repage "$work/logo.png"

for size in 16 24 32 48 64 128 256; do
  inset=$(( size / 32 ))
  radius=$(( size / 7 ))
  letters=$(( size - 2 * inset - size / 16 ))
  mkdir -p "$out/${size}x${size}/apps"
  convert -size "${size}x${size}" xc:none -fill "rgb(24,24,48)" \
    -draw "roundrectangle $inset,$inset $(( size - 1 - inset )),$(( size - 1 - inset )) $radius,$radius" \
    \( "$work/logo.png" -resize "${letters}x${letters}" \) -gravity center -composite \
    -strip "PNG32:$out/${size}x${size}/apps/muruka2.png"
done
