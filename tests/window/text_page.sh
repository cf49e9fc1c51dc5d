#!/usr/bin/env bash
# The built browser in a real X window (Xvfb) on a text file, read back
# through its title and screenshots.
#   text_page.sh BROWSER FIXTURE-DIR
set -euo pipefail
browser=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

# No page: an empty window titled "Browser" in the background colour.
start_browser
[ "$(xdotool getwindowname "$wid")" = "Browser" ] || fail "title of the empty window"
shoot
[ "$(pixel 320 240)" = "0 0 0" ] || fail "empty window is not black: $(pixel 320 240)"
[ "$(max_red 640x480+0+0)" = "0" ] || fail "empty window has ink"
stop_browser

# A text file: shown from the first frame, titled with its path (a text page
# has no title of its own), the address on the link colour. The link starts
# at column 15; row 0 of its cells is blank.
start_browser "$fixtures/page.txt"
wait_for_title "$fixtures/page.txt"
shoot
[ "$(pixel $((15 * 8 + 7)) 0)" = "0 0 255" ] || fail "link cell: $(pixel $((15 * 8 + 7)) 0)"
[ "$(pixel $((14 * 8 + 7)) 0)" = "0 0 0" ] || fail "cell before the link"
[ "$(max_red 112x16+0+0)" = "255" ] || fail "no ink in the text before the link"
[ "$(max_red 80x16+0+16)" = "255" ] || fail "no ink on the second row"

# Wider than 80 columns: the 640-pixel layout is centred, 80 pixels in.
xdotool windowsize "$wid" 800 600
sleep 0.5
shoot
[ "$(pixel $((80 + 15 * 8 + 7)) 0)" = "0 0 255" ] || fail "link after resize: $(pixel $((80 + 15 * 8 + 7)) 0)"
[ "$(pixel 40 8)" = "0 0 0" ] || fail "left margin after resize"
stop_browser

# A window larger than the renderer allows: said on standard error, and the
# browser opens at 640 x 480 instead of ending.
echo "window 16385 600" >config.txt
start_browser 2>"$work/err.txt"
grep -q "Cannot open a window of 16385 x 600" "$work/err.txt" || fail "no word: $(cat "$work/err.txt")"
[ "$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$')" = "640x480" ] ||
  fail "fallback size: $(xdotool getwindowgeometry "$wid")"
stop_browser
rm config.txt
echo "window tests passed"
