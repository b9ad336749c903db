# A dedicated server, alice in game through a relay on 127.0.0.1, and a
# stranger there with a slot of its own that connects 40 times a second
# from another port under its identifier. Its refused connects use up none
# of the address's allowance: bob, a new client of that address, comes
# in, alice reconnects, and no connect is refused as too frequent. Then
# clients connect and leave in a burst until the address has taken its 40
# slots of ten seconds: the next is refused and told why.
server_and_logged_alice
python3 "$support/abusive_peer.py" pace "$port" "$checksum" 20 > pace.txt 2>&1 &
background_pids+=($!)
wait_for_line pace.txt "^pacing$" 60 || { cp pace.txt out.txt; fail "no pace"; }
background bob +set com_skipRenderer 1 +set net_verbose 1 +set ui_name bob +connect "127.0.0.1:$port"
wait_for_output bob "^received first snapshot, gameInitId = " "$hang"
echo "reconnect" > alice.in
wait_for_count alice "^received first snapshot, gameInitId = " 2 "$hang"
wait_for_line pace.txt "^connects [0-9]+ taken [0-9]+ refused [0-9]+$" 120 || { cp pace.txt out.txt; fail "the pace did not end"; }
cp pace.txt out.txt
connects=$(sed -n 's/^connects \([0-9]*\) .*/\1/p' pace.txt)
[ "$connects" -ge 40 ] || fail "only $connects connects"
cp server.txt out.txt
grep -aq ": connects too often, refused" server.txt && fail "refused connects used up the address's allowance"
python3 "$support/abusive_peer.py" cycle "$port" "$checksum" 41 0 > cycle.txt 2>&1 || { cp cycle.txt out.txt; fail "the cycle failed"; }
cp cycle.txt out.txt
cycled=$(sed -n 's/^cycled \([0-9]*\)$/\1/p' cycle.txt)
[ -n "$cycled" ] && [ "$cycled" -le 40 ] || fail "$cycled clients came in"
expect_line "refused: connects too often from this address, refused for a few seconds"
alice_served_then_quit
