# Sourced by the window tests.
#
# window_test NAME: a scratch folder $work, removed when the script ends, when
# also the run ($run_pid) and the display ($xvfb_pid) are ended; fail()
# ends the script with a line that names the test.
window_test() {
  test_name=$1
  work=$(mktemp -d)
  xvfb_pid=""
  run_pid=""
  trap end_window_test EXIT
}
end_window_test() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
fail() { echo "$test_name: $*" >&2; exit 1; }

# start_virtual_display starts an Xvfb of its own (the server picks a free
# display number, so tests may run side by side), sets xvfb_pid and DISPLAY,
# and keeps SDL from choosing another driver.
# 1600 x 1200 leaves room for the picture at twice its size.
start_virtual_display() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
  unset SDL_VIDEODRIVER WAYLAND_DISPLAY
}
