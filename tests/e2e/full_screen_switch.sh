#!/usr/bin/env bash
# Alt+Enter twice returns to the starting mode, writes "pass.dat" each time,
# and leaves the game where it was.
SCREEN_W=800 SCREEN_H=600
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
full_screen_offsets
start_game

geometry() { xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p' | head -n1; }
[ "$(geometry)" = "800x600" ] || fail "the game did not start in full screen ($(geometry))"
click_at 320 240                 # to the title
sleep 0.3
rm -f "$PROG/pass.dat"

key alt+Return
sleep 1
[ -f "$PROG/pass.dat" ] || fail "the switch to a window did not write pass.dat"
[ "$(geometry)" = "640x480" ] || fail "the window is not 640x480 ($(geometry))"
window_offsets
shot windowed.png
rm -f "$PROG/pass.dat"

key alt+Return
sleep 1
[ -f "$PROG/pass.dat" ] || fail "the switch back to full screen did not write pass.dat"
[ "$(geometry)" = "800x600" ] || fail "the second switch did not return to full screen ($(geometry))"
full_screen_offsets

# Still the title: START plays stage 1 and its status strip appears.
click_at 320 296
sleep 1.5
brighter_than "$(region_brightness 2 452 100 20)" 0.05 || fail "the title did not survive the switches"
kill -0 "$GAME_PID" || fail "the game died"
key Escape
wait_exit "Esc did not end the program"
echo "full_screen_switch: passed"
