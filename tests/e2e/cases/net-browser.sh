# The server browser's console half between vorn3 processes on this
# machine, each under strace: two dedicated servers on ports 27670 and 27671
# (within the scan's eight, above the four that other games on the machine
# take first), bound to every address, one with a password; a
# client on 127.0.0.1 scans the LAN, its broadcast going to 127.255.255.255,
# and lists both with name, ping and address. A server with net_master1 set
# to the master stand-in sends it heartbeats, at its map start and when
# asked; one with net_LANServer set says it sends none. No datagram leaves
# 127.0.0.0/8, and a server with the default masters sends none to one.
vorn3_real=$vorn3
vorn3="$tree/traced-vorn3"
printf '#!/bin/sh\nASAN_OPTIONS=detect_leaks=0 exec strace -f -qq -e trace=sendto,sendmsg,connect -o "strace.$$.txt" %s "$@"\n' \
  "$vorn3_real" > "$vorn3"
chmod +x "$vorn3"
python3 "$support/master_stand_in.py" --log heartbeats.log > master.txt &
background_pids+=($!)
wait_for_line master.txt "^[0-9]+$" 30 || fail "no master stand-in"
master=$(head -1 master.txt)
tag=$$
background alpha +set net_port 27670 +set net_serverDedicated 1 +set si_name "alpha $tag" +set si_usePass 1 +set g_password pw \
  +set net_master1 "127.0.0.1:$master" +spawnServer slice
wait_for_output alpha "^Server spawned on port 2767[01]" 120
wait_for_output alpha "^slice: main" 120
background beta +set net_port 27671 +set net_serverDedicated 1 +set si_name "beta $tag" +spawnServer slice
wait_for_output beta "^Server spawned on port 2767[01]" 120
wait_for_output beta "^slice: main" 120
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

for name in client alpha beta; do
  echo quit > "$name.in"
  wait_for_output "$name" "^Shutdown event system" 120
done
traces=(strace.*.txt)
[ "${#traces[@]}" -eq 3 ] || fail "not three traced processes"
broadcasts=0
for trace in "${traces[@]}"; do
  cp "$trace" out.txt
  outside=$(grep -aoE 'sin_addr=inet_addr\("[0-9.]+"\)' "$trace" | grep -v '"127\.' || true)
  [ -z "$outside" ] || fail "$trace: sent outside 127.0.0.0/8: $outside"
  broadcasts=$((broadcasts + $(grep -ac 'sin_addr=inet_addr("127.255.255.255")' "$trace")))
done
[ "$broadcasts" -eq 8 ] || fail "not eight broadcasts on the loopback network but $broadcasts"
# beta named no master: nothing of it reached the stand-in.
grep -q "127\.0\.0\.1:$beta_port" master.txt && { cp master.txt out.txt; fail "beta sent to a master"; }
grep -aq "AddressSanitizer\|runtime error" alpha.txt beta.txt client.txt && fail "a sanitizer reported"
true
