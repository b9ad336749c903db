# A dedicated server, alice in game, and a peer of our own under a name of
# 40 characters that sends 122 chat lines within one server frame: the
# lines the server would relay to every player, name and all, would fill
# their reliable rings. The server relays what one client may make it
# queue for alice, refuses the rest of that client's lines with one line,
# drops no one and keeps running; alice's snapshots go on.
server_and_logged_alice
python3 "$support/abusive_peer.py" chat "$port" "$checksum" > peer.txt 2>&1 || { cp peer.txt out.txt; fail "the peer failed"; }
kill -0 "$server" 2> /dev/null || { cp server.txt out.txt; fail "the server ended"; }
cp peer.txt out.txt
expect_line "flooded"
expect_line "served"
cp server.txt out.txt
refused="^client 1: client 0 may be sent no more of the others' messages this second: refused$"
[ "$(grep -acE "$refused" server.txt)" -eq 1 ] || fail "the refusal was not printed once"
grep -aqE "^client [0-9]+ .*(overflow|#str_07136)" server.txt && fail "a client was dropped"
grep -aqE "^(\\(spectating\\) )?m{40}: m{120}$" server.txt || fail "none of the lines was relayed"
alice_served_then_quit
