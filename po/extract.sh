#!/usr/bin/env bash
# Extracts the texts marked _(), N_() and C_() from the game's sources into a
# template: extract.sh XGETTEXT SOURCE_DIR OUT.pot
set -euo pipefail
xgettext=$1; root=$2; out=$3
cd "$root"
mapfile -t sources < <(find app game screens editor platform -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
"$xgettext" --from-code=UTF-8 --language=C++ --keyword=_ --keyword=N_ --keyword=C_:1c,2 --sort-by-file \
  --add-comments=TRANSLATORS: --package-name=muruka2 --msgid-bugs-address=muruka2@example.org \
  --output="$out" "${sources[@]}"
# No date: the template changes only when the texts do.
sed -i '/^"POT-Creation-Date:/d' "$out"
