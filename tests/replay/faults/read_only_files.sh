#!/usr/bin/env bash
# Files the player may not write, as an ordinary user meets them (root
# writes through any mode bits, so the driver runs as nobody when the tests
# run as root): a read-only stage file or "pass.dat" is not replaced. The
# error box says so, and the file stays as it was.
#   read_only_files.sh DRIVER stage|progress
set -euo pipefail
driver=$1; kind=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run_as=()
if [ "$(id -u)" -eq 0 ]; then run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

digits=$(printf '1%.0s' {1..216})
case $kind in
  stage)
    mkdir "$dir/user"
    printf '%s' "$digits" >"$dir/user/taken.zbo"
    kept=$dir/user/taken.zbo
    # Into the editor, SAVE over the read-only file.
    printf '%s\n' "tick" "press 10 10" "tick" "move 300 350" "tick" "press 300 350" "tick" \
      "expect Scene scEditor" "move 104 104" "tick" "press 104 104" "move 400 460" "tick" "press 400 460" \
      "dialog taken.zbo" "tick" \
      'expect Box ステージファイルを保存できません: ${DIR}/user/taken.zbo (Permission denied)' \
      "answer ok" "tick" "expect Box" "expect EditName NoTitle" >"$dir/script.replay" ;;
  progress)
    printf '342299\r\n122747\r\n' >"$dir/pass.dat"  # stage 30
    kept=$dir/pass.dat
    # The full-screen switch writes the record.
    printf '%s\n' "tick" "expect StageReached 30" "set StageReached 31" "key enter alt" \
      'expect Box 進行状況を保存できません: ${DIR}/pass.dat (create: Permission denied)' \
      "answer ok" "expect Box" >"$dir/script.replay" ;;
  *) echo "unknown kind: $kind" >&2; exit 2 ;;
esac
chmod 444 "$kept"
before=$(cat "$kept")
[ ${#run_as[@]} -gt 0 ] && chown -R 65534:65534 "$dir"
(cd "$dir" && "${run_as[@]}" "$driver" --dir "$dir" --seed 1 "$dir/script.replay")
after=$(cat "$kept")
if [ "$after" != "$before" ]; then echo "$kept changed: $after" >&2; exit 1; fi
if [ -n "$(find "$dir" -name '.*.tmp')" ]; then echo "a temporary file was left behind" >&2; exit 1; fi
