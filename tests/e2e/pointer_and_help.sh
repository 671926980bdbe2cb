#!/usr/bin/env bash
# A first player's session in the real program: the pointer's bright tip is
# at the mouse; Enter on the title starts; F2 shows the help panel on the
# title, in play and in the editor and any key closes it; a box opened by a
# click draws its pointer where the mouse is, without the game's frozen one.
. "$(dirname "$0")/lib/common.sh"
start_x
make_program_folder
full_screen_offsets
start_game

# Share (0..1) of the help panel's dark blue face in a region of the screen.
region_panel() {
  import -window root -crop "$3x$4+$(( $1 + OFFSET_X ))+$(( $2 + OFFSET_Y ))" +repage "$WORK/region.png"
  convert "$WORK/region.png" -fx "(b > 0.2 && b < 0.4 && r < 0.12 && g < 0.15) ? 1 : 0" -colorspace Gray -format "%[fx:mean]" info:
}

click_at 320 240                  # the logo cut short
sleep 0.5
move_to 150 300                   # black title background
sleep 0.3
shot pointer.png
# The pointer lies right of and below the mouse, its light at the tip.
brighter_than "$(region_magenta 150 300 12 12)" 0.2 || fail "no bright pointer head at the mouse"
brighter_than "$(region_brightness 138 288 12 12)" 0.02 && fail "something drawn above-left of the tip"

key F2
sleep 0.5
shot help-title.png
brighter_than "$(region_panel 16 16 8 8)" 0.9 || fail "F2 showed no help panel on the title"
key Left                          # closes the panel only
sleep 0.3
brighter_than "$(region_panel 16 16 8 8)" 0.1 && fail "a key did not close the panel"

key Return                        # START from the keyboard
sleep 1.5
key F2
sleep 0.5
shot help-play.png
brighter_than "$(region_panel 16 16 8 8)" 0.9 || fail "F2 showed no help panel in play"
key Escape                        # closes the panel, the game goes on
sleep 0.3
kill -0 "$GAME_PID" 2>/dev/null || fail "Esc over the panel ended the game"
brighter_than "$(region_panel 16 16 8 8)" 0.1 && fail "Esc did not close the panel"

click_at 600 460                  # Title: the confirmation box
sleep 0.3
move_to 330 250                   # over the box
sleep 0.3
shot box-pointer.png
brighter_than "$(region_magenta 600 460 12 20)" 0.05 && fail "the game's frozen pointer is drawn beneath the box"
brighter_than "$(region_brightness 331 254 3 6)" 0.5 || fail "the box draws no pointer where the mouse is"
key y                             # back through the logo
sleep 0.5

open_editor
key F2
sleep 0.5
shot help-editor.png
brighter_than "$(region_panel 16 16 8 8)" 0.9 || fail "F2 showed no help panel in the editor"
key space
sleep 0.3
brighter_than "$(region_panel 16 16 8 8)" 0.1 && fail "Space did not close the panel"

key Escape
wait_exit "Esc did not end the program"
echo "pointer_and_help: passed"
