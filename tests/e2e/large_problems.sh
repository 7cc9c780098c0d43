#!/usr/bin/env bash
# A scenario too large for a run's memory is refused before any work, with its
# size: error 203 at once, under an address-space limit (prlimit --as) far
# below what its nodes or times alone would take, so nothing of its size was
# ever asked for; and the run goes on with the next file.
# Usage: bash large_problems.sh <drawdown binary> <source dir>
set -euo pipefail
drawdown=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$(cd "$2" && pwd)
fail() { echo "large problems test: $*" >&2; exit 1; }
skip() { echo "large problems test skipped: $*"; exit 77; }
[ "${DRAWDOWN_SANITIZED:-0}" != 1 ] ||
  skip "AddressSanitizer reserves terabytes of address space, so no limit lets it start"
command -v prlimit >/dev/null || fail "prlimit (util-linux) is missing"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
cd "$work"
cp "$source/examples/onewell.dat" .

# A scenario of one well with the times $1 and the grid's node lines $2.
scenario() {
  cat <<EOF
times = $1
[aquifer]
type = "confined"
transmissivity = 500.0
storativity = 2e-4
[[wells]]
name = "W"
x = 0.5
y = 0.5
rate = 100.0
[grid]
x = [0.0, 1000.0]
y = [0.0, 1000.0]
$2
EOF
}
# 40 000 x 40 000 nodes: 25.6 GB for their positions alone.
scenario "[1.0, 10.0]" $'columns = 40000\nrows = 40000' >grid.toml
# A billion times: 8 GB for the times alone.
scenario "{ from = 1.0, to = 2.0, count = 1000000000 }" "spacing = 100.0" >times.toml

# 256 MiB of address space: the program and its libraries, nothing large.
limited() { prlimit --as=268435456 "$drawdown" --no-window -q "$@" </dev/null; }

status=0
limited -o out grid.toml onewell.dat >out.txt 2>err.txt || status=$?
[ "$status" = 203 ] || fail "the huge grid: status $status, $(cat err.txt)"
[ "$(cat out.txt)" = $'Runtime error 203 at 0000:0000.\r' ] || fail "stdout: $(cat -A out.txt)"
# 1.6e9 x 25 + 3.2e9 x 8 + 2 x 135168 bytes.
expected="grid.toml: the field of 1 600 000 000 nodes × 2 times needs 61.1 GiB, more than the 2 GiB a run may use"
[ "$(cat err.txt)" = "$expected" ] || fail "stderr: $(cat err.txt)"
# The next file ran as ever; the refused one left nothing.
[ "$(ls out)" = $'onewell-mesh.png\nonewell-time1.png\nonewell-time2.png' ] ||
  fail "files: $(ls out)"

status=0
limited -o out times.toml >out.txt 2>err.txt || status=$?
[ "$status" = 203 ] || fail "the billion times: status $status, $(cat err.txt)"
# 4 x 25 + 1e9 x (4 x 8 + 135168) bytes.
expected="times.toml: 1 000 000 000 times need at least 125914.8 GiB, more than the 2 GiB a run may use"
[ "$(cat err.txt)" = "$expected" ] || fail "stderr: $(cat err.txt)"
echo "large problems test passed"
