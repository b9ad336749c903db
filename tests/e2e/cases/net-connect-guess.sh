# A dedicated server, alice in game through a relay that logs, and a
# stranger on alice's address with a port of its own that connects 50
# times under alice's identifier. While alice still sends, her slot is not
# handed to the other port: the stranger gets no connect response, the
# server says so once and refuses the burst of connects with one line,
# and alice's snapshots go on.
server_and_logged_alice
wait_for_count alice "^received snapshot, gameInitId = " 20 60
python3 "$support/abusive_peer.py" connect "$port" "$checksum" relay.log > peer.txt 2>&1 || { cp peer.txt out.txt; fail "the peer failed"; }
cp peer.txt out.txt
grep -aqE "^connects 50 answered [0-9]+ taken 0$" peer.txt || fail "the stranger took a slot"
cp server.txt out.txt
[ "$(grep -ac "connect for the slot of a client still sending from another port, refused$" server.txt)" -eq 1 ] ||
  fail "the refusal was not printed once"
[ "$(grep -ac ": connects too often, refused$" server.txt)" -eq 1 ] || fail "the burst of connects was not refused with one line"
[ "$(grep -ac "^sending connect response to " server.txt)" -eq 1 ] || fail "a second connect response was sent"
alice_served_then_quit
