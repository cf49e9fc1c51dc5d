#!/usr/bin/env bash
# The browser of the sanitizer build as the window tests start it:
#   QUILLMOSS_BROWSER=PATH sanitized_browser.sh ARGS...
# The system's software GL driver is loaded from the start, so that it stays
# loaded to the end: what it keeps until exit is then still reachable when
# LeakSanitizer looks, instead of lying in a library already unloaded, where
# no suppression can name it.
set -euo pipefail
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
if [ -n "$driver" ]; then
  export LD_PRELOAD="$driver${LD_PRELOAD:+ $LD_PRELOAD}"
  # The driver now comes before the sanitizer's runtime, which is fine here.
  export ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
fi
exec "$QUILLMOSS_BROWSER" "$@"
