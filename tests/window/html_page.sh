#!/usr/bin/env bash
# An HTML file given on the command line, in a real X window (Xvfb): links on
# the link colour, images as "[IMG:alt]" links, and the window title left at
# "Browser" for a page opened at start.
#   html_page.sh BROWSER FIXTURE-DIR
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
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r -t 20 display <"$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"
cd "$work"  # no config.txt here

fail() { echo "FAIL: $*"; exit 1; }

"$browser" "$fixtures/page.html" &
browser_pid=$!
wid=""
# The renderer may replace the first window it is given: the window is
# the one found twice in a row.
seen=""
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --pid "$browser_pid" 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && [ "$wid" = "$seen" ] && break
  seen=$wid
  sleep 0.1
done
[ -n "$wid" ] || fail "no window appeared"
sleep 0.5  # a few frames

import -window "$wid" "$work/shot.png"
# "R G B" of one pixel of the screenshot.
pixel() {
  convert "$work/shot.png" -format \
    "%[fx:int(255*p{$1,$2}.r+0.5)] %[fx:int(255*p{$1,$2}.g+0.5)] %[fx:int(255*p{$1,$2}.b+0.5)]" info:
}
# The brightest red channel in a rectangle: 255 where white ink is drawn.
max_red() {
  convert "$work/shot.png" -crop "$1" +repage -format "%[fx:int(255*maxima.r+0.5)]" info:
}

# Rows of 16 pixels: "Quillmoss link page", then "[IMG:cat]after" (the line
# break before the paragraph already counts as the white space). The top
# pixel row of a glyph cell is blank, so it shows the cell's background.
[ "$(xdotool getwindowname "$wid")" = "Browser" ] || fail "title: $(xdotool getwindowname "$wid")"
[ "$(pixel $((10 * 8 + 3)) 0)" = "0 0 255" ] || fail "first link cell: $(pixel $((10 * 8 + 3)) 0)"
[ "$(pixel $((13 * 8 + 3)) 0)" = "0 0 255" ] || fail "last link cell: $(pixel $((13 * 8 + 3)) 0)"
[ "$(pixel $((9 * 8 + 3)) 0)" = "0 0 0" ] || fail "cell before the link"
[ "$(pixel $((14 * 8 + 3)) 0)" = "0 0 0" ] || fail "cell after the link"
[ "$(max_red 72x16+0+0)" = "255" ] || fail "no ink before the link"
[ "$(pixel 3 16)" = "0 0 255" ] || fail "image label start: $(pixel 3 16)"
[ "$(pixel $((8 * 8 + 3)) 16)" = "0 0 255" ] || fail "image label end: $(pixel $((8 * 8 + 3)) 16)"
[ "$(pixel $((9 * 8 + 3)) 16)" = "0 0 0" ] || fail "cell after the image label"
[ "$(max_red 72x16+0+16)" = "255" ] || fail "no ink in the image label"
[ "$(max_red 640x32+0+32)" = "0" ] || fail "ink below the page's two rows"

kill -TERM "$browser_pid"
status=0
wait "$browser_pid" || status=$?
browser_pid=""
[ "$status" -eq 0 ] || fail "browser exited with $status"
echo "html window test passed"
