#!/usr/bin/env bash
# The play assists in the real window: the assist line (Tab), a hint (H) on
# stage 1 marked while frames go on, the record kept in "record.dat" after a
# clear; then an edited stage spoilt by one press: H says it can no longer
# be cleared, Z takes the press back and the hint returns.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
full_screen_offsets
start_game

# Share (0..1) of the pixels of a region of a screenshot that match a test:
# taken from the shot itself, since the mark lasts only two seconds.
shot_share() {
  convert "$SHOTS/$1" -crop "$4x$5+$(( $2 + OFFSET_X ))+$(( $3 + OFFSET_Y ))" +repage \
    -fx "$6 ? 1 : 0" -colorspace Gray -format "%[fx:mean]" info:
}
# The hint's mark is pure yellow or pure blue, which no tile is; the dead
# end's line is pure red.
MARK="((r > 0.9 && g > 0.9 && b < 0.2) || (r < 0.2 && g < 0.2 && b > 0.9))"
RED="(r > 0.9 && g < 0.2 && b < 0.2)"

click_at 320 240            # a click cuts the logo short
sleep 0.5
click_at 320 296            # START: stage 1
sleep 1.5
key 9                       # the fastest drops
move_to 260 470             # the pointer on the strip, away from the board
sleep 0.3
key Tab                     # the assist line
key h
sleep 0.6                   # the answer comes from the worker; the mark shows for two seconds
shot hint.png
brighter_than "$(shot_share hint.png 576 64 32 32 "$MARK")" 0.05 || fail "no hint mark on (18,2)"
! brighter_than "$(shot_share hint.png 32 384 32 32 "$MARK")" 0.05 || fail "a mark where no hint is"

click_at 592 80             # the hinted arrow, (18,2)
sleep 4
move_to 260 470
sleep 0.3
shot assist_line_play.png
click_at 48 400             # (1,12): the clear, in the fewest presses
# The next-stage arrow shows once it is cleared; a busy machine takes longer.
for _ in $(seq 60); do
  brighter_than "$(region_magenta 290 352 60 18)" 0.3 && break
  sleep 0.5
done
shot assist_line.png
brighter_than "$(region_magenta 290 352 60 18)" 0.3 || fail "stage 1 was not cleared"
key Escape
wait_exit "Esc did not end the program"
[ -f "$PROG/record.dat" ] || fail "record.dat was not written"
record=$(echo "print StageRecord AssistLine" | "$REPLAY_BIN" --dir "$PROG" -)
[[ $record == "StageRecord=2,"*" AssistLine=true" ]] || fail "record.dat holds $record"

# An edited stage: a right arrow at (1,2) before a target at (10,2), and an
# up arrow at (1,4) that turns it away for good.
start_game
click_at 320 240
sleep 0.5
click_at 320 356            # EDIT
sleep 0.5
for _ in 1 2 3; do click_at 48 80; done                   # (1,2): right arrow
for _ in 1 2 3 4 5 6 7; do click_at 336 80; done          # (10,2): target
for _ in 1 2; do click_at 48 144; done                    # (1,4): up arrow
click_at 200 463            # START
sleep 1.5
key 9
click_at 48 144             # the up arrow: the right arrow is pushed away
sleep 4                     # its drop flies on to the ring
move_to 260 470
sleep 0.3
key h
sleep 0.6
shot dead_end.png
brighter_than "$(shot_share dead_end.png 100 418 440 26 "$RED")" 0.05 || fail "no dead-end line"
key z                       # the press taken back; the hint comes by itself
sleep 0.6
shot dead_end_undone.png
! brighter_than "$(shot_share dead_end_undone.png 100 418 440 26 "$RED")" 0.05 || fail "the dead-end line stayed after Z"
brighter_than "$(shot_share dead_end_undone.png 32 64 32 32 "$MARK")" 0.05 || fail "no hint on (1,2) after Z"
key Escape
wait_exit "Esc did not end the second run"
echo "play_assists: passed"
