# The net-connect game through relays that lose a quarter of the datagrams,
# repeat and reorder some and delay all by 30 ms, one relay a client, for
# three seeds: both clients reach the game, both sides show the losses and
# the late datagrams, and a name changed in game reaches the server and the
# other client. The channel's prints are cheats, as every setting that does
# not say otherwise: the server allows them.
for seed in 1 2 3; do
  rm -rf ./*.txt ./*.in S_* C_*
  background_pids=()
  port=$(udp_port)
  background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
    +set net_allowCheats 1 +set net_channelShowDrop 1 +spawnServer slice
  wait_for_output server "^slice: main" "$hang"
  relay=0
  for name in alice bob; do
    relay=$((relay + 1))
    python3 "$support/udp_relay.py" "$port" --seed "$((seed * 10 + relay))" --drop 0.25 --dup 0.05 --reorder 0.05 --delay 30 \
      --log "relay_$name.log" > "relay_$name.txt" &
    background_pids+=($!)
    wait_for_line "relay_$name.txt" "^[0-9]+$" 30 || fail "no relay"
    background "$name" +set com_skipRenderer 1 +set net_verbose 1 +set net_channelShowDrop 1 +set ui_name "$name" \
      +connect "127.0.0.1:$(head -1 "relay_$name.txt")"
  done
  for name in alice bob; do
    wait_for_output "$name" "^received first snapshot, gameInitId = " "$hang"
  done
  echo "set ui_name carol" > alice.in
  # Losses decide who takes the first slot.
  wait_for_output bob "^received CLIENTINFO for client [01]: carol$" 120
  for _ in $(seq 1 100); do
    python3 "$support/hostile_peer.py" getinfo "$port" > info.txt
    grep -qE "^[01] carol [0-9]+$" info.txt && break
    sleep 0.2
  done
  grep -qE "^[01] carol [0-9]+$" info.txt || { cp info.txt out.txt; fail "seed $seed: the server does not show carol"; }
  for name in server alice bob; do
    wait_for_output "$name" ": dropped [0-9]+ packets at [0-9]+$" 120
    wait_for_output "$name" ": out of order packet [0-9]+ at [0-9]+$" 120
  done
  kill "${background_pids[@]}" 2> /dev/null
  wait 2> /dev/null
  grep -aq "AddressSanitizer\|runtime error" server.txt alice.txt bob.txt && { cp server.txt out.txt; fail "seed $seed: a sanitizer reported"; }
done
true
