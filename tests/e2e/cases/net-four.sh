# Four headless clients, as many as si_maxPlayers allows, join one
# dedicated server and stay in game for 20 s of its time; a fifth is refused
# as the game is full and the four see no change. Each client's entity list
# holds the other three players.
port=$(udp_port)
background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +set net_allowCheats 1 +spawnServer slice
wait_for_output server "^Server spawned on port $port" 120
wait_for_output server "^slice: main" "$hang"
clients="c1 c2 c3 c4"
for name in $clients; do
  background "$name" +set com_skipRenderer 1 +set net_verbose 2 +set ui_name "$name" +connect "127.0.0.1:$port"
  wait_for_output "$name" "^received first snapshot, gameInitId = " "$hang"
done

# The fifth under strace: nothing of it leaves 127.0.0.0/8.
traced "$game" "$tree/traced-vorn3"
vorn3="$tree/traced-vorn3" background c5 +set com_skipRenderer 1 +set ui_name c5 +connect "127.0.0.1:$port"
wait_for_output c5 "The game is full\." 120

# The game time of a client's last snapshot line.
snapshot_time() { grep -a "^received snapshot, " "$1.txt" | tail -1 | sed 's/.*gameTime = //'; }
# Snapshots go on for every client: each reaches a game time 20 s past
# where the fifth was refused (the limit is for a hang on a busy machine).
start=$(snapshot_time c1)
[ -n "$start" ] || { cp c1.txt out.txt; fail "c1 printed no snapshot line"; }
for name in $clients; do
  deadline=$((SECONDS + 180))
  while [ $SECONDS -lt $deadline ]; do
    now=$(snapshot_time "$name")
    [ -n "$now" ] && [ "$now" -ge $((start + 20000)) ] && break
    sleep 0.5
  done
  [ -n "$now" ] && [ "$now" -ge $((start + 20000)) ] || { cp "$name.txt" out.txt; fail "$name: snapshots stopped at $now"; }
  for line in "^client [0-9]+ " "bad message" "disconnect" "timed out"; do
    grep -aE "$line" "$name.txt" | grep -av "received CLIENTINFO" | grep . > /dev/null &&
      { cp "$name.txt" out.txt; fail "$name: a line '$line' while in game"; }
  done
done

# The four players in each client's entity list: its own and the other three.
for name in $clients; do
  echo "listEntities" > "$name.in"
  wait_for_output "$name" "^\.\.\.[0-9]+ entities$" 60
  sed -n '/^ Num /,/entities$/p' "$name.txt" > out.txt
  [ "$(grep -acE '^ *[0-9]+: .* axPlayer ' out.txt)" -eq 4 ] || fail "$name: the entity list does not hold four players"
done

for name in $clients c5; do echo quit > "$name.in"; done
echo quit > server.in
wait_for_output server "^Shutdown event system" 120
wait_for_output c5 "^Shutdown event system" 120
stayed_on_machine 1
grep -aq "AddressSanitizer\|runtime error" server.txt c1.txt c2.txt c3.txt c4.txt c5.txt &&
  { cat server.txt c1.txt > out.txt; fail "a sanitizer reported"; }
true
