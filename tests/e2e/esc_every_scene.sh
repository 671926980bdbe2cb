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
  wait_exit "Esc ending the program in the $1"
  [ -f "$PROG/pass.dat" ] || fail "no pass.dat after Esc in the $1"
}
to_title() { click_at 320 240; wait_for "the title" title_shown; }

start_game; esc_and_check logo
start_game; to_title; esc_and_check title
start_game; to_title; click_at 320 296; wait_for "play" play_shown; esc_and_check play
start_game; to_title; click_at 320 356; wait_for "the editor" editor_shown; esc_and_check editor

# The ending: stage 50 reached, chosen by the left arrow's wrap-around.
echo "set StageReached 50" | "$REPLAY_BIN" --dir "$PROG" - >/dev/null
[ "$(stage_reached)" = 50 ] || fail "could not prepare stage 50"
start_game
to_title
click_at 256 250                 # left arrow from stage 1 wraps to 50
click_at 320 296                 # START
wait_for "stage 50 in play" play_shown
key 9                            # the fastest drops: fewer frames to wait for
# Stage 50: a row of up arrows under a row of targets. At most four drops
# fly at once, so the arrows are pressed four at a time, each batch once
# the targets it aimed at have dissolved (their cells dark for good).
target_gone() { ! brighter_than "$(share $(($1 * 32 + 4)) 68 24 24 "$LIT")" 0.05; }
targets_gone() {
  grab
  local c
  for c in "$@"; do target_gone "$c" || return 1; done
}
for first in 1 5 9 13 17; do
  batch=$(seq "$first" $((first + 3 > 18 ? 18 : first + 3)))
  for c in $batch; do click_at $((c * 32 + 16)) 400; done
  wait_until "the targets above columns $(echo $batch) dissolved" -- targets_gone $batch
done
wait_for "stage 50 cleared" cleared_shown
shot stage50-cleared.png
click_at 320 360                 # next: the ending
ending_shown() { picture_shown && ! buttons_shown; }
wait_for "the ending" ending_shown
shot ending.png
esc_and_check ending
[ "$(stage_reached)" = 50 ] || fail "the ending changed the progress"
echo "esc_every_scene: passed"
