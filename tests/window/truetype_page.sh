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

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (run tools/install-deps)"; exit 1; }
done
[ -f "$font" ] || { echo "missing $font (run tools/install-deps)"; exit 1; }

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
cd "$work"

fail() { echo "FAIL: $*"; cat "$work/out.txt" 2>/dev/null || true; exit 1; }

start_browser() {
  "$browser" "$@" >"$work/out.txt" &
  browser_pid=$!
  # The renderer may replace the first window it is given: the window is
  # the one found twice in a row.
  local seen=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$browser_pid" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && [ "$wid" = "$seen" ] && break
    seen=$wid
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window appeared"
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

# The number of distinct colours in a rectangle of the window.
colours() {
  import -window "$wid" "$work/shot.png"
  convert "$work/shot.png" -crop "$1" +repage -format "%k" info:
}

max_red() {
  import -window "$wid" "$work/shot.png"
  convert "$work/shot.png" -crop "$1" +repage -format "%[fx:int(255*maxima.r+0.5)]" info:
}

# The first row's text before the link: black, white and the grey levels of
# anti-aliased edges. The built-in font draws black and white only.
echo "font ttf $font 16" >config.txt
start_browser "$fixtures/page.txt"
[ "$(max_red 112x16+0+0)" = "255" ] || fail "no ink in the first row"
[ "$(colours 112x16+0+0)" -gt 4 ] || fail "the first row is not anti-aliased: $(colours 112x16+0+0) colours"
[ "$(max_red 80x16+0+16)" -gt 200 ] || fail "no ink on the second row"
grep -Eq '^[0-9]+/[0-9]+ [0-9]+%  [0-9]+ ms$' out.txt || fail "no statistics line"
stop_browser

# A file that exists but is not a font: the built-in font, no statistics.
head -c 5000 /dev/urandom >broken.ttf
echo "font ttf broken.ttf 16" >config.txt
start_browser "$fixtures/page.txt"
[ "$(max_red 112x16+0+0)" = "255" ] || fail "no ink with the built-in font"
[ "$(colours 112x16+0+0)" -le 2 ] || fail "the built-in font drew $(colours 112x16+0+0) colours"
[ ! -s out.txt ] || fail "output without a font"
stop_browser
echo "truetype window tests passed"
