#!/usr/bin/env bash
# The editor in the real program: draw a stage, save it, clear the grid, load
# it back and test-play it to a clear.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
full_screen_offsets
start_game

open_editor
draw_sample_stage
click_cell 7 1 3                 # right click on (7,1) keeps it empty
shot editor.png

save_stage e2e save-dialog.png
[ -f "$PROG/user/e2e.zbo" ] || fail "SAVE wrote no user/e2e.zbo"
[ "$(cat "$PROG/user/e2e.zbo")" = "$SAMPLE_STAGE" ] || fail "the saved stage is not the drawn one: $(cat "$PROG/user/e2e.zbo")"

clear_grid
sample_stage_shown && fail "the grid was not cleared"
load_stage e2e.zbo
shot editor-loaded.png
# The loaded grid shows the arrow and the target again.
sample_stage_shown || fail "the loaded grid has no target at (4,1)"

click_at 212 463                 # START: test play as stage 0
wait_for "the test play" play_shown
click_at 48 48                   # launch the arrow at (1,1) into the target
wait_for "the test play cleared" cleared_shown
shot editor-cleared.png
key Escape
wait_exit "Esc ending the program"
echo "editor_round_trip: passed"
