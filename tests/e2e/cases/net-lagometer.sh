# The lagometer after a real map change: a dedicated server runs a
# deathmatch of the arena; alice, a client in a window, joins, and the
# server's serverNextMap takes the shipped map cycle to the slice, a new
# level that alice loads too. There, over a lit floor, her lagometer shows
# its columns of the snapshots since, and between them the view shows
# through where the image is transparent: the box the lagometer covers is
# the same as with the lagometer off, but for its bars.
vorn3=$game background server +set net_serverDedicated 1 +set si_pure 0 +set net_allowCheats 1 +set developer 1 \
  +set si_maxPlayers 4 +set si_gameType braskDM +set si_fragLimit 10 +set si_timeLimit 0 +set si_warmup 0 \
  +spawnServer arena
wait_for_output server "^arena: main" "$hang"
port=$(sed -nE 's/^Server spawned on port ([0-9]+).*/\1/p' server.txt)
client alice 3 "127.0.0.1:$port" +set ui_showGun 0
frames_until 3 alice "alice entered the game$"
echo serverNextMap > server.in
wait_for_output server "^slice: main" "$hang"
frames_until 3 alice "^slice: main"
until [ "$(grep -ac "alice entered the game$" alice.txt)" -ge 2 ]; do
  step 3 alice <<< "frames 5"
done
echo "script \"\$player1.setOrigin('64 352 0')\"" > server.in
until step 3 alice <<< "console getviewpos"; tail -2 alice.txt | grep -aq "^(64 352 "; do
  step 3 alice <<< "frames 5"
done
step 3 alice <<< "frames 20"
# The lagometer's box at (10, 380), 64 points a side, without its edges;
# a bar's points are red, green or yellow. The newest columns get their
# bars from any snapshot the client ran ahead of or behind, or before which
# the server repeated her user commands (she runs no frames between steps).
cat > lagometer.py <<'PY'
import sys
from virtual_screen import load, region
box = lambda name: region(load("alice/S/brask/%s.tga" % name), 12, 382, 72, 442, 1)
bar = lambda p: max(p) > 200 and min(p) < 60 and p[2] < 60
if __name__ == "__main__":
    sys.exit(0 if sum(1 for p in box(sys.argv[1]) if bar(p)) > 10 else 1)
PY
tries=0
capture 3 alice shown
until PYTHONPATH="$support" python3 lagometer.py shown || [ $((tries += 1)) -ge 20 ]; do
  step 3 alice <<< "frames 5"
  capture 3 alice shown
done
step 3 alice <<< "console net_clientLagOMeter 0"
capture 3 alice bare

exec 3>&-
echo quit > server.in
wait_for_output alice "^Shutdown event system" 120
wait_for_output server "^Shutdown event system" 120
PYTHONPATH="$support:." python3 <<'PY' || fail "the lagometer is not drawn as it should be after the map change"
from lagometer import box, bar
shown, bare = box("shown"), box("bare")
bars = sum(1 for p in shown if bar(p))
through = [p for p, q in zip(shown, bare) if not bar(p)]
same = sum(1 for p, q in zip(shown, bare) if not bar(p) and max(abs(u - v) for u, v in zip(p, q)) < 24)
lit = sum(1 for q in bare if max(q) > 40)
print("bar points %d, the rest %d, of which like the view %d; the view lit at %d of %d" % (bars, len(through), same, lit, len(bare)))
assert lit > len(bare) // 2, "the view behind the lagometer is dark"
assert bars > 10 and same > len(through) * 9 // 10
PY
grep -aq "AddressSanitizer\|runtime error" ./*.txt && { cat ./*.txt > out.txt; fail "a sanitizer reported"; }
true
