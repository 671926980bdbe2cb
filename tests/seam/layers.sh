#!/usr/bin/env bash
# The layers read top-down from the includes:
# - nothing below app/ (game/, screens/, editor/, assets/, platform/)
#   includes app/;
# - the rules and their solver (game/rules/) include only themselves and the
#   standard library;
# - the platform includes no game (app/, game/, screens/, editor/);
# - nothing but the platform sees SDL, the tests included (the asset makers
#   and the bare window benchmark are programs of their own).
#   layers.sh SOURCE_DIR
set -euo pipefail
root=$1
cd "$root"
failures=0

# Every include of the files, as "file:line: NAME" with NAME in its quotes
# or brackets.
includes() {
  grep -HnE '^[[:space:]]*#[[:space:]]*include' "$@" 2>/dev/null |
    sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*/\1: /' || true
}
# Those whose name matches an extended regular expression.
includes_matching() {
  local pattern=$1; shift
  includes "$@" | grep -E ": ($pattern)" || true
}

sources() { find "$@" -name '*.h' -o -name '*.cpp' -o -name '*.hpp' -o -name '*.inc'; }

report() {
  local rule=$1 found=$2
  [ -n "$found" ] || return 0
  echo "$rule:" >&2
  echo "$found" | sed 's/^/  /' >&2
  failures=$((failures + 1))
}

report "app/ included below app/" \
  "$(includes_matching '"app/' $(sources game screens editor assets platform))"
# The rules: a quoted include outside game/rules/, or a bracketed one that is
# not a standard C++ header (those have no folder and no .h).
report "the rules include more than themselves and the standard library" \
  "$(includes $(sources game/rules) | grep -vE ': ("game/rules/[^"]*"|<[^/>]*[^h>]>|<[^/>]*[^.]h>)' || true)"
report "the platform includes the game" \
  "$(includes_matching '"(app|game|screens|editor)/' $(sources platform))"
report "SDL included outside platform/" \
  "$(includes_matching '<SDL' $(sources app game screens editor assets tests fuzz))"

((failures == 0)) && echo "layers: every include points down"
exit $((failures > 0))
