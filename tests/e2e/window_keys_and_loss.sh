#!/usr/bin/env bash
# The program with a real window on a virtual X display: piped keys are used
# before the window's, and a window lost from outside (destroyed or its
# connection killed by another client, or the X server ended) ends the run as
# a failed graphics surface does, with the graphics message and status 1.
# Usage: bash window_keys_and_loss.sh <drawdown binary> <source dir>
set -euo pipefail
drawdown=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "window keys and loss test"
prompt=$'Give the name of the data-file\n----> '

# The display libraries SDL loads and unloads again leave leaks that are not
# the program's, so in the sanitized build the leak check is off here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

# Starts a run in a fresh folder with `$1` piped to it, and waits for its window.
start_run() {
  rm -rf "$work/run" && mkdir "$work/run"
  cp "$source_dir/examples/onewell.dat" "$work/run/"
  (cd "$work/run" && printf '%s' "$1" | "$drawdown" >"$work/out" 2>"$work/err") &
  run_pid=$!
  window=$(timeout 10 xdotool search --sync --name '^drawdown - onewell\.dat$' | head -1 || true)
  [ -n "$window" ] || fail "no window; stderr: $(cat "$work/err")"
}

# Sets `status` to the run's, which must end within 20 s.
end_of_run() {
  timeout 20 tail --pid="$run_pid" -f /dev/null || fail "the run did not end"
  status=0
  wait "$run_pid" || status=$?
  run_pid=""
}

# White pixels of a picture, each shown 2 x 2 on this display.
white_pixels() { convert "$1" -colorspace gray -threshold 50% -format '%[fx:round(mean*w*h)]' info:; }

# Piped keys first: the space from the pipe leaves the mesh screen, so the
# window shows the first contour map, and the window's Escape ends there.
start_virtual_display
start_run $'onewell.dat\n '
expected=$((4 * $(white_pixels "$source_dir/tests/golden/onewell-time1.png")))
shown=0
for _ in $(seq 100); do
  shown=$(xwd -root -silent | white_pixels xwd:-)
  [ "$shown" -eq "$expected" ] && break
  sleep 0.1
done
[ "$shown" -eq "$expected" ] || fail "screen shows $shown white pixels, the first contour map $expected"
xdotool windowfocus --sync "$window" key Escape
end_of_run
[ "$status" -eq 0 ] || fail "Escape in the window: status $status"
[ -z "$(ls "$work/run" | grep png || true)" ] || fail "pictures saved beside a window"

expect_lost() {
  local what=$1 why=$2
  [ "$status" -eq 1 ] || fail "$what: status $status, stderr: $(cat "$work/err")"
  [ "$(cat "$work/out")" = "${prompt}BGI Error: Graphics not initialized (use InitGraph)"$'\r' ] ||
    fail "$what: standard output '$(cat "$work/out")'"
  # Beside the warnings of the field where Cooper-Jacob leaves its range.
  [ "$(grep -v '^drawdown: time [0-9]* (.*): Cooper-Jacob errs ' "$work/err")" = \
    "drawdown: the window was lost: $why" ] ||
    fail "$what: standard error '$(cat "$work/err")'"
  [ "$(ls -A "$work/run")" = "onewell.dat" ] || fail "$what: left $(ls -A "$work/run")"
}

# Another client destroys the window.
start_run $'onewell.dat\n'
xdotool windowclose "$window"
end_of_run
expect_lost "window destroyed" "the display refused a request for it (another program may have closed it)"

# Another client kills the window's connection, as xkill does.
start_run $'onewell.dat\n'
xdotool windowkill "$window"
end_of_run
expect_lost "window killed" "the connection to the display broke"

# The X server ends.
start_run $'onewell.dat\n'
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
end_of_run
expect_lost "X server ended" "the connection to the display broke"
echo "window keys and loss test passed"
