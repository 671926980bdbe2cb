#!/usr/bin/env bash
# muruka2-solve reads a stage file as the editor's LOAD does: the first line
# ends at CR, at byte 26 or at the end (a lone LF is an ordinary byte), and
# only a line of 216 digits is a stage. Each case: the file's bytes, the exit
# status wanted and a piece of what must be printed.
#   stage_files.sh MURUKA2_SOLVE
set -u
solve=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A right arrow at (1,1) and a target at (5,1): one press.
digits="30007$(printf '0%.0s' $(seq 211))"
# The same with a "9" (nothing) at (3,2), which stage files may hold.
nines="${digits:0:20}9${digits:21}"

failures=0
check() {  # name, bytes (printf format), wanted status, wanted text
  local name=$1 bytes=$2 status=$3 text=$4
  printf "$bytes" >"$dir/$name.zbo"
  local out
  out=$("$solve" "$dir/$name.zbo" 2>&1)
  local got=$?
  if [[ $got -ne $status || $out != *"$text"* ]]; then
    echo "FAIL $name: status $got (want $status), output:"
    echo "$out" | sed 's/^/  /'
    echo "  wanted it to hold: $text"
    failures=$((failures + 1))
  fi
}

check plain "$digits" 0 "solved in 1 presses: (1,1)"
check cr_lf "$digits\r\nanything" 0 "solved in 1 presses"
check byte26 "$digits\x1ajunk" 0 "solved in 1 presses"
check cr_only "$digits\rmore" 0 "solved in 1 presses"
check nine "$nines" 0 "solved in 1 presses"
check lf_is_a_byte "$digits\n" 2 "the first line has more than 216 characters"
check long_line "$digits$digits" 2 "the first line has more than 216 characters"
check short "${digits:1}" 2 "the first line has 215 characters"
check empty "" 2 "the first line has 0 characters"
check cr_first "\r$digits" 2 "the first line has 0 characters"
check letter "${digits:1}x" 2 "character 216 is not a digit"
check space "3 007${digits:5}" 2 "character 2 is not a digit"

# Files that cannot be read at all.
out=$("$solve" "$dir/no/such.zbo" 2>&1)
got=$?
if [[ $got -ne 2 || $out != *"$dir/no/such.zbo"* ]]; then
  echo "FAIL missing file: status $got, output: $out"
  failures=$((failures + 1))
fi
mkdir "$dir/folder.zbo"
out=$("$solve" "$dir/folder.zbo" 2>&1)
got=$?
if [[ $got -ne 2 || $out != *"$dir/folder.zbo"* ]]; then
  echo "FAIL folder: status $got, output: $out"
  failures=$((failures + 1))
fi

# Files that are no regular files are refused at once (timeout: a hang
# guard, not a measure).
mkfifo "$dir/fifo.zbo"
ln -s /dev/zero "$dir/endless.zbo"
for name in fifo endless; do
  out=$(timeout 60 "$solve" "$dir/$name.zbo" 2>&1)
  got=$?
  if [[ $got -ne 2 || $out != *"$dir/$name.zbo"*"Not a regular file"* ]]; then
    echo "FAIL $name: status $got, output: $out"
    failures=$((failures + 1))
  fi
done

[[ $failures -eq 0 ]] && echo "every stage file case held"
exit $((failures > 0))
