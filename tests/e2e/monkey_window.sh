#!/usr/bin/env bash
# A random player on the real window: moves, presses of all three buttons
# (mostly on buttons, arrows and cells), the game's keys and others with and
# without modifiers, typed names in the file dialogs, focus taken by another
# window and given back, the window hidden and shown, Alt+Enter. The game must
# not crash nor report a sanitizer error, and after each Esc "pass.dat" must
# be a whole record. Seeded for the choice of actions (timing still varies).
#   monkey_window.sh GAME [SECONDS] [SEED]   (MONKEY_SECONDS, MONKEY_SEED)
. "$(dirname "$0")/lib/common.sh"
seconds=${2:-${MONKEY_SECONDS:-40}}
seed=${3:-${MONKEY_SEED:-1}}
RANDOM=$seed
echo "monkey_window: seed $seed, ${seconds}s"
start_x
make_program_folder
full_screen_offsets
ERR="$WORK/game.err"
: >"$ERR"
# The sanitizers report to the log and end the program, which is then seen;
# leaks are left to the headless runs (the X and font libraries keep theirs).
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Another window to take the focus now and then.
xmessage -geometry 120x40+0+440 other >/dev/null 2>&1 &
OTHER_PID=$!
other_window() { xdotool search --onlyvisible --pid "$OTHER_PID" 2>/dev/null | head -n1 || true; }

# As start_game, with the sanitizers' options above and their reports kept.
launch() {
  (cd "$PROG" && SDL_AUDIODRIVER=dummy exec ./muruka2) 2>>"$ERR" &
  GAME_PID=$!
  window_up() {
    kill -0 "$GAME_PID" 2>/dev/null || { cat "$ERR" >&2; fail "the game exited at start"; }
    WINDOW=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1 || true)
    [ -n "$WINDOW" ]
  }
  wait_until "the game's window shown" -- window_up
  # Above the other window's corner, which is lit whatever the game does.
  game_drawn() { above "$(share 0 0 640 400 "$LIT")" 0.001; }
  wait_for "its first frame" game_drawn
}

# "pass.dat": two CR LF lines, the encoded stage and its check, 1..50.
check_progress() {
  local file="$PROG/pass.dat" enc chk s
  [ -f "$file" ] || fail "no pass.dat after $1"
  [ "$(wc -l <"$file")" = 2 ] || fail "pass.dat is not two lines after $1: $(od -c "$file" | head -n 3)"
  grep -qv $'^-\\?[0-9][0-9]*\r$' "$file" && fail "pass.dat holds more than two numbers after $1: $(od -c "$file" | head -n 3)"
  enc=$(sed -n 1p "$file" | tr -d '\r')
  chk=$(sed -n 2p "$file" | tr -d '\r')
  s=$(( (enc - 104729) / 7919 ))
  [ $(( 7919 * s + 104729 )) = "$enc" ] && [ $(( 31 * s * s + 977 * s + 65537 )) = "$chk" ] &&
    [ "$s" -ge 1 ] && [ "$s" -le 50 ] || fail "pass.dat is not a whole record after $1: $enc $chk"
}

sanitizer_clean() {
  if grep -q 'ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:' "$ERR"; then
    cat "$ERR" >&2
    fail "a sanitizer report after $1"
  fi
}

pick() { local a=("$@"); echo "${a[RANDOM % ${#a[@]}]}"; }
spot() {
  case $((RANDOM % 10)) in
    0) pick "320 296" "320 356" "256 250" "384 250" ;;        # title
    1) pick "543 463" "607 463" "318 360" "212 463" ;;        # play buttons, next
    2) pick "352 463" "416 463" "318 410" ;;                  # LOAD, SAVE, ending next
    3) echo "$((200 + RANDOM % 240)) $((170 + RANDOM % 140))" ;;  # boxes and dialogs
    4 | 5) echo "$((RANDOM % 640)) $((RANDOM % 480))" ;;
    *) echo "$((32 + RANDOM % 576)) $((32 + RANDOM % 384))" ;;  # grid cells
  esac
}
KEYS=(Return Escape space Down Up Left Right F1 F2 F5 F6 1 2 3 5 9 0 y n h z BackSpace Tab
      ctrl+z ctrl+y ctrl+shift+z alt+Down alt+Return shift+Tab a q Delete Home End Page_Up F12)
NAMES=(stage ステージ 日本語 ｶﾀｶﾅ sub/x ../up a\\b c:d 名前.zbo "" x.txt)

launch
runs=1 actions=0
SECONDS=0
while ((SECONDS < seconds)); do
  if ! kill -0 "$GAME_PID" 2>/dev/null; then
    status=0; wait "$GAME_PID" || status=$?; GAME_PID=""
    sanitizer_clean "the game ended"
    ((status == 0)) || fail "the game ended with status $status"
    check_progress "the game ended"
    launch; runs=$((runs + 1))
  fi
  actions=$((actions + 1))
  r=$((RANDOM % 100))
  if ((r < 45)); then
    read -r x y <<<"$(spot)"
    move_to "$x" "$y"
    xdotool click "$(pick 1 1 1 1 3 2)"
  elif ((r < 55)); then
    move_to $((RANDOM % 640)) $((RANDOM % 480))
  elif ((r < 80)); then
    k=$(pick "${KEYS[@]}")
    # Esc ends the game: now and then, so that play gets somewhere.
    [ "$k" = Escape ] && ((RANDOM % 4)) && k=Down
    xdotool key "$k"
  elif ((r < 88)); then
    xdotool type --delay 20 "$(pick "${NAMES[@]}")"
  elif ((r < 92)); then
    o=$(other_window)
    if [ -n "$o" ]; then
      xdotool windowfocus "$o" 2>/dev/null || true
      sleep 0.$((RANDOM % 10))
      xdotool windowfocus "$WINDOW" 2>/dev/null || true
    fi
  elif ((r < 94)); then
    xdotool windowunmap "$WINDOW" 2>/dev/null || true
    sleep 0.$((RANDOM % 10))
    xdotool windowmap "$WINDOW" 2>/dev/null || true
    xdotool windowfocus "$WINDOW" 2>/dev/null || true
  else
    sleep 0.$((RANDOM % 10))
  fi
  sleep 0.0$((RANDOM % 10))
done
sanitizer_clean "the run"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game died at the end of the run"
# Esc answers an open box or dialog, then ends the game: pressed until the
# game has ended.
esc_ended() {
  kill -0 "$GAME_PID" 2>/dev/null || return 0
  xdotool key Escape
  return 1
}
wait_until "Esc answering the boxes and ending the program" -- esc_ended
wait_exit "the game ended by Esc"
sanitizer_clean "the last Esc"
check_progress "the last Esc"
echo "monkey_window: passed; $actions actions, $runs starts of the game in ${SECONDS}s"
