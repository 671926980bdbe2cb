#!/usr/bin/env bash
# Runs one page test, or skips it (exit 77) with the reason and the command
# that prepares it when the page, node, puppeteer-core or Chromium is
# missing. ./test sets MURUKA_WEB_REQUIRED=1, which makes a missing piece a
# failure instead.
#   run.sh SCRIPT ROOT WEB_BUILD SHOTS REPLAY
set -euo pipefail
script=$1 root=$2 web=$3
chromium=${CHROMIUM:-/usr/bin/chromium}
missing=
if ! command -v node >/dev/null; then
  missing="node is not installed; run: scripts/install-deps web"
elif [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  missing="puppeteer-core is not installed; run: scripts/install-deps web"
elif [ ! -x "$chromium" ]; then
  missing="no Chromium at $chromium; run: scripts/install-deps web"
elif [ ! -f "$web/page/index.html" ] || [ ! -f "$web/page/muruka2.wasm" ]; then
  missing="the page is not built in $web; run: ./web --build-only"
fi
if [ -n "$missing" ]; then
  if [ "${MURUKA_WEB_REQUIRED:-0}" = 1 ]; then
    echo "page test $(basename "$script"): $missing" >&2
    exit 1
  fi
  echo "skipped: $missing"
  exit 77
fi
exec node "$@"
