# Sourced by the window tests. start_virtual_display starts an Xvfb of its own
# (the server picks a free display number, so tests may run side by side),
# sets xvfb_pid and DISPLAY, and keeps SDL from choosing another driver.
# Needs $work (a scratch folder) and fail() from the sourcing script.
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
