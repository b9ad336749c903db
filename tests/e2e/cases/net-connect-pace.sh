# The connect pace over a map change: a dedicated server of the slice runs
# 40 s of game time with alice in game, a client connects and leaves, and
# the server changes map, which starts its game clock again. Then 45
# clients connect and leave one after the other, fewer than 40 in any ten
# seconds, and one more: each is let in, for the pace runs on a clock no
# map change restarts.
server_and_logged_alice
# The game of alice's last snapshot: its identifier, or its time.
last_snapshot() {
  tr -d '\r' < alice.txt | sed -nE "s/^received snapshot, gameInitId = (-?[0-9]+), gameFrame = [0-9]+, gameTime = ([0-9]+).*/\\$1/p" | tail -1
}
game_time() { last_snapshot 2; }
deadline=$((SECONDS + 600))
until [ "$(game_time)" -ge 40000 ] 2> /dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || { cp alice.txt out.txt; fail "the game clock did not reach 40 s"; }
  sleep 0.5
done
python3 "$support/abusive_peer.py" cycle "$port" "$checksum" 1 0 > first.txt 2>&1 || { cp first.txt out.txt; fail "the first connect failed"; }
cp first.txt out.txt
expect_line "cycled 1"
init=$(last_snapshot 1)
echo nextMap > server.in
deadline=$((SECONDS + 300))
until [ "$(last_snapshot 1)" != "$init" ]; do
  [ "$SECONDS" -lt "$deadline" ] || { cp alice.txt out.txt; fail "alice did not follow the map change"; }
  sleep 0.2
done
python3 "$support/abusive_peer.py" cycle "$port" "$checksum" 45 0.3 > cycle.txt 2>&1 || { cp cycle.txt out.txt; fail "the cycle failed"; }
cp cycle.txt out.txt
expect_line "cycled 45"
grep -aqE "^slot [0-9]+$" cycle.txt || fail "the last connect was refused"
cp server.txt out.txt
grep -aq ": connects too often, refused" server.txt && fail "a connect was refused as too frequent"
alice_served_then_quit
