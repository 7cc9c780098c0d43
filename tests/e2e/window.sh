#!/usr/bin/env bash
# The real window on a virtual X display: it appears titled after the data
# file, shows the drawn picture scaled by a whole number, and the keys typed
# into it reach the program ('a', Escape, and each arrow as 0 then its own scan code).
# Usage: bash window.sh <drawdown binary> <source dir>
set -euo pipefail
probe="$(cd "$(dirname "$1")" && pwd)/tests/window_probe"
[ -x "$probe" ] || { echo "window test: no $probe" >&2; exit 1; }
work=$(mktemp -d)
xvfb_pid=""
probe_pid=""
cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window test: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/lib/virtual_display.sh"
start_virtual_display

cd "$work"
"$probe" 10 >"$work/out" 2>"$work/err" &
probe_pid=$!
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
timeout 10 tail --pid="$probe_pid" -f /dev/null || fail "probe still waiting for keys"
probe_pid=""
keys=$(sed -n '2,$p' "$work/out" | tr '\n' ' ')
expected="97 27 0 72 0 80 0 75 0 77 "
[ "$keys" = "$expected" ] || fail "keys read: '$keys', expected '$expected'"
echo "window test passed"
