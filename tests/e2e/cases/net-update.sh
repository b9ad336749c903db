# The version check of a windowed client against the master stand-in, all on
# this machine and under strace, clicked by the hand of the GUI driver on
# the main menu's multiplayer page. The first offer is a shell script to
# download from the HTTP stand-in: it is fetched into the save folder, the
# box says where, and it never runs. The second points to a file:// address
# and is refused with its line. The third is an address to open outside,
# with a shell command after a ";": at the exit the user's URL script gets
# it as its one argument, and no shell runs the command. No datagram leaves
# 127.0.0.0/8.
driver=$vorn3
mkdir -p web S_window
printf '#!/bin/sh\ntouch "%s/ran"\n' "$tree" > web/update.sh
# The user's opener only records what it was given.
printf '#!/bin/sh\nprintf "%%s\\n" "$#" "$1" > "%s/opened.tmp" && mv "%s/opened.tmp" "%s/opened.txt"\n' \
  "$tree" "$tree" "$tree" > S_window/openurl.sh
chmod +x S_window/openurl.sh
python3 "$support/http_test_server.py" --dir web > http.txt &
background_pids+=($!)
wait_for_line http.txt "^[0-9]+$" 30 || fail "no HTTP stand-in"
http=$(head -1 http.txt)
python3 "$support/master_stand_in.py" --offer "1,http://127.0.0.1:$http/update.sh" --offer "1,file:///etc/passwd" \
  --offer "0,http://127.0.0.1/x;touch y" > master.txt &
background_pids+=($!)
wait_for_line master.txt "^[0-9]+$" 30 || fail "no master stand-in"
master=$(head -1 master.txt)
trap 'status=$?; stop_background; keep_failed "$status"' EXIT

traced "$driver" "$tree/traced-user"
# The first master is read-only but for the command line.
window_background window "$tree/traced-user" +set net_ip 127.0.0.1 +set net_master0 "127.0.0.1:$master"
window=$(last_background)
# The multiplayer page, then its "Check for update".
say window "userClick 120 356"
say window "userClick 330 422"
wait_for_output window "^MessageBox: New Version - A new Vorn3 is out$" 60
# Yes.
say window "userClick 195 299"
saved=$(grep -a '"#str_04333"' "$data/strings/english.lang" | cut -d'"' -f4)
where="${saved%%%s*}S_window/[a-z]+/update\\.sh\\."
wait_for_output window "^MessageBox: Download Complete - $where" 60
say window screenshot
wait_for_output window "^Wrote screenshots/shot00001.tga" 60
say window "userClick 320 299"
fetched=$(grep -aoE "^MessageBox: Download Complete - $where" window.txt | grep -oE "S_window/[a-z]+/update\.sh")
cmp web/update.sh "$fetched" || fail "the update is not the file served"
[ -x "$fetched" ] && fail "the update was made executable"
log=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen("http://127.0.0.1:%s/log" % sys.argv[1]).read().decode(), end="")' "$http")
[ "$log" = "/update.sh" ] || fail "fetched: $log"

say window "userClick 330 422"
wait_for_output window "^newVersion: address refused, not http:// or https://: file:///etc/passwd$" 60
say window "userClick 330 422"
wait_for_output window "^MessageBox: New Version - A new Vorn3 is out$" 60
[ "$(grep -ac "^MessageBox: New Version - " window.txt)" -eq 2 ] || fail "the refused offer was shown"
# Yes: the address is opened at the exit, which the answer asks for.
echo "userClick 195 299" > window.in
wait "$window"
status=$?
cp window.txt out.txt
expect_status 0
expect_line "Open URL: http://127.0.0.1/x;touch y"
grep -aqE "^URL script: S_window/+openurl\.sh$" out.txt || fail "the URL script was not found"
wait_for_line opened.txt "^1$" 60 || fail "the URL script did not run"
[ "$(cat opened.txt)" = "$(printf '1\nhttp://127.0.0.1/x;touch y')" ] || fail "the URL script got: $(cat opened.txt)"
for file in ran y S_window/y; do
  [ -e "$file" ] && fail "$file was made"
done
grep -aq "AddressSanitizer\|runtime error" window.txt && fail "a sanitizer reported"
grep -c "^versionCheck 127\.0\.0\.1:" master.txt | grep -qx 3 || { cp master.txt out.txt; fail "not three version checks"; }
stayed_on_machine 1
PYTHONPATH="$support" python3 - $(find S_window -name 'shot00001.tga') <<'PY' || fail "the box does not show"
import sys
from virtual_screen import load, region
box = load(sys.argv[1])
# The message's two lines inside the box (120, 160, 400, 160), light on
# its dark blue, and nothing below them down to the button.
def lit(y0, y1):
    return sum(1 for rgb in region(box, 130, y0, 510, y1, step=1) if min(rgb) > 40)
assert lit(194, 234) > 300 and lit(240, 280) == 0, (lit(194, 234), lit(240, 280))
PY
