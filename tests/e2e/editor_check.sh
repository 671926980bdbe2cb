#!/usr/bin/env bash
# The stage maker's check in the real program: F5 on stage 12 loaded into
# the editor answers in a box over the running game.
. "$(dirname "$0")/lib/common.sh"
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
start_x
make_program_folder
# Built-in stage 12 as a stage file: its twelve rows from the stage table.
awk '/\/\/ Stage 12([^0-9]|$)/ { on = 1; next } on && /"/ { gsub(/[^0-9]/, ""); printf "%s", $0; if (++n == 12) exit }' \
  "$SOURCE/game/rules/stage_table.cpp" > "$PROG/user/twelve.zbo"
[ "$(wc -c < "$PROG/user/twelve.zbo")" = 216 ] || fail "stage 12 is not in the stage table as expected"
full_screen_offsets
start_game

open_editor
load_stage twelve.zbo
shot check-before.png
key F5
sleep 1.5
shot check.png
# The box's grey face covers the middle of the black grid.
brighter_than "$(region_brightness 300 236 40 8)" 0.5 || fail "F5 showed no box"
key Return
sleep 0.5
brighter_than "$(region_brightness 300 236 40 8)" 0.5 && fail "OK did not close the box"

key Escape
wait_exit "Esc did not end the program"
echo "editor_check: passed"
