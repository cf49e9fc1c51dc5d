#!/usr/bin/env bash
# The built browser under Xvfb with "scale 2" against the same window at
# scale 1: glyphs, bars and the first window are twice as big, with the
# built-in font and with a TrueType font.
#   screen_scale.sh BROWSER FIXTURE-DIR FONT
set -euo pipefail
browser=$(realpath "$1")
fixtures=$(realpath "$2")
font=$3
source "$(dirname "$0")/lib.sh"
[ -f "$font" ] || fail "missing $font (run tools/install-deps)"

# The box round the ink in a rectangle of the last screenshot, as "W H".
ink_box() {
  convert "$work/shot.png" -crop "$1" +repage -trim -format "%w %h" info:
}
size() { xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*$'; }

# The built-in font: the first window is 80 x 30 cells of 8 x 16 pixels, or
# of 16 x 32 at scale 2, and every glyph is drawn at exactly twice the size.
printf 'scale 1\n' >config.txt
start_browser "$fixtures/page.txt"
shoot
[ "$(size)" = "640x480" ] || fail "first window at scale 1: $(size)"
read -r w1 h1 <<<"$(ink_box 72x16+0+0)"
[ "$(pixel 636 472)" = "48 48 48" ] || fail "status bar at scale 1: $(pixel 636 472)"
stop_browser

printf 'scale 2\n' >config.txt
start_browser "$fixtures/page.txt"
shoot
[ "$(size)" = "1280x960" ] || fail "first window at scale 2: $(size)"
read -r w2 h2 <<<"$(ink_box 144x32+0+0)"
[ "$w2" -eq $((2 * w1)) ] && [ "$h2" -eq $((2 * h1)) ] ||
  fail "glyphs at scale 2: ${w2}x$h2, at scale 1 ${w1}x$h1"
# The status bar is two rows of 16 high, the page's text above it.
[ "$(pixel 1276 930)" = "48 48 48" ] || fail "status bar at scale 2: $(pixel 1276 930)"
[ "$(pixel 1276 925)" = "0 0 0" ] || fail "above the status bar at scale 2: $(pixel 1276 925)"
stop_browser

# A TrueType font of 16 pixels an em: 32 at scale 2, the ink of the first
# letter twice as high and wide within the rounding of hinting, and the
# window of 80 x 30 of its cells of 10 x 19 pixels.
printf 'scale 1\nfont ttf %s 16\n' "$font" >config.txt
start_browser "$fixtures/page.txt"
shoot
[ "$(size)" = "800x570" ] || fail "first TrueType window at scale 1: $(size)"
read -r w1 h1 <<<"$(ink_box 10x19+0+0)"
stop_browser

printf 'scale 2\nfont ttf %s 16\n' "$font" >config.txt
start_browser "$fixtures/page.txt"
shoot
read -r w2 h2 <<<"$(ink_box 19x38+0+0)"
[ $((w2 - 2 * w1)) -ge -2 ] && [ $((w2 - 2 * w1)) -le 2 ] &&
  [ $((h2 - 2 * h1)) -ge -2 ] && [ $((h2 - 2 * h1)) -le 2 ] ||
  fail "TrueType glyphs at scale 2: ${w2}x$h2, at scale 1 ${w1}x$h1"
stop_browser
rm config.txt
echo "screen scale window tests passed"
