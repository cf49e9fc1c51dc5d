#!/usr/bin/env bash
# An HTML file given on the command line, in a real X window (Xvfb): links on
# the link colour, images as "[IMG:alt]" links, and the window title taken
# from the page opened at start.
#   html_page.sh BROWSER FIXTURE-DIR
set -euo pipefail
browser=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

start_browser "$fixtures/page.html"
wait_for_title "Window test page"
shoot
# Rows of 16 pixels: "Quillmoss link page", then "[IMG:cat]after" (the line
# break before the paragraph already counts as the white space). The top
# pixel row of a glyph cell is blank, so it shows the cell's background.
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
stop_browser

# A title with a control byte, a byte that is no UTF-8 and a NUL: the window
# shows it valid, without the controls and uncut.
printf '<html><head><title>A\001B \351 \303\251\000z</title></head><body>x</body></html>' \
  >"$work/bad.html"
printf '<html><head><title>t</title></head><body><a href="bad.html">bad</a></body></html>' \
  >"$work/links.html"
start_browser "$work/links.html"
wait_for_title "t"
xdotool key Tab Return
wait_for_title "AB $(printf '\357\277\275 \303\251')z"
stop_browser
echo "html window test passed"
