#!/usr/bin/env bash
# The real program's command line, read before anything starts: --lang takes
# a language and may come before a stage; anything else prints the usage
# (exit 2). Without a display an accepted line goes on to say so (exit 1).
#   command_line.sh GAME
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
status=0
expect() {
  local want=$1 what=$2; shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$game" "$@" >"$dir/out" 2>"$dir/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "$what: exit status $got, not $want:" >&2; cat "$dir/err" >&2; status=1
  elif [ "$want" -eq 2 ] && ! grep -q "^usage: muruka2 \[--lang ja|en\]" "$dir/err"; then
    echo "$what: no usage:" >&2; cat "$dir/err" >&2; status=1
  elif [ "$want" -eq 1 ] && ! grep -q "no display" "$dir/err"; then
    echo "$what: not the display's message:" >&2; cat "$dir/err" >&2; status=1
  fi
}
expect 2 "--lang without a language" --lang
expect 2 "--lang with an empty language" --lang ""
expect 2 "an unknown option" --language en
expect 2 "two stages after --lang" --lang en M2AKhy M2AKhy
expect 1 "--lang en" --lang en
expect 1 "--lang ja and a stage code" --lang ja M2AKhy
expect 1 "a stage code alone" M2AKhy
[ -e "$dir/pass.dat" ] && { echo "pass.dat was written" >&2; status=1; }
[ $status -eq 0 ] && echo "command line: every case as expected"
exit $status
