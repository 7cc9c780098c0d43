#!/usr/bin/env bash
# A run of data files on a virtual X display: with --no-window it saves every
# screen and ends by itself, opening no window; without it the first file's
# screens come up in a window titled with the whole name, and Escape there
# ends the whole run, so the second file is never shown. On a terminal the
# saved screens are told on standard error, and --quiet keeps that quiet.
# The later files of a run show their screens in a window as the first did.
# Usage: bash command_line_window.sh <drawdown binary> <source dir>
set -euo pipefail
drawdown=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "command line window test"
start_virtual_display

cd "$work"
long="a data file with a long name.dat"
cp "$source/examples/onewell.dat" "$long"
cp "$source/examples/onewell.dat" onewell.dat

# A window would wait for a key, so a run that ends by itself opened none.
status=0
timeout 20 "$drawdown" --no-window -o maps "$long" </dev/null >out 2>err || status=$?
[ "$status" -eq 0 ] || fail "--no-window: status $status: $(cat err)"
for screen in mesh time1 time2; do
  picture="maps/a data file with a long name-$screen.png"
  [ -f "$picture" ] || fail "--no-window: no $picture"
  differing=$(compare -metric AE "$picture" "$source/tests/golden/onewell-$screen.png" null: 2>&1) ||
    fail "--no-window: $picture differs from the golden picture in $differing pixels"
done
[ ! -s out ] || fail "--no-window: standard output: $(cat out)"

# The display libraries SDL loads and unloads again leave leaks that
# LeakSanitizer can neither name nor so suppress (tests/lsan.supp): in a
# sanitized build the leak check is off for this run alone.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
  "$drawdown" "$long" onewell.dat </dev/null >out 2>err &
run_pid=$!
window=$(timeout 10 xdotool search --sync --name "^drawdown - $long\$" | head -1 || true)
[ -n "$window" ] || fail "no window titled with the whole name; stderr: $(cat err)"
xdotool windowfocus --sync "$window"
xdotool key Escape
timeout 10 tail --pid="$run_pid" -f /dev/null || fail "the run goes on after Escape"
status=0
wait "$run_pid" || status=$?
run_pid=""
[ "$status" -eq 0 ] || fail "Escape: status $status, expected 0: $(cat err)"
ls ./*.png >/dev/null 2>&1 && fail "a window run saved PNG files: $(ls ./*.png)"

# script(1) gives the program a terminal on standard output and error.
rm -rf maps
script -qec "'$drawdown' --no-window -o maps onewell.dat" /dev/null </dev/null >tty.txt
for screen in mesh time1 time2; do
  grep -qF "drawdown: saved maps/onewell-$screen.png" tty.txt ||
    fail "no saved line for $screen on the terminal: $(cat tty.txt)"
done
grep -qF "a key goes on" tty.txt && fail "the saved lines offer keys that are not read"
script -qec "'$drawdown' --no-window -q -o maps onewell.dat" /dev/null </dev/null >tty.txt
[ ! -s tty.txt ] || fail "--quiet wrote: $(cat tty.txt)"
# SDL's video stays up from one file's window to the next: started anew in
# the same process it now and then falls back to a driver that shows nothing,
# and the later file's screens would be saved instead of shown. So a run of
# two files, its keys piped, connects to the display as often as a run of one.
x_connections() {
  local keys=$1
  shift
  printf '%s' "$keys" | ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
    timeout 30 strace -f -e trace=connect -o trace "$drawdown" -q "$@" >out 2>err ||
    fail "the run of $*: $(cat out err)"
  grep -c 'X11-unix' trace || true
}
one=$(x_connections kkk onewell.dat)
two=$(x_connections kkkkkk onewell.dat "$long")
[ "$one" -gt 0 ] || fail "a run with a window made no connection to the display"
[ "$two" -eq "$one" ] || fail "two files connect to the display $two times, one file $one"
echo "command line window test passed"
