# A team's skin as another player sees it: a dedicated server runs a team
# deathmatch of the arena in warm-up; alice, a client in a window, enters at
# one of its spots and faces the other, where bob, a peer of our own,
# enters. bob joins the blue team, then the red: where he stands in alice's
# view his body is blue, then red.
vorn3=$game background server +set net_serverDedicated 1 +set si_pure 0 +set net_allowCheats 1 +set developer 1 \
  +set si_maxPlayers 4 +set si_gameType "Team DM" +set si_warmup 1 +set g_balanceTDM 0 +set g_mapCycle "" \
  +spawnServer arena
wait_for_output server "^arena: main" "$hang"
port=$(sed -nE 's/^Server spawned on port ([0-9]+).*/\1/p' server.txt)
logging_relay "$port"

client alice 3 "127.0.0.1:$(head -1 relay.txt)"
frames_until 3 alice "alice entered the game$"
checksum=$(python3 "$support/hostile_peer.py" checksum relay.log) || fail "no connect in the relay's log"
python3 "$support/hostile_peer.py" player "$port" "$checksum" bob . > bob.txt 2>&1 &
background_pids+=($!)
wait_for_line bob.txt "^slot [0-9]+$" 60 || { cp bob.txt out.txt; fail "bob took no slot"; }
slot=$(sed -n 's/^slot //p' bob.txt)
frames_until 3 alice "bob entered the game$"
# alice stands at a spot facing the length of the room.
step 3 alice <<< "console getviewpos"
grep -aE '^\([-0-9.]+ [-0-9.]+ [-0-9.]+\) [-0-9.]+$' alice.txt | tail -1 | grep -qE '^\((96|672) 160 [0-9.]+\) (0|180)(\.0)?$' ||
  { cp alice.txt out.txt; fail "alice is not at a spot facing the other"; }

# bob's team, then alice's capture once his user info reached her (her
# client's own copy of it picks his skin).
team() {
  local infos joins deadline=$((SECONDS + hang))
  infos=$(grep -ac "^received CLIENTINFO for client $slot: " alice.txt)
  joins=$(grep -ac "^bob joined the $1 team$" alice.txt)
  echo "userinfo ui_team $1" > "bob.$2"
  wait_for_line bob.txt "^sent $2$" 30 || { cp bob.txt out.txt; fail "bob did not change team"; }
  until [ "$(grep -ac "^received CLIENTINFO for client $slot: " alice.txt)" -gt "$infos" ] &&
    [ "$(grep -ac "^bob joined the $1 team$" alice.txt)" -gt "$joins" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { cp alice.txt out.txt; fail "alice does not see bob join the $1 team"; }
    step 3 alice <<< "frames 5"
  done
  step 3 alice <<< "frames 20"
  capture 3 alice "$1"
}
team Blue 1
team Red 2

exec 3>&-
touch bob.quit
wait_for_output alice "^Shutdown event system" 120
# Where bob stands, 576 units before alice's eye (a body about 18 x 40
# points of the virtual screen under its middle), his body is what differs
# between the captures: blue in the blue team's skin, red in the red's.
PYTHONPATH="$support" python3 <<'PY' || fail "bob's team skin does not show in alice's view"
from virtual_screen import load, region
blue, red = (region(load("alice/S/brask/%s.tga" % name), 306, 236, 334, 282, 1) for name in ("Blue", "Red"))
body = [(b, r) for b, r in zip(blue, red) if sum(abs(u - v) for u, v in zip(b, r)) > 60]
reddish = sum(1 for b, (r, g, bl) in body if r > bl + 30 and r > g + 30)
bluish = sum(1 for (r, g, bl), _ in body if bl > r + 30 and bl > g + 10)
print("body %d of %d points, blue %d, red %d" % (len(body), len(blue), bluish, reddish))
assert len(body) > len(blue) // 10 and bluish > len(body) * 3 // 4 and reddish > len(body) * 3 // 4
PY
grep -aq "AddressSanitizer\|runtime error" ./*.txt && { cat ./*.txt > out.txt; fail "a sanitizer reported"; }
true
