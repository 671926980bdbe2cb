#!/usr/bin/env bash
# Stage 1 in the real window by keys alone, the pointer never moved: Enter
# on the title, the arrow keys bring the board's cursor to the two arrows
# (from the top-left corner, which the cursor stops at), Space and Enter
# press them, N takes the next arrow, Esc ends; "pass.dat" holds stage 2.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
full_screen_offsets
start_game

wait_for "the title" title_shown
key Return                  # START
wait_for "stage 1 in play" play_shown
repeat() { local n=$1; shift; for ((i = 0; i < n; i++)); do key "$@"; done; }
repeat 12 Up                # the first shows the cursor; the rest reach row 1
repeat 18 Left
repeat 17 Right             # (18, 1)
key Down                    # (18, 2): the down arrow into the target below it
shot keys-cursor.png
key space
repeat 17 Left
repeat 10 Down              # (1, 12): the right arrow
key Return
wait_for "the next-stage arrow after the clear" cleared_shown
key n
wait_for "stage 2 in play" stage_in_play
key Escape
wait_exit "Esc ending the program"
[ "$(stage_reached)" = 2 ] || fail "pass.dat does not hold stage 2 (got $(stage_reached))"
echo "keys_alone: passed"
