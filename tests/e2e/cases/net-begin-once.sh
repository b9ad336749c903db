# A dedicated server with a client in game, and a peer of our own in a slot
# that sends one message naming another game instance with a last sequence
# far ahead (as a datagram hit on its way may), then plays on: the slot is
# not begun a second time over its player, the server keeps its map, and
# both players stay served.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +spawnServer slice
server=$(last_background)
wait_for_output server "^slice: main" 120
# alice goes through a relay that only logs: its connect shows the data
# checksum the peer needs to take a slot.
logging_relay "$port"
background alice +set com_skipRenderer 1 +set net_verbose 2 +set ui_name alice +connect "127.0.0.1:$(head -1 relay.txt)"
alice=$(last_background)
wait_for_output alice "^received first snapshot, gameInitId = " 120
checksum=$(python3 "$support/hostile_peer.py" checksum relay.log) || fail "no connect in the relay's log"

python3 "$support/forging_peer.py" stale-init "$port" "$checksum" > peer.txt 2>&1
cat peer.txt server.txt > out.txt
expect_line "in game"
expect_line "served"
grep -aqE "spawn_entnum|Failed to spawn player|has begun already" server.txt && fail "the slot was begun again"
count=$(grep -ac "^received snapshot, gameInitId = " alice.txt)
wait_for_count alice "^received snapshot, gameInitId = " $((count + 20)) 60
kill -0 "$server" 2> /dev/null || fail "the server ended"
echo quit > alice.in
echo quit > server.in
wait_for_output server "^Shutdown event system" 60
wait_for_output alice "^Shutdown event system" 60
grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt && { cat server.txt alice.txt > out.txt; fail "a sanitizer reported"; }
true
