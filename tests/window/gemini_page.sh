#!/usr/bin/env bash
# Gemini in a real X window (Xvfb): a page of a loopback Gemini server, a
# link followed from it with the keyboard, and back again, read through the
# window title. The certificate store lives in the test's own folder.
#   gemini_page.sh BROWSER GEMINI-SERVE-DIRECTORY
set -euo pipefail
browser=$(realpath "$1")
serve=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

mkdir "$work/capsule"
printf '# First capsule page\n=> second.gmi The second page\n' >"$work/capsule/first.gmi"
printf 'Some text\n# Second capsule page\n' >"$work/capsule/second.gmi"
start_server capsule "$serve" "$work/capsule"
first="gemini://127.0.0.1:$port/first.gmi"

title() { xdotool getwindowname "$wid"; }

# Waits up to 5 s for the window title to become $1.
wait_for_title() {
  for _ in $(seq 50); do
    [ "$(title)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "title: '$(title)', not '$1'"
}

start_browser "$first"
wait_for_title "First capsule page"
# The link row is drawn on the link colour.
shoot
[ "$(pixel 7 16)" = "0 0 255" ] || fail "no link on the second row: $(pixel 7 16)"

xdotool key Tab
sleep 0.3
xdotool key Return
wait_for_title "Second capsule page"

xdotool key h
wait_for_title "First capsule page"

# The server's certificate was stored on first use.
grep -q "^127.0.0.1:$port " "$XDG_DATA_HOME/quillmoss/known_hosts" || fail "no known host stored"
stop_browser
echo "gemini window tests passed"
