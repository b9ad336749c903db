# The slice over the network: a dedicated server runs it, one client in a
# window joins it through a relay that delays every datagram by 60 ms and
# loses one in twenty. The server's console puts the player at the
# single-player start; the driver (tests/game/user) walks the fight
# schedule's first leg. The client moves at once, before a snapshot could
# bring the server's word, and draws the lagometer. The client's keys are timed by the clock, as
# a player's hands are (its frames follow the server's time, however slow
# they are drawn). Its script is fed through a pipe, a step at a time, each
# ended by an echo the case waits for; a step that holds a key goes in
# whole, so that no wait of the case lengthens it.
"$support/../e2e/fight_schedule.sh" > fight.txt || fail "no schedule"
# The path: the fight schedule's first leg, its waits in tics; its
# captures and prints are the single-player game's. The press is probed:
# the view's position just before and two tics after, and a capture just
# before and three frames after.
sed '/^# walk to 235.8 185.6$/q' fight.txt | grep -v '^console \(script\|screenshot\|echo\)' | awk '
  /^frames [0-9]+$/ { $1 = "tics" }
  /^key 119 down$/ && !probed {
    print "console echo press"; print "console getviewpos"; print "console screenshot before.tga"; print "frames 1"
    print; print "tics 2"; print "console getviewpos"; print "frames 2"; print "console screenshot pressed.tga"
    print "frames 1"; getline; $2 -= 5; print "tics " $2; getline; print
    probed = 1; next
  }
  { print }' > path.txt
vorn3=$game background server +set net_serverDedicated 1 +set si_pure 0 +set net_allowCheats 1 +set developer 1 \
  +spawnServer slice
wait_for_output server "^slice: main" 180
port=$(sed -nE 's/^Server spawned on port ([0-9]+).*/\1/p' server.txt)
python3 "$support/udp_relay.py" "$port" --seed 7 --drop 0.05 --delay 60 > relay.txt &
background_pids+=($!)
wait_for_line relay.txt "^[0-9]+$" 30 || fail "no relay"
mkfifo client.script
mkdir -p client/S client/C client/X
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/client/X" ASAN_OPTIONS=detect_leaks=0 "$support/with-xvfb.sh" \
  "$vorn3" +set fs_basepath B +set fs_savepath client/S +set fs_configpath client/C $own_port \
  +set r_multiSamples 0 +set r_aspectRatio 0 +set developer 1 +set net_verbose 1 \
  +connect "127.0.0.1:$(head -1 relay.txt)" client.script > client.txt 2>&1 &
background_pids+=($!)
exec 3> client.script
steps=0
# Feeds the lines of standard input to the client, then an echo, and waits
# for it (not in a pipe: it counts its steps).
step() {
  steps=$((steps + 1))
  { cat; printf 'console echo step %d\nframes 1\n' "$steps"; } >&3
  wait_for_output client "^step $steps\b" 300
}
# Runs the client's frames until it has its first snapshot; then the
# server puts the player at the start, and the client sees him there.
until grep -aq "^received first snapshot" client.txt; do
  step <<< "frames 5"
done
echo "script \"\$player1.setOrigin('64 160 0')\"" > server.in
until step <<< "console getviewpos"; tail -2 client.txt | grep -aq "^(64 160 "; do
  step <<< "tics 5"
done
step < path.txt
exec 3>&-
wait_for_output client "^Shutdown event system" 120
PYTHONPATH="$support" python3 <<'PY' || fail "the client does not play as it should"
import re
from virtual_screen import load, differ, region
for run in ("client",):
    lines = [line.strip() for line in open(run + ".txt", errors="replace")]
    press = lines.index("press")
    at = [tuple(map(float, m.groups())) for l in lines[press:]
          for m in [re.fullmatch(r"\((\S+) (\S+) (\S+)\) \S+", l)] if m]
    # Two tics after the press the view has moved on its own prediction:
    # no snapshot of the server's could have come back through the relay.
    assert len(at) >= 2 and at[0][:2] == (64, 160) and at[1][0] > at[0][0], (run, at[:2])
    shot = lambda name: load(run + "/S/brask/" + name + ".tga")
    before, pressed = shot("before"), shot("pressed")
    assert differ(before, pressed, (0, 0, 640, 360)) > 100, run
    # The lagometer in its square at the lower left: bars of green, yellow
    # or red on black, and new columns three frames on.
    bars = [p for p in region(pressed, 10, 380, 74, 444, 2) if p[2] < 90 and max(p[0], p[1]) > 150]
    assert len(bars) > 20, (run, len(bars))
PY
grep -aq "AddressSanitizer\|runtime error" ./*.txt && { cat ./*.txt > out.txt; fail "a sanitizer reported"; }
true
