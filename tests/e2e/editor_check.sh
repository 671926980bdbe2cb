#!/usr/bin/env bash
# The stage maker's check and watch in the real program: F5 on stage 12
# loaded into the editor answers in a box over the running game; F6 in the
# test play of a small stage clears it by itself.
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

# A one-line box (no icon): its grey face left of the text.
one_line_box_shown() { above "$(share 210 212 60 10 "$BOX_FACE")" 0.9; }
# The answer's box, not the wait box that a slow search shows first: its
# button says OK, narrow ink in the middle, where Cancel's label is wide.
answer_shown() {
  one_line_box_shown && above "$(share 288 266 16 12 "$BOX_FACE")" 0.99 &&
    above "$(share 312 266 16 12 "r + g + b < 0.3")" 0.03
}
editor_without_box() { editor_shown && ! one_line_box_shown; }
target_at() { above "$(brightness "$1" "$2" 24 24)" 0.15; }

open_editor
load_stage twelve.zbo
wait_for "stage 12's target at (6,2)" target_at 196 68
shot check-before.png
key F5
wait_for "the check's answer in a box" answer_shown
keep check.png
key Return
wait_for "the editor after OK closed the box" editor_without_box

load_stage pair.zbo
wait_for "pair.zbo's target at (2,12)" target_at 68 388
click_at 212 463                 # START: test play as stage 0
wait_for "the test play" stage_in_play
key 9                            # the fastest speed: the watch plays at it
key F6
wait_for "the watch clearing the stage" cleared_shown
keep watch-cleared.png
key Escape
wait_exit "Esc ending the program"
echo "editor_check: passed"
