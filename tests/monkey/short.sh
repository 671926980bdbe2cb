#!/usr/bin/env bash
# A short monkey run under the sanitizers: a fixed set of seeds, each a few
# thousand frames with the invariants checked after every frame. A finding
# leaves its replay script in the test's folder and fails the test.
#   short.sh MONKEY FRAMES SEED...
set -euo pipefail
monkey=$1 frames=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
status=0
for seed in "$@"; do
  (cd "$dir" && "$monkey" --seed "$seed" --frames "$frames" --trace "$dir/monkey-$seed.replay") || {
    status=1
    echo "monkey: seed $seed failed; its script:"
    cat "$dir/monkey-$seed.replay" 2>/dev/null || true
  }
done
exit $status
