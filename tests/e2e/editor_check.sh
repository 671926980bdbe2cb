#!/usr/bin/env bash
# The stage maker's check and watch in the real program: F5 on stage 12
# loaded into the editor answers in a box over the running game; F6 in the
# test play of a small stage clears it by itself. Every wait is for what the
# screen shows, so a slow machine only takes longer.
. "$(dirname "$0")/lib/common.sh"
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
start_x
make_program_folder
# Built-in stage 12 as a stage file: its twelve rows from the stage table.
awk '/\/\/ Stage 12([^0-9]|$)/ { on = 1; next } on && /"/ { gsub(/[^0-9]/, ""); printf "%s", $0; if (++n == 12) exit }' \
  "$SOURCE/game/rules/stage_table.cpp" > "$PROG/user/twelve.zbo"
[ "$(wc -c < "$PROG/user/twelve.zbo")" = 216 ] || fail "stage 12 is not in the stage table as expected"
# Two presses for the watch: right arrows at (1,10) and (1,12), each before
# a target.
row() { printf '%s' "$1"; printf '0%.0s' $(seq $(( 18 - ${#1} ))); }
{ for _ in $(seq 9); do row ""; done; row 37; row ""; row 37; } > "$PROG/user/pair.zbo"
[ "$(wc -c < "$PROG/user/pair.zbo")" = 216 ] || fail "pair.zbo is not a whole stage"
full_screen_offsets
start_game

# Looks again every 0.3 s until COMMAND holds, for at most LIMIT seconds of
# the clock however long each look takes.
wait_for() {
  local limit=$1 end
  shift
  end=$(( SECONDS + limit ))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.3
  done
}
region_darkest() {
  import -window root -crop "$3x$4+$(( $1 + OFFSET_X ))+$(( $2 + OFFSET_Y ))" +repage "$WORK/region.png"
  convert "$WORK/region.png" -colorspace Gray -format "%[fx:minima]" info:
}
# The box's grey face covers the middle of the black grid.
box_shown() { brighter_than "$(region_brightness 300 236 40 8)" 0.5; }
# The answer's OK leaves the left of the button bare, where the wait box's
# キャンセル has its first letters.
answer_shown() { box_shown && brighter_than "$(region_darkest 292 266 14 12)" 0.7; }
box_gone() { ! box_shown; }
target_shown() { brighter_than "$(region_brightness "$1" "$2" 24 24)" 0.15; }
# Play, not the editor (its white EditMode plate) nor the black stage intro.
play_shown() {
  ! brighter_than "$(region_brightness 10 452 108 24)" 0.5 && brighter_than "$(region_brightness 0 0 640 32)" 0.1
}
cleared() { brighter_than "$(region_magenta 290 352 60 18)" 0.3; }

open_editor
load_stage twelve.zbo
wait_for 60 target_shown 260 100 || fail "stage 12 did not load"  # its target at (8,3)
shot check-before.png
key F5
wait_for 120 answer_shown || fail "F5 showed no answer"
shot check.png
key Return
wait_for 60 box_gone || fail "OK did not close the box"

load_stage pair.zbo
wait_for 60 target_shown 68 388 || fail "pair.zbo did not load"  # its target at (2,12)
click_at 212 463                 # START: test play as stage 0
wait_for 60 play_shown || fail "START did not open the test play"
key 9                            # the fastest speed: the watch plays at it
key F6
wait_for 120 cleared || { shot watch-failed.png; fail "F6 did not clear the stage"; }
shot watch-cleared.png
key Escape
wait_exit "Esc did not end the program"
echo "editor_check: passed"
