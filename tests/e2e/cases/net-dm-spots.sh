# A deathmatch level with only deathmatch spots: the arena built without its
# start. A dedicated server runs it and alice, a headless client, joins: the
# server places her player at a spot and her client takes the place from the
# snapshots, choosing no spot of its own.
mkdir -p B/base/maps
python3 - B/base/pak000.pk4 B/base/maps/dmspots.map <<'PY' || fail "no map written"
import re, sys, zipfile
text = zipfile.ZipFile(sys.argv[1]).read("maps/arena.map").decode()
entities = re.split(r"(?m)^(?=// entity \d+$)", text)
kept = [e for e in entities if '"classname" "info_player_start"' not in e]
if len(kept) != len(entities) - 1:
    sys.exit("the arena holds no single start")
open(sys.argv[2], "w").write("".join(kept))
PY
program=$game run +set net_allowCheats 1 +dmap dmspots +quit
[ "$status" -eq 0 ] || fail "the level did not compile"
cp S/brask/maps/dmspots.proc S/brask/maps/dmspots.cm B/base/maps/ || fail "no compiled level"

port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 +set net_allowCheats 1 \
  +set developer 1 +set si_gameType braskDM +set si_warmup 1 +set g_mapCycle "" +spawnServer dmspots
wait_for_output server "^2 spawns \(2 initials\)$" 120
wait_for_output server "^Server spawned on port $port" 120
background alice +set com_skipRenderer 1 +set net_verbose 2 +set developer 1 +set ui_name alice +connect "127.0.0.1:$port"
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
wait_for_output server "alice entered the game$" 60
wait_for_output alice "alice entered the game$" 60
# She plays on: snapshots keep coming, and she stands where the server put
# her, at one of the spots.
count=$(grep -ac "^received snapshot, gameInitId = " alice.txt)
wait_for_count alice "^received snapshot, gameInitId = " $((count + 20)) 60
echo "echo viewpos; getviewpos" > alice.in
wait_for_output alice "^viewpos ?$" 60
wait_for_line alice.txt '^\([-0-9.]+ [-0-9.]+ [-0-9.]+\) [-0-9.]+$' 60 || { cp alice.txt out.txt; fail "no view position"; }
grep -aE '^\([-0-9.]+ [-0-9.]+ [-0-9.]+\) [-0-9.]+$' alice.txt | tail -1 | grep -qE '^\((96|672) 160 [0-9.]+\) (0|180)(\.0)?$' ||
  { cp alice.txt out.txt; fail "alice is not at a spot"; }
for name in server alice; do
  grep -aq "No info_player_start" "$name.txt" && { cp "$name.txt" out.txt; fail "$name looked for a start"; }
done
echo quit > alice.in
echo quit > server.in
wait_for_output server "^Shutdown event system" 120
wait_for_output alice "^Shutdown event system" 120
grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt && { cat server.txt alice.txt > out.txt; fail "a sanitizer reported"; }
true
