#!/usr/bin/env bash
# muruka2-solve takes a stage code, a link to one or a stage's line of 216
# digits wherever it takes a stage, and --code prints a stage's code: the
# code of a built-in stage, of its file, of its line and of its link are one
# code, which reads back as that stage (the same solution, the same
# picture). Bad codes are refused with status 2, saying what is wrong.
#   stage_codes.sh MURUKA2_SOLVE
set -u
solve=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# A right arrow at (1,1) and a target at (5,1): one press; a "9" (nothing)
# at (3,2), which stage files may hold.
line="30007$(printf '0%.0s' $(seq 211))"
line="${line:0:20}9${line:21}"
printf '%s\r\n' "$line" >"$dir/mine.zbo"
code=$("$solve" --code "$line") || fail "--code of a line ended with status $?"
[[ $code =~ ^M2A[A-Za-z0-9_-]+$ ]] || fail "--code printed no code: $code"

check_code() {  # what, argument
  local out
  out=$("$solve" --code "$2" 2>&1)
  [[ $? -eq 0 && $out == "$code" ]] || fail "$1: --code printed '$out', not $code"
}
check_code "the code itself" "$code"
check_code "a stage file" "$dir/mine.zbo"
check_code "a link" "https://muruka2.example.org/#stage=$code"
check_code "white space around" "  $code
"

check_solved() {  # what, argument, wanted first line
  local out
  out=$("$solve" "$2" 2>&1 | head -n 1)
  [[ $out == "$3" ]] || fail "$1: '$out', not '$3'"
}
check_solved "the code" "$code" "$code: solved in 1 presses: (1,1)"
check_solved "the link" "https://x.example/#stage=$code" "https://x.example/#stage=$code: solved in 1 presses: (1,1)"
check_solved "the line" "$line" "$line: solved in 1 presses: (1,1)"

# A built-in stage's code is that stage.
code=$("$solve" --code 2) || fail "--code 2 ended with status $?"
solution=$("$solve" 2 | head -n 1)
check_solved "stage 2's code" "$code" "$code: ${solution#stage 2: }"

"$solve" --picture "$dir/by-number.png" 2 >/dev/null || fail "stage 2 was not drawn"
"$solve" --picture "$dir/by-code.png" "$code" >/dev/null || fail "the code was not drawn"
cmp -s "$dir/by-number.png" "$dir/by-code.png" || fail "the code's picture is not stage 2's"

rated=$("$solve" --rate --tries 5 "$code" | tail -n 1)
[[ $rated == " code "* ]] || fail "--rate of a code: $rated"

# Every built-in stage: a row of its number, length and code; the code
# prints itself back.
table=$("$solve" --code --all) || fail "--code --all ended with status $?"
[[ $(wc -l <<<"$table") -eq 51 ]] || fail "--code --all printed $(wc -l <<<"$table") lines, not a header and 50"
while read -r number length each; do
  [[ $number == stage ]] && continue
  [[ ${#each} -eq $length ]] || fail "stage $number: length $length, but its code has ${#each}"
  ((length < 100)) || fail "stage $number: a code of $length characters"
  [[ $("$solve" --code "$each") == "$each" ]] || fail "stage $number: its code does not print itself"
done <<<"$table"
[[ $(sed -n '3p' <<<"$table") == *" $code" ]] || fail "--code --all's stage 2 is not --code 2's"

# Refusals: what was wrong is said, with status 2.
typo=${code:0:5}${code:6:1}${code:5:1}${code:7}
check_refused() {  # what, argument, wanted text
  local out
  out=$("$solve" "$2" 2>&1)
  local got=$?
  [[ $got -eq 2 && $out == *"$3"* ]] || fail "$1: status $got, output: $out"
}
check_refused "a typo" "${code%?}$([[ ${code: -1} == A ]] && echo B || echo A)" "check does not match"
check_refused "two characters swapped" "$typo" "check does not match"
check_refused "a newer format" "M2BKhy" "format B, which this game cannot read"
check_refused "a space inside" "M2AK hy" "character 5, a space, cannot be in a stage code"
check_refused "too short" "M2Ah" "too short: 4 characters"
check_refused "a link with a bad code" "https://muruka2.example.org/#stage=M2AKhz" "check does not match"
check_refused "a short line" "0123456789" "the first line has 10 characters, a stage has 216"
out=$("$solve" --picture "$dir/bad.png" M2AKhz 2>&1)
[[ $? -eq 2 && ! -e $dir/bad.png ]] || fail "--picture of a bad code: $out"
out=$("$solve" --code M2AKhz 2>&1)
[[ $? -eq 2 && $out == *"check does not match"* ]] || fail "--code of a bad code: $out"
"$solve" --code --rate 2 >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "--code with --rate was taken"

[[ $failures -eq 0 ]] && echo "every stage code case held"
exit $((failures > 0))
