# Shared helpers of the real-window tests: a private Xvfb, the browser under
# it, screenshots and pixels. Source it after setting `browser`.
# KEEP_SHOT=FILE keeps the last screenshot.
#
# Run through ctest, which gives the tests' fontconfig file and the rest of
# their environment (tests/support/test_environment.cmake); each script then
# gets empty HOME, XDG and runtime folders of its own here.

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (run tools/install-deps)"; exit 1; }
done

[ -n "${FONTCONFIG_FILE:-}" ] || { echo "no FONTCONFIG_FILE: run the window tests through ctest"; exit 1; }

work=$(mktemp -d)
# XDG_CACHE_HOME stays the suite's: a cache holds nothing a test could change.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_STATE_HOME=$HOME/.local/state
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
xvfb_pid=""
browser_pid=""
server_pids=()
cleanup() {
  [ -n "$browser_pid" ] && kill "$browser_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for p in "${server_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "${KEEP_SHOT:-}" ] && cp "$work/shot.png" "$KEEP_SHOT" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# -noreset: the server keeps running as it is when its last client goes, so
# that the next browser a script starts finds it ready, not resetting.
# A display number drawn at random, not the lowest free one: a number just
# given up by another test's server, still shutting down, would send the
# browser's connection to that dying server. One already in use makes Xvfb
# end at once, and another number is drawn.
mkfifo "$work/display"
display=""
for _ in $(seq 10); do
  Xvfb ":$((1000 + RANDOM % 30000))" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  read -r -t 20 display <"$work/display" && break
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -n "$display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"
mkdir "$work/cwd"
cd "$work/cwd"  # the browser reads config.txt from here

# Starts the browser with the given arguments and waits for its window ($wid).
# Its standard output goes to $work/out.txt, its standard error to
# $work/err.txt.
start_browser() {
  "$browser" "$@" >"$work/out.txt" 2>"$work/err.txt" &
  browser_pid=$!
  wid=""
  # The renderer may replace the first window it is given: the window is
  # the one found twice in a row.
  # A loaded machine may take a while to show it.
  local seen=""
  for _ in $(seq 300); do
    wid=$(xdotool search --onlyvisible --pid "$browser_pid" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && [ "$wid" = "$seen" ] && break
    seen=$wid
    kill -0 "$browser_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$wid" ]; then
    local state="still running"
    kill -0 "$browser_pid" 2>/dev/null || { state="ended"; wait "$browser_pid" || state="ended with status $?"; }
    fail "no window appeared for '$*' (browser $state): $(tail -3 "$work/err.txt")"
  fi
  # With a page to show, the first frame names the window after it: until
  # then the window may be mapped but not yet painted.
  if [ $# -gt 0 ]; then
    for _ in $(seq 150); do
      [ "$(xdotool getwindowname "$wid" 2>/dev/null || true)" != "Browser" ] && break
      sleep 0.1
    done
  fi
  # Keyboard input goes to the window under the pointer.
  xdotool mousemove --window "$wid" 600 400
  sleep 0.5
}

# Asks the browser to quit (SIGTERM becomes a quit event) and checks it ends
# with status 0.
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
  [ "$status" -eq 0 ] || fail "browser exited with $status: $(tail -n 40 "$work/err.txt")"
}

# Waits for the browser process to end by itself and checks status 0.
expect_exit() {
  local status=0
  for _ in $(seq 50); do
    kill -0 "$browser_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$browser_pid" 2>/dev/null && fail "browser did not end"
  wait "$browser_pid" || status=$?
  browser_pid=""
  [ "$status" -eq 0 ] || fail "browser exited with $status: $(tail -n 40 "$work/err.txt")"
}

# Starts a server that prints its port first, logging to $work/NAME.log;
# sets $port.
start_server() {
  local name=$1
  shift
  "$@" >"$work/$name.log" &
  server_pids+=($!)
  port=""
  for _ in $(seq 100); do
    # The log may not exist yet: the server's shell makes it.
    port=$(head -1 "$work/$name.log" 2>/dev/null || true)
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || fail "$name did not start"
}

# Types text into the window and gives the frames time to take it. The
# first key may open the prompt line, which takes over from the next frame
# (20 ms) on, so the rest follows after a pause.
type_text() {
  xdotool type "${1:0:1}"
  sleep 0.3
  xdotool type --delay 30 "${1:1}"
  sleep 0.3
}

# Waits up to 10 s for the window title to become $1. The start page loads
# once the window is up, and every page shown names the window: this is how
# a script knows the page is there to be read.
wait_for_title() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname "$wid")" = "$1" ] && return 0
    sleep 0.1
  done
  fail "title: '$(xdotool getwindowname "$wid")', not '$1'"
}

shoot() { import -window "$wid" "$work/shot.png"; }

# "R G B" of one pixel of the last screenshot.
pixel() {
  convert "$work/shot.png" -format \
    "%[fx:int(255*p{$1,$2}.r+0.5)] %[fx:int(255*p{$1,$2}.g+0.5)] %[fx:int(255*p{$1,$2}.b+0.5)]" info:
}

# The brightest red channel in a rectangle of the last screenshot: 255 where
# white ink is drawn.
max_red() {
  convert "$work/shot.png" -crop "$1" +repage -format "%[fx:int(255*maxima.r+0.5)]" info:
}
