#!/usr/bin/env bash
# A run of data files with a window on a virtual X display takes the keys
# piped to standard input first, as the dialogue does: the run ends with no
# key typed into the window, an Escape among them ends the whole run, and
# the files share the keys in turn. With a "-" file the keys are the bytes
# after its data, and the files before it leave standard input alone.
# Usage: bash command_line_piped_keys.sh <drawdown binary> <source dir>
set -euo pipefail
drawdown=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "command line piped keys test"
start_virtual_display

# The display libraries leave leaks LeakSanitizer cannot name (see
# command_line_window.sh): no leak check in this test.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

cd "$work"
cp "$source/examples/onewell.dat" a.dat
cp "$source/examples/onewell.dat" b.dat

# run WHAT INPUT ARGUMENT...: the run with INPUT piped in, in a fresh out/,
# which must end by itself (a window waiting for a key would not); sets
# `status`.
run() {
  local what=$1 input=$2
  shift 2
  rm -rf out
  status=0
  printf '%s' "$input" | timeout 30 "$drawdown" -q --csv -o out "$@" >stdout 2>stderr ||
    status=$?
  [ "$status" -ne 124 ] || fail "$what: the run waits for keys in the window"
  [ "$status" -eq 0 ] || fail "$what: status $status: $(cat stdout stderr)"
  [ ! -s stdout ] || fail "$what: standard output: $(cat stdout)"
  ls out/*.png >/dev/null 2>&1 && fail "$what: no window, the screens were saved: $(ls out)"
  return 0
}
# tables WHAT STEM...: out/ holds the drawdown tables of exactly these files.
tables() {
  local what=$1
  shift
  local expected="" stem
  for stem in "$@"; do expected+="$stem-field.csv "; done
  [ "$(cd out && ls ./*-field.csv 2>/dev/null | sed 's|^\./||' | tr '\n' ' ')" = "$expected" ] ||
    fail "$what: tables $(ls out), expected $expected"
}

run "three keys" kkk a.dat
tables "three keys" a

run "Escape" $'\033' a.dat b.dat
tables "Escape" a

run "keys for two files" kkkkkk a.dat b.dat
tables "keys for two files" a b

# The keys after the data of "-" that its screens leave are the next file's.
run "keys after the data" "$(cat a.dat)"$'\nkkkkkk' - b.dat
tables "keys after the data" b stdin
cmp -s out/stdin-field.csv out/b-field.csv || fail "the data of - read differently from b.dat"

# The file before "-" takes its keys from the window; the data then follow
# whole, and after them the keys of "-".
rm -rf out
printf '%s\nkkk' "$(cat a.dat)" | timeout 60 "$drawdown" -q --csv -o out a.dat - >stdout 2>stderr &
run_pid=$!
window=$(timeout 10 xdotool search --sync --name '^drawdown - a\.dat$' | head -1 || true)
[ -n "$window" ] || fail "no window for a.dat; stderr: $(cat stderr)"
xdotool windowfocus --sync "$window" key k k k
timeout 30 tail --pid="$run_pid" -f /dev/null || fail "the run before -: it does not end"
status=0
wait "$run_pid" || status=$?
run_pid=""
[ "$status" -eq 0 ] || fail "the run before -: status $status: $(cat stdout stderr)"
tables "the run before -" a stdin
cmp -s out/stdin-field.csv out/a-field.csv || fail "the data of - lost bytes to a.dat's keys"
echo "command line piped keys test passed"
