#!/usr/bin/env bash
# The real program on a machine without a display (over ssh, say): one line
# saying so and a non-zero exit, at once, instead of a game nobody sees.
#   program_without_display.sh GAME
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
# The time limit only stops a game that would run invisibly for ever.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$game" >"$dir/out" 2>"$dir/err"
status=$?
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
  echo "the game did not stop with an error (exit status $status)" >&2; exit 1
fi
if ! grep -q "no display" "$dir/err" || [ "$(wc -l <"$dir/err")" -ne 1 ]; then
  echo "expected one line about the display, got:" >&2; cat "$dir/err" >&2; exit 1
fi
[ -e "$dir/pass.dat" ] && { echo "pass.dat was written" >&2; exit 1; }
echo "without a display: $(cat "$dir/err")"
