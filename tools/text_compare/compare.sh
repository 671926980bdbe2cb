#!/usr/bin/env bash
# The browser's text candidates beside the desktop's text: figures per line
# and in all, and with a picture path the side-by-side picture
# (desktop | stb_truetype | canvas).
#   tools/text_compare/compare.sh BUILD_DIR [PICTURE.png]
# Needs install-deps' web set (Chromium, and puppeteer-core in tests/web).
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR [PICTURE.png]}" && pwd)
picture=${2:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=$build/bin/muruka2-text-compare
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" --list >"$work/list.tsv"
NODE_PATH=$root/tests/web/node_modules node "$root/tools/text_compare/canvas_text.js" \
  "$work/list.tsv" "$("$tool" --font)" "$work/canvas"
args=(--canvas "$work/canvas")
[ -n "$picture" ] && args+=(--picture "$work/picture.png")
"$tool" "${args[@]}"
# Our PNG writer stores the pixels uncompressed; the picture kept is packed.
[ -n "$picture" ] && convert "$work/picture.png" -strip -define png:compression-level=9 "$picture"
# Canvas widths as a canvas renderer would report them, against the desktop's.
awk -F'\t' 'NR == FNR { want[$1] = $3 - 2 * $5 - int($2 / 2); next }
  { w = $3; c = int(w) + (w > int(w)); n++; if (c != want[$1]) off++; d = w - want[$1]; sum += d < 0 ? -d : d }
  END { printf "  canvas widths (rounded up) unlike the desktop'"'"'s: %d of %d lines; mean |difference| %.2f px\n", off, n, sum / n }' \
  "$work/list.tsv" "$work/canvas/metrics.tsv"
