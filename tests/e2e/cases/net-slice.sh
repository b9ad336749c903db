# vorn1 met over the network: a dedicated server runs the slice, one
# client in a window joins it through a relay that delays every datagram
# by 60 ms and loses one in twenty. The server's console puts the player at
# the single-player start; the driver (tests/game/user) walks the fight
# schedule's path into trig_door, the door opens and the monster, seeing
# him, comes to strike him. A run whose server has no monsters gives what
# to compare. The client's keys are timed by
# the clock, as a player's hands are (its frames follow the server's time,
# however slow they are drawn); its frames are drawn only for the captures,
# so that they come as often as a player's. Its script is fed through a
# pipe, a step at a time, each ended by an echo the case waits for; a step
# that holds a key goes in whole, so that no wait of the case lengthens it.
"$support/../e2e/fight_schedule.sh" > fight.txt || fail "no schedule"
# The path: the fight schedule's walks up to the door, their waits in
# tics; its captures and prints are the single-player game's. Each walk
# goes in a file of its own, walkN.txt, with where it ends in walkN.at: the
# drawn frames of the probe and the client's bursts of frames lengthen a
# walk held by the clock, and the servers put the player at its end. The
# first walk's press is probed: the view's position just before and two
# frames after (each runs a tic at least), a capture just before and
# three frames after, all drawn; and, once the walk has stopped, its
# position a second apart, which the server's snapshots in between leave
# alone.
sed '/^console echo step3$/q' fight.txt | grep -v '^console \(script\|screenshot\|echo\)' | awk '
  /^# walk to / { walk++; print $(NF - 1), $NF > ("walk" walk ".at"); next }
  !walk { next }
  /^frames [0-9]+$/ { $1 = "tics" }
  /^key 119 down$/ && !probed {
    out = "walk" walk ".txt"
    print "console set r_skipBackEnd 0" > out; print "frames 3" > out
    print "console echo press" > out; print "console getviewpos" > out; print "console screenshot before.tga" > out
    print "frames 1" > out; print > out; print "frames 2" > out; print "console getviewpos" > out; print "frames 1" > out
    print "console screenshot pressed.tga" > out; print "frames 1" > out; print "console set r_skipBackEnd 1" > out
    getline; $2 -= 5; print "tics " $2 > out; getline; print > out
    print "tics 30" > out; print "console echo stopped" > out; print "console getviewpos" > out; print "frames 1" > out
    print "tics 60" > out; print "console getviewpos" > out; print "console echo still" > out; print "frames 1" > out
    probed = 1; next
  }
  { print > ("walk" walk ".txt") }'
[ -s walk4.at ] || fail "no walk into the door's trigger"
# Where the servers put him at the last walk's end, in the door's trigger
# and facing room B, the monster sees him and comes to strike him.
echo "tics 240" > chase.txt

runs="monsters empty"
for name in $runs; do
  monsters=1
  [ "$name" = empty ] && monsters=0
  vorn3=$game background "${name}_server" +set net_serverDedicated 1 +set si_pure 0 +set net_allowCheats 1 \
    +set developer 1 +set g_debugDamage 1 +set g_monsters "$monsters" +spawnServer slice
done
for name in $runs; do
  wait_for_output "${name}_server" "^slice: main" 180
  port=$(sed -nE 's/^Server spawned on port ([0-9]+).*/\1/p' "${name}_server.txt")
  python3 "$support/udp_relay.py" "$port" --seed 7 --drop 0.05 --delay 60 > "relay_$name.txt" &
  background_pids+=($!)
  wait_for_line "relay_$name.txt" "^[0-9]+$" 30 || fail "no relay"
  mkfifo "$name.script"
  mkdir -p "$name/S" "$name/C" "$name/X"
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/$name/X" ASAN_OPTIONS=detect_leaks=0 "$support/with-xvfb.sh" \
    "$vorn3" $window_settings +set fs_basepath B +set fs_savepath "$name/S" +set fs_configpath "$name/C" $own_port \
    +set r_multiSamples 0 +set r_aspectRatio 0 +set developer 1 +set net_verbose 2 \
    +connect "127.0.0.1:$(head -1 "relay_$name.txt")" "$name.script" > "$name.txt" 2>&1 &
  background_pids+=($!)
done
# Each client's script, open for writing on a descriptor of its own once
# every process has started (one that inherited it would keep the pipe
# open past its end).
exec 3> monsters.script 4> empty.script
steps=0
# Feeds the lines of standard input to both clients, then an echo, and
# waits for it from each (not in a pipe: it counts its steps).
step() {
  local lines
  lines=$(cat)
  steps=$((steps + 1))
  printf '%s\nconsole echo step %d\nframes 1\n' "$lines" "$steps" | tee /dev/fd/4 >&3
  for name in $runs; do wait_for_output "$name" "^step $steps\b" 300; done
}
# True when the last view position a client printed is within a tenth of
# the x and y given.
at() {
  grep -a "^([-0-9.]* [-0-9.]* [-0-9.]*) " "$1.txt" | tail -1 | tr -d '(' |
    awk -v x="$2" -v y="$3" '{ exit !(($1 - x) ^ 2 + ($2 - y) ^ 2 < 0.01) }'
}
# The servers put each player at the point given (each time asked, as the
# player may not have entered the game yet), until both clients see him
# there.
place() {
  local tries=0
  until
    for name in $runs; do echo "script \"\$player1.setOrigin('$1 $2 0')\"" > "${name}_server.in"; done
    step <<< "tics 5"
    step <<< "console getviewpos"
    at monsters "$1" "$2" && at empty "$1" "$2"
  do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { cat ./*.txt > out.txt; fail "the players are not put at $1 $2"; }
  done
}
# Runs the clients' frames until each has its first snapshot; then the
# servers put the players at the start, and the frames go undrawn.
until grep -aq "^received first snapshot" monsters.txt && grep -aq "^received first snapshot" empty.txt; do
  step <<< "frames 5"
done
step <<< "console set r_skipBackEnd 1"
place 64 160
# The client's prediction starts behind the server's frames and grows until
# its commands reach the server before their frames run: the walk waits
# until the server has taken its commands for fifteen snapshots on end, not
# repeating any.
caught_up() {
  awk '/^server duplicated / { n = 0 } /^received snapshot, / { n++ } END { exit n < 15 }' "$1.txt"
}
tries=0
until caught_up monsters && caught_up empty; do
  tries=$((tries + 1))
  [ "$tries" -lt 200 ] || fail "the client's commands never reach the server in time"
  step <<< "tics 30"
done
for walk in walk*.txt; do
  step < "$walk"
  place $(cat "${walk%.txt}.at")
done
step < chase.txt
exec 3>&- 4>&-
for name in $runs; do wait_for_output "$name" "^Shutdown event system" 120; done
PYTHONPATH="$support" python3 <<'PY' || fail "the client does not play as it should"
import re
from virtual_screen import load, differ, region
lines = {run: [line.strip() for line in open(run + ".txt", errors="replace")] for run in ("monsters", "empty")}
shot = lambda run, name: load(run + "/S/brask/" + name + ".tga")
views = lambda run, start: [tuple(map(float, m.groups())) for l in lines[run][start:]
                            for m in [re.fullmatch(r"\((\S+) (\S+) (\S+)\) \S+", l)] if m]
for run in ("monsters", "empty"):
    at = views(run, lines[run].index("press"))
    # Two frames after the press the view has moved on its own prediction:
    # no snapshot of the server's could have come back through the relay.
    assert len(at) >= 2 and at[0][:2] == (64, 160) and at[1][0] > at[0][0], (run, at[:2])
    before, pressed = shot(run, "before"), shot(run, "pressed")
    assert differ(before, pressed, (0, 0, 640, 360)) > 100, run
    # The lagometer in its square at the lower left: bars of green, yellow
    # or red on black, and new columns three frames on.
    bars = [p for p in region(pressed, 10, 380, 74, 444, 2) if p[2] < 90 and max(p[0], p[1]) > 150]
    assert len(bars) > 20, (run, len(bars))
    # No snap back: the walk stopped, a second of the server's snapshots
    # leaves the view where the client's prediction put it.
    stopped = views(run, lines[run].index("stopped"))[0]
    still = views(run, lines[run].index("still") - 1)[0]
    assert max(abs(a - b) for a, b in zip(stopped, still)) <= 1, (run, stopped, still)
# vorn1 strikes the player on the server, whose debugging line shows his
# health falling; nothing strikes him without it.
health = lambda run: [int(h) for h in re.findall(r"^client:0 health:(\d+) damage:\d+",
                                                  open(run + "_server.txt", errors="replace").read(), re.M)]
hits = health("monsters")
assert len(hits) > 1 and hits[-1] < hits[0] and not health("empty"), (hits, health("empty"))
PY
grep -aq "AddressSanitizer\|runtime error" ./*.txt && { cat ./*.txt > out.txt; fail "a sanitizer reported"; }
true
