#!/usr/bin/env bash
# A window that never freezes and never fails in silence, under Xvfb: a page
# load the server holds (Escape cancels it, other keys are dropped, quitting
# ends the program at once), fast typing into the prompt line, repainting
# after being covered, and the messages of failed actions.
#   held_load.sh BROWSER STALL-SERVER SERVE-DIRECTORY FIXTURE-DIR
set -euo pipefail
browser=$(realpath "$1")
stall=$(realpath "$2")
serve=$(realpath "$3")
fixtures=$(realpath "$4")
source "$(dirname "$0")/lib.sh"
for tool in xclip xmessage compare; do
  command -v "$tool" >/dev/null || fail "missing $tool (run tools/install-deps)"
done

start_server hold "$stall" hold
held="http://127.0.0.1:$port/page.txt"
page="$fixtures/page.txt"

# A port nothing listens on any more.
mkdir "$work/site"
start_server gone "$serve" "$work/site"
closed=$port
kill "${server_pids[-1]}"
wait "${server_pids[-1]}" 2>/dev/null || true

press() {
  xdotool key "$1"
  sleep 0.3
}

# Opens the prompt with 'g', types the address and submits it.
open_address() {
  press g
  xdotool type --delay 1 "$1"
  sleep 0.2
  xdotool key Return
}

# Waits until the holding server has taken one more connection.
wait_held() {
  local before=$1
  for _ in $(seq 50); do
    [ "$(grep -c held "$work/hold.log" || true)" -gt "$before" ] && return 0
    sleep 0.1
  done
  fail "the held load did not start"
}

# Asks the browser to quit during WHAT and checks that its window is gone
# within a second and that it ends with status 0. Ending may take longer
# than the window: the sanitizer build looks for leaks at exit.
quit_within_a_second() {
  kill -TERM "$browser_pid"
  local gone=""
  for _ in $(seq 10); do
    xdotool getwindowname "$wid" >/dev/null 2>&1 || { gone=yes; break; }
    sleep 0.1
  done
  [ -n "$gone" ] || fail "the browser did not quit during $1"
  for _ in $(seq 50); do
    kill -0 "$browser_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$browser_pid" 2>/dev/null && fail "the browser did not end after its window during $1"
  local status=0
  wait "$browser_pid" || status=$?
  browser_pid=""
  [ "$status" -eq 0 ] || fail "browser exited with $status during $1"
}

# Pixels that differ between two screenshots, the status line left out.
page_difference() {
  compare -metric AE -crop 640x464+0+0 "$1" "$2" null: 2>&1 || true
}

start_browser "$page"
wait_for_title "$page"
shoot
cp "$work/shot.png" "$work/before.png"
# No link is focused: the status line shows the page's path.
[ "$(max_red 640x16+0+464)" = "255" ] || fail "no address in the status line"

# Keys typed while a load is held change nothing; Escape cancels it and
# keeps the page and the title.
open_address "$held"
wait_held 0
xdotool key j j End Tab n
sleep 0.5
press Escape
[ "$(xdotool getwindowname "$wid")" = "$page" ] || fail "title after Escape: $(xdotool getwindowname "$wid")"
shoot
[ "$(page_difference "$work/before.png" "$work/shot.png")" = "0" ] || fail "the page changed during the held load"
grep -qx "Cancelled" "$work/err.txt" || fail "no Cancelled message: $(cat "$work/err.txt")"

# ":copy url" typed with 1 ms between keys arrives whole.
xdotool type --delay 1 ":copy url"
sleep 0.2
press Return
[ "$(xclip -o -selection clipboard)" = "$page" ] || fail "clipboard holds: $(xclip -o -selection clipboard)"

# Covered by another window and uncovered again, the window is repainted.
press Escape
shoot
cp "$work/shot.png" "$work/before.png"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xmessage -geometry "500x400+$((X + 40))+$((Y + 20))" "covering" &
cover=$!
sleep 0.8
kill "$cover"
wait "$cover" 2>/dev/null || true
sleep 0.5
shoot
[ "$(page_difference "$work/before.png" "$work/shot.png")" = "0" ] || fail "not repainted after being uncovered"

# Each failure says why, in the status line and on standard error.
type_text ":frob"
press Return
shoot
[ "$(max_red 640x16+0+464)" = "255" ] || fail "no message in the status line"
type_text "/zebra"
press Return
open_address "http://127.0.0.1:$closed/page.txt"
sleep 0.5
open_address "no/such/file.txt"
sleep 0.3
for message in "Unknown command: :frob" "No match: zebra" "Cannot connect to 127.0.0.1" \
  "Cannot open no/such/file.txt"; do
  grep -qxF "$message" "$work/err.txt" || fail "no message $message: $(cat "$work/err.txt")"
done
[ ! -s "$work/out.txt" ] || fail "standard output holds: $(cat "$work/out.txt")"

# Quitting during a held load ends the program within a second.
count=$(grep -c held "$work/hold.log")
open_address "$held"
wait_held "$count"
quit_within_a_second "the held load"

# A start address the server holds: the window is up at once, and quitting
# during that first load ends the program within a second, with status 0.
count=$(grep -c held "$work/hold.log")
start_browser "$held"
wait_held "$count"
quit_within_a_second "the held start page"
echo "held load window tests passed"
