#!/usr/bin/env bash
# The game as a player installs it: installed into a staging root, the tree
# made read-only, started by an ordinary user with a fresh home from a folder
# without muruka2.mid. It starts with the installed music, a stage saved in
# the editor lands in ~/.local/share/muruka2/user and loads back, pass.dat
# appears there after Esc, and nothing is written anywhere else. The same
# program in a folder of its own that the player cannot write keeps progress
# in the data folder too; in a writable one it keeps everything beside
# itself, as it always has.
#   installed_game.sh BUILD_DIR SOURCE_DIR
build=$1
. "$(dirname "$0")/../e2e/lib/common.sh" "$build/bin/muruka2"

# The player: nobody when the tests run as root (root writes through any
# mode bits), else the user running them.
RUN_AS=()
owner() { :; }
if [ "$(id -u)" -eq 0 ]; then
  RUN_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  owner() { chown -R 65534:65534 "$@"; }
fi
chmod 755 "$WORK"

start_x
full_screen_offsets

# --- Installed, read-only -------------------------------------------------
root="$WORK/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
game="$root/usr/bin/muruka2"
[ -x "$game" ] || fail "no program installed in bin/"
[ -f "$root/usr/share/muruka2/muruka2.mid" ] || fail "no music installed in share/muruka2/"
[ -f "$root/usr/share/locale/en/LC_MESSAGES/muruka2.mo" ] || fail "no English catalogue installed in share/locale/"
chmod -R a-w "$root"
before=$(cd "$root" && find . -printf '%p %s %T@\n' | sort)

export HOME="$WORK/home"
unset XDG_DATA_HOME
mkdir -p "$HOME" "$WORK/start"
owner "$HOME" "$WORK/start"
start_game "$WORK/start" "$game"

data="$HOME/.local/share/muruka2"
[ -d "$data/user" ] || fail "the data folder and its user/ were not made on the first run"
open_editor
draw_sample_stage
save_stage installed
[ -f "$data/user/installed.zbo" ] || fail "SAVE did not write into $data/user"
[ "$(cat "$data/user/installed.zbo")" = "$SAMPLE_STAGE" ] || fail "the saved stage is not the drawn one"
clear_grid
sample_stage_shown && fail "the grid was not cleared"
load_stage installed.zbo
sample_stage_shown || fail "the stage saved in $data/user did not load back"
shot installed-editor.png
key Escape
wait_exit "Esc did not end the installed game"

[ -f "$data/pass.dat" ] || fail "no pass.dat in $data after Esc"
[ "$(stage_reached "$data")" = 1 ] || fail "pass.dat in $data does not hold stage 1"
[ "$(cd "$root" && find . -printf '%p %s %T@\n' | sort)" = "$before" ] || fail "the installed tree changed"
[ -z "$(ls -A "$WORK/start")" ] || fail "files were written in the start folder: $(ls -A "$WORK/start")"
extra=$(cd "$HOME" && find . -mindepth 1 | grep -v '^\./\.local$\|^\./\.local/share$\|^\./\.local/share/muruka2' || true)
[ -z "$extra" ] || fail "files outside the data folder: $extra"

# The installed program finds its catalogues in share/locale: --lang en
# would end it at start without them.
export HOME="$WORK/home-english"
mkdir -p "$HOME"
owner "$HOME"
start_game "$WORK/start" "$game" --lang en
click_at 320 240                  # the logo cut short
wait_for "the installed game's title, in English" title_shown
key Escape
wait_exit "Esc did not end the installed game in English"

# --- A folder of its own that the player cannot write ---------------------
PROG="$WORK/readonly"
mkdir -p "$PROG/user"
cp "$game" "$PROG/muruka2"
cp "$root/usr/share/muruka2/muruka2.mid" "$PROG/"
chmod -R a-w "$PROG"
export HOME="$WORK/home-readonly"
mkdir -p "$HOME"
owner "$HOME"
start_game
key Escape
wait_exit "Esc did not end the game"
[ -f "$HOME/.local/share/muruka2/pass.dat" ] || fail "a read-only program folder kept no pass.dat in the data folder"
[ ! -e "$PROG/pass.dat" ] || fail "pass.dat was written beside a read-only program"

# --- Run from a writable folder of its own --------------------------------
PROG="$WORK/game"
mkdir -p "$PROG/user"
cp "$game" "$PROG/muruka2"
cp "$root/usr/share/muruka2/muruka2.mid" "$PROG/"
export HOME="$WORK/home2"
mkdir -p "$HOME"
owner "$HOME" "$PROG"
start_game
open_editor
save_stage own
[ -f "$PROG/user/own.zbo" ] || fail "SAVE did not write beside the program"
key Escape
wait_exit "Esc did not end the game"
[ -f "$PROG/pass.dat" ] || fail "no pass.dat beside the program"
[ -z "$(ls -A "$HOME")" ] || fail "the game wrote into the home folder: $(ls -A "$HOME")"
echo "installed_game: passed"
