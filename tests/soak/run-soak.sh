#!/usr/bin/env bash
# Runs a generated soak script through the replay driver in a fresh program
# folder; the script has the driver print its resident memory every 500
# frames. Fails when the driver fails (an expect, a sanitizer error or a leak
# ends it non-zero) or when memory after the warm-up third of the run grows
# by more than the margin.
#   run-soak.sh DRIVER FRAMES [MARGIN_KIB]
set -euo pipefail
driver=$(realpath "$1")  # it runs from the run's own folder
frames=$2
margin=${3:-4096}
here=$(cd "$(dirname "$0")" && pwd)

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$here/make_soak_script.sh" "$frames" >"$dir/soak.replay"
mkdir "$dir/program"

# A small quarantine so freed memory is given back at a steady rate instead
# of filling a large pool (which reads as growth); leaks are reported at
# exit. Added after the caller's options, since ./test sets its own and the
# last setting wins.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16:detect_leaks=1"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

SECONDS=0
samples=()
# The samples come at the same frames however fast the machine is; the loop
# runs in this shell (lastpipe) so it keeps them.
shopt -s lastpipe
set +e
(cd "$dir" && exec "$driver" --dir "$dir/program" --seed 1 "$dir/soak.replay") | while IFS= read -r line; do
  if [[ $line == Memory=* ]]; then
    samples+=("${line#Memory=}")
    ((${#samples[@]} % 10 == 1)) && printf 'soak: %5d s  rss %s KiB\n' "$SECONDS" "${samples[-1]}"
  else
    printf '%s\n' "$line"
  fi
done
status=${PIPESTATUS[0]}
set -e
if ((status != 0)); then
  echo "soak: the driver ended with status $status" >&2
  exit 1
fi

n=${#samples[@]}
if ((n < 6)); then
  echo "soak: only $n memory samples; run at least 3000 frames" >&2
  exit 1
fi
# The first third warms up (caches fill); the highest memory of the last
# third against the highest of the middle third shows steady growth.
highest() { local top=0; for ((i = $1; i < $2; ++i)); do ((samples[i] > top)) && top=${samples[i]}; done; echo "$top"; }
base=$(highest $((n / 3)) $((2 * n / 3)))
peak=$(highest $((2 * n / 3)) "$n")
growth=$((peak - base))
echo "soak: $frames frames, $n samples; highest $(highest 0 "$n") KiB; middle third $base KiB, last third $peak KiB, growth $growth KiB (margin $margin KiB)"
if ((growth > margin)); then
  echo "soak: memory keeps growing after the warm-up" >&2
  exit 1
fi
