#!/usr/bin/env bash
# The Debian package made by CPack from this build: it holds the installed
# files, depends on the libraries dpkg-shlibdeps found and on the font and
# soundfont packages, and lintian finds no error in it (its warnings are
# printed). scripts/package makes the release package the same way from an
# optimised, hardened build.
#   package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/*.deb)
echo "package: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libfontconfig1 fonts-ipafont-gothic \
  timgm6mb-soundfont; do
  [[ ", $depends" == *", $needed"* ]] || fail "the package does not depend on $needed"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/games/muruka2 ./usr/share/muruka2/muruka2.mid ./usr/share/applications/muruka2.desktop \
  ./usr/share/icons/hicolor/256x256/apps/muruka2.png ./usr/share/mime/packages/muruka2.xml \
  ./usr/share/man/man6/muruka2.6.gz ./usr/share/locale/en/LC_MESSAGES/muruka2.mo \
  ./usr/share/doc/muruka2/copyright ./usr/share/doc/muruka2/changelog.gz; do
  grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' <<<"$contents" || fail "the package lacks its metainfo"
grep -q '^\./usr/bin/' <<<"$contents" && fail "the package has files in /usr/bin; Debian keeps games in /usr/games"
# The program looks for the installed data at ../share/muruka2 from its own
# folder, in /usr/games as in bin/.
dpkg-deb -x "$deb" "$work/unpacked"
[ -f "$work/unpacked/usr/games/../share/muruka2/muruka2.mid" ] || fail "no music at ../share/muruka2 from /usr/games"

lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"
echo "package: passed"
