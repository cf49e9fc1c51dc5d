#!/usr/bin/env bash
# The built browser in a real X window (Xvfb), started on addresses of a
# loopback server, read back through its title and screenshots.
#   network_page.sh BROWSER SERVE-DIRECTORY FIXTURE-DIR
set -euo pipefail
browser=$(realpath "$1")
serve=$(realpath "$2")
fixtures=$(realpath "$3")

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (run tools/install-deps)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
server_pid=""
browser_pid=""
cleanup() {
  [ -n "$browser_pid" ] && kill "$browser_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r -t 20 display <"$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"

mkdir "$work/site"
cp "$fixtures/page.txt" "$work/site/page.txt"
head -c 5000001 /dev/zero | tr '\0' 'x' >"$work/site/big.txt"
"$serve" "$work/site" >"$work/port" &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$work/port" ] && break
  sleep 0.05
done
port=$(cat "$work/port")
[ -n "$port" ] || fail "the loopback server did not start"
cd "$work"  # no config.txt here

start_browser() {
  "$browser" "$@" &
  browser_pid=$!
  wid=""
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
  wait "$browser_pid" || status=$?
  browser_pid=""
  [ "$status" -eq 0 ] || fail "browser exited with $status"
}

shot() { import -window "$wid" "$work/shot.png"; }
# "R G B" of one pixel of the last shot.
pixel() {
  convert "$work/shot.png" -format \
    "%[fx:int(255*p{$1,$2}.r+0.5)] %[fx:int(255*p{$1,$2}.g+0.5)] %[fx:int(255*p{$1,$2}.b+0.5)]" info:
}
# The brightest red channel in a rectangle of the last shot.
max_red() { convert "$work/shot.png" -crop "$1" +repage -format "%[fx:int(255*maxima.r+0.5)]" info:; }

# The fixture page over HTTP and as a Gopher text item: shown from the first
# frame like the file itself, its address on the link colour at column 15.
for address in "http://127.0.0.1:$port/page.txt" "gopher://127.0.0.1:$port/0/page.txt"; do
  start_browser "$address"
  shot
  [ "$(xdotool getwindowname "$wid")" = "Browser" ] || fail "title for $address"
  [ "$(pixel $((15 * 8 + 7)) 0)" = "0 0 255" ] || fail "link cell for $address: $(pixel $((15 * 8 + 7)) 0)"
  [ "$(max_red 112x16+0+0)" = "255" ] || fail "no text on the first row for $address"
  [ "$(max_red 80x16+0+16)" = "255" ] || fail "no text on the second row for $address"
  stop_browser
done

# A page larger than 5,000,000 bytes is refused: the window stays empty.
start_browser "http://127.0.0.1:$port/big.txt"
shot
[ "$(max_red 640x480+0+0)" = "0" ] || fail "a refused document was shown"
stop_browser
echo "network window tests passed"
