#!/usr/bin/env bash
# What the desktop sees of the installed game: the menu entry and the
# metainfo pass their validators and speak English with Japanese beside it,
# the stage files' MIME type builds into a MIME database that gives .zbo
# files that type and the menu entry opens it with the file, the icon the
# entry names is there at every size and is the one the logo sheet renders
# to, and the manual formats without a warning.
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

# Each text of the menu entry in English, and in Japanese beside it.
for key in Name GenericName Comment Keywords; do
  grep -q "^$key=" "$desktop" || fail "the menu entry has no $key"
  LC_ALL=C grep -q "^$key=.*[^ -~]" "$desktop" && fail "the menu entry's $key is not in English"
  grep -q "^$key\[ja\]=" "$desktop" || fail "the menu entry has no Japanese $key"
done

# The MIME package, in a database of its own (update-mime-database says
# what it cannot parse but ends with 0: its output decides).
stage_type=application/x-muruka2-stage
mime="$share/mime/packages/muruka2.xml"
[ -f "$mime" ] || fail "no MIME package installed in share/mime/packages"
mkdir -p "$work/mime/mime/packages"
cp "$mime" "$work/mime/mime/packages/"
out=$(XDG_DATA_HOME="$work/mime" XDG_DATA_DIRS="$work/mime" update-mime-database "$work/mime/mime" 2>&1) ||
  fail "update-mime-database failed: $out"
[ -z "$out" ] || fail "update-mime-database refused the MIME package: $out"
grep -qx "[0-9]*:$stage_type:\*\.zbo" "$work/mime/mime/globs2" || fail "the MIME database does not give *.zbo the type $stage_type"
[ "$(grep -v '^#' "$work/mime/mime/globs2")" = "50:$stage_type:*.zbo" ] ||
  fail "the MIME package claims more than *.zbo: $(cat "$work/mime/mime/globs2")"
grep -qx "$stage_type text/plain" "$work/mime/mime/subclasses" || fail "$stage_type is not a kind of text/plain"
grep -q "<comment xml:lang=\"ja\">" "$work/mime/mime/$stage_type.xml" || fail "$stage_type has no Japanese name"

# The menu entry opens that type, with the file.
grep -qx "MimeType=$stage_type;" "$desktop" || fail "the menu entry does not open $stage_type"
grep -qx 'Exec=muruka2 %f' "$desktop" || fail "the menu entry does not pass the file to the game"
mkdir -p "$work/applications"
cp "$desktop" "$work/applications/"
update-desktop-database "$work/applications" || fail "update-desktop-database refused the menu entry"
grep -qx "$stage_type=muruka2.desktop;" "$work/applications/mimeinfo.cache" ||
  fail "the desktop database does not open $stage_type with the menu entry"

metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the metainfo"
# Its name, summary, description and captions in English, each with its
# Japanese.
for tag in name summary developer_name p li caption; do
  english=$(grep -c "<$tag>" "$metainfo" || true)
  japanese=$(grep -c "<$tag xml:lang=\"ja\">" "$metainfo" || true)
  [ "$english" -gt 0 ] || fail "the metainfo has no <$tag> in English"
  [ "$english" = "$japanese" ] || fail "the metainfo has $english <$tag> in English but $japanese in Japanese"
done
grep -q '<launchable type="desktop-id">muruka2.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch the installed menu entry"
grep -q "<mediatype>$stage_type</mediatype>" "$metainfo" || fail "the metainfo does not say it opens $stage_type"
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
