#!/usr/bin/env bash
# The keyboard in a real X window (Xvfb): an address typed into the prompt
# line, a find query, ":copy text" read back through the clipboard, ":q".
#   interaction.sh BROWSER SERVE-DIRECTORY FIXTURE-DIR
set -euo pipefail
browser=$(realpath "$1")
serve=$(realpath "$2")
fixtures=$(realpath "$3")
source "$(dirname "$0")/lib.sh"
command -v xclip >/dev/null || fail "missing xclip (run tools/install-deps)"

mkdir "$work/site"
cp "$fixtures/page.txt" "$work/site/"
start_server site "$serve" "$work/site"
address="http://127.0.0.1:$port/page.txt"

press() {
  xdotool key "$1"
  sleep 0.3
}

start_browser

# 'g' opens the prompt line; the typed address is shown in the bar and Enter
# navigates to it: the title becomes the page's (a text page has none, so
# its address) and the page is drawn with its link.
press g
type_text "$address"
shoot
[ "$(max_red 640x16+0+0)" = "255" ] || fail "the prompt bar shows no text"
press Return
sleep 0.5
[ "$(xdotool getwindowname "$wid")" = "$address" ] || fail "title after navigation: $(xdotool getwindowname "$wid")"
shoot
[ "$(pixel $((15 * 8 + 7)) 0)" = "0 0 255" ] || fail "link cell after navigation: $(pixel $((15 * 8 + 7)) 0)"

# "/second" finds the word on the second row and paints it in the find colour.
type_text "/second"
press Return
shoot
[ "$(pixel 7 16)" = "96 96 0" ] || fail "find highlight: $(pixel 7 16)"
[ "$(pixel $((6 * 8 + 7)) 16)" = "0 0 0" ] || fail "highlight past the match: $(pixel $((6 * 8 + 7)) 16)"
# Escape drops it again.
press Escape
shoot
[ "$(pixel 7 16)" = "0 0 0" ] || fail "highlight after Escape: $(pixel 7 16)"

# ":copy text" puts the page, as laid out, on the clipboard.
type_text ":copy text"
press Return
copied=$(xclip -o -selection clipboard)
[ "$copied" = "$(cat "$fixtures/page.txt")" ] || fail "clipboard holds: $copied"

# ":q" quits with status 0.
type_text ":q"
press Return
expect_exit
echo "interaction window tests passed"
