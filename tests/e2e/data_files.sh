#!/usr/bin/env bash
# The data files through the program, read by GDAL's ogrinfo as a GIS would
# read them: each GeoJSON file one layer of the right geometry type, features
# and fields, in the named coordinate system; the contour lines as long as
# GEOS's own merge of them makes them; the CSV beside the pictures. Then the
# ways a run leaves no data file, or no half one.
# Usage: bash data_files.sh <drawdown binary> <source dir>
set -euo pipefail
drawdown=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "data files test: $*" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=offscreen

cd "$work"
cp "$source/examples/wells.dat" wells.dat
status=0
"$drawdown" --no-window -q --csv --geojson --crs EPSG:25832 -o out wells.dat </dev/null \
  >stdout.txt 2>stderr.txt || status=$?
[ "$status" -eq 0 ] || fail "status $status: $(cat stdout.txt stderr.txt)"
for screen in mesh time1 time2 time3; do
  [ -f "out/wells-$screen.png" ] || fail "the data files replaced the screen $screen"
done

# 3 times of 357 nodes, after the header.
csv=out/wells-field.csv
[ "$(head -n 1 "$csv")" = "time_index,time,node,x,y,drawdown,value" ] || fail "CSV header"
[ "$(wc -l <"$csv")" -eq $((1 + 3 * 357)) ] || fail "CSV rows: $(wc -l <"$csv")"

# What ogrinfo says of a layer: its one layer's geometry, feature count, fields.
summary() {
  local info
  info=$(ogrinfo -ro -so -al "$1") || fail "ogrinfo cannot open $1"
  [ "$(grep -c '^Layer name: ' <<<"$info")" -eq 1 ] || fail "$1 is not one layer"
  grep -E '^(Geometry|Feature Count): ' <<<"$info"
  grep -E '^[A-Za-z_]+: (Integer|Real|String)' <<<"$info" | sed 's/ (.*//' || true
  grep -q 'ID\["EPSG",25832\]\]$' <<<"$info" && echo "EPSG:25832"
  return 0
}
sql() { ogrinfo -ro -q -dialect SQLite "$1" -sql "$2" | sed -n 's/^  [a-z_]* ([A-Za-z]*) = //p'; }

expect() {
  local got
  got=$(summary "out/wells-$1.geojson")
  [ "$got" = "$2" ] || fail "$1: ogrinfo says
$got
expected
$2"
}
expect wells "Geometry: Point
Feature Count: 3
well: Integer
rate: Real
EPSG:25832"
expect outline "Geometry: Line String
Feature Count: 1
EPSG:25832"

# The wells and the outline where the data file puts them.
[ "$(sql out/wells-wells.geojson "SELECT group_concat(well || ' ' || X(geometry) || ' ' ||
  Y(geometry) || ' ' || rate, ', ') AS n FROM \"wells-wells\"")" = \
  "1 310.0 420.0 1500.0, 2 620.0 260.0 2500.0, 3 705.0 575.0 1200.0" ] ||
  fail "the wells are not those of the data file"
[ "$(sql out/wells-outline.geojson "SELECT AsText(geometry) AS n FROM \"wells-outline\"")" = \
  "LINESTRING(0 0, 1000 0, 1000 800, 0 800, 0 0)" ] || fail "the outline is not closed through its nodes"

# GEOS merges the lines of each time and level as far as their ends allow:
# the file must hold exactly as many lines, none broken in two.
contours=out/wells-contours.geojson
broken=$(sql "$contours" "SELECT COUNT(*) AS n FROM (SELECT COUNT(*) AS lines,
  ST_NumGeometries(ST_LineMerge(ST_Union(geometry))) AS merged FROM \"wells-contours\"
  GROUP BY time_index, level) WHERE lines <> merged")
[ "$broken" = 0 ] || fail "$broken times and levels whose lines GEOS joins further"
merged=$(sql "$contours" "SELECT SUM(merged) AS n FROM (SELECT
  ST_NumGeometries(ST_LineMerge(ST_Union(geometry))) AS merged FROM \"wells-contours\"
  GROUP BY time_index, level)")
[ "$merged" -gt 10 ] || fail "only $merged contour lines"
expect contours "Geometry: Line String
Feature Count: $merged
ID: Integer
time_index: Integer
time: Real
level: Real
EPSG:25832"
# A contour line that does not close runs from edge to edge of the mesh
# (x 0 to 1000, y 0 to 800).
loose=$(sql "$contours" "SELECT COUNT(*) AS n FROM \"wells-contours\" WHERE NOT ST_IsClosed(geometry)
  AND NOT ((X(ST_StartPoint(geometry)) IN (0, 1000) OR Y(ST_StartPoint(geometry)) IN (0, 800))
       AND (X(ST_EndPoint(geometry)) IN (0, 1000) OR Y(ST_EndPoint(geometry)) IN (0, 800)))")
[ "$loose" = 0 ] || fail "$loose contour lines end inside the mesh"
[ "$(sql "$contours" "SELECT MIN(ID) || ' ' || MAX(ID) || ' ' || COUNT(DISTINCT ID) AS n
  FROM \"wells-contours\"")" = "0 $((merged - 1)) $merged" ] || fail "IDs are not 0 to $((merged - 1))"
[ "$(sql "$contours" "SELECT COUNT(DISTINCT time_index) AS n FROM \"wells-contours\"")" = 3 ] ||
  fail "the contours do not cover the three times"

# Without --crs there is no crs member; a title with quotes, a backslash and
# a tab still makes valid JSON.
sed '$ s/.*/Say "A" \\ B\tC/' wells.dat >quoted.dat
"$drawdown" --no-window -q --geojson -o plain quoted.dat </dev/null >/dev/null 2>&1 ||
  fail "the quoted title failed"
for layer in contours wells outline; do
  grep -q '"crs"' "plain/quoted-$layer.geojson" && fail "a crs member without --crs"
  ogrinfo -ro -so -al "plain/quoted-$layer.geojson" >/dev/null 2>&1 ||
    fail "GDAL cannot read quoted-$layer.geojson"
done
grep -qF '"title":"Say \"A\" \\ B\tC"' plain/quoted-wells.geojson || fail "the title is not escaped"
[ ! -e plain/quoted-field.csv ] || fail "a CSV without --csv"

# A data file that cannot be written: status 101, its name on standard
# error, no half file, no temporary file, and the screens still saved.
mkdir -p taken/wells-field.csv
status=0
"$drawdown" --no-window -q --csv --geojson -o taken wells.dat </dev/null >stdout.txt 2>stderr.txt ||
  status=$?
[ "$status" -eq 101 ] || fail "unwritable data file: status $status"
grep -q '^Runtime error 101 at ' stdout.txt || fail "no failure line: $(cat stdout.txt)"
grep -qF 'cannot write "taken/wells-field.csv": Is a directory' stderr.txt ||
  fail "the message does not name the file: $(cat stderr.txt)"
[ -z "$(find taken -name '.*' -o -name '*.geojson')" ] || fail "left behind: $(ls -A taken)"
[ -f taken/wells-time3.png ] || fail "the screens went with the data file"

# A data file that fails in the field (a node on a well) writes no data file.
sed '5 s/.*/0 0 1500/' wells.dat >onwell.dat
status=0
"$drawdown" --no-window -q --csv --geojson -o failed onwell.dat </dev/null >/dev/null 2>&1 ||
  status=$?
[ "$status" -eq 200 ] || fail "a well on a node: status $status"
[ -z "$(find failed -name '*.csv' -o -name '*.geojson' -o -name '.*')" ] ||
  fail "a failed run left $(ls -A failed)"

# An output folder that cannot be made: a usage error, and no file anywhere.
touch plainfile
status=0
"$drawdown" --no-window -q --csv --geojson -o plainfile/out wells.dat </dev/null >/dev/null \
  2>stderr.txt || status=$?
[ "$status" -eq 2 ] || fail "an output folder under a file: status $status"
grep -qF 'plainfile/out' stderr.txt || fail "the message does not name the folder: $(cat stderr.txt)"
[ -z "$(find . -maxdepth 1 -name 'wells-*')" ] || fail "files written elsewhere"

# --crs needs --geojson and a code of the form AUTHORITY:CODE.
for arguments in "--crs EPSG:25832 --csv" "--geojson --crs 25832" "--geojson --crs EPSG:"; do
  status=0
  # shellcheck disable=SC2086
  "$drawdown" --no-window -q $arguments -o usage wells.dat </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "$arguments: status $status, expected 2"
done
echo "data files test passed"
