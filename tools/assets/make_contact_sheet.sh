#!/bin/sh
# Renders docs/contact-sheet.png: every sheet enlarged three times on a grey
# checker (which shows through its transparent colour), labelled with its
# index and name. Needs ImageMagick.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
sheets="$root/assets/sheets"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"
bg="rgb(40,40,48)"

# tile INDEX NAME KEY: one labelled picture (KEY "none" for opaque sheets).
tile() {
  png="$work/$1.png"
  if [ "$3" = none ]; then
    convert "$sheets/$2.bmp" -filter point -resize 300% "$png"
  else
    convert "$sheets/$2.bmp" -fuzz 0 -transparent "$3" -filter point -resize 300% "$png"
  fi
  size=$(identify -format %wx%h "$png")
  convert -size "$size" pattern:checkerboard -modulate 60 "$png" -composite "$png"
  convert -background "$bg" -fill white -font DejaVu-Sans -pointsize 13 label:"$1 $2" "$work/$1-label.png"
  convert -background "$bg" "$png" "$work/$1-label.png" -gravity west -append \
    -bordercolor "$bg" -border 8 +repage "$png"
}

tile 0 Tiles "rgb(0,0,0)"
tile 1 Drop "rgb(0,0,0)"
tile 2 Hazard "rgb(0,255,0)"
tile 3 Target "rgb(51,255,51)"
tile 4 Burst "rgb(0,0,0)"
tile 5 ResetButton none
tile 6 TitleButton none
tile 7 Logo none
tile 8 START none
tile 9 EDIT none
tile 10 RIGHT none
tile 11 LEFT none
tile 12 CellCursor "rgb(0,0,0)"
tile 13 LOAD none
tile 14 SAVE none
tile 15 Pointer "rgb(0,255,0)"

# row OUT INDEX...: tiles side by side, tops aligned.
row() {
  out="$work/row-$1.png"
  shift
  files=""
  for i in "$@"; do files="$files $work/$i.png"; done
  # shellcheck disable=SC2086
  convert -background "$bg" $files -gravity north +append +repage "$out"
}
row a 0 1
row b 2 3 4
row c 7 5 6
row d 8 9 10 11
row e 12 13 14 15
convert -background "$bg" "$work"/row-a.png "$work"/row-b.png "$work"/row-c.png "$work"/row-d.png \
  "$work"/row-e.png -gravity west -append -bordercolor "$bg" -border 4 +repage "$root/docs/contact-sheet.png"
echo "$root/docs/contact-sheet.png"
