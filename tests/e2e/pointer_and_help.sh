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

# The help panel's dark blue face in its top-left corner.
panel_shown() { above "$(share 16 16 8 8 "b > 0.2 && b < 0.4 && r < 0.12 && g < 0.15")" 0.9; }
no_panel() { ! above "$(share 16 16 8 8 "b > 0.2 && b < 0.4 && r < 0.12 && g < 0.15")" 0.1; }
# The pointer lies right of and below the mouse, its light at the tip.
pointer_at() { above "$(share "$1" "$2" 12 12 "$MAGENTA")" 0.2; }
title_without_panel() { no_panel && title_shown; }
play_without_panel() { no_panel && stage_in_play; }
editor_without_panel() { no_panel && editor_shown; }
# The box's own pointer: its white tip just right of and below the mouse.
box_pointer_at() { box_shown && above "$(brightness "$1" "$2" 3 6)" 0.5; }
box_closed() { ! box_shown; }

click_at 320 240                  # the logo cut short
wait_for "the title" title_shown
move_to 150 300                   # black title background
wait_for "the pointer at the mouse" pointer_at 150 300
keep pointer.png
above "$(brightness 138 288 12 12)" 0.02 && fail "something drawn above-left of the tip"

key F2
wait_for "the help panel on the title" panel_shown
keep help-title.png
key Left                          # closes the panel only
wait_for "the title after a key closed the panel" title_without_panel

key Return                        # START from the keyboard
wait_for "stage 1 in play" stage_in_play
key F2
wait_for "the help panel in play" panel_shown
keep help-play.png
key Escape                        # closes the panel, the game goes on
wait_for "play after Esc closed the panel" play_without_panel
kill -0 "$GAME_PID" 2>/dev/null || fail "Esc over the panel ended the game"

click_at 600 460                  # Title: the confirmation box
wait_for "the confirmation box" box_shown
move_to 330 250                   # over the box
wait_for "the box's pointer at the mouse" box_pointer_at 331 254
keep box-pointer.png
above "$(share 600 460 12 20 "$MAGENTA")" 0.05 && fail "the game's frozen pointer is drawn beneath the box"
key y                             # back through the logo
wait_for "the box closed" box_closed

open_editor
key F2
wait_for "the help panel in the editor" panel_shown
keep help-editor.png
key space
wait_for "the editor after Space closed the panel" editor_without_panel

key Escape
wait_exit "Esc ending the program"
echo "pointer_and_help: passed"
