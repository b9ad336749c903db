# A dedicated server, alice in game, and a peer of our own that sends 36
# changes of its user info, each of a key of 400 digits, in two messages
# that reach the server within one of its frames.
# The server keeps the dictionary to its bounds
# with a line, relays the changes of the frame as one copy, never finds a
# message too large for alice's channel, and alice's snapshots go on.
server_and_logged_alice
python3 "$support/abusive_peer.py" userinfo "$port" "$checksum" > peer.txt 2>&1 || { cp peer.txt out.txt; fail "the peer failed"; }
cp peer.txt out.txt
expect_line "flooded"
expect_line "served"
cp server.txt out.txt
grep -aqE "^client 1: user info of [0-9]+ keys kept to [0-9]+ keys of [0-9]+ bytes, without control characters$" server.txt ||
  fail "the user info was not bounded"
grep -aq "message too large" server.txt && fail "a message grew too large for a channel"
grep -aqE "^client [0-9]+ .*(overflow|#str_07136)" server.txt && fail "a client was dropped"
alice_served_then_quit
