#!/usr/bin/env bash
# The browser as a Linux desktop starts it: options, no display, settings
# from the user's configuration folder, and new windows when it was found
# through PATH by its bare name.
#   linux_desktop.sh BROWSER FIXTURE-DIR
set -euo pipefail
browser=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

# --help and --version on standard output with status 0; wrong use on
# standard error with status 2; nothing opens a window.
out=$("$browser" --help) || fail "--help failed"
[[ "$out" == usage:* ]] || fail "--help printed: $out"
[[ "$out" == *XDG_CONFIG_HOME* ]] || fail "--help does not name the settings file"
out=$("$browser" --version) || fail "--version failed"
[[ "$out" =~ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"
for wrong in "--bogus" "a.txt b.txt"; do
  status=0
  # shellcheck disable=SC2086
  "$browser" $wrong >"$work/out.txt" 2>"$work/err.txt" || status=$?
  [ "$status" -eq 2 ] || fail "$wrong: status $status"
  [ ! -s "$work/out.txt" ] || fail "$wrong: wrote to standard output"
  grep -q "^usage:" "$work/err.txt" || fail "$wrong: no usage on standard error"
done

# No display: one line on standard error and status 1, not an invisible
# window.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$browser" \
  >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 1 ] || fail "no display: status $status"
grep -q "No display" "$work/err.txt" || fail "no display: $(cat "$work/err.txt")"

# Settings from $XDG_CONFIG_HOME when the working folder has no config.txt:
# a light background.
mkdir -p "$work/xdg/quillmoss"
echo "bgcolor 255 255 255" >"$work/xdg/quillmoss/config.txt"
XDG_CONFIG_HOME=$work/xdg start_browser
shoot
[ "$(pixel 320 240)" = "255 255 255" ] || fail "XDG settings not read: $(pixel 320 240)"
stop_browser
# ./config.txt wins over it.
echo "bgcolor 0 0 255" >config.txt
XDG_CONFIG_HOME=$work/xdg start_browser
shoot
[ "$(pixel 320 240)" = "0 0 255" ] || fail "config.txt did not win: $(pixel 320 240)"
stop_browser
rm config.txt

# With the US layout, Ctrl+plus arrives as Ctrl+Shift+'=': it zooms all the
# same (a full block of one cell then covers (12, 24)); Ctrl+0 goes back.
# Keypad Enter follows a link like Return.
printf '\342\226\210\n' >"$work/block.txt"
printf '<html><head><title>first</title></head><body><a href="second.html">next</a></body></html>' \
  >"$work/first.html"
printf '<html><head><title>second</title></head><body>here</body></html>' >"$work/second.html"
start_browser "$work/block.txt"
wait_for_title "$work/block.txt"
shoot
[ "$(pixel 12 24)" = "0 0 0" ] || fail "block before zoom: $(pixel 12 24)"
xdotool key ctrl+plus
sleep 0.5
shoot
[ "$(pixel 12 24)" = "255 255 255" ] || fail "Ctrl+plus did not zoom: $(pixel 12 24)"
xdotool key ctrl+0
sleep 0.5
shoot
[ "$(pixel 12 24)" = "0 0 0" ] || fail "Ctrl+0 did not zoom back: $(pixel 12 24)"
stop_browser
start_browser "$work/first.html"
wait_for_title "first"
xdotool key Tab KP_Enter
wait_for_title "second"
stop_browser

# tools/run started from another folder opens a FILE relative to that folder.
if [ -n "${QUILLMOSS_TOOLS_RUN:-}" ]; then
  mkdir "$work/elsewhere"
  printf 'run from elsewhere\n' >"$work/elsewhere/here.txt"
  (cd "$work/elsewhere" && exec bash "$QUILLMOSS_TOOLS_RUN" here.txt) >"$work/run.txt" 2>&1 &
  run_pid=$!
  title=""
  for _ in $(seq 600); do
    title=$(xdotool search --onlyvisible --name 'here.txt' 2>/dev/null | head -1 || true)
    [ -n "$title" ] && break
    sleep 0.1
  done
  pkill -TERM -f "build/browser here.txt" || true
  wait "$run_pid" || true
  [ -n "$title" ] || fail "tools/run from another folder: $(tail -5 "$work/run.txt")"
fi

# Found through PATH by its bare name, Ctrl+n still opens a second window.
mkdir "$work/bin"
ln -s "$browser" "$work/bin/browser"
real=$browser
browser=browser
PATH=$work/bin:$PATH start_browser "$fixtures/page.txt"
browser=$real
xdotool key ctrl+n
second=""
# As long as start_browser waits for a first window.
for _ in $(seq 300); do
  # The first one's child: other tests start browsers of their own.
  second=$(pgrep -P "$browser_pid" -x browser || true)
  [ -n "$second" ] && xdotool search --onlyvisible --pid "$second" >/dev/null 2>&1 && break
  second=""
  sleep 0.1
done
[ -n "$second" ] || fail "Ctrl+n opened no second window"
kill -TERM "$second"
stop_browser
echo "linux desktop window tests passed"
