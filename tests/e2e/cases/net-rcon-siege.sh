# A dedicated server with a remote console password; 80 strangers each
# guess it wrong five times, and a new one guesses five times more every
# half second. The administrator from an address of its own, trying every
# half second, is answered within three seconds, and no stranger drew more
# than its five answers.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set net_serverRemoteConsolePassword secret +spawnServer slice
wait_for_output server "^slice: main" "$hang"
python3 "$support/abusive_peer.py" siege "$port" secret > peer.txt 2>&1 || { cp peer.txt out.txt; fail "the peer failed"; }
cp peer.txt out.txt
most=$(sed -n 's/^most answers to one stranger \([0-9]*\)$/\1/p' peer.txt)
[ -n "$most" ] && [ "$most" -le 5 ] || fail "a stranger drew $most answers"
after=$(sed -n 's/^administrator answered after \([0-9]*\) s$/\1/p' peer.txt)
[ -n "$after" ] && [ "$after" -le 3 ] || fail "the administrator was not answered within 3 s"
wait_for_output server "^rcon from 127\.0\.2\.1:[0-9]+: si_name$" 30
echo quit > server.in
wait_for_output server "^Shutdown event system" 60
grep -aq "AddressSanitizer\|runtime error" server.txt && { cp server.txt out.txt; fail "a sanitizer reported"; }
true
