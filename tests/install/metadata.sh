#!/usr/bin/env bash
# What the desktop sees of the installed game: the menu entry and the
# metainfo pass their validators, the icon the entry names is there at every
# size and is the one the logo sheet renders to, and the manual formats
# without a warning.
#   metadata.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
share="$work/root/usr/share"

desktop="$share/applications/muruka2.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the menu entry"
grep -qx 'Categories=Game;LogicGame;' "$desktop" || fail "the menu entry is not in Game;LogicGame;"

metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the metainfo"
grep -q '<launchable type="desktop-id">muruka2.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch the installed menu entry"
# Every screenshot it names is one the end-to-end runs keep up to date.
for shot in $(sed -n 's|.*<image[^>]*>.*/\(docs/screenshots/[^<]*\)</image>.*|\1|p' "$metainfo"); do
  [ -f "$source/$shot" ] || fail "the metainfo names $shot, which is not in the repository"
done

icon=$(sed -n 's/^Icon=//p' "$desktop")
rendered="$work/icons"
"$source/tools/assets/make_icons.sh" "$rendered"
for size in 16 24 32 48 64 128 256; do
  file="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$file" ] || fail "no ${size}x${size} icon named $icon"
  [ "$(identify -format '%wx%h' "$file")" = "${size}x${size}" ] || fail "$file is not ${size}x${size}"
  differ=$(compare -metric AE "$file" "$rendered/${size}x${size}/apps/muruka2.png" null: 2>&1) || true
  [ "$differ" = 0 ] || fail "the ${size}x${size} icon is not the logo's rendering ($differ pixels differ): run tools/assets/make_icons.sh"
done

manual="$share/man/man6/muruka2.6.gz"
[ -f "$manual" ] || fail "no manual page"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
echo "metadata: passed"
