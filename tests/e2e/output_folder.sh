#!/usr/bin/env bash
# An output folder the user may not write to, or not make, ends the run with
# status 2 before any data file is read, with a line naming the folder and
# the reason. Permissions do not bind root, so as root the program runs as
# the user nobody.
# Usage: bash output_folder.sh <drawdown binary> <source dir>
set -euo pipefail
source=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "output folder test: $*" >&2; exit 1; }
# A copy the other user can reach: the build folder may sit in a private one.
cp "$1" "$work/drawdown"
drawdown=$work/drawdown

as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

chmod 0755 "$work"
cd "$work"
cp "$source/examples/onewell.dat" .
chmod 0644 onewell.dat
mkdir locked
chmod 0555 locked
for folder in locked locked/new; do
  status=0
  as_user env -u DISPLAY -u WAYLAND_DISPLAY "$drawdown" -o "$folder" onewell.dat \
    </dev/null >out 2>err || status=$?
  [ "$status" -eq 2 ] || fail "-o $folder: status $status, expected 2: $(cat err)"
  expected="drawdown: cannot write to the output folder \"$folder\": Permission denied"
  [ "$(cat err)" = "$expected" ] || fail "-o $folder: standard error: $(cat err)"
  [ ! -s out ] || fail "-o $folder: standard output: $(cat out)"
  [ -z "$(ls -A locked)" ] || fail "-o $folder: the folder holds $(ls -A locked)"
done
# Standard output and error are the files above, made by this script, not by the program.
[ "$(ls | sort | tr '\n' ' ')" = "drawdown err locked onewell.dat out " ] || fail "files made: $(ls)"
echo "output folder test passed"
