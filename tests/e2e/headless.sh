#!/usr/bin/env bash
# A run without a display never loads SDL2: the binary does not name it among
# the libraries it needs, and the dynamic loader, asked to list every object it
# opens, opens no SDL2 while the run saves its six screens. With a display
# named but not reachable, SDL2 is opened, finds no display, and the screens
# are saved all the same.
# Usage: bash headless.sh <drawdown binary> <source dir>
set -euo pipefail
program=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "headless test: $*" >&2; exit 1; }

readelf -d "$program" > "$work/dynamic"
grep -q NEEDED "$work/dynamic" || fail "readelf shows no needed libraries at all"
! grep -i 'NEEDED.*sdl' "$work/dynamic" || fail "the binary needs SDL2 at start"

# Runs the largest example in a fresh folder with the given environment; the
# loader's list of opened objects goes to $work/loaded.<pid>.
run() {
  local folder=$1
  shift
  mkdir -p "$folder"
  cp "$source/examples/largest.dat" "$folder/"
  (cd "$folder" && printf 'largest.dat\n      ' |
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" \
      LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loaded" "$@" "$program" > stdout 2> stderr) ||
    fail "run in $folder failed: $(cat "$folder/stderr")"
  for screen in mesh time1 time2 time3 time4 time5; do
    file "$folder/largest-$screen.png" | grep -q 'PNG image data, 640 x 480, 1-bit grayscale' ||
      fail "$folder: no picture of the $screen screen"
    # Read by another program, the picture is the golden one, pixel for pixel.
    compare -metric AE "$folder/largest-$screen.png" "$source/tests/golden/largest-$screen.png" \
      null: 2> "$work/compared" || fail "$folder: the $screen screen differs: $(cat "$work/compared")"
  done
}
mkdir "$work/runtime"

# Standard error without the lines that say where the default well function
# leaves its range, which the largest example does at every time.
other_lines() { grep -v -e '--well-function theis gives the exact values$' "$1" || true; }

run "$work/none"
grep -l 'file=libpng16' "$work"/loaded.* > /dev/null || fail "the loader's list is empty"
! grep -h 'file=.*SDL' "$work"/loaded.* || fail "a run without a display opened SDL2"
[ -z "$(other_lines "$work/none/stderr")" ] || fail "standard error: $(cat "$work/none/stderr")"
rm "$work"/loaded.*

run "$work/unreachable" DISPLAY=:65535
grep -h 'file=libSDL2-2.0.so.0' "$work"/loaded.* > /dev/null ||
  fail "a run with DISPLAY set did not try SDL2"
[ -z "$(other_lines "$work/unreachable/stderr")" ] ||
  fail "standard error: $(cat "$work/unreachable/stderr")"
echo "headless test passed"
