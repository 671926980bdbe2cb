#!/usr/bin/env bash
# A player's first session: logo, title, START, stage 1 solved by one click,
# the next-stage arrow, Esc; "pass.dat" then holds stage 2 and a new start
# offers it.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
full_screen_offsets
start_game

click_at 320 240            # a click cuts the logo short
wait_for "the title" title_shown
shot title.png
click_at 320 296            # START
wait_for "stage 1 in play" play_shown
shot play.png
click_at 592 80             # the down arrow at (18, 2) into the target below it
click_at 48 400             # the right arrow at (1, 12): push, turn, rise, hit
# 289 frames of flight and 80 of dissolving; the cleared stage shows the
# next arrow in the middle of the board.
wait_for "the next-stage arrow after the clear" cleared_shown
shot cleared.png
click_at 320 360            # the next-stage arrow
# Stage 2 has started (and raised the stage reached) once its play shows.
wait_for "stage 2 in play" stage_in_play
key Escape
wait_exit "Esc ending the program"

[ -f "$PROG/pass.dat" ] || fail "pass.dat was not written"
[ "$(stage_reached)" = 2 ] || fail "pass.dat does not hold stage 2 (got $(stage_reached))"

# A new start reads it: the title's right arrow now reaches stage 2.
start_game
click_at 320 240
wait_for "the title of the second run" title_shown
click_at 384 250            # right arrow: stage 2
click_at 320 296            # START
wait_for "the second run's stage in play" play_shown
shot play-second-run.png
# The status strip names another stage than the first run's stage 1.
[ "$(region_difference play.png play-second-run.png 2 448 120 30)" -gt 20 ] || fail "the second run did not offer stage 2"
key Escape
wait_exit "Esc ending the second run"
[ "$(stage_reached)" = 2 ] || fail "the second run lost the progress"
echo "play_stage_one: passed"
