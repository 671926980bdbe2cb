#!/usr/bin/env bash
# Every catalogue is complete: the texts marked in the sources now (extracted
# as po/extract.sh does) each have a translation in every po/*.po, none
# fuzzy, none empty; and msgfmt accepts each with its format checks.
#   complete.sh XGETTEXT SOURCE_DIR
set -euo pipefail
xgettext=$1; root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/po/extract.sh" "$xgettext" "$root" "$work/muruka2.pot"
status=0
shopt -s nullglob
catalogues=("$root"/po/*.po)
if [ ${#catalogues[@]} -eq 0 ]; then
  echo "no catalogue in $root/po" >&2
  exit 1
fi
for po in "${catalogues[@]}"; do
  name=$(basename "$po")
  # msgcmp counts a fuzzy or untranslated entry as missing.
  if ! msgcmp "$po" "$work/muruka2.pot" 2>"$work/msgcmp.txt"; then
    echo "$name is not complete:" >&2
    cat "$work/msgcmp.txt" >&2
    status=1
  fi
  if ! msgfmt --check -o /dev/null "$po" 2>"$work/msgfmt.txt"; then
    echo "$name is refused by msgfmt:" >&2
    cat "$work/msgfmt.txt" >&2
    status=1
  fi
  # An entry no source shows any more stays behind unseen: name it.
  if msgattrib --only-obsolete "$po" | grep -q '^#~ msgid'; then
    echo "$name keeps obsolete entries (msgmerge them away)" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "every catalogue is complete: ${catalogues[*]##*/}"
exit $status
