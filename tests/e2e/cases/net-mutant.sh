# A match with mutants: a dedicated server of the slice, a clean client,
# alice, and two others, mallory and trudy, each through a relay of its own
# seed that flips, cuts, inserts and repeats bytes of one datagram in five,
# each way. The mutants reconnect again and again while alice plays: she
# stays in game with snapshots throughout, all of the same map, and nothing
# reports a sanitizer's fault.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +set g_mapCycle "" +spawnServer slice
wait_for_output server "^slice: main" "$hang"
background alice +set com_skipRenderer 1 +set net_verbose 2 +set ui_name alice +connect "127.0.0.1:$port"
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
seed=0
for name in mallory trudy; do
  seed=$((seed + 1))
  python3 "$support/udp_relay.py" "$port" --seed "$seed" --mutate 0.2 > "relay_$name.txt" &
  background_pids+=($!)
  wait_for_line "relay_$name.txt" "^[0-9]+$" 30 || fail "no relay"
  background "$name" +set com_skipRenderer 1 +set ui_name "$name" +connect "127.0.0.1:$(head -1 "relay_$name.txt")"
done
# Eight rounds of 30 of alice's snapshots (1.5 s of play each); at
# each the mutants connect anew, so that their handshakes go through the
# relays as often as their games.
for round in $(seq 1 8); do
  wait_for_count alice "^received snapshot, gameInitId = " $((round * 30)) 60
  for name in mallory trudy; do echo "connect 127.0.0.1:$(head -1 "relay_$name.txt")" > "$name.in"; done
done
cp alice.txt out.txt
[ "$(sed -nE 's/^received (first )?snapshot, gameInitId = (-?[0-9]+).*/\2/p' alice.txt | sort -u | wc -l)" -eq 1 ] ||
  fail "alice's snapshots come from more than one map"
grep -aqiE "disconnect|timed out|lost connection|^ERROR" alice.txt && fail "alice lost her game"
cp server.txt out.txt
grep -aqE "bad spawn_entnum|^ERROR|^[*]{3} ERROR" server.txt && fail "the server lost its map"
grep -aq "AddressSanitizer\|runtime error" ./*.txt && { cat ./*.txt > out.txt; fail "a sanitizer reported"; }
true
