# The map cycle: a dedicated server on the arena with a warm-up, alice and
# bob, two real clients without a renderer. The countdown waits until both
# are ready: alice's ready alone starts nothing, bob's starts it. Alice
# kills herself, so at the time limit bob leads and the match ends; after
# the review the server runs the shipped map cycle, which names the slice,
# and both clients follow the server there and play on.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +set developer 1 +set si_gameType braskDM +set si_fragLimit 5 +set si_timeLimit 1 +set si_warmup 1 \
  +set g_countDown 4 +set g_gameReviewPause 2 +spawnServer arena
wait_for_output server "^arena: main$" "$hang"
wait_for_output server "^2 spawns \(2 initials\)$" 10
for name in alice bob; do
  background "$name" +set com_skipRenderer 1 +set net_verbose 1 +set developer 1 +set ui_name "$name" +connect "127.0.0.1:$port"
done
for name in alice bob; do
  wait_for_output "$name" "^received first snapshot, gameInitId = " "$hang"
  wait_for_output server "$name entered the game" 60
done
wait_for_output server "^INACTIVE -> WARMUP$" 60

# Alice's ready reaches the server; with bob not ready the warm-up goes on.
echo "set ui_ready Ready" > alice.in
wait_for_output server "^alice is ready$" 60
echo "set ui_ready Ready" > bob.in
wait_for_output server "^bob is ready$" 60
grep -an "is ready$\|^WARMUP -> COUNTDOWN$" server.txt | cut -d: -f2- | tr '\n' '|' > order.txt
[ "$(cat order.txt)" = "alice is ready|bob is ready|" ] || [ "$(cat order.txt)" = "alice is ready|bob is ready|WARMUP -> COUNTDOWN|" ] ||
  { cp server.txt out.txt; fail "the countdown began before both were ready: $(cat order.txt)"; }
wait_for_output server "^WARMUP -> COUNTDOWN$" 60
wait_for_output server "^COUNTDOWN -> GAMEON$" 60
wait_for_output alice "^COUNTDOWN -> GAMEON$" 60

# Alice's suicide leaves bob the one leader when the minute runs out.
echo kill > alice.in
wait_for_output server "^alice killed himself$" 30
wait_for_output server "^GAMEON -> GAMEREVIEW$" 180
wait_for_output server "^GAMEREVIEW -> NEXTGAME$" 60
wait_for_output server "^map cycle script: 'mapcycle.scriptcfg'$" 30
# The cycle named the slice: the server loads it, the clients follow, and
# the next match on it counts down for both once both are ready again.
wait_for_output server "^slice: main$" "$hang"
wait_for_count server "^INACTIVE -> WARMUP$" 2 60
for name in alice bob; do
  wait_for_output "$name" "^slice: main$" "$hang"
  wait_for_count "$name" "^server: $name entered the game$" 2 60
  echo "set ui_ready Ready" > "$name.in"
done
wait_for_count server "^WARMUP -> COUNTDOWN$" 2 60
for name in alice bob; do
  wait_for_count "$name" "^WARMUP -> COUNTDOWN$" 2 60
done
grep -aq "^dropped\|^Server disconnected" alice.txt bob.txt && { cat alice.txt bob.txt > out.txt; fail "a client was dropped"; }

for name in alice bob server; do echo quit > "$name.in"; done
wait_for_output server "^Shutdown event system" 120
grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt bob.txt &&
  { cat server.txt alice.txt bob.txt > out.txt; fail "a sanitizer reported"; }
true
