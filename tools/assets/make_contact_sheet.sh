#!/bin/sh
# Renders docs/contact-sheet.png: every sheet enlarged three times on a grey
# checker, its transparent colour shown as the checker. Needs ImageMagick.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
sheets="$root/assets/sheets"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"

# name and transparent colour (none for opaque sheets), in catalogue order
set -- \
  Tiles "rgb(0,0,0)" Drop "rgb(0,0,0)" Hazard "rgb(0,255,0)" Target "rgb(51,255,51)" \
  Burst "rgb(0,0,0)" ResetButton none TitleButton none Logo none START none EDIT none \
  RIGHT none LEFT none CellCursor "rgb(0,0,0)" LOAD none SAVE none Pointer "rgb(0,255,0)"
i=0
tiles=""
while [ $# -gt 0 ]; do
  name=$1 key=$2
  shift 2
  png="$work/$(printf %02d $i)-$name.png"
  if [ "$key" = none ]; then
    convert "$sheets/$name.bmp" -filter point -resize 300% "$png"
  else
    convert "$sheets/$name.bmp" -fuzz 0 -transparent "$key" -filter point -resize 300% "$png"
  fi
  size=$(identify -format %wx%h "$png")
  convert -size "$size" pattern:checkerboard -modulate 60 "$png" -composite "$png"
  tiles="$tiles $png"
  i=$((i + 1))
done
# shellcheck disable=SC2086
montage $tiles -tile 4x -geometry +8+8 -background "rgb(40,40,48)" \
  -fill white -pointsize 12 "$root/docs/contact-sheet.png"
echo "$root/docs/contact-sheet.png"
