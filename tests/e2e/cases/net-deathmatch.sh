# A deathmatch on a dedicated server: alice, a real client, and bob, a peer
# of our own that plays by hand, join; the match warms up, counts down and
# starts. Bob asks to be killed: his suicide is a frag against him, which
# both consoles print. Client requests no client may send are refused with
# a printed line and the match goes on. At the time limit alice leads 0 to
# -1, so the match ends (no sudden death) with the time-limit line, the
# review passes, and without a map cycle the next warm-up begins.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +set developer 1 +set si_gameType braskDM +set si_fragLimit 2 +set si_timeLimit 1 +set si_warmup 0 \
  +set g_countDown 4 +set g_gameReviewPause 2 +set g_mapCycle "" +spawnServer slice
wait_for_output server "^slice: main" "$hang"
# alice goes through a relay that only logs: its connect shows the data
# checksum bob needs to take a slot.
logging_relay "$port"
background alice +set com_skipRenderer 1 +set net_verbose 1 +set developer 1 +set ui_name alice +connect "127.0.0.1:$(head -1 relay.txt)"
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
wait_for_output server "^INACTIVE -> WARMUP$" 60
checksum=$(python3 "$support/hostile_peer.py" checksum relay.log) || fail "no connect in the relay's log"
# One player does not start a match.
grep -aq "^WARMUP -> COUNTDOWN$" server.txt && { cp server.txt out.txt; fail "a countdown with one player"; }

python3 "$support/hostile_peer.py" player "$port" "$checksum" bob . > bob.txt 2>&1 &
background_pids+=($!)
wait_for_line bob.txt "^slot [0-9]+$" 60 || { cp bob.txt out.txt; fail "bob took no slot"; }
wait_for_output alice "bob entered the game" 60
wait_for_output server "^WARMUP -> COUNTDOWN$" 60
wait_for_output server "^COUNTDOWN -> GAMEON$" 60
# The client takes the state from the snapshots.
wait_for_output alice "^COUNTDOWN -> GAMEON$" 60

peer_sends_server_messages bob

# The minute runs out: a single leader, so a review and no sudden death.
wait_for_output server "^GAMEON -> GAMEREVIEW$" 180
wait_for_output alice "Time limit hit$" 30
for name in server alice; do
  grep -aq "SUDDENDEATH" "$name.txt" && { cp "$name.txt" out.txt; fail "$name: sudden death with a leader"; }
done
wait_for_output server "^GAMEREVIEW -> NEXTGAME$" 60
wait_for_output server "^no map cycle script set \(g_mapCycle\)$" 60
wait_for_output server "^NEXTGAME -> WARMUP$" 60
# The next match counts down again with both players in.
deadline=$((SECONDS + 60))
until [ "$(grep -ac '^WARMUP -> COUNTDOWN$' server.txt)" -ge 2 ] || [ $SECONDS -ge $deadline ]; do sleep 0.2; done
[ "$(grep -ac '^WARMUP -> COUNTDOWN$' server.txt)" -ge 2 ] || { cp server.txt out.txt; fail "no second countdown"; }
grep -aq "^dropped" bob.txt && { cp bob.txt out.txt; fail "bob was dropped"; }

touch bob.quit
wait_for_line bob.txt "^left$" 30
echo quit > alice.in
echo quit > server.in
wait_for_output server "^Shutdown event system" 120
grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt && { cat server.txt alice.txt > out.txt; fail "a sanitizer reported"; }
true
