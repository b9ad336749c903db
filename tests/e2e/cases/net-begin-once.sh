# A dedicated server with a client in game, and a peer of our own in a slot
# that sends one message naming another game instance with a last sequence
# far ahead (as a datagram hit on its way may), then plays on: the slot is
# not begun a second time over its player, the server keeps its map, and
# both players stay served.
server_and_logged_alice
python3 "$support/forging_peer.py" stale-init "$port" "$checksum" > peer.txt 2>&1
cat peer.txt server.txt > out.txt
expect_line "in game"
expect_line "served"
grep -aqE "spawn_entnum|Failed to spawn player|has begun already" server.txt && fail "the slot was begun again"
alice_served_then_quit
