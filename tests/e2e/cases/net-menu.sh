# The network menu a windowed client shows while it connects: first the
# address it tries where nothing answers, then the refusal of a full server
# in its place; its button ends the attempt and takes the menu away. The
# client runs under a virtual X server with a hand on the mouse, its console
# fed line by line once it has printed what the step waits for.
# The server and the first client are vorn3 itself. Each process runs
# under strace, and no datagram leaves 127.0.0.0/8.
engine="$tree/traced-vorn3"
traced "$game" "$engine"
traced "$vorn3" "$tree/traced-user"
port=$(udp_port)
vorn3=$engine background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 1 +set si_pure 0 \
  +spawnServer slice
wait_for_output server "^slice: main" "$hang"
vorn3=$engine background alice +set com_skipRenderer 1 +set net_verbose 1 +set ui_name alice +connect "127.0.0.1:$port"
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
# Bound for a moment and let go: no one answers there.
silent=$(udp_port)
# The hand only waits: the console brings each step, and "quit" the end.
echo "frames 36000" > wait.txt
console_fifo carol
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$tree/traced-user" --script wait.txt $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 +set developer 1 \
  +set ui_name carol +connect "127.0.0.1:$silent" < carol.in > carol.txt 2>&1 &
carol=$!
background_pids+=($carol)
# The n-th capture of carol, once written.
capture() {
  echo screenshot > carol.in
  wait_for_output carol "^Wrote screenshots/shot0000$1.tga" 60
}
# A second attempt: the menu has been up for a second.
for _ in $(seq 1 600); do
  [ "$(grep -ac "^sending challenge to localhost:$silent$" carol.txt)" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -ac "^sending challenge to localhost:$silent$" carol.txt)" -ge 2 ] || { cp carol.txt out.txt; fail "no attempts"; }
capture 1
echo "connect 127.0.0.1:$port" > carol.in
full=$(grep -a '"#str_07141"' "$data/strings/english.lang" | cut -d'"' -f4)
wait_for_output carol "^$full$" 60
capture 2
# The button's middle.
echo "userClick 320 275" > carol.in
wait_for_output carol "^connection aborted$" 60
capture 3
echo quit > carol.in
wait "$carol"
stayed_on_machine 3
cp carol.txt out.txt
grep -aq "AddressSanitizer\|runtime error" carol.txt && fail "a sanitizer reported"
PYTHONPATH="$support" python3 - $(find S -name 'shot0000*.tga' | sort) <<'PY' || fail "the network menu is not what it shows"
import sys
from virtual_screen import load, region
trying, refused, aborted = (load(name) for name in sys.argv[1:])
# The status line's box and the button, inside the menu's panel (120, 180,
# 400, 120).
status = (130, 196, 510, 246)
button = (270, 266, 370, 284)
def lit(pixel):
    return sum(1 for rgb in region(pixel, *status, step=1) if min(rgb) > 90)
def button_drawn(pixel):
    return sum(1 for r, g, b in region(pixel, *button, step=2) if abs(r - 64) < 24 and abs(b - 115) < 24 and b > r + 20)
# Light text on the panel's blue: the address line is longer than the
# refusal that takes its place.
assert lit(trying) > lit(refused) > 20, (lit(trying), lit(refused))
whole = len(region(trying, *button, step=2))
assert button_drawn(trying) > whole // 2 and button_drawn(refused) > whole // 2, 'no button'
# Once aborted the menu is gone.
assert button_drawn(aborted) < whole // 10, 'the menu stayed'
PY
