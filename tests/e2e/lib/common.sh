# Shared steps of the end-to-end runs: a private X server, a private program
# folder, the real game, clicks in picture coordinates, and waits for what
# the screen shows. A sanitized build on a busy machine may draw a frame a
# second, so no step trusts a fixed pause: each waits, up to a deadline, for
# the picture, file or window that proves the game got there.
set -euo pipefail
unset DISPLAY  # only the private server below, never the desktop's

GAME_BIN=$1
BUILD_BIN=$(dirname "$GAME_BIN")
REPLAY_BIN="$BUILD_BIN/muruka2-replay"
SCREEN_W=${SCREEN_W:-640}
SCREEN_H=${SCREEN_H:-480}
SHOTS=${E2E_SHOTS:-$BUILD_BIN/../e2e-shots}
# The longest wait for one step; a step that takes longer has failed.
E2E_WAIT=${E2E_WAIT:-120}
mkdir -p "$SHOTS"

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
WINDOW=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  chmod -R u+w "$WORK" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

TEST_NAME=$(basename "$0" .sh)
fail() {
  # The screen as it was, for whoever reads the failure.
  [ -n "${DISPLAY:-}" ] && import -window root "$SHOTS/$TEST_NAME-failed.png" 2>/dev/null || true
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the test until it holds, at most E2E_WAIT seconds (or $2), and says
# how long it took (the log then shows where a slow run spent its time).
#   wait_until "what is awaited" [SECONDS] -- COMMAND...
wait_until() {
  local what=$1 limit=$E2E_WAIT start=$SECONDS
  shift
  if [ "$1" != -- ]; then limit=$1; shift; fi
  shift
  until "$@"; do
    ((SECONDS - start < limit)) || fail "not within ${limit}s: $what"
    sleep 0.2
  done
  echo "after $((SECONDS - start))s: $what"
}

# A private X server on a display number the server picks and reports once
# it accepts connections: two runs at once never share one.
start_x() {
  Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp \
    3>"$WORK/display-number" >/dev/null 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  x_ready() {
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended: $(cat "$WORK/xvfb.log")"
    # The number is written with its newline when the server is ready.
    [ "$(wc -l <"$WORK/display-number")" -ge 1 ]
  }
  wait_until "Xvfb ready" -- x_ready
  export DISPLAY=":$(head -n1 "$WORK/display-number")"
}

# The program folder: the game, its music and a user folder, as installed.
make_program_folder() {
  PROG="$WORK/game"
  mkdir -p "$PROG/user"
  cp "$GAME_BIN" "$PROG/muruka2"
  cp "$BUILD_BIN/muruka2.mid" "$PROG/"
  # The message catalogues, as the build puts them beside the program.
  [ -d "$BUILD_BIN/locale" ] && cp -r "$BUILD_BIN/locale" "$PROG/"
  return 0
}

# The screen now, for the checks below.
SCREEN="$WORK/screen.ppm"  # raw: quicker to write and read than PNG
grab() { import -window root "$SCREEN"; }

# Share (0..1) of the pixels of a region of the last grab that pass an fx
# test, in picture coordinates.
share() {
  convert "$SCREEN" -crop "$3x$4+$(($1 + OFFSET_X))+$(($2 + OFFSET_Y))" +repage \
    -fx "($5) ? 1 : 0" -colorspace Gray -format "%[fx:mean]" info:
}
above() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v > t) }'; }
brighter_than() { above "$@"; }
MAGENTA="r > 0.7 && g < 0.3 && b > 0.7"
YELLOW="r > 0.7 && g > 0.7 && b < 0.3"
BLUE="r < 0.2 && g < 0.3 && b > 0.5"
LIT="r + g + b > 0.15"
BOX_FACE="abs(r - 0.753) < 0.02 && abs(g - 0.753) < 0.02 && abs(b - 0.753) < 0.02"

# What the last grab shows, by the parts only that screen draws.
title_shown() { above "$(share 226 242 60 17 "$MAGENTA")" 0.3; }          # LEFT wedge
# LOAD or SAVE (the one under the pointer is lit, also after its dialog).
editor_shown() { above "$(share 322 449 60 28 "$YELLOW")" 0.3 || above "$(share 386 449 60 28 "$YELLOW")" 0.3; }
# Reset or Title, in play and the editor (the one under the pointer is lit).
buttons_shown() { above "$(share 513 449 60 28 "$BLUE")" 0.5 || above "$(share 577 449 60 28 "$BLUE")" 0.5; }
play_shown() { buttons_shown && ! editor_shown; }
cleared_shown() { above "$(share 290 352 60 18 "$MAGENTA")" 0.3; }        # next-stage arrow
stage_in_play() { play_shown && ! cleared_shown; }
box_shown() { above "$(share 220 196 200 12 "$BOX_FACE")" 0.5; }          # a one-line box's face
dialog_shown() { above "$(share 90 400 300 12 "$BOX_FACE")" 0.3; }       # the file dialog's face
picture_shown() { above "$(share 0 0 640 480 "$LIT")" 0.001; }
# The editor's cell cursor (white or blue outer line) on the left edge of a cell.
cursor_at_cell() {
  above "$(share $(($1 * 32)) $(($2 * 32 + 4)) 1 24 "(r > 0.9 && g > 0.9 && b > 0.9) || (r < 0.1 && g < 0.1 && b > 0.9)")" 0.9
}

# Waits until a grab shows it: wait_for "what" PREDICATE [ARGS...]
wait_for() {
  local what=$1
  shift
  showing() { grab && "$@"; }
  wait_until "the game shows $what" -- showing "$@"
}

# Starts the game: by default ./muruka2 in the program folder; or PROGRAM
# started from DIR, with the arguments after it. RUN_AS, when set, is the
# command that runs it as another user.
start_game() {
  local dir=${1:-$PROG} program=${2:-./muruka2}
  shift $(( $# < 2 ? $# : 2 ))  # the rest: the game's own arguments
  # The C locale: the game's own Japanese texts whatever the machine's
  # locale, unless a test passes --lang.
  (cd "$dir" && LC_ALL=C.UTF-8 LANGUAGE= SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 exec ${RUN_AS[@]+"${RUN_AS[@]}"} "$program" "$@") &
  GAME_PID=$!
  # By process, and only once shown: the window made first is replaced
  # (the renderer remakes it) before the game shows the final one. The
  # title's characters do not survive every locale.
  window_shown() {
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited at start"
    WINDOW=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1 || true)
    [ -n "$WINDOW" ]
  }
  wait_until "the game's window shown" -- window_shown
  # The first frame presented: the game is running, its window final.
  wait_for "its first frame" picture_shown
}

# Picture coordinates to screen coordinates: the picture is centred at a
# whole scale (1 on these screens).
OFFSET_X=0
OFFSET_Y=0
full_screen_offsets() {
  OFFSET_X=$(( (SCREEN_W - 640) / 2 ))
  OFFSET_Y=$(( (SCREEN_H - 480) / 2 ))
}
window_offsets() {
  local geo
  geo=$(xdotool getwindowgeometry --shell "$WINDOW")
  OFFSET_X=$(echo "$geo" | sed -n 's/^X=//p' | head -n1)
  OFFSET_Y=$(echo "$geo" | sed -n 's/^Y=//p' | head -n1)
}
geometry() { xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p' | head -n1; }

# Input goes through the X server in order, so a click always follows its
# move; the sleeps only space the events as a hand would.
move_to() { xdotool mousemove $(( $1 + OFFSET_X )) $(( $2 + OFFSET_Y )); sleep 0.05; }
click_at() {
  move_to "$1" "$2"
  xdotool mousemove_relative 1 0 mousemove_relative -- -1 0
  sleep 0.05
  xdotool click "${3:-1}"
  sleep 0.05
}
# An editor cell: its cursor follows the pointer only in a frame, and a
# click acts on the cursor's cell, so wait for the cursor to get there.
click_cell() {
  local col=$1 row=$2 x=$(($1 * 32 + 16)) y=$(($2 * 32 + 16))
  move_to "$x" "$y"
  wait_for "the cell cursor at ($col,$row)" cursor_at_cell "$col" "$row"
  xdotool click "${3:-1}"
  sleep 0.05
}
key() { xdotool key "$@"; sleep 0.05; }
shot() { import -window root "$SHOTS/$1"; }
exists() { [ -e "$1" ]; }

wait_exit() {
  exited() { ! kill -0 "$GAME_PID" 2>/dev/null; }
  wait_until "$1" -- exited
  wait "$GAME_PID" || true
  GAME_PID=""
}

# The stage reached, as the game itself reads "pass.dat" in DIR (default
# the program folder).
stage_reached() {
  echo "print StageReached" | "$REPLAY_BIN" --dir "${1:-$PROG}" - | sed -n 's/^StageReached=//p'
}

# The editor, reached from the logo: cut it short, then EDIT.
open_editor() {
  click_at 320 240
  wait_for "the title" title_shown
  click_at 320 356
  wait_for "the editor" editor_shown
}
# A right arrow at (1,1) aimed at a target at (4,1), as a stage file holds it.
SAMPLE_STAGE="3007$(printf '0%.0s' $(seq 212))"
draw_sample_stage() {
  for _ in 1 2 3; do click_cell 1 1; done          # (1,1): empty -> right arrow
  for _ in 1 2 3 4 5 6 7; do click_cell 4 1; done  # (4,1): empty -> target
}
# The editor with no box or dialog over it.
editor_idle() { editor_shown && ! box_shown && ! dialog_shown; }
# SAVE or LOAD with NAME typed into the dialog; SHOT, if given, pictures the
# open dialog. Returns once the editor shows again: the file was written or
# read before that picture.
file_dialog() {
  click_at "$1" 463
  wait_for "the file dialog" dialog_shown
  [ -n "${3:-}" ] && shot "$3"
  xdotool type --delay 50 "$2"
  key Return
  wait_for "the editor after the file dialog" editor_idle
}
save_stage() { file_dialog 416 "$@"; }
load_stage() { file_dialog 352 "$@"; }
# Reset, confirmed with Y: an empty grid once the editor shows again.
clear_grid() {
  click_at 543 463
  wait_for "the Reset confirmation" box_shown
  key y
  wait_for "the editor after Reset" editor_idle
}
# The editor shows the sample stage's target at (4,1).
sample_stage_shown() { brighter_than "$(region_brightness 132 36 24 24)" 0.15; }

# Mean brightness (0..1) of a region of the last grab, or of the screen now:
# tells an empty spot from a drawn one.
brightness() {
  convert "$SCREEN" -crop "$3x$4+$(( $1 + OFFSET_X ))+$(( $2 + OFFSET_Y ))" +repage \
    -colorspace Gray -format "%[fx:mean]" info:
}
region_brightness() { grab; brightness "$@"; }
# The last grab kept among the shots: what a wait saw, not a later screen.
keep() { convert "$SCREEN" "$SHOTS/$1"; }

# Pixels that differ in a region of two screenshots.
region_difference() {
  local crop="$5x$6+$(( $3 + OFFSET_X ))+$(( $4 + OFFSET_Y ))"
  convert "$SHOTS/$1" -crop "$crop" +repage "$WORK/a.png"
  convert "$SHOTS/$2" -crop "$crop" +repage "$WORK/b.png"
  compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true
}
