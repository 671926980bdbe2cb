#!/usr/bin/env bash
# Special and huge files where the game reads: LOAD and start-up answer at
# once; they never wait on a FIFO nor read an endless or huge file to its
# end. LOAD of something that is no regular file fails as a file that
# cannot be opened (the error box); a huge regular file is read only as far
# as its first line's check needs and gets the game's own message.
#   special_files.sh DRIVER KIND
# KIND: load-fifo load-held-fifo load-device load-huge load-stdin
#       progress-fifo progress-held-fifo progress-device progress-huge
set -euo pipefail
driver=$1; kind=$2
dir=$(mktemp -d)
holder=""
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir "$dir/user"

# A sparse terabyte: read to its end it would take hours and more memory
# than the machine has.
huge() { truncate -s 1T "$1" 2>/dev/null || truncate -s 1G "$1"; }
# A FIFO with a writer that never writes.
held_fifo() { mkfifo "$1"; sleep 600 <>"$1" & holder=$!; }

# Into the editor, LOAD with the typed name $1, then the expectation $2.
load_script() {
  printf '%s\n' "tick" "press 10 10" "tick" "move 300 350" "tick" "press 300 350" "tick" "expect Scene 7" \
    "move 340 460" "tick" "press 340 460" "dialog $1" "tick" "$2" "expect Scene 7"
}
refused=$'expectin Box ステージファイルを開けません\nexpectin Box (Not a regular file)'
stdin_file=/dev/null
case $kind in
  load-fifo) mkfifo "$dir/user/x.zbo"; load_script x.zbo "$refused" >"$dir/script.replay" ;;
  load-held-fifo) held_fifo "$dir/user/x.zbo"; load_script x.zbo "$refused" >"$dir/script.replay" ;;
  load-device) ln -s /dev/zero "$dir/user/x.zbo"; load_script x.zbo "$refused" >"$dir/script.replay" ;;
  load-huge) huge "$dir/user/x.zbo"; load_script x.zbo "expect Box ファイルエラーぞぼ！" >"$dir/script.replay" ;;
  load-stdin)
    # The program's input is a pipe whose writer never writes.
    mkfifo "$dir/input"; sleep 600 >"$dir/input" & holder=$!; stdin_file=$dir/input
    load_script /dev/stdin "$refused" >"$dir/script.replay" ;;
  progress-fifo) mkfifo "$dir/pass.dat" ;;
  progress-held-fifo) held_fifo "$dir/pass.dat" ;;
  progress-device) ln -s /dev/zero "$dir/pass.dat" ;;
  progress-huge) huge "$dir/pass.dat" ;;
  *) echo "unknown kind: $kind" >&2; exit 2 ;;
esac
# Start-up reads the record as stage 1, silently.
[[ $kind == progress-* ]] && printf '%s\n' "tick" "expect StageReached 1" "expect Box" "tick 5" >"$dir/script.replay"

status=0
# A hang guard, not a measure: the game answers within a second or two.
(cd "$dir" && timeout 120 "$driver" --dir "$dir" --seed 1 "$dir/script.replay" <"$stdin_file") || status=$?
if ((status == 124)); then echo "$kind: the game hung" >&2; exit 1; fi
exit $status
