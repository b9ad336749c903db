# A dedicated server with a client in game through a relay that logs, and
# peers of our own that forge. On a slot's own channel, from another port
# of the machine, a whole message far ahead and one cut short, then one far
# ahead from the slot's port: the server follows none, sends the other port
# nothing and takes the slot's next messages. To the client, from a port
# other than its server's, the words only the server says and a message far
# ahead on its channel (its identifier seen on the way): the client takes
# none, prints no forged text, starts no new handshake, stays in game and
# its snapshots go on.
server_and_logged_alice
python3 "$support/forging_peer.py" channel "$port" "$checksum" > channel.txt 2>&1
cat channel.txt server.txt > out.txt
for line in "in game" "far ahead from another port: forger unserved" "cut short from another port: forger unserved" \
    "far ahead from the slot's port: forger unserved" "acknowledged"; do
  expect_line "$line"
done

challenges=$(grep -ac "^sending challenge to " alice.txt)
python3 "$support/forging_peer.py" server "$alice" relay.log > out.txt 2>&1
expect_line "sent"
alice_served_then_quit
cp alice.txt out.txt
grep -aqE "xxxxxxxxxx|forged challenge" alice.txt && fail "alice printed a forged text"
[ "$(grep -ac "^sending challenge to " alice.txt)" -eq "$challenges" ] || fail "alice started her handshake again"
true
