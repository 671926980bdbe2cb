#!/usr/bin/env bash
# The stage maker's tools in the real program: Ctrl+Z and Ctrl+Y over cell
# edits, the wheel in the LOAD dialog's list.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
# Twenty stages, each with its target in a cell of its own on the top row.
for i in $(seq 1 20); do
  printf '%s7%s' "$(printf '0%.0s' $(seq 1 $(( i - 1 ))))" "$(printf '0%.0s' $(seq 1 $(( 215 - i + 1 ))))" \
    | head -c 216 > "$PROG/user/$(printf 'f%02d' "$i").zbo"
done
full_screen_offsets
start_game

click_at 320 240                 # cut the logo short
sleep 0.5
click_at 320 356                 # EDIT
sleep 0.5
target_at() { brighter_than "$(region_brightness $(( 32 * $1 + 4 )) 36 24 24)" 0.15; }

for _ in 1 2 3 4 5 6 7; do click_at 144 48; done # (4,1): empty -> target
sleep 0.3
target_at 4 || fail "no target drawn at (4,1)"
for _ in 1 2 3 4 5 6 7; do key ctrl+z; done
sleep 0.3
target_at 4 && fail "Ctrl+Z did not take the edits back"
for _ in 1 2 3 4 5 6 7; do key ctrl+y; done
sleep 0.3
target_at 4 || fail "Ctrl+Y did not do the edits again"
key ctrl+z
key ctrl+shift+z
sleep 0.3
target_at 4 || fail "Ctrl+Shift+Z did not redo"

# LOAD, one notch of the wheel down: the first row shows f03 (after "..").
click_at 352 463
sleep 0.5
move_to 300 200
xdotool click 5
sleep 0.3
shot load-dialog-wheel.png
click_at 200 132
key Return
sleep 0.5
target_at 3 || fail "the wheel did not scroll the list to f03"
target_at 4 && fail "the loaded stage is not f03"
key ctrl+z
sleep 0.3
target_at 4 || fail "Ctrl+Z did not take the LOAD back"

key Escape
wait_exit "Esc did not end the program"
echo "editor_tools: passed"
