#!/usr/bin/env bash
# The editor in the real program: draw a stage, save it, clear the grid, load
# it back and test-play it to a clear.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
full_screen_offsets
start_game

click_at 320 240                 # cut the logo short
sleep 0.5
click_at 320 356                 # EDIT
sleep 0.5
for _ in 1 2 3; do click_at 48 48; done          # (1,1): empty -> right arrow
for _ in 1 2 3 4 5 6 7; do click_at 144 48; done # (4,1): empty -> target
click_at 240 48 3                # right click on (7,1) keeps it empty
sleep 0.3
shot editor.png

click_at 416 463                 # SAVE
sleep 0.5
shot save-dialog.png
xdotool type --delay 50 "e2e"
key Return
sleep 0.5
[ -f "$PROG/user/e2e.zbo" ] || fail "SAVE wrote no user/e2e.zbo"
expected="3007$(printf '0%.0s' $(seq 212))"
[ "$(cat "$PROG/user/e2e.zbo")" = "$expected" ] || fail "the saved stage is not the drawn one: $(cat "$PROG/user/e2e.zbo")"

click_at 543 463                 # Reset, confirmed with Y
sleep 0.3
key y
sleep 0.5
click_at 352 463                 # LOAD
sleep 0.5
xdotool type --delay 50 "e2e.zbo"
key Return
sleep 0.5
shot editor-loaded.png
# The loaded grid shows the arrow and the target again.
brighter_than "$(region_brightness 132 36 24 24)" 0.15 || fail "the loaded grid has no target at (4,1)"

click_at 212 463                 # START: test play as stage 0
sleep 1.5
click_at 48 48                   # launch the arrow at (1,1) into the target
sleep 4
shot editor-cleared.png
brighter_than "$(region_magenta 290 352 60 18)" 0.3 || fail "the test play was not cleared"
key Escape
wait_exit "Esc did not end the program"
echo "editor_round_trip: passed"
