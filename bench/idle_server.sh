#!/usr/bin/env bash
# The processor time a dedicated server on arena with no client spends on
# each 16 ms game frame, from the kernel's count of its user and system time
# (/proc/PID/stat) over a period once the map runs.
#   idle_server.sh <vorn3> [seconds]
set -u
seconds=${2:-60}
source "$(dirname "$0")/slice_tree.sh" "$1"
port=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkfifo in.fifo
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$vorn3" +set fs_basepath B \
  +set fs_savepath S +set fs_configpath C +set net_ip 127.0.0.1 +set net_port "$port" \
  +set net_serverDedicated 1 +spawnServer arena < in.fifo > out.txt 2>&1 &
pid=$!
exec 3> in.fifo
trap 'echo quit >&3; exec 3>&-; wait "$pid"; rm -rf "$tree"' EXIT
for _ in $(seq 1200); do
  grep -aq 'msec to load .*arena' out.txt && break
  kill -0 "$pid" 2> /dev/null || { cat out.txt >&2; exit 1; }
  sleep 0.1
done
grep -aq 'msec to load .*arena' out.txt || { cat out.txt >&2; exit 1; }
# The first frames after the load settle before the count starts.
sleep 2
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
frames=$(( seconds * 1000 / 16 ))
printf 'idle dedicated server on arena, %d s: %.3f ms of processor time a 16 ms frame\n' "$seconds" \
  "$(echo "($after - $before) * 1000 / $hz / $frames" | bc -l)"
