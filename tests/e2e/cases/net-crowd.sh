# More entities in view than one snapshot holds: a listen server of the
# slice and a client, alice, who stands beside a block of 1024 projectiles
# the server spawns at once, far more records than a message takes. The
# server lives on and its snapshots carry what they have room for: alice
# holds the projectiles they brought, and her snapshots keep coming.
port=$(udp_port)
background server +set net_serverDedicated 0 +set com_skipRenderer 1 +set net_port "$port" +set si_pure 0 \
  +set net_allowCheats 1 +set si_maxPlayers 4 +set si_warmup 0 +set g_mapCycle "" +set developer 1 +spawnServer slice
wait_for_output server "^slice: main" "$hang"
# The server's frame that spawns the crowd can take longer than alice's
# 40 seconds of patience on a loaded machine; she waits out such a frame.
background alice +set com_skipRenderer 1 +set net_verbose 2 +set ui_name alice +set net_clientServerTimeout 600 \
  +connect "127.0.0.1:$port"
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
wait_for_output server "alice entered the game$" 180
# The match begins with a second player, and its start restarts the map.
wait_for_output server " -> GAMEON$" 180
# A block of 32 x 32 of the vorn's spit, a projectile with a sprite, 1
# unit apart before alice; in four files, as a console buffer holds a
# quarter of the lines.
mkdir -p S_server/base
n=0
for y in $(seq 336 1 367); do
  for x in $(seq 184 1 215); do
    n=$((n + 1))
    echo "spawn projectile_vorn_spit name crowd$n"
    echo "script \"\$crowd$n.setOrigin('$x $y 24')\""
  done >> "S_server/base/crowd$((n / 256)).cfg"
done
echo "exec crowd0.cfg; exec crowd1.cfg; exec crowd2.cfg; exec crowd3.cfg; echo crowd_spawned" > server.in
wait_for_output server "^crowd_spawned" 120
# alice holds the projectiles her snapshots carried, and they keep coming.
deadline=$((SECONDS + 120))
n=0
while :; do
  n=$((n + 1))
  echo "listEntities; echo listed $n" > alice.in
  wait_for_output alice "^listed $n ?$" 60
  held=$(awk -v n="$n" '$1 == "listed" && $2 == n - 1 { count = 0 } / projectile_vorn_spit / { count++ } END { print count + 0 }' alice.txt)
  [ "$held" -ge 256 ] && break
  [ "$SECONDS" -lt "$deadline" ] || { cp alice.txt out.txt; fail "alice holds $held of the 1024 projectiles"; }
done
seen=$(grep -ac "^received snapshot, " alice.txt)
wait_for_count alice "^received snapshot, " $((seen + 40)) 120
grep -aq "overflow\|AddressSanitizer\|runtime error" server.txt alice.txt && { cat server.txt alice.txt > out.txt; fail "overflow or sanitizer report"; }
true
