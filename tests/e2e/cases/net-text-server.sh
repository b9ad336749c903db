# A program with a window that starts a text console server closes its
# window first and goes on as the server: a client joins it and reaches the
# game, and the server quits cleanly.
port=$(udp_port)
mkdir -p S_host C_host
console_fifo host
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$vorn3" +set fs_basepath B +set fs_savepath S_host +set fs_configpath C_host +set net_port "$port" +set si_pure 0 \
  +set si_maxPlayers 4 < host.in > host.txt 2>&1 &
host=$!
background_pids+=("$host")
trap 'status=$?; stop_background; keep_failed "$status"' EXIT
wait_for_output host "^OpenGL vendor: " 120
echo "set net_serverDedicated 1; spawnServer slice" > host.in
wait_for_output host "^slice: main" "$hang"
cp host.txt out.txt
closed=$(grep -an "^Shutting down OpenGL subsystem$" out.txt | head -1 | cut -d: -f1)
spawned=$(grep -an "^Server spawned on port $port\.$" out.txt | head -1 | cut -d: -f1)
[ -n "$closed" ] && [ -n "$spawned" ] && [ "$closed" -lt "$spawned" ] || fail "the window did not close before the server spawned"
background alice +set com_skipRenderer 1 +set net_verbose 1 +set ui_name alice +connect "127.0.0.1:$port"
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
wait_for_output host "^server: alice entered the game" 120
echo quit > alice.in
echo quit > host.in
wait "$host"
status=$?
cp host.txt out.txt
expect_status 0
