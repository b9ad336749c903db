# A dedicated server and two clients, separate vorn3 processes on
# 127.0.0.1, through the real sockets. Both clients join and reach the game;
# a query from a peer of its own lists both players in slot order; one
# client's disconnect frees its slot, and the other, killed, times out.
port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkfifo server.in alice.in bob.in
# Each process reads its console from a pipe that stays open.
sleep infinity > server.in & hold_server=$!
sleep infinity > alice.in & hold_alice=$!
sleep infinity > bob.in & hold_bob=$!
# The processes end with the case, whatever its outcome; ctest's limit catches a hang.
pids=()
cleanup() { kill "${pids[@]}" "$hold_server" "$hold_alice" "$hold_bob" 2> /dev/null; wait 2> /dev/null; }
trap 'cleanup; rm -rf "$tree"' EXIT
"$vorn3" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set net_serverDedicated 1 \
  +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 +set net_serverClientTimeout 4 +spawnServer slice \
  < server.in > server.txt 2>&1 &
pids+=($!)
wait_for_line server.txt "Server spawned on port $port" 120 || { cp server.txt out.txt; fail "no server"; }
wait_for_line server.txt "^slice: main" 120 || { cp server.txt out.txt; fail "the server loaded no map"; }
client() {
  local name=$1
  mkdir -p "S_$name" "C_$name"
  "$vorn3" +set fs_basepath B +set fs_savepath "S_$name" +set fs_configpath "C_$name" \
    +set com_skipRenderer 1 +set net_verbose 1 +set ui_name "$name" +connect "127.0.0.1:$port" \
    < "$name.in" > "$name.txt" 2>&1 &
  pids+=($!)
}
client alice
alice=${pids[-1]}
wait_for_line alice.txt "received first snapshot, gameInitId = " 120 || { cp alice.txt out.txt; fail "alice is not in game"; }
client bob
wait_for_line bob.txt "received first snapshot, gameInitId = " 120 || { cp bob.txt out.txt; fail "bob is not in game"; }
for name in alice bob; do
  cp "$name.txt" out.txt
  for pattern in "^sending challenge to localhost:$port$" "^received challenge response 0x[0-9a-f]+ from localhost:$port$" \
      "^received connect response from localhost:$port$"; do
    grep -aqE "$pattern" out.txt || fail "$name: no line '$pattern'"
  done
done
cp server.txt out.txt
for pattern in "^sending challenge 0x[0-9a-f]+ to localhost:[0-9]+$" \
    "^challenge from localhost:[0-9]+ connecting with [0-9]+ ping$" "^sending connect response to localhost:[0-9]+$"; do
  [ "$(grep -acE "$pattern" out.txt)" -ge 2 ] || fail "the server printed no two lines '$pattern'"
done

# Both players, in slot order, with their pings.
python3 "$support/hostile_peer.py" getinfo "$port" > info.txt || { cp info.txt out.txt; fail "no answer to getInfo"; }
grep -qx "players 2" info.txt && grep -qE "^0 alice [0-9]+$" info.txt && grep -qE "^1 bob [0-9]+$" info.txt ||
  { cp info.txt out.txt; fail "the answer does not list alice and bob"; }

# bob leaves: its slot is free at once.
echo disconnect > bob.in
wait_for_line server.txt "^client 1 left the game$" 60 || { cp server.txt out.txt; fail "bob's leaving was not seen"; }
python3 "$support/hostile_peer.py" getinfo "$port" > info.txt
grep -qx "players 1" info.txt && grep -qE "^0 alice [0-9]+$" info.txt ||
  { cp info.txt out.txt; fail "bob's slot is still listed"; }

# alice's process ends without a word: the server times it out.
kill -9 "$alice"
wait_for_line server.txt "^client 0 timed out$" 60 || { cp server.txt out.txt; fail "alice did not time out"; }
echo quit > bob.in
echo quit > server.in
for pid in "${pids[@]}"; do
  [ "$pid" = "$alice" ] || wait "$pid" 2> /dev/null
done
cp server.txt out.txt
grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt bob.txt && fail "a sanitizer reported"
true
