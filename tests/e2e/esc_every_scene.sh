#!/usr/bin/env bash
# Esc ends the program from every scene and writes "pass.dat": logo, title,
# play, editor and, after stage 50 is solved, the ending.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
full_screen_offsets

esc_and_check() {
  rm -f "$PROG/pass.dat"
  key Escape
  wait_exit "Esc did not end the program in the $1"
  [ -f "$PROG/pass.dat" ] || fail "no pass.dat after Esc in the $1"
}

start_game; esc_and_check logo
start_game; click_at 320 240; sleep 0.3; esc_and_check title
start_game; click_at 320 240; sleep 0.3; click_at 320 296; sleep 1.5; esc_and_check play
start_game; click_at 320 240; sleep 0.3; click_at 320 356; sleep 0.5; esc_and_check editor

# The ending: stage 50 reached, chosen by the left arrow's wrap-around.
echo "set StageReached 50" | "$REPLAY_BIN" --dir "$PROG" - >/dev/null
[ "$(stage_reached)" = 50 ] || fail "could not prepare stage 50"
start_game
click_at 320 240; sleep 0.3
click_at 256 250                 # left arrow from stage 1 wraps to 50
click_at 320 296                 # START
sleep 1.5
# Presses spaced so that fewer than four drops fly at once, even on slow frames.
for c in $(seq 1 18); do click_at $(( c * 32 + 16 )) 400; sleep 0.4; done
sleep 3
shot stage50-cleared.png
brighter_than "$(region_magenta 290 352 60 18)" 0.3 || fail "stage 50 was not cleared"
click_at 320 360                 # next: the ending
sleep 2
shot ending.png
esc_and_check ending
[ "$(stage_reached)" = 50 ] || fail "the ending changed the progress"
echo "esc_every_scene: passed"
