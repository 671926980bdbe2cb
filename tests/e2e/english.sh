#!/usr/bin/env bash
# The real program with --lang en under X: the help panel and a box drawn in
# English (the pictures in README's languages section), and the window's
# game going on as in Japanese.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
[ -f "$PROG/locale/en/LC_MESSAGES/muruka2.mo" ] || fail "no English catalogue beside the program in $BUILD_BIN/locale"
full_screen_offsets
start_game "$PROG" ./muruka2 --lang en

# The help panel's dark blue face in its top-left corner.
panel_shown() { above "$(share 16 16 8 8 "b > 0.2 && b < 0.4 && r < 0.12 && g < 0.15")" 0.9; }
no_panel() { ! above "$(share 16 16 8 8 "b > 0.2 && b < 0.4 && r < 0.12 && g < 0.15")" 0.1; }
play_without_panel() { no_panel && stage_in_play; }
box_closed() { ! box_shown; }

click_at 320 240                  # the logo cut short
wait_for "the title" title_shown
key Return                        # START
wait_for "stage 1 in play" stage_in_play
key F2
wait_for "the help panel in play" panel_shown
keep help-play-en.png
key Escape
wait_for "play after Esc closed the panel" play_without_panel

click_at 600 460                  # Title: the confirmation box
wait_for "the confirmation box" box_shown
keep box-en.png
key n                             # No: play goes on
wait_for "the box closed" box_closed

key Escape
wait_exit "Esc ending the program"
echo "english: passed"
