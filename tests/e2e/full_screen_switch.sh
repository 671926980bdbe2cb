#!/usr/bin/env bash
# Alt+Enter twice returns to the starting mode, writes "pass.dat" each time,
# and leaves the game where it was.
SCREEN_W=800 SCREEN_H=600
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
full_screen_offsets
start_game

[ "$(geometry)" = "800x600" ] || fail "the game did not start in full screen ($(geometry))"
click_at 320 240                 # to the title
wait_for "the title" title_shown
rm -f "$PROG/pass.dat"

# Each switch writes the record (whole, by rename) and resizes the window.
switched_to() { exists "$PROG/pass.dat" && [ "$(geometry)" = "$1" ]; }
key alt+Return
wait_until "the switch to a 640x480 window with pass.dat written" -- switched_to 640x480
# Where the window stands may settle after its size: read it with each look.
windowed_title() { window_offsets && grab && title_shown; }
wait_until "the title shown in the window" -- windowed_title
shot windowed.png
rm -f "$PROG/pass.dat"

key alt+Return
wait_until "the switch back to full screen with pass.dat written" -- switched_to 800x600
full_screen_offsets

# Still the title: START plays stage 1 and its status strip appears.
wait_for "the title after the switches" title_shown
click_at 320 296
wait_for "stage 1 in play after the switches" play_shown
brighter_than "$(region_brightness 2 452 100 20)" 0.05 || fail "the status strip is missing"
kill -0 "$GAME_PID" || fail "the game died"
key Escape
wait_exit "Esc ending the program"
echo "full_screen_switch: passed"
