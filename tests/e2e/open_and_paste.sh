#!/usr/bin/env bash
# A stage handed to the program: `muruka2 FILE.zbo` with a path relative to
# the folder it is started in (as a shell or a file manager gives it) starts
# a test play of that stage, which clears as any; EDIT takes it into the
# editor, where Ctrl+C and Ctrl+V carry it through the desktop's clipboard
# back into an emptied grid. `muruka2 CODE` with a typo names it in the
# error box and the game starts as usual; two arguments print the usage.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
full_screen_offsets

# Started from another folder than the game's (which holds its music, as
# the folder a game is started in must).
mkdir -p "$WORK/stages"
printf '%s\r\n' "$SAMPLE_STAGE" >"$WORK/stages/mine.zbo"
cp "$PROG/muruka2.mid" "$WORK/"
start_game "$WORK" "$PROG/muruka2" stages/mine.zbo
wait_for "the file's stage in play" stage_in_play
wait_for "its target at (4,1)" sample_stage_shown
click_at 48 48               # the right arrow at (1,1) into the target
wait_for "the stage cleared" cleared_shown
click_at 200 461             # EDIT below the board
wait_for "the editor" editor_idle
sample_stage_shown || fail "the editor does not hold the opened stage"

key ctrl+c
clear_grid
sample_stage_shown && fail "Reset left the target"
key ctrl+v
wait_for "the pasted stage" sample_stage_shown
editor_idle || fail "a box showed over the pasted stage"
shot pasted.png
key Escape
wait_exit "Esc ending the program"

# A code with a typo: the error box, then the logo as at any start.
start_game "$PROG" ./muruka2 M2AnbwJlA
# The box's face right of its OK button (a message of two lines).
error_box_shown() { above "$(share 480 250 80 12 "$BOX_FACE")" 0.5; }
no_error_box() { ! error_box_shown; }
wait_for "the error box" error_box_shown
shot bad-code.png
key Return
wait_for "the box closed" no_error_box
click_at 320 240
wait_for "the title" title_shown
key Escape
wait_exit "Esc ending the program"

out=$(cd "$PROG" && ./muruka2 one two 2>&1) && fail "two arguments started the game"
case $out in *usage:*) ;; *) fail "two arguments: no usage, but: $out" ;; esac
