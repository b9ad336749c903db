# A dedicated server with a client in game through a relay that logs, and
# peers of our own that forge. On a slot's own channel, from another port
# of the machine, a whole message far ahead and one cut short, then one far
# ahead from the slot's port: the server follows none, sends the other port
# nothing and takes the slot's next messages. To the client, from a port
# other than its server's, the words only the server says and a message far
# ahead on its channel (its identifier seen on the way): the client takes
# none, prints no forged text, starts no new handshake, stays in game and
# its snapshots go on.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +spawnServer slice
server=$(last_background)
wait_for_output server "^slice: main" 120
logging_relay "$port"
background alice +set com_skipRenderer 1 +set net_verbose 2 +set ui_name alice +connect "127.0.0.1:$(head -1 relay.txt)"
alice=$(last_background)
wait_for_output alice "^received first snapshot, gameInitId = " 120
checksum=$(python3 "$support/hostile_peer.py" checksum relay.log) || fail "no connect in the relay's log"

python3 "$support/forging_peer.py" channel "$port" "$checksum" > channel.txt 2>&1
cat channel.txt server.txt > out.txt
for line in "in game" "far ahead from another port: forger unserved" "cut short from another port: forger unserved" \
    "far ahead from the slot's port: forger unserved" "acknowledged"; do
  expect_line "$line"
done

challenges=$(grep -ac "^sending challenge to " alice.txt)
python3 "$support/forging_peer.py" server "$alice" relay.log > forged.txt 2>&1
cat forged.txt > out.txt
expect_line "sent"
count=$(grep -ac "^received snapshot, gameInitId = " alice.txt)
wait_for_count alice "^received snapshot, gameInitId = " $((count + 20)) 60
cp alice.txt out.txt
grep -aqE "xxxxxxxxxx|forged challenge" alice.txt && fail "alice printed a forged text"
[ "$(grep -ac "^sending challenge to " alice.txt)" -eq "$challenges" ] || fail "alice started her handshake again"
kill -0 "$server" 2> /dev/null || { cp server.txt out.txt; fail "the server ended"; }
echo quit > alice.in
echo quit > server.in
wait_for_output server "^Shutdown event system" 60
wait_for_output alice "^Shutdown event system" 60
grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt && { cat server.txt alice.txt > out.txt; fail "a sanitizer reported"; }
true
