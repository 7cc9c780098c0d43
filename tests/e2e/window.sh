#!/usr/bin/env bash
# The real window on a virtual X display: it appears titled after the data
# file, shows the drawn picture scaled by a whole number, and the keys typed
# into it reach the program ('a', Escape, and each arrow as 0 then its own scan code;
# Alt with a letter, a digit, - or = as 0 then its PC scan code, one key without a
# character after it).
# Usage: bash window.sh <drawdown binary> <source dir>
set -euo pipefail
probe="$(cd "$(dirname "$1")" && pwd)/tests/window_probe"
[ -x "$probe" ] || { echo "window test: no $probe" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "window test"
start_virtual_display

cd "$work"
"$probe" 35 >"$work/out" 2>"$work/err" &
run_pid=$!
window=$(timeout 10 xdotool search --sync --name '^drawdown - probe\.dat$' | head -1 || true)
[ -n "$window" ] || fail "no window; probe said: $(cat "$work/err")"
xdotool windowfocus --sync "$window"

# The picture goes up when the key wait starts; Xvfb has no decorations, so
# the white pixels on the screen are the drawn ones, each shown 2 x 2.
drawn=$(sed -n 's/^pixels //p' "$work/out")
shown=0
for _ in $(seq 50); do
  shown=$(xwd -root -silent | convert xwd:- -colorspace gray -threshold 50% -format '%[fx:round(mean*w*h)]' info:)
  [ "$shown" -eq $((4 * drawn)) ] && break
  sleep 0.1
done
[ "$shown" -eq $((4 * drawn)) ] || fail "screen shows $shown white pixels, expected 4 x $drawn"
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "1280x960" ] || fail "window is $size, expected 1280x960"

xdotool key a
xdotool key Escape
xdotool key Up Down Left Right
# The PC's codes of Alt+Q, P, A, L, Z, X, M, 1, 9, 0, -, =; the 'b' after them
# shows no character of an Alt key was read as a key of its own.
xdotool key alt+q alt+p alt+a alt+l alt+z alt+x alt+m alt+1 alt+9 alt+0 alt+minus alt+equal b
timeout 10 tail --pid="$run_pid" -f /dev/null || fail "probe still waiting for keys"
run_pid=""
keys=$(sed -n '2,$p' "$work/out" | tr '\n' ' ')
expected="97 27 0 72 0 80 0 75 0 77 "
expected+="0 16 0 25 0 30 0 38 0 44 0 45 0 50 0 120 0 128 0 129 0 130 0 131 98 "
[ "$keys" = "$expected" ] || fail "keys read: '$keys', expected '$expected'"
echo "window test passed"
