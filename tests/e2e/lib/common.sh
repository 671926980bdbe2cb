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
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

start_x() {
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  fail "no X server could be started"
}

# The program folder: the game, its music and a user folder, as installed.
make_program_folder() {
  PROG="$WORK/game"
  mkdir -p "$PROG/user"
  cp "$GAME_BIN" "$PROG/muruka2"
  cp "$BUILD_BIN/muruka2.mid" "$PROG/"
}

start_game() {
  (cd "$PROG" && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 exec ./muruka2) &
  GAME_PID=$!
  # A sanitized build on a busy machine takes a while to come up.
  for _ in $(seq 300); do
    # By process: the title's characters do not survive every locale.
    WINDOW=$(xdotool search --pid "$GAME_PID" 2>/dev/null | head -n1 || true)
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

# The stage reached, as the game itself reads "pass.dat".
stage_reached() {
  echo "print StageReached" | "$REPLAY_BIN" --dir "$PROG" - | sed -n 's/^StageReached=//p'
}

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
