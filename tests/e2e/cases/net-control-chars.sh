# A dedicated server, alice in game, and a peer of our own named "eve", a
# line break and "server: alice was kicked", that says a line with a
# carriage return, a line break, terminal escapes and a bell. Neither the
# server's console nor alice's shows a forged line or a control character:
# the name and the line arrive each on one line of their own.
server_and_logged_alice
python3 "$support/abusive_peer.py" forge "$port" "$checksum" > peer.txt 2>&1 || { cp peer.txt out.txt; fail "the peer failed"; }
cp peer.txt out.txt
expect_line "served"
said="eveserver: alice was kicked(\\^0)?: hellobob: forged line\\[2J\\]0;owned end$"
wait_for_output server "$said" 60
wait_for_output alice "$said" 60
for name in server alice; do
  cp "$name.txt" out.txt
  grep -aqE "^(server: alice was kicked|bob: forged line)" "$name.txt" && fail "$name shows a forged line"
  LC_ALL=C grep -aq "$(printf '[\001-\010\013\014\016-\037\177]')" "$name.txt" && fail "$name shows a control character"
done
alice_served_then_quit
