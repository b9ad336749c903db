# A dedicated server with a remote console password, and 76 strangers of
# 127.0.0.0/24 each guessing it once: each takes an entry of the guard's
# table of guessers. The administrator from an address of its own is
# answered within seconds, and the strangers drew one answer each at most.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set net_serverRemoteConsolePassword secret +spawnServer slice
wait_for_output server "^slice: main" "$hang"
python3 "$support/abusive_peer.py" crowd "$port" secret > peer.txt 2>&1 || { cp peer.txt out.txt; fail "the peer failed"; }
cp peer.txt out.txt
strangers=$(sed -n 's/^strangers \([0-9]*\) answered$/\1/p' peer.txt)
[ -n "$strangers" ] && [ "$strangers" -le 76 ] || fail "the strangers drew $strangers answers"
after=$(sed -n 's/^administrator answered after \([0-9]*\) s$/\1/p' peer.txt)
[ -n "$after" ] && [ "$after" -le 10 ] || fail "the administrator was not answered within 10 s"
wait_for_output server "^rcon from 127\.0\.0\.250:[0-9]+: si_name$" 30
echo quit > server.in
wait_for_output server "^Shutdown event system" 60
grep -aq "AddressSanitizer\|runtime error" server.txt && { cp server.txt out.txt; fail "a sanitizer reported"; }
true
