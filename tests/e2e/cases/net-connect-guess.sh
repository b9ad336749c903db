# A dedicated server, alice in game through a relay that logs, and a
# stranger on alice's address with a port of its own that connects 50
# times under alice's identifier. While alice still sends, her slot is not
# handed to the other port: the stranger's first connect is answered as
# any other's, with a slot of its own, and the rest, whose challenge it
# used, are refused; no connect counts as too frequent, and alice's
# snapshots go on.
server_and_logged_alice
wait_for_count alice "^received snapshot, gameInitId = " 20 60
python3 "$support/abusive_peer.py" connect "$port" "$checksum" relay.log > peer.txt 2>&1 || { cp peer.txt out.txt; fail "the peer failed"; }
cp peer.txt out.txt
grep -aqE "^connects 50 answered [0-9]+ taken 1$" peer.txt || fail "the stranger did not take one slot of its own"
cp server.txt out.txt
grep -aq ": connects too often, refused$" server.txt && fail "refused connects counted as too frequent"
[ "$(grep -ac "^sending connect response to " server.txt)" -eq 2 ] || fail "not one connect response for each"
grep -aE "^client 0 " server.txt | grep -av "connected\.$" > /dev/null && fail "alice was dropped"
alice_served_then_quit
