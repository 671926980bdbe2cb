#!/usr/bin/env bash
# muruka2-solve --picture draws a stage as the game draws it: a 640x448 PNG,
# the ring of blocks around the 18x12 cells, each tile at (col*32, row*32).
# A stage with one tile differs from the empty stage in that tile's cell
# alone; files it cannot read or write are refused with status 2.
#   pictures.sh MURUKA2_SOLVE
set -u
solve=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

empty=$(printf '0%.0s' $(seq 216))
printf '%s' "$empty" >"$dir/empty.zbo"
"$solve" --picture "$dir/empty.png" "$dir/empty.zbo" >/dev/null || fail "the empty stage was not drawn"
[[ $(identify -format %wx%h "$dir/empty.png" 2>/dev/null) == 640x448 ]] || fail "the picture is not 640x448"

# One tile of each kind at a cell of its own: the pictures differ from the
# empty one inside that cell only.
check_tile() {  # digit col row
  local digit=$1 col=$2 row=$3 at=$((($3 - 1) * 18 + $2 - 1))
  printf '%s' "${empty:0:at}$digit${empty:at+1}" >"$dir/one.zbo"
  "$solve" --picture "$dir/one.png" "$dir/one.zbo" >/dev/null || { fail "digit $digit not drawn"; return; }
  local box
  box=$(convert "$dir/empty.png" "$dir/one.png" -compose difference -composite -trim -format '%X %Y %w %h' info: 2>/dev/null)
  read -r x y w h <<<"${box//+/}"
  if ((x < col * 32 || y < row * 32 || x + w > col * 32 + 32 || y + h > row * 32 + 32 || w < 8)); then
    fail "digit $digit at ($col,$row) changed the area $box, not its cell"
  fi
}
check_tile 1 1 1
check_tile 3 18 12
check_tile 6 7 5
check_tile 7 12 2

# A built-in stage by its number.
"$solve" --picture "$dir/stage1.png" 1 >/dev/null || fail "stage 1 was not drawn"
[[ $(identify -format %wx%h "$dir/stage1.png" 2>/dev/null) == 640x448 ]] || fail "stage 1 is not 640x448"
diff=$(compare -metric AE "$dir/stage1.png" "$dir/empty.png" null: 2>&1)
((diff > 10000)) || fail "stage 1 looks like the empty stage ($diff pixels differ)"

# Refusals: a bad stage file, a place that cannot be written.
printf '12' >"$dir/short.zbo"
out=$("$solve" --picture "$dir/x.png" "$dir/short.zbo" 2>&1)
[[ $? -eq 2 && $out == *"216"* ]] || fail "a short file: $out"
out=$("$solve" --picture "$dir/no/such/folder/x.png" 1 2>&1)
[[ $? -eq 2 && $out == *"$dir/no/such/folder/x.png"* ]] || fail "an unwritable place: $out"
[[ -e "$dir/x.png" ]] && fail "a refused stage left a picture"

[[ $failures -eq 0 ]] && echo "every picture case held"
exit $((failures > 0))
