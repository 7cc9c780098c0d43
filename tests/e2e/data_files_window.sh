#!/usr/bin/env bash
# A run stopped by Escape on its first screen, in a window on a virtual X
# display, still writes its data files, and they hold every evaluation time:
# the whole table and the contour lines of the maps never shown.
# Usage: bash data_files_window.sh <drawdown binary> <source dir>
set -euo pipefail
drawdown=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib/window_test.sh"
window_test "data files window test"
start_virtual_display

cd "$work"
cp "$source/examples/wells.dat" wells.dat
# The display libraries leave leaks LeakSanitizer cannot name (see
# command_line_window.sh): no leak check for this run.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" \
  "$drawdown" --csv --geojson -o out wells.dat </dev/null >out.txt 2>err.txt &
run_pid=$!
window=$(timeout 10 xdotool search --sync --name "^drawdown - wells.dat\$" | head -1 || true)
[ -n "$window" ] || fail "no window; stderr: $(cat err.txt)"
xdotool windowfocus --sync "$window"
xdotool key Escape
timeout 10 tail --pid="$run_pid" -f /dev/null || fail "the run goes on after Escape"
status=0
wait "$run_pid" || status=$?
run_pid=""
[ "$status" -eq 0 ] || fail "Escape: status $status: $(cat out.txt err.txt)"

[ "$(wc -l <out/wells-field.csv)" -eq $((1 + 3 * 357)) ] || fail "the CSV lacks rows"
times=$(ogrinfo -ro -q -dialect SQLite out/wells-contours.geojson \
  -sql 'SELECT COUNT(DISTINCT time_index) AS n FROM "wells-contours"' |
  sed -n 's/^  n (Integer) = //p')
[ "$times" = 3 ] || fail "the contours hold $times times, not 3"
for layer in wells outline; do
  [ -f "out/wells-$layer.geojson" ] || fail "no $layer layer"
done
echo "data files window test passed"
