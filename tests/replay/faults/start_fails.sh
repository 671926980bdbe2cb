#!/usr/bin/env bash
# Start-up that cannot finish, as the game meets it: without a usable
# "muruka2.mid" in the start folder, or without a display. The driver stops
# with status 3 and a message naming the cause, runs no frame and writes
# nothing.
#   start_fails.sh DRIVER missing|damaged|folder|fifo|display
set -euo pipefail
driver=$1; kind=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
flags=()
says=muruka2.mid
case $kind in
  missing) ;;
  damaged) printf 'RIFF\x24\0\0\0WAVEfmt not a tune' >"$dir/muruka2.mid" ;;
  folder) mkdir "$dir/muruka2.mid" ;;
  fifo) mkfifo "$dir/muruka2.mid" ;;  # opening it would wait for a writer
  display)
    cp "$(dirname "$driver")/muruka2.mid" "$dir/"
    flags=(--no-display)
    says="ディスプレイモードを変更できません (640x480 8bit)" ;;
  *) echo "unknown kind: $kind" >&2; exit 2 ;;
esac
# Had the program started, this would print and write "pass.dat".
printf 'tick 10\nprint Scene\nkey esc\n' >"$dir/script.replay"
status=0
# timeout: a hang guard, not a measure.
output=$(cd "$dir" && timeout 120 "$driver" --dir "$dir" --start-dir "$dir" --seed 1 "${flags[@]}" \
  "$dir/script.replay" 2>&1) || status=$?
echo "$output"
if ((status != 3)); then echo "expected exit status 3, got $status" >&2; exit 1; fi
if [[ $output != *"$says"* ]]; then echo "the message does not say: $says" >&2; exit 1; fi
if [[ $output == *Scene=* ]]; then echo "the script ran in a program that never started" >&2; exit 1; fi
if [[ -e $dir/pass.dat ]]; then echo "pass.dat was written by a program that never started" >&2; exit 1; fi
