#!/usr/bin/env bash
# The built browser in a real X window (Xvfb), started on addresses of a
# loopback server, read back through its title and screenshots.
#   network_page.sh BROWSER SERVE-DIRECTORY FIXTURE-DIR
set -euo pipefail
browser=$(realpath "$1")
serve=$(realpath "$2")
fixtures=$(realpath "$3")
source "$(dirname "$0")/lib.sh"

mkdir "$work/site"
cp "$fixtures/page.txt" "$fixtures/page.gopher" "$work/site/"
head -c 5000001 /dev/zero | tr '\0' 'x' >"$work/site/big.txt"
start_server site "$serve" "$work/site"
site="127.0.0.1:$port"

# The text fixture over HTTP and as a Gopher text item: shown from the first
# frame like the file itself, titled with its address, its address on the
# link colour at column 15.
for address in "http://$site/page.txt" "gopher://$site/0/page.txt"; do
  start_browser "$address"
  wait_for_title "$address"
  shoot
  [ "$(pixel $((15 * 8 + 7)) 0)" = "0 0 255" ] || fail "link cell for $address: $(pixel $((15 * 8 + 7)) 0)"
  [ "$(max_red 112x16+0+0)" = "255" ] || fail "no text on the first row for $address"
  [ "$(max_red 80x16+0+16)" = "255" ] || fail "no text on the second row for $address"
  stop_browser
done

# A Gopher menu: an information row, then a link row.
start_browser "gopher://$site/1/page.gopher"
wait_for_title "gopher://$site/1/page.gopher"
shoot
[ "$(pixel 7 0)" = "0 0 0" ] || fail "the information row is a link: $(pixel 7 0)"
[ "$(max_red 104x16+0+0)" = "255" ] || fail "no text on the information row"
[ "$(pixel 7 16)" = "0 0 255" ] || fail "the menu item is no link: $(pixel 7 16)"
stop_browser

# A page larger than 5,000,000 bytes is refused: the window stays empty but
# for the message in the status line, which standard error repeats.
# The refusal comes once the server has sent the limit's worth, which a
# loaded machine may take a while to read.
start_browser "http://$site/big.txt"
for _ in $(seq 100); do
  shoot
  [ "$(max_red 640x16+0+464)" = "255" ] && break
  sleep 0.1
done
[ "$(max_red 640x464+0+0)" = "0" ] || fail "a refused page was shown"
[ "$(max_red 640x16+0+464)" = "255" ] || fail "no message in the status line"
stop_browser
grep -qx "Too large: 5,000,001 bytes (limit 5,000,000)" "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
echo "network window tests passed"
