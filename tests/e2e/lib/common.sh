# Shared steps of the end-to-end runs: a private X server, a private program
# folder, the real game, and clicks in picture coordinates.
set -euo pipefail

GAME_BIN=$1
BUILD_BIN=$(dirname "$GAME_BIN")
REPLAY_BIN="$BUILD_BIN/muruka2-replay"
SCREEN_W=${SCREEN_W:-640}
SCREEN_H=${SCREEN_H:-480}
SHOTS=${E2E_SHOTS:-$BUILD_BIN/../e2e-shots}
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

fail() { echo "FAIL: $*" >&2; exit 1; }

# A private X server on a display number it picks itself (-displayfd), ready
# when it has written that number.
start_x() {
  Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 300); do
    if grep -qx '[0-9][0-9]*' "$WORK/display" 2>/dev/null; then
      export DISPLAY=":$(cat "$WORK/display")"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || fail "the X server did not start"
    sleep 0.1
  done
  fail "the X server did not come up"
}

# The program folder: the game, its music and a user folder, as installed.
make_program_folder() {
  PROG="$WORK/game"
  mkdir -p "$PROG/user"
  cp "$GAME_BIN" "$PROG/muruka2"
  cp "$BUILD_BIN/muruka2.mid" "$PROG/"
}

# Starts the game: by default ./muruka2 in the program folder; or PROGRAM
# started from DIR. RUN_AS, when set, is the command that runs it as another
# user.
start_game() {
  local dir=${1:-$PROG} program=${2:-./muruka2}
  (cd "$dir" && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 exec ${RUN_AS[@]+"${RUN_AS[@]}"} "$program") &
  GAME_PID=$!
  # A sanitized build on a busy machine takes a while to come up: up to two
  # minutes while the other cores build.
  for _ in $(seq 1200); do
    # By process: the title's characters do not survive every locale.
    WINDOW=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1 || true)
    if [ -n "$WINDOW" ]; then sleep 1.5; return 0; fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited at start"
    sleep 0.1
  done
  fail "the game's window did not appear"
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
  local geo x y
  geo=$(xdotool getwindowgeometry --shell "$WINDOW" | head -n 20)
  x=$(echo "$geo" | sed -n 's/^X=//p' | head -n1)
  y=$(echo "$geo" | sed -n 's/^Y=//p' | head -n1)
  OFFSET_X=$x
  OFFSET_Y=$y
}

move_to() { xdotool mousemove $(( $1 + OFFSET_X )) $(( $2 + OFFSET_Y )); sleep 0.05; }
click_at() {
  move_to "$1" "$2"
  xdotool mousemove_relative 1 0 mousemove_relative -- -1 0
  sleep 0.08
  xdotool click "${3:-1}"
  sleep 0.08
}
key() { xdotool key "$@"; sleep 0.1; }
shot() { import -window root "$SHOTS/$1"; }

wait_exit() {
  for _ in $(seq ${2:-100}); do
    kill -0 "$GAME_PID" 2>/dev/null || { wait "$GAME_PID" || true; GAME_PID=""; return 0; }
    sleep 0.1
  done
  fail "$1"
}

# The stage reached, as the game itself reads "pass.dat" in DIR (default
# the program folder).
stage_reached() {
  echo "print StageReached" | "$REPLAY_BIN" --dir "${1:-$PROG}" - | sed -n 's/^StageReached=//p'
}

# The editor, reached from the logo: cut it short, then EDIT.
open_editor() {
  click_at 320 240
  sleep 0.5
  click_at 320 356
  sleep 0.5
}
# A right arrow at (1,1) aimed at a target at (4,1), as a stage file holds it.
SAMPLE_STAGE="3007$(printf '0%.0s' $(seq 212))"
draw_sample_stage() {
  for _ in 1 2 3; do click_at 48 48; done          # (1,1): empty -> right arrow
  for _ in 1 2 3 4 5 6 7; do click_at 144 48; done # (4,1): empty -> target
}
# SAVE or LOAD with NAME typed into the dialog; SHOT, if given, pictures the
# open dialog.
file_dialog() {
  click_at "$1" 463
  sleep 0.5
  [ -n "${3:-}" ] && shot "$3"
  xdotool type --delay 50 "$2"
  key Return
  sleep 0.5
}
save_stage() { file_dialog 416 "$@"; }
load_stage() { file_dialog 352 "$@"; }
# Reset, confirmed with Y: an empty grid.
clear_grid() {
  click_at 543 463
  sleep 0.3
  key y
  sleep 0.5
}
# The editor shows the sample stage's target at (4,1).
sample_stage_shown() { brighter_than "$(region_brightness 132 36 24 24)" 0.15; }

# Mean brightness (0..1) of a region of the screen now: tells an empty spot
# from a drawn one.
region_brightness() {
  import -window root -crop "$3x$4+$(( $1 + OFFSET_X ))+$(( $2 + OFFSET_Y ))" +repage "$WORK/region.png"
  convert "$WORK/region.png" -colorspace Gray -format "%[fx:mean]" info:
}
# Share (0..1) of magenta pixels in a region of the screen now: the
# next-stage arrow's plate is magenta, and no tile is.
region_magenta() {
  import -window root -crop "$3x$4+$(( $1 + OFFSET_X ))+$(( $2 + OFFSET_Y ))" +repage "$WORK/region.png"
  convert "$WORK/region.png" -fx "(r > 0.7 && g < 0.3 && b > 0.7) ? 1 : 0" -colorspace Gray -format "%[fx:mean]" info:
}
brighter_than() { awk -v v="$1" -v t="$2" 'BEGIN { exit !(v > t) }'; }

# Pixels that differ in a region of two screenshots.
region_difference() {
  local crop="$5x$6+$(( $3 + OFFSET_X ))+$(( $4 + OFFSET_Y ))"
  convert "$SHOTS/$1" -crop "$crop" +repage "$WORK/a.png"
  convert "$SHOTS/$2" -crop "$crop" +repage "$WORK/b.png"
  compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true
}
