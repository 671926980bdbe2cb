#!/usr/bin/env bash
# The seam guard (app/seam_guard.h, forced into every game source): code that
# reaches for SDL, files, folders, the environment or other programs stops
# the build with the guard's own error, and what game code needs still
# compiles.
#   guard.sh CXX SOURCE_DIR
set -euo pipefail
cxx=$1; root=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The guard works in the preprocessor, so preprocessing is the whole check.
compile() {
  printf '%b\n' "$1" >"$dir/case.cpp"
  "$cxx" -std=c++20 -E -I"$root" -include "$root/app/seam_guard.h" "$dir/case.cpp" >/dev/null 2>"$dir/errors"
}

failures=0
# Barred: each must fail, and fail on the guard (not on a typo in the case).
while IFS= read -r code; do
  [ -n "$code" ] || continue
  if compile "$code"; then
    echo "compiled in game code: $code" >&2; failures=$((failures + 1))
  elif ! grep -q "poisoned" "$dir/errors"; then
    echo "failed, but not on the guard: $code" >&2; cat "$dir/errors" >&2; failures=$((failures + 1))
  fi
done <<'CASES'
void f() { std::fopen("pass.dat", "r"); }
void f() { std::FILE* file = std::freopen("pass.dat", "w", stdout); (void)file; }
void f() { std::ifstream in("pass.dat"); }
void f() { std::ofstream out("user/a.zbo"); }
void f() { std::fstream io("pass.dat"); }
void f() { std::filesystem::current_path("/"); }
namespace fs = std::filesystem;
int f() { return chdir("/"); }
int f() { return fcntl(0, F_GETFD); }
int f() { return mkdir("user", 0777); }
int f() { return unlink("pass.dat"); }
int f() { return std::rename("pass.tmp", "pass.dat"); }
void f() { opendir("user"); }
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <SDL2/SDL_mixer.h>
#include <fontconfig/fontconfig.h>
const char* f() { return std::getenv("HOME"); }
int f() { return std::system("ls"); }
void f() { popen("ls", "r"); }
CASES

# Allowed: the standard library's plain parts (some include the POSIX
# headers themselves), and every header of the game.
allowed='#include <algorithm>\n#include <array>\n#include <cmath>\n#include <functional>\n#include <iostream>
#include <map>\n#include <memory>\n#include <optional>\n#include <random>\n#include <sstream>\n#include <string>
#include <vector>\nint f() { std::vector<int> v{3, 1, 2}; v.erase(std::remove(v.begin(), v.end(), 1), v.end());
std::ostringstream text; text << v.size(); std::mt19937 random(1);
return int(text.str().size() + random() % 2 + std::chrono::milliseconds(1).count()); }'
for header in "$root"/app/*.h "$root"/game/*.h "$root"/screens/*.h "$root"/editor/*.h; do
  allowed+="\n#include \"${header#"$root"/}\""
done
if ! compile "$allowed"; then
  echo "what game code needs does not compile under the guard:" >&2; cat "$dir/errors" >&2
  failures=$((failures + 1))
fi
((failures == 0)) && echo "seam guard: every barred case stopped, the allowed code compiled"
exit $((failures > 0))
