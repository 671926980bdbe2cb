#!/usr/bin/env bash
# The stage maker's tools in the real program: Ctrl+Z and Ctrl+Y over cell
# edits, the wheel and a double-click in the LOAD dialog's list, a name
# typed over the save dialog's selected one.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
# Twenty stages, each with its target in a cell of its own on the top row.
zeros() { head -c "$1" /dev/zero | tr '\0' 0; }
for i in $(seq 1 20); do
  printf '%s7%s' "$(zeros $(( i - 1 )))" "$(zeros $(( 216 - i )))" > "$PROG/user/$(printf 'f%02d' "$i").zbo"
done
full_screen_offsets
start_game
open_editor
# Something drawn at (col,1), in the screen now.
target_at() { brighter_than "$(region_brightness $(( 32 * $1 + 4 )) 36 24 24)" 0.15; }
empty_at() { ! target_at "$@"; }

for _ in 1 2 3 4 5 6 7; do click_cell 4 1; done # (4,1): empty -> target
wait_until "the target drawn at (4,1)" -- target_at 4
# Keys reach the game in order, so the last state waited for follows them all.
for _ in 1 2 3 4 5 6 7; do key ctrl+z; done
wait_until "Ctrl+Z taking the edits back" -- empty_at 4
for _ in 1 2 3 4 5 6 7; do key ctrl+y; done
wait_until "Ctrl+Y doing the edits again" -- target_at 4
key ctrl+z
key ctrl+shift+z
wait_until "Ctrl+Shift+Z redoing" -- target_at 4

# LOAD, one notch of the wheel down: the first row shows f03 (after "..").
click_at 352 463
wait_for "the LOAD dialog" dialog_shown
move_to 300 200
xdotool click 5
click_at 200 132
key Return
wait_for "the editor after LOAD" editor_idle
shot loaded-f03.png
target_at 3 || fail "the wheel did not scroll the list to f03"
target_at 4 && fail "the loaded stage is not f03"
key ctrl+z
wait_until "Ctrl+Z taking the LOAD back" -- target_at 4

# A double-click on f01's row (after "..") loads it.
click_at 352 463
wait_for "the LOAD dialog again" dialog_shown
move_to 200 150
xdotool mousemove_relative 1 0 mousemove_relative -- -1 0
xdotool click --repeat 2 --delay 80 1
wait_for "the editor after the double-click" editor_idle
target_at 1 || fail "the double-click did not load f01"

# Saving twice under a typed name: the second name replaces the first,
# selected one instead of adding to it.
save_stage twice
click_cell 4 1                   # (4,1): empty -> bush
save_stage twice save-dialog-selected.png
[ -f "$PROG/user/twice.zbo" ] || fail "SAVE wrote no user/twice.zbo"
[ "$(ls "$PROG/user" | grep -c twice)" = 1 ] || fail "the second SAVE did not replace the name: $(ls "$PROG/user")"
[ "$(head -c 4 "$PROG/user/twice.zbo")" = "7001" ] || fail "twice.zbo is not the second grid: $(head -c 4 "$PROG/user/twice.zbo")"

key Escape
wait_exit "Esc ending the program"
echo "editor_tools: passed"
