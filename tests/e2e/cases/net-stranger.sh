# A dedicated server, alice in game through a relay that logs, and a
# stranger on alice's address (127.0.0.1) with a port of its own. Datagrams
# naming channels no one has and datagrams naming alice's draw the same
# answer, so no answer tells alice's identifier; whole messages on alice's
# channel at sequences 100 and more past hers move it nowhere: the server
# follows no other port, and alice's snapshots go on.
server_and_logged_alice
wait_for_count alice "^received snapshot, gameInitId = " 20 60
python3 "$support/abusive_peer.py" stranger "$port" relay.log > peer.txt 2>&1 || { cp peer.txt out.txt; fail "the peer failed"; }
cp peer.txt out.txt
expect_line "swept"
answers=$(sed -n 's/^answers wrong \([0-9]*\) right \([0-9]*\)$/\1 \2/p' peer.txt)
[ -n "$answers" ] || fail "no answers counted"
read -r wrong right <<< "$answers"
[ "$wrong" -eq "$right" ] || fail "unknown channels drew $wrong answers, alice's $right"
cp server.txt out.txt
grep -aq "fixing up a translated port" server.txt && fail "the server followed the stranger's port"
grep -aE "^client 0 " server.txt | grep -av "connected\.$" > /dev/null && fail "alice was dropped"
alice_served_then_quit
