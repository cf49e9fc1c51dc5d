#!/usr/bin/env bash
# Downloads in the built browser under Xvfb, typed on its prompt line: one
# that completes into the "dldir" directory and a second of the same name
# beside it, one the server answers with 404, the start-up clean-up of
# temporary files, and quitting while a download is still under way.
#   downloads.sh BROWSER SERVE-DIRECTORY STALL-SERVER FIXTURE-DIR
set -euo pipefail
browser=$(realpath "$1")
serve=$(realpath "$2")
stall=$(realpath "$3")
fixtures=$(realpath "$4")
source "$(dirname "$0")/lib.sh"

# Waits up to ten seconds for a shell condition.
wait_for() {
  for _ in $(seq 100); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Types a ":" command on the prompt line and submits it.
command_line() {
  type_text ":$1"
  xdotool key Return
}

mkdir "$work/site"
cp "$fixtures/page.txt" "$work/site/"
start_server site "$serve" "$work/site"
site_port=$port
start_server stall "$stall"
stall_port=$port

# Sets the time a file was last written to two days ago.
make_old() {
  touch -h -d "2 days ago" "$@"
}

# What a killed browser left in the download directory goes at start-up,
# and nothing else does: not the user's own files, nor one the browser
# itself saved under a name like the old temporary files had.
mkdir saved
for name in .quillmoss-Ab3xY9.part .quillmoss-Recent.part tmp2023 tmp2024; do
  echo part >"saved/$name"
done
make_old saved/.quillmoss-Ab3xY9.part saved/tmp2023 saved/tmp2024

# A download into the directory the settings name.
echo "dldir saved" >config.txt
start_browser
[ ! -e saved/.quillmoss-Ab3xY9.part ] || fail "a stale temporary file was kept"
rm saved/.quillmoss-Recent.part
[ "$(LC_ALL=C ls -A saved | tr '\n' ' ')" = "tmp2023 tmp2024 " ] || fail "start-up removed: $(ls -A saved)"
rm saved/tmp2023 saved/tmp2024
command_line "dl http://127.0.0.1:$site_port/page.txt"
wait_for '[ -f saved/page.txt ]' || fail "nothing saved: $(ls -A saved 2>&1)"
cmp -s saved/page.txt "$fixtures/page.txt" || fail "the saved file differs"
[ "$(ls -A saved)" = "page.txt" ] || fail "left behind: $(ls -A saved)"
grep -qxF "Saved saved/page.txt" "$work/err.txt" || fail "no Saved message: $(cat "$work/err.txt")"

# The same file again goes beside the first.
echo "an edited copy" >saved/page.txt
command_line "dl http://127.0.0.1:$site_port/page.txt"
wait_for '[ -f "saved/page (1).txt" ]' || fail "no second file: $(ls -A saved 2>&1)"
cmp -s "saved/page (1).txt" "$fixtures/page.txt" || fail "the second file differs"
[ "$(cat saved/page.txt)" = "an edited copy" ] || fail "the first file was replaced"
grep -qxF "Saved saved/page (1).txt" "$work/err.txt" || fail "no message: $(cat "$work/err.txt")"

# A missing file: the status row says so, and nothing is saved.
command_line "dl http://127.0.0.1:$site_port/missing.txt"
wait_for 'grep -qxF "Download failed: 404 Not Found" "$work/err.txt"' ||
  fail "no failure message: $(cat "$work/err.txt")"
[ "$(LC_ALL=C ls -A saved | tr '\n' ' ')" = "page (1).txt page.txt " ] || fail "saved: $(ls -A saved)"
stop_browser
rm config.txt

# A file-size limit fails the download instead of ending the browser: no
# file is left and the browser still quits normally.
head -c 200000 /dev/zero >"$work/site/big.txt"
printf '#!/usr/bin/env bash\nulimit -f 8\nexec "%s" "$@"\n' "$browser" >"$work/limited"
chmod +x "$work/limited"
unlimited=$browser
browser=$work/limited
echo "dldir limited" >config.txt
start_browser
command_line "dl http://127.0.0.1:$site_port/big.txt"
wait_for '[ -d limited ]' || fail "the download did not start"
sleep 1
kill -0 "$browser_pid" 2>/dev/null || fail "the browser ended at the file-size limit"
[ -z "$(ls -A limited)" ] || fail "left behind at the limit: $(ls -A limited)"
stop_browser
browser=$unlimited
rm config.txt

# Quitting while a download is under way stops it: the program ends with
# status 0 and leaves nothing in the default directory.
start_browser
command_line "dl http://127.0.0.1:$stall_port/files/report.pdf"
wait_for 'grep -q sent "$work/stall.log"' || fail "the download did not start"
[ -n "$(ls -A Downloads)" ] || fail "no temporary file while downloading"
command_line "q"
expect_exit
[ -z "$(ls -A Downloads)" ] || fail "Downloads holds: $(ls -A Downloads)"
echo "download window tests passed"
