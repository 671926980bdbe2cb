#!/usr/bin/env bash
# Runs one replay script in a fresh, empty program folder.
set -euo pipefail
driver=$1; script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$driver" --dir "$dir" --seed 1 "$script"
