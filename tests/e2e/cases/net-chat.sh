# A dedicated server and two clients, separate vorn3 processes on
# 127.0.0.1: bob's chat line reaches alice; the server kicks bob by name
# and bob is told; a peer of its own, connected as mallory, speaks under
# alice's name, floods chat and user info and calls votes of bad kinds and
# values and voice phrases beyond the list (a spectator's, dropped unheard):
# each refusal is printed, its line arrives under its own name and
# the server keeps serving alice. Alone at last, mallory's frag-limit vote
# passes and is carried out two seconds later. The match abandoned when
# alice leaves goes on at the same map: the peer follows no map change.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +set si_gameType braskDM +set si_fragLimit 10 +set g_mapCycle "" +spawnServer slice
wait_for_output server "^slice: main" "$hang"
# alice goes through a relay that only logs: its connect shows the data
# checksum the peer needs to take a slot.
logging_relay "$port"
background alice +set com_skipRenderer 1 +set net_verbose 1 +set ui_name alice +connect "127.0.0.1:$(head -1 relay.txt)"
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
background bob +set com_skipRenderer 1 +set developer 1 +set net_verbose 1 +set ui_name bob +connect "127.0.0.1:$port"
wait_for_output bob "^received first snapshot, gameInitId = " "$hang"
# Names come with the game: a line spoken before may name "player".
wait_for_output server "^client 1 connected\.$" 120

echo "say hello alice" > bob.in
# Players wait as spectators until the match lets them in: their lines
# may say so. Colour codes do not print.
said() { echo "^(\\((spectating|team)\\) )?$1: $2\$"; }
wait_for_output alice "$(said bob "hello alice")" 60
wait_for_output server "$(said bob "hello alice")" 60

echo "gameKick BOB" > server.in
wait_for_output alice "^server: kicking out client 1 'bob'$" 60
wait_for_output bob "^MessageBox: .*(was kicked|#str_07134)" 60

checksum=$(python3 "$support/hostile_peer.py" checksum relay.log) || fail "no connect in the relay's log"
console_fifo peer
python3 "$support/hostile_peer.py" chat "$port" "$checksum" mallory < peer.in > peer.txt 2>&1 &
background_pids+=($!)
wait_for_line peer.txt "^(sent|not served)" 120 || { cp peer.txt out.txt; fail "the peer did not finish its messages"; }
grep -qx sent peer.txt || { cat peer.txt server.txt > out.txt; fail "the peer was not served after its messages"; }
wait_for_line alice.txt "$(said mallory forged)" 60 || { cat peer.txt server.txt > out.txt; fail "alice: no forged line under mallory's name"; }
cp server.txt out.txt
for line in "client 1: chat under the name 'alice' - sent as 'mallory'" "client 1: unknown vote index 200" \
    "client 1: unknown vote index 8" "client 1: kick vote for client '-1', which holds no player - refused" \
    "client 1: kick vote for client '40', which holds no player - refused" \
    "client 1: kick vote for client '0; quit', which holds no player - refused" \
    "client 1: fraglimit value out of range for vote: 999" "client 1: timelimit value out of range for vote: 1e9" \
    "client 1: map not found: ../../secret" "client 1: no game type named 'quit' - vote refused" \
    "client 1: cast vote while no vote in progress" \
    "client 1: ui_skin of 300 characters cut to 64"; do
  expect_line "$line"
done
grep -qE "$(said mallory "x{127}")" server.txt || fail "the long chat line is not cut to 127 characters"
# The server still serves alice.
echo "say still here" > alice.in
wait_for_output server "$(said alice "still here")" 60

# mallory alone: its own yes is the majority.
echo disconnect > alice.in
wait_for_output server "^client 0 left the game$" 120
echo vote > peer.in
wait_for_output server "^Vote passed$" 60
wait_for_line peer.txt "^(done|dropped)$" 60 || { cp peer.txt out.txt; fail "the peer did not end"; }
echo "si_fragLimit" > server.in
wait_for_output server "si_fragLimit.*20" 30
echo quit > server.in
wait_for_output server "^Shutdown event system" 120
grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt bob.txt && { cp server.txt out.txt; fail "a sanitizer reported"; }
true
