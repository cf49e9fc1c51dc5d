#!/usr/bin/env bash
# Gemini in a real X window (Xvfb): a page of a loopback Gemini server, a
# link followed from it with the keyboard, and back again, read through the
# window title; a question of the start address and a sensitive one, typed
# at real speed; a certificate store that cannot be read, and one that is a
# link. The store lives in the test's own folder.
#   gemini_page.sh BROWSER GEMINI-SERVE-DIRECTORY
set -euo pipefail
browser=$(realpath "$1")
serve=$(realpath "$2")
source "$(dirname "$0")/lib.sh"
command -v xclip >/dev/null || fail "missing xclip (run tools/install-deps)"

mkdir "$work/capsule"
printf '# First capsule page\n=> second.gmi The second page\n' >"$work/capsule/first.gmi"
printf 'Some text\n# Second capsule page\n' >"$work/capsule/second.gmi"
start_server capsule "$serve" "$work/capsule"
first="gemini://127.0.0.1:$port/first.gmi"

title() { xdotool getwindowname "$wid"; }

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

# Waits up to 5 s for standard error to hold the line $1.
wait_for_said() {
  for _ in $(seq 50); do
    grep -qxF "$1" "$work/err.txt" && return 0
    sleep 0.1
  done
  fail "not said: '$1' ($(tail -1 "$work/err.txt"))"
}

# How many times the server was asked for $1 (its log holds the port, then
# each request line).
requests_for() { tail -n +2 "$work/capsule.log" | grep -cxF "$1" || true; }

# Waits up to 5 s for the server to have been asked for $1 $2 times.
wait_for_requests() {
  for _ in $(seq 50); do
    [ "$(requests_for "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "asked for $1 $(requests_for "$1") times, not $2"
}

# Waits up to 5 s for the prompt bar's caret, a whole filled cell, in column $1.
wait_for_caret() {
  local x=$(($1 * 8 + 4))
  for _ in $(seq 50); do
    shoot
    [ "$(pixel $x 1)" = "255 255 255" ] && [ "$(pixel $x 14)" = "255 255 255" ] && return 0
    sleep 0.1
  done
  fail "no caret in column $1"
}

# A question of the start address is said, not asked: 'g' and another
# address, typed right after it, open that address, and the server never
# gets them as an answer.
printf '10 Your name?\r\n' >"$work/capsule/ask.reply"
printf '20 text/plain\r\nHello Ann\n' >"$work/capsule/ask.reply?Ann"
ask="gemini://127.0.0.1:$port/ask.reply"
start_browser "$ask"
wait_for_said "Input requested: 10 Your name? (reload to answer)"
xdotool type --delay 1 "g$first"
xdotool key Return
wait_for_title "First capsule page"
if tail -n +2 "$work/capsule.log" | grep -F '?'; then
  fail "typed text went to the server as an answer"
fi
stop_browser

# Reload asks it; its key's 'r' is no part of the answer.
start_browser "$ask"
wait_for_said "Input requested: 10 Your name? (reload to answer)"
xdotool type --delay 1 "rAnn"
xdotool key Return
wait_for_title "$ask?Ann"
wait_for_requests "$ask?Ann" 1

# The answer to a sensitive question goes to the server and to a reload
# only: the title, the status line and ":copy url" leave it out.
printf '11 Password?\r\n' >"$work/capsule/secret.reply"
printf '20 text/plain\r\nWelcome\n' >"$work/capsule/secret.reply?hunter2"
secret="gemini://127.0.0.1:$port/secret.reply"
xdotool type --delay 1 "g$secret"
xdotool key Return
wait_for_requests "$secret" 1
wait_for_caret 10  # after "Password? "
xdotool type --delay 1 "hunter2"
xdotool key Return
wait_for_title "$secret"
wait_for_requests "$secret?hunter2" 1
shoot
[ "$(max_red 8x16+0+464)" = "255" ] || fail "no address in the status line"
# Past the address only the grey of the bar itself.
[ "$(max_red "64x16+$((${#secret} * 8))+464")" = "48" ] || fail "the status line shows more than $secret"
xdotool type --delay 1 ":copy url"
xdotool key Return
for _ in $(seq 50); do
  [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$secret" ] && break
  sleep 0.1
done
[ "$(xclip -o -selection clipboard)" = "$secret" ] || fail "copied: $(xclip -o -selection clipboard)"
xdotool key r
wait_for_requests "$secret?hunter2" 2
wait_for_title "$secret"
stop_browser

# A store that cannot be read checks nothing: the page is refused, and the
# status line says why (its stderr copy is read here). A FIFO must not hang
# the window either.
store="$XDG_DATA_HOME/quillmoss/known_hosts"
rm "$store"
mkfifo "$store"
start_browser "$first"
said="Cannot read known hosts (not a regular file): certificates cannot be checked"
for _ in $(seq 50); do
  grep -qxF "$said" "$work/err.txt" && break
  sleep 0.1
done
grep -qxF "$said" "$work/err.txt" || fail "no unreadable-store message: $(tail -3 "$work/err.txt")"
[ "$(title)" != "First capsule page" ] || fail "the page came with an unreadable store"
stop_browser

# A store in a dotfiles folder stays a link and gets the host.
rm "$store"
mkdir "$work/dotfiles"
ln -s "$work/dotfiles/known_hosts" "$store"
start_browser "$first"
wait_for_title "First capsule page"
stop_browser
[ -L "$store" ] || fail "the linked store was replaced by a file"
grep -q "^127.0.0.1:$port " "$work/dotfiles/known_hosts" || fail "no known host through the link"
echo "gemini window tests passed"
