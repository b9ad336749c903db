# A dedicated server and two clients, separate vorn3 processes on
# 127.0.0.1, through the real sockets. Both clients join and reach the game;
# a query from a peer of its own lists both players in slot order; one
# client's disconnect frees its slot, and the other, killed, times out.
# The short time-out is set only for that last step: a client loading the
# map on a busy machine may keep quiet longer.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +spawnServer slice
wait_for_output server "^Server spawned on port $port" 120
wait_for_output server "^slice: main" "$hang"
# bob under strace: nothing of his leaves 127.0.0.0/8.
traced "$game" "$tree/traced-vorn3"
for name in alice bob; do
  program=$vorn3
  [ "$name" = bob ] && program="$tree/traced-vorn3"
  vorn3=$program background "$name" +set com_skipRenderer 1 +set net_verbose 1 +set ui_name "$name" +connect "127.0.0.1:$port"
  [ "$name" = alice ] && alice=$(last_background)
  wait_for_output "$name" "^received first snapshot, gameInitId = " "$hang"
done
for name in alice bob; do
  cp "$name.txt" out.txt
  for pattern in "^sending challenge to localhost:$port$" "^received challenge response 0x[0-9a-f]+ from localhost:$port$" \
      "^received connect response from localhost:$port$"; do
    grep -aqE "$pattern" out.txt || fail "$name: no line '$pattern'"
  done
done
cp server.txt out.txt
for pattern in "^challenge from localhost:[0-9]+ connecting with [0-9]+ ping$" "^sending connect response to localhost:[0-9]+$"; do
  [ "$(grep -acE "$pattern" out.txt)" -ge 2 ] || fail "the server printed no two lines '$pattern'"
done
# The challenge line comes once per address and period: both clients share one.
grep -aqE "^sending challenge 0x[0-9a-f]+ to localhost:[0-9]+$" out.txt || fail "the server printed no challenge line"

# Both players, in slot order, with their pings, once their names have
# come: a client sends its name when the server lets it into the game.
listed() { grep -qx "players 2" info.txt && grep -qE "^0 alice [0-9]+$" info.txt && grep -qE "^1 bob [0-9]+$" info.txt; }
# On a busy machine the names may take long: the limit is for a hang.
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
  python3 "$support/hostile_peer.py" getinfo "$port" > info.txt || { cp info.txt out.txt; fail "no answer to getInfo"; }
  listed && break
  sleep 0.2
done
listed || { cp info.txt out.txt; fail "the answer does not list alice and bob"; }

# bob leaves: its slot is free at once.
echo disconnect > bob.in
wait_for_output server "^client 1 left the game$" 120
python3 "$support/hostile_peer.py" getinfo "$port" > info.txt
grep -qx "players 1" info.txt && grep -qE "^0 alice [0-9]+$" info.txt ||
  { cp info.txt out.txt; fail "bob's slot is still listed"; }

# alice's process ends without a word: the server times it out.
echo "set net_serverClientTimeout 4" > server.in
kill -9 "$alice"
wait "$alice" 2> /dev/null
wait_for_output server "^client 0 timed out$" 120
echo quit > bob.in
echo quit > server.in
wait_for_output server "^Shutdown event system" 120
wait_for_output bob "^Shutdown event system" 120
stayed_on_machine 1
cp server.txt out.txt
grep -aq "AddressSanitizer\|runtime error" server.txt bob.txt && fail "a sanitizer reported"
true
