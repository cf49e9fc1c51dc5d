#!/usr/bin/env bash
# The built browser in a real X window (Xvfb), driven with xdotool and read
# back through its title and screenshots. KEEP_SHOT=FILE keeps the last one.
#   text_page.sh BROWSER FIXTURE-DIR
set -euo pipefail
browser=$(realpath "$1")
fixtures=$(realpath "$2")

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (run tools/install-deps)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
browser_pid=""
cleanup() {
  [ -n "$browser_pid" ] && kill "$browser_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${KEEP_SHOT:-}" ] && cp "$work/shot.png" "$KEEP_SHOT" 2>/dev/null; rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r -t 20 display <"$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"
cd "$work"  # no config.txt here

fail() { echo "FAIL: $*"; exit 1; }

start_browser() {
  "$browser" "$@" &
  browser_pid=$!
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$browser_pid" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window appeared for $*"
  sleep 0.5  # a few frames
}

stop_browser() {
  kill -TERM "$browser_pid"
  local status=0
  for _ in $(seq 50); do
    kill -0 "$browser_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$browser_pid" 2>/dev/null && fail "browser did not quit"
  wait "$browser_pid" || status=$?
  browser_pid=""
  [ "$status" -eq 0 ] || fail "browser exited with $status"
}

# "R G B" of one window pixel.
pixel() {
  import -window "$wid" "$work/shot.png"
  convert "$work/shot.png" -format \
    "%[fx:int(255*p{$1,$2}.r+0.5)] %[fx:int(255*p{$1,$2}.g+0.5)] %[fx:int(255*p{$1,$2}.b+0.5)]" info:
}

# The brightest red channel in a rectangle: 255 where white ink is drawn.
max_red() {
  import -window "$wid" "$work/shot.png"
  convert "$work/shot.png" -crop "$1" +repage -format "%[fx:int(255*maxima.r+0.5)]" info:
}

# No page: an empty window titled "Browser" in the background colour.
start_browser
[ "$(xdotool getwindowname "$wid")" = "Browser" ] || fail "title of the empty window"
[ "$(pixel 320 240)" = "0 0 0" ] || fail "empty window is not black: $(pixel 320 240)"
[ "$(max_red 640x480+0+0)" = "0" ] || fail "empty window has ink"
stop_browser

# A text file: shown from the first frame, title unchanged, the address on
# the link colour. The link starts at column 15; row 0 of its cells is blank.
start_browser "$fixtures/page.txt"
[ "$(xdotool getwindowname "$wid")" = "Browser" ] || fail "title of the text page"
[ "$(pixel $((15 * 8 + 7)) 0)" = "0 0 255" ] || fail "link cell: $(pixel $((15 * 8 + 7)) 0)"
[ "$(pixel $((14 * 8 + 7)) 0)" = "0 0 0" ] || fail "cell before the link"
[ "$(max_red 112x16+0+0)" = "255" ] || fail "no ink in the text before the link"
[ "$(max_red 80x16+0+16)" = "255" ] || fail "no ink on the second row"

# Wider than 80 columns: the 640-pixel layout is centred, 80 pixels in.
xdotool windowsize "$wid" 800 600
sleep 0.5
[ "$(pixel $((80 + 15 * 8 + 7)) 0)" = "0 0 255" ] || fail "link after resize: $(pixel $((80 + 15 * 8 + 7)) 0)"
[ "$(pixel 40 8)" = "0 0 0" ] || fail "left margin after resize"
stop_browser
echo "window tests passed"
