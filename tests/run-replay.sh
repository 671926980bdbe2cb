#!/usr/bin/env bash
# Runs one replay script in a fresh, empty program folder. A script's line
# "# driver options: ..." gives the driver more options (--lang en).
set -euo pipefail
driver=$1; script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
read -r -a options < <(sed -n 's/^# driver options: //p' "$script" | head -n 1; echo)
cd "$dir"
"$driver" --dir "$dir" --seed 1 ${options[@]+"${options[@]}"} "$script"
