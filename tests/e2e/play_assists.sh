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

# The hint's mark is pure yellow or pure blue, which no tile is; it shows
# for two seconds, so each check reads the grab that found it.
MARK="((r > 0.9 && g > 0.9 && b < 0.2) || (r < 0.2 && g < 0.2 && b > 0.9))"
mark_at() { above "$(share "$1" "$2" 32 32 "$MARK")" 0.05; }
# The dead end's line is pure red; the line of a search under way is navy.
dead_end_shown() { above "$(share 100 418 440 26 "r > 0.9 && g < 0.2 && b < 0.2")" 0.05; }
searching_shown() { above "$(share 100 418 440 26 "r < 0.1 && g < 0.1 && b > 0.4 && b < 0.6")" 0.05; }
# H counts only once no drop flies: pressed again until the game shows that
# it took it (a search under way, or its answer, which a new press would
# only ask again).
hint_asked() {
  grab
  dead_end_shown || searching_shown && return 0
  key h
  sleep 0.5
  grab
  dead_end_shown || searching_shown
}
hint_back_after_undo() { mark_at 32 64 && ! dead_end_shown; }

click_at 320 240            # a click cuts the logo short
wait_for "the title" title_shown
click_at 320 296            # START: stage 1
wait_for "stage 1 in play" stage_in_play
key 9                       # the fastest drops
move_to 260 470             # the pointer on the strip, away from the board
key Tab                     # the assist line
key h                       # the answer comes from the worker
wait_for "the hint mark on (18,2)" mark_at 576 64
keep hint.png
mark_at 32 384 && fail "a mark where no hint is"

click_at 592 80             # the hinted arrow, (18,2)
move_to 260 470
shot assist_line_play.png
click_at 48 400             # (1,12): the clear, in the fewest presses
wait_for "stage 1 cleared" cleared_shown
keep assist_line.png
key Escape
wait_exit "Esc ending the program"
[ -f "$PROG/record.dat" ] || fail "record.dat was not written"
record=$(echo "print StageRecord AssistLine" | "$REPLAY_BIN" --dir "$PROG" -)
[[ $record == "StageRecord=2,"*" AssistLine=true" ]] || fail "record.dat holds $record"

# An edited stage: a right arrow at (1,2) before a target at (10,2), and an
# up arrow at (1,4) that turns it away for good.
start_game
open_editor
for _ in 1 2 3; do click_cell 1 2; done                  # right arrow
for _ in 1 2 3 4 5 6 7; do click_cell 10 2; done         # target
for _ in 1 2; do click_cell 1 4; done                    # up arrow
click_at 200 463            # START
wait_for "the edited stage in play" stage_in_play
key 9
click_at 48 144             # the up arrow: the right arrow is pushed away
move_to 260 470
wait_until "H taken once the drop has flown on to the ring" -- hint_asked
wait_for "the dead-end line" dead_end_shown
keep dead_end.png
key z                       # the press taken back; the hint comes by itself
wait_for "the hint on (1,2) after Z, the dead-end line gone" hint_back_after_undo
keep dead_end_undone.png
key Escape
wait_exit "Esc ending the second run"
echo "play_assists: passed"
