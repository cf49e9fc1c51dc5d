#!/usr/bin/env bash
# The built browser under Xvfb with a "font ttf" setting: the page is drawn
# with the TrueType font (anti-aliased ink, unlike the built-in font), each
# glyph batch prints its statistics line, and a file that is not a font
# leaves the built-in font in place.
#   truetype_page.sh BROWSER FIXTURE-DIR FONT
set -euo pipefail
browser=$(realpath "$1")
fixtures=$(realpath "$2")
font=$3
source "$(dirname "$0")/lib.sh"
[ -f "$font" ] || fail "missing $font (run tools/install-deps)"

# The number of distinct colours in a rectangle of the last screenshot.
colours() {
  convert "$work/shot.png" -crop "$1" +repage -format "%k" info:
}

# The first row's text before the link: black, white and the grey levels of
# anti-aliased edges. The built-in font draws black and white only.
echo "font ttf $font 16" >config.txt
start_browser "$fixtures/page.txt"
wait_for_title "$fixtures/page.txt"
shoot
[ "$(max_red 112x16+0+0)" = "255" ] || fail "no ink in the first row"
[ "$(colours 112x16+0+0)" -gt 4 ] || fail "the first row is not anti-aliased: $(colours 112x16+0+0) colours"
[ "$(max_red 80x16+0+16)" -gt 200 ] || fail "no ink on the second row"
grep -Eq '^[0-9]+/[0-9]+ [0-9]+%  [0-9]+ ms$' "$work/out.txt" || fail "no statistics line: $(cat "$work/out.txt")"
stop_browser

# A file that exists but is not a font: the built-in font, no statistics.
head -c 5000 /dev/urandom >broken.ttf
echo "font ttf broken.ttf 16" >config.txt
start_browser "$fixtures/page.txt"
wait_for_title "$fixtures/page.txt"
shoot
[ "$(max_red 112x16+0+0)" = "255" ] || fail "no ink with the built-in font"
[ "$(colours 112x16+0+0)" -le 2 ] || fail "the built-in font drew $(colours 112x16+0+0) colours"
[ ! -s "$work/out.txt" ] || fail "output without a font: $(cat "$work/out.txt")"
stop_browser
echo "truetype window tests passed"
