# The server browser between vorn3 processes on this machine, each under
# strace: two dedicated servers on ports 27670 and 27671 (within the scan's
# eight, above the four that other games on the machine take first), bound
# to every address, one with a password and a player; a client on 127.0.0.1
# scans the LAN, its broadcast going to 127.255.255.255, and lists both with
# name, ping and address. A windowed client, clicked by the hand of the GUI
# driver, shows them on the main menu's multiplayer page: two rows, the
# players' column head orders them up and then down, the password filter
# hides the open server's row, and the row left joins its server. A server
# with net_master1 set to the master stand-in sends it heartbeats, at its
# map start and when asked; one with net_LANServer set says it sends none.
# No datagram leaves 127.0.0.0/8, and a server with the default masters
# sends none to one.
driver=$vorn3
vorn3="$tree/traced-vorn3"
traced "$game" "$vorn3"
traced "$driver" "$tree/traced-user"
python3 "$support/master_stand_in.py" --log heartbeats.log > master.txt &
background_pids+=($!)
wait_for_line master.txt "^[0-9]+$" 30 || fail "no master stand-in"
master=$(head -1 master.txt)
tag=$$
background alpha +set net_port 27670 +set net_serverDedicated 1 +set si_name "alpha $tag" +set si_usePass 1 +set g_password pw \
  +set net_master1 "127.0.0.1:$master" +spawnServer slice
wait_for_output alpha "^Server spawned on port 2767[01]" 120
wait_for_output alpha "^slice: main" "$hang"
background beta +set net_port 27671 +set net_serverDedicated 1 +set si_name "beta $tag" +spawnServer slice
wait_for_output beta "^Server spawned on port 2767[01]" 120
wait_for_output beta "^slice: main" "$hang"
alpha_port=$(grep -aoE "^Server spawned on port [0-9]+" alpha.txt | grep -oE "[0-9]+$")
beta_port=$(grep -aoE "^Server spawned on port [0-9]+" beta.txt | grep -oE "[0-9]+$")

# The map start's heartbeat, then one asked for.
wait_for_output alpha "^Sending heartbeat to localhost:$master$" 60
wait_for_line master.txt "^heartbeat 127\.0\.0\.1:$alpha_port$" 60 || { cp master.txt out.txt; fail "no heartbeat at the map start"; }
echo heartbeat > alpha.in
for _ in $(seq 1 600); do
  [ "$(grep -c "^heartbeat 127\.0\.0\.1:$alpha_port$" heartbeats.log)" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c "^heartbeat 127\.0\.0\.1:$alpha_port$" heartbeats.log)" -ge 2 ] ||
  { cp master.txt out.txt; fail "the heartbeat command sent none"; }
cp beta.txt out.txt
expect_line "no master server is set (net_master0 to net_master4), no heartbeat sent"
echo "set net_LANServer 1" > beta.in
echo heartbeat > beta.in
wait_for_output beta "^net_LANServer is enabled\. Not sending heartbeats$" 60

background client +set com_skipRenderer 1 +set net_ip 127.0.0.1
echo LANScan > client.in
wait_for_output client "^Scanned for servers on the LAN$" 120
echo listServers > client.in
wait_for_output client "^ *[0-9]+: beta $tag [0-9]+ms \(localhost:$beta_port\)$" 60
wait_for_output client "^ *[0-9]+: alpha $tag [0-9]+ms \(localhost:$alpha_port\)$" 60

# A player on alpha, so that the players' column orders the two rows.
background player +set com_skipRenderer 1 +set net_verbose 1 +set password pw +connect "127.0.0.1:$alpha_port"
wait_for_output player "^received first snapshot, gameInitId = " "$hang"

# The multiplayer page: the button below the others, then its LAN button.
window_background window "$tree/traced-user" +set net_ip 127.0.0.1 +set net_verbose 1 +set password pw
window=$(last_background)
shots=0
capture() {
  shots=$((shots + 1))
  say window screenshot
  wait_for_output window "^Wrote screenshots/shot0000$shots.tga" 60
}
say window "userClick 120 356"
capture
say window "userClick 280 106"
say window listServers
for _ in $(seq 1 600); do
  grep -aqE "^ *[0-9]+: alpha $tag " window.txt && grep -aqE "^ *[0-9]+: beta $tag " window.txt && break
  say window listServers
done
grep -aqE "^ *[0-9]+: alpha $tag " window.txt && grep -aqE "^ *[0-9]+: beta $tag " window.txt ||
  { cp window.txt out.txt; fail "the window's scan found not both servers"; }
capture
# The players' head: up (beta's none first), then down.
say window "userClick 441 131"
capture
say window "userClick 441 131"
capture
# The password filter's first step: only servers with a password.
say window "userClick 370 264"
say window gui_filter_password
wait_for_output window '"gui_filter_password" is:"1"' 60
capture
# The row left, then Join.
say window "userClick 300 145"
say window "userClick 575 106"
wait_for_output window "^\"[0-9]+\" resolved to localhost:$alpha_port$" 60
wait_for_output window "^received first snapshot, gameInitId = " "$hang"

for name in window client player alpha beta; do
  echo quit > "$name.in"
  wait_for_output "$name" "^Shutdown event system" 120
done
wait "$window"
cp window.txt out.txt
grep -aq "AddressSanitizer\|runtime error" window.txt && fail "a sanitizer reported in the window"
PYTHONPATH="$support" python3 - $(find S_window -name 'shot0000*.tga' | sort) <<'PY' || fail "the multiplayer page does not show the servers as it should"
import sys
from virtual_screen import load
page, listed, up, down, filtered = (load(name) for name in sys.argv[1:])
# The list at 250, 140 to 610, 250; the names' column its first 146 pixels.
def rows(shot):
    """The list's rows of light text, top down, each as the width of its
    name: "alpha <tag>" is a letter wider than "beta <tag>"."""
    found, current = [], []
    for y in range(140, 250):
        lit = [x for x in range(252, 394) if min(shot(x, y)) > 40]
        if lit:
            current += lit
        elif current:
            found.append(max(current) - min(current))
            current = []
    if current:
        found.append(max(current) - min(current))
    return found
assert rows(page) == [], "rows before any scan: %s" % rows(page)
assert len(rows(listed)) == 2, rows(listed)
beta, alpha = sorted(rows(listed))
assert alpha > beta + 2, (alpha, beta)
def same(a, b):
    return len(a) == len(b) and all(abs(x - y) <= 1 for x, y in zip(a, b))
# Up: beta without players first; down: alpha first; the password filter
# leaves alpha alone.
assert same(rows(up), [beta, alpha]), (rows(up), beta, alpha)
assert same(rows(down), [alpha, beta]), (rows(down), beta, alpha)
assert same(rows(filtered), [alpha]), (rows(filtered), alpha)
PY
stayed_on_machine 5
broadcasts=$(cat strace.*.txt | grep -ac 'sin_addr=inet_addr("127.255.255.255")')
# Two scans, each to the eight ports.
[ "$broadcasts" -eq 16 ] || fail "not sixteen broadcasts on the loopback network but $broadcasts"
# beta named no master: nothing of it reached the stand-in.
grep -q "127\.0\.0\.1:$beta_port" master.txt && { cp master.txt out.txt; fail "beta sent to a master"; }
grep -aq "AddressSanitizer\|runtime error" alpha.txt beta.txt client.txt player.txt && fail "a sanitizer reported"
true
