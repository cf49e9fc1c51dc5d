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

# Found through PATH by its bare name, Ctrl+n still opens a second window.
mkdir "$work/bin"
ln -s "$browser" "$work/bin/browser"
real=$browser
browser=browser
PATH=$work/bin:$PATH start_browser "$fixtures/page.txt"
browser=$real
xdotool key ctrl+n
second=""
for _ in $(seq 100); do
  second=$(pgrep -n -x browser || true)
  [ -n "$second" ] && [ "$second" != "$browser_pid" ] &&
    xdotool search --onlyvisible --pid "$second" >/dev/null 2>&1 && break
  second=""
  sleep 0.1
done
[ -n "$second" ] || fail "Ctrl+n opened no second window"
kill -TERM "$second"
stop_browser
echo "linux desktop window tests passed"
