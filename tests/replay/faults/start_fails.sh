#!/usr/bin/env bash
# Start-up without a usable "muruka2.mid" in the start folder: the driver
# stops with status 3 and a message naming the file, and writes nothing.
#   start_fails.sh DRIVER missing|damaged|folder
set -euo pipefail
driver=$1; kind=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
case $kind in
  missing) ;;
  damaged) printf 'RIFF\x24\0\0\0WAVEfmt not a tune' >"$dir/muruka2.mid" ;;
  folder) mkdir "$dir/muruka2.mid" ;;
  *) echo "unknown kind: $kind" >&2; exit 2 ;;
esac
printf 'tick 10\nkey esc\n' >"$dir/script.replay"
status=0
output=$(cd "$dir" && "$driver" --dir "$dir" --start-dir "$dir" --seed 1 "$dir/script.replay" 2>&1) || status=$?
echo "$output"
if ((status != 3)); then echo "expected exit status 3, got $status" >&2; exit 1; fi
if [[ $output != *muruka2.mid* ]]; then echo "the message does not name muruka2.mid" >&2; exit 1; fi
if [[ -e $dir/pass.dat ]]; then echo "pass.dat was written by a program that never started" >&2; exit 1; fi
