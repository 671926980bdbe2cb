#!/bin/sh
# Renders docs/stages.png: the fifty built-in boards as the game draws them
# (muruka2-solve --picture), at half size, numbered, five to a row. Needs
# ImageMagick.
#   tools/solve/make_stages_png.sh [MURUKA2_SOLVE]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
solve=${1:-$root/build/test/bin/muruka2-solve}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"
"$solve" --picture "$work" --all >/dev/null
bg="rgb(40,40,48)"
montage -background "$bg" -fill white -font DejaVu-Sans-Bold -pointsize 18 \
  $(for n in $(seq 1 50); do printf -- "-label %d %s/stage-%02d.png " "$n" "$work" "$n"; done) \
  -resize 50% -tile 5x -geometry +6+4 -depth 8 "$root/docs/stages.png"
echo "$root/docs/stages.png"
