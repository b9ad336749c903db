# A dedicated server, alice in game through a relay that logs, and
# strangers on alice's address (127.0.0.1) with ports of their own. A
# connect under alice's identifier is answered as one under any other:
# each takes a slot of its own, and alice keeps hers. Then 512 whole
# messages on alice's channel from a third port, at sequences 32 apart from
# just past her last, move it nowhere while her own port still sends, and
# her snapshots go on.
server_and_logged_alice
wait_for_count alice "^received snapshot, gameInitId = " 20 60
python3 "$support/abusive_peer.py" usurp "$port" "$checksum" relay.log > peer.txt 2>&1 || { cp peer.txt out.txt; fail "the peer failed"; }
cp peer.txt out.txt
own=$(sed -n 's/^own: //p' peer.txt)
other=$(sed -n 's/^other: //p' peer.txt)
[[ "$own" == slot* && "$other" == slot* ]] || fail "alice's identifier drew '$own', another '$other'"
[ "$own" != "slot 0" ] || fail "the stranger was given alice's slot"
expect_line "swept"
cp server.txt out.txt
grep -aq "fixing up a translated port" server.txt && fail "the server followed the stranger's port"
grep -aE "^client 0 " server.txt | grep -av "connected\.$" > /dev/null && fail "alice was dropped"
alice_served_then_quit
