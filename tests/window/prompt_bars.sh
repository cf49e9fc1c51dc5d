#!/usr/bin/env bash
# The status line and the prompt bar in a real X window (Xvfb): the prompt
# hides the status line while it is open, Escape brings it back, and both
# bars can be read on a light page.
#   prompt_bars.sh BROWSER FIXTURE-DIR
set -euo pipefail
browser=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

press() {
  xdotool key "$1"
  sleep 0.3
}
status_row=640x16+0+464

start_browser "$fixtures/page.txt"
wait_for_title "$fixtures/page.txt"
press Tab
shoot
[ "$(max_red "$status_row")" = "255" ] || fail "no address in the status line"

# The prompt bar at the top with its caret in the first cell; the bottom
# row shows the (empty) page, not the status line.
press g
shoot
[ "$(pixel 4 8)" = "255 255 255" ] || fail "no caret in the prompt bar: $(pixel 4 8)"
[ "$(max_red "$status_row")" = "0" ] || fail "the status line shows under the open prompt"
type_text "abc"
shoot
[ "$(pixel $((3 * 8 + 4)) 8)" = "255 255 255" ] || fail "no caret after the text: $(pixel $((3 * 8 + 4)) 8)"
[ "$(max_red "$status_row")" = "0" ] || fail "the status line shows while typing"

# Escape: the focused link's address again, at once.
press Escape
shoot
[ "$(max_red "$status_row")" = "255" ] || fail "no status line after Escape"
[ "$(max_red 640x16+0+0)" = "255" ] || fail "the page's first row is gone"
[ "$(pixel 636 8)" = "0 0 0" ] || fail "the prompt bar stayed: $(pixel 636 8)"
stop_browser

# Black text on a white page: the bars keep white text on their dark
# background.
printf 'bgcolor 255 255 255\nfgcolor 0 0 0\n' >config.txt
start_browser "$fixtures/page.txt"
wait_for_title "$fixtures/page.txt"
shoot
[ "$(pixel 636 472)" = "48 48 48" ] || fail "status background: $(pixel 636 472)"
[ "$(max_red "$status_row")" = "255" ] || fail "the status text does not read on a light theme"
press g
type_text "abc"
shoot
[ "$(max_red 24x16+0+0)" = "255" ] || fail "the prompt text does not read on a light theme"
[ "$(pixel 636 8)" = "48 48 48" ] || fail "prompt bar background: $(pixel 636 8)"
press Escape
stop_browser
echo "prompt bar window tests passed"
