# vorn1 met over the network: a dedicated server runs the slice, one
# client in a window joins it through a relay that delays every datagram
# by 60 ms and loses one in twenty. The server's console puts the player at
# the single-player start; the driver (tests/game/user) walks the fight
# schedule's path into trig_door, the door opens and the monster, seeing
# him, gives chase; the servers then put both where the chase looks the
# same in every run, and the client sees it come and strike him. A run
# whose server has no monsters gives what to compare, and, its player's
# health set by its server, the figures the HUD's is read against. The
# client's keys are timed by the clock, as a player's hands are (its
# frames follow the server's time, however slow they are drawn); its
# frames are drawn only for the captures, so that they come as often as a
# player's. Its script is fed through a
# pipe, a step at a time, each ended by an echo the case waits for; a step
# that holds a key goes in whole, so that no wait of the case lengthens it.
"$support/../e2e/fight_schedule.sh" > fight.txt || fail "no schedule"
# The path: the fight schedule's walks up to the door, their waits in
# tics; its captures and prints are the single-player game's. Each walk
# goes in a file of its own, walkN.txt, with where it ends in walkN.at: the
# drawn frames of the probe and the client's bursts of frames lengthen a
# walk held by the clock, and the servers put the player at its end. The
# first walk's press is probed: a capture just before it, drawn, ends
# walk1.txt; the press and the rest of the walk go in press.txt, begun
# once the client's commands reach the server in time again. In it the
# view's position just before the press and two frames after (each runs a
# tic at least), a capture three frames after, drawn; and, once the walk
# has stopped, its position a second apart, which the server's snapshots
# in between leave alone. Echoes mark the press, the view after it, the
# release and both readings.
sed '/^console echo step3$/q' fight.txt | grep -v '^console \(script\|screenshot\|echo\)' | awk '
  /^# walk to / { walk++; out = "walk" walk ".txt"; print $(NF - 1), $NF > ("walk" walk ".at"); next }
  !walk { next }
  /^frames [0-9]+$/ { $1 = "tics" }
  /^key 119 down$/ && !probed {
    print "console set r_skipBackEnd 0" > out; print "frames 3" > out
    print "console screenshot before.tga" > out; print "frames 1" > out; print "console set r_skipBackEnd 1" > out
    out = "press.txt"
    print "console echo press" > out; print "console getviewpos" > out; print "frames 1" > out
    print > out; print "frames 2" > out; print "console getviewpos" > out; print "console echo pressed" > out
    print "console set r_skipBackEnd 0" > out; print "frames 1" > out
    print "console screenshot pressed.tga" > out; print "frames 1" > out; print "console set r_skipBackEnd 1" > out
    getline; $2 -= 5; print "tics " $2 > out; getline; print > out; print "console echo released" > out
    print "tics 30" > out; print "console echo stopped" > out; print "console getviewpos" > out; print "frames 1" > out
    print "tics 60" > out; print "console getviewpos" > out; print "console echo still" > out; print "frames 1" > out
    probed = 1; next
  }
  { print > out }'
[ -s walk4.at ] && [ -s press.txt ] || fail "no walk into the door's trigger"

# The servers push no one a blow strikes, and the clients' views neither
# kick nor splash at one: the chase's captures see vorn1 come from where
# he stands, whether its spit has reached him or not.
runs="monsters empty"
for name in $runs; do
  monsters=1
  [ "$name" = empty ] && monsters=0
  vorn3=$game background "${name}_server" +set net_serverDedicated 1 +set si_pure 0 +set net_allowCheats 1 \
    +set developer 1 +set g_debugDamage 1 +set g_knockback 0 +set g_monsters "$monsters" +spawnServer slice
done
for name in $runs; do
  wait_for_output "${name}_server" "^slice: main" "$hang"
  port=$(sed -nE 's/^Server spawned on port ([0-9]+).*/\1/p' "${name}_server.txt")
  python3 "$support/udp_relay.py" "$port" --seed 7 --drop 0.05 --delay 60 > "relay_$name.txt" &
  background_pids+=($!)
  wait_for_line "relay_$name.txt" "^[0-9]+$" 30 || fail "no relay"
  mkfifo "$name.script"
  mkdir -p "$name/S" "$name/C" "$name/X"
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/$name/X" ASAN_OPTIONS=detect_leaks=0 "$support/with-xvfb.sh" \
    "$vorn3" $window_settings +set fs_basepath B +set fs_savepath "$name/S" +set fs_configpath "$name/C" $own_port \
    +set r_multiSamples 0 +set r_aspectRatio 0 +set developer 1 +set net_verbose 2 +set g_kickAmplitude 0 +set g_blobTime 0 \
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
  for name in $runs; do wait_for_output "$name" "^step $steps\b" "$hang"; done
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
catch_up() {
  local tries=0
  until caught_up monsters && caught_up empty; do
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || fail "the client's commands never reach the server in time"
    step <<< "tics 30"
  done
}
catch_up
# The door, once it starts to rise, is disabled by the servers: it stays
# open, the same in both runs, whenever he comes to it.
for name in $runs; do
  echo 'script "while (!$door1.isOpen()) { sys.waitFrame(); } $door1.disable()"' > "${name}_server.in"
done
# The probed walk counts only where the server ran the commands the client
# predicted with, in the frames each probe reads: a client slowed by a
# busy machine may still fall behind, and a server that repeats a walking
# command walks him on past where his own prediction stopped, one that
# repeats a standing one holds him back; a client whose prediction ran too
# far ahead of the server's frames takes its frames back and sends
# commands again for frames the server may have run with the first ones.
# A snapshot telling of repeated commands also has the client smooth his
# view. So from the press to the view after it, and from the release to
# the last reading, the server says it repeated none of his commands and
# the client sends no frame's command twice; the drawn capture between
# them may stall the client, which the snapshots before the release then
# put right. Such a walk is walked again from its start, its turn turned
# back.
# True when, between the last echoes FROM and TO in NAME's output, the
# server repeated no command and no frame's command was sent again.
sent_once() {
  awk -v from="$2" -v to="$3" '
    NF == 1 && $1 == from { inside = 1; clean = 1 }
    NF == 1 && $1 == to && inside { inside = 0; seen = 1; whole = clean }
    inside && /^server duplicated / { clean = 0 }
    /^sending usercmd to server: / {
      frame = $0; sub(/.*gameFrame = /, "", frame); frame += 0
      if (inside && frame <= last) clean = 0
      last = frame
    }
    END { exit !(seen && whole) }' "$1.txt"
}
counts() {
  local name
  for name in $runs; do sent_once "$name" press pressed && sent_once "$name" released still || return 1; done
}
unturn=$(awk '/^motion / { print "motion", -$2, -$3; exit }' walk1.txt)
tries=0
until
  step < walk1.txt
  catch_up
  step < press.txt
  counts
do
  tries=$((tries + 1))
  [ "$tries" -lt 20 ] || fail "the server repeated commands in every probed walk"
  step <<< "$unturn
tics 5"
  place 64 160
  catch_up
done
place $(cat walk1.at)
# The chase is set on the monsters' server before he walks into the door's
# trigger (see below): in the frame vorn1 first moves, seeing him, it is
# put at the far side of room B, out of his sight, and held there until the
# case has put him where the chase starts, so that no blow of its falls
# while a busy machine still places him and it walks the same line in
# every run. It is then held where it first comes within x 840 and within
# x 700, each time until the case has captured it there; the setting named
# as it is counts the holds ended.
hold() {
  echo "p = \$vorn1.getWorldOrigin(); while (sys.strToFloat(sys.getcvar(\$vorn1.getName())) < $1) {" \
    "\$vorn1.setOrigin(p); sys.waitFrame(); }"
}
within() { echo "while (\$vorn1.getWorldOrigin() * '1 0 0' >= $1) { sys.waitFrame(); }"; }
echo "set vorn1 0" > monsters_server.in
echo "script \"vector p; while (\$vorn1.getWorldOrigin() * '1 0 0' >= 612 && \$vorn1.getWorldOrigin() * '0 1 0' >= 316) {" \
  "sys.waitFrame(); } \$vorn1.setOrigin('860 151 0'); $(hold 1) $(within 840) $(hold 2) $(within 700) $(hold 3)\"" > monsters_server.in
for walk in walk*.txt; do
  [ "$walk" = walk1.txt ] && continue
  step < "$walk"
  place $(cat "${walk%.txt}.at")
done
# He stands in the door's trigger, facing room B: the door rises and the
# monster, seeing him, gives chase. vorn1's place on the monsters' server
# is printed every quarter of a second from here on.
echo 'script "while (1) { sys.println($vorn1.getWorldOrigin()); sys.wait(0.25); }"' > monsters_server.in
# Runs the clients' frames until vorn1's last place printed since line $1
# of the server's output passes the awk test of x and y given.
vorn1_until() {
  local tries=0
  until tail -n +"$1" monsters_server.txt | grep -aE '^-?[0-9.]+ -?[0-9.]+ -?[0-9.]+$' | tail -1 |
    awk '{ x = $1; y = $2; exit !('"$2"') } END { if (!NR) exit 1 }'; do
    tries=$((tries + 1))
    [ "$tries" -lt 400 ] || fail "vorn1 never at $2"
    step <<< "tics 5"
  done
}
vorn1_until 1 "x < 612 || y < 316"
# The chase, the same in every run: vorn1 is put by its server at the far
# side of room B and he by the steps in room A's west end, on one line
# through the middle of the doorway and clear of the pillar, turned to
# face down it.
# vorn1, let go, walks that line to him, seen all the way; the capture
# comes before its first spit can reach him. Its server holds it where it
# first comes within x 840, as it comes through room B, and then within
# x 700, as it comes on, each time until the case has captured it there: a
# busy machine may run the server's frames behind the client's clock, or
# the case's polls behind both.
mark=$(wc -l < monsters_server.txt)
place 24 400
step <<< "motion 55 0
tics 5
console getviewpos"
echo "set vorn1 1" > monsters_server.in
# Each capture comes once its server has printed it held, and a third of a
# second on, so that the client's snapshots have brought it there too;
# then one with the snapshot's labels, beside the entities it changed,
# once it walks on.
vorn1_until "$mark" "x < 840"
step <<EOS
tics 20
console set r_skipBackEnd 0
frames 2
console echo far
console getviewpos
console screenshot far.tga
frames 1
console set r_skipBackEnd 1
EOS
echo "set vorn1 2" > monsters_server.in
vorn1_until "$mark" "x < 700"
step <<EOS
tics 20
console set r_skipBackEnd 0
frames 2
console echo near
console getviewpos
console screenshot near.tga
frames 1
console set r_skipBackEnd 1
EOS
echo "set vorn1 3" > monsters_server.in
vorn1_until "$mark" "x < 690"
step <<EOS
console set r_skipBackEnd 0
console set net_clientShowSnapshotRadius 1024
console set net_clientShowSnapshot 1
frames 3
console screenshot labels.tga
frames 1
console set net_clientShowSnapshot 0
console set r_skipBackEnd 1
EOS
# The chase ran on while the captures were drawn, seconds of it with every
# core busy: vorn1 may have reached him and clawed him down, dead even.
# vorn1 goes back to room B's far side and his server brings him down; he
# comes back whole (his view drops to the floor, then stands again), and
# vorn1, whose enemy died, is set on him again.
echo "script \"\$vorn1.setOrigin('860 151 0')\"" > monsters_server.in
echo "set player1 damage_moverCrush" > monsters_server.in
echo "script \"sys.radiusDamage(\$player1.getWorldOrigin() + '0 0 32', \$null_entity, \$null_entity, \$null_entity, sys.getcvar(\$player1.getName()), 1)\"" > monsters_server.in
# True when the height of the last view the client printed passes the awk
# test of z.
height() {
  grep -a "^([-0-9.]* [-0-9.]* [-0-9.]*) " monsters.txt | tail -1 | tr -d '()' | awk '{ z = $3; exit !('"$1"') }'
}
for test in "z < 20" "z > 60"; do
  tries=0
  until step <<< "tics 10
console getviewpos"; height "$test"; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { cp monsters.txt out.txt; fail "he does not come back whole"; }
  done
done
# The view he came back with settles (the server may set his angles a
# snapshot after his place): two readings 10 tics apart alike.
view() { grep -a "^([-0-9.]* [-0-9.]* [-0-9.]*) " monsters.txt | tail -"$1" | head -1; }
tries=0
until step <<< "tics 10
console getviewpos"; [ "$(view 1)" = "$(view 2)" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 60 ] || { cp monsters.txt out.txt; fail "his view does not settle"; }
done
# He came back facing the spot's way; he turns (0.165 degrees a count of
# the mouse) to face as the run without monsters does, for the HUD's
# capture, whose box lets the view through. The mouse's smoothing spreads
# a motion over eight commands, one a tic: the view is read 20 tics on.
yaw() { grep -a "^([-0-9.]* [-0-9.]* [-0-9.]*) " "$1.txt" | tail -1 | awk '{ print $NF }'; }
turn=$(printf '%s %s\n' "$(yaw monsters)" "$(yaw empty)" |
  awk '{ d = $1 - $2; if (d > 180) d -= 360; if (d < -180) d += 360; printf "%d", d / 0.165 + (d < 0 ? -0.5 : 0.5) }')
printf 'motion %d 0\ntics 20\nconsole getviewpos\nconsole echo turned\nframes 1\n' "$turn" >&3
wait_for_output monsters "^turned\b" 300
[ "$(yaw monsters)" = "$(yaw empty)" ] || { cp monsters.txt out.txt; fail "he does not face as before"; }
echo "script \"\$vorn1.setEnemy(\$player1)\"" > monsters_server.in
# He steps out where it sees him within reach of its spit. Once it has
# struck him, it falls dead, and he is put back where the first capture
# saw him; the HUD shows what his health came to.
mark=$(wc -l < monsters_server.txt)
place 300 330
tries=0
until tail -n +"$mark" monsters_server.txt | grep -a "^client:0 health:" > /dev/null; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || fail "vorn1 never strikes"
  step <<< "tics 10"
done
echo 'script "$vorn1.kill()"' > monsters_server.in
place 24 400
step <<EOS
tics 90
console set r_skipBackEnd 0
frames 2
console screenshot hurt.tga
frames 1
console set r_skipBackEnd 1
EOS
# What the HUD's figure is read against: the run without monsters, its
# player standing where the other stands, has its health lowered by its
# server to each figure about the one vorn1's last blow left, and its
# client captures each. The blow is the mover's crush at his middle,
# scaled to the damage asked; a script line holds no quoted text, so its
# name comes from the setting named as he is.
grep -aq "^client:0 health:" empty_server.txt && fail "a blow without monsters"
blows=$(grep -ac "^client:0 health:" monsters_server.txt)
left=$(grep -a "^client:0 health:" monsters_server.txt | tail -1 | sed -E 's/^client:0 health:([0-9]+) damage:([0-9]+).*/\1 - \2/')
left=$((left))
echo "set player1 damage_moverCrush" > empty_server.in
health=100 struck=0
for figure in $((left + 10)) $((left + 1)) $left $((left - 1)) $((left - 10)); do
  if [ "$figure" -ge "$health" ] || [ "$figure" -le 0 ]; then continue; fi
  echo "script \"sys.radiusDamage(\$player1.getWorldOrigin() + '0 0 32', \$null_entity, \$null_entity, \$null_entity, sys.getcvar(\$player1.getName()), $((health - figure)).5 / 999)\"" > empty_server.in
  struck=$((struck + 1))
  wait_for_count empty_server "^client:0 health:" "$struck" 300
  grep -a "^client:0 health:" empty_server.txt | tail -1 | grep -aq "^client:0 health:$health damage:$((health - figure)) " ||
    { cp empty_server.txt out.txt; fail "the run without monsters is not put at health $figure"; }
  health=$figure
  step <<EOS
tics 90
console set r_skipBackEnd 0
frames 2
console screenshot health$figure.tga
frames 1
console set r_skipBackEnd 1
EOS
done
# No blow came after the capture.
[ "$(grep -ac "^client:0 health:" monsters_server.txt)" -eq "$blows" ] || fail "vorn1 struck after the HUD's capture"
echo "$left" > left.txt
exec 3>&- 4>&-
for name in $runs; do wait_for_output "$name" "^Shutdown event system" "$hang"; done
PYTHONPATH="$support" python3 <<'PY' || fail "the client does not play as it should"
import re
from virtual_screen import load, differ, region, read_capture, capture_points, box_on_screen, green
lines = {run: [line.strip() for line in open(run + ".txt", errors="replace")] for run in ("monsters", "empty")}
shot = lambda run, name: load(run + "/S/brask/" + name + ".tga")
# The probed walk's lines are its last run's.
last = lambda run, text: len(lines[run]) - 1 - lines[run][::-1].index(text)
views = lambda run, start: [tuple(map(float, m.groups())) for l in lines[run][start:]
                            for m in [re.fullmatch(r"\((\S+) (\S+) (\S+)\) \S+", l)] if m]
for run in ("monsters", "empty"):
    at = views(run, last(run, "press"))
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
    stopped = views(run, last(run, "stopped"))[0]
    still = views(run, last(run, "still") - 1)[0]
    assert max(abs(a - b) for a, b in zip(stopped, still)) <= 1, (run, stopped, still)
# The chase, seen from room A's west end down the line through the
# doorway: both runs' views stand alike at the capture.
capture = lambda run, name: read_capture(run + "/S/brask/" + name + ".tga")
for run in ("monsters", "empty"):
    at = lines[run][lines[run].index("far") + 1]
    assert at == "(24 400 68) 343.8", (run, at)
eye, yaw = (24, 400, 68), 343.8
# The doorway's opening on the screen, room B beyond it; the view above
# the weapon (its sway is its own in each run), below the clock and the
# warm-up note at the top.
doorway = box_on_screen(eye, yaw, (512, 224, 0), (528, 288, 128))
door = (doorway[0] - 4, doorway[1] - 4, doorway[2] + 4, doorway[3])
view = (0, 56, 640, doorway[3])
def differing(a, b, box):
    return {(x, y) for x, y in capture_points(a, box) if sum(abs(p - q) for p, q in zip(a[2](x, y), b[2](x, y))) > 40}
# The points apart but for the green that vorn1's spit and its hand's flash
# cast: a spit may be on its way at any capture, lighting room A's walls.
def apart_but_green(a, b, box):
    points = set()
    for x, y in capture_points(a, box):
        d = [p - q for p, q in zip(a[2](x, y), b[2](x, y))]
        if sum(map(abs, d)) > 40 and not (d[1] > d[0] + 10 and d[1] > d[2] + 10):
            points.add((x, y))
    return points
a, b = capture("monsters", "far"), capture("empty", "far")
inside = apart_but_green(a, b, door)
outside = apart_but_green(a, b, view) - inside
# vorn1 in the doorway's opening, and nothing else apart.
assert len(inside) > 40 and len(outside) < len(inside), (len(inside), len(outside))
# The snapshot's labels: a box and a line of text beside vorn1, which the
# snapshot changed; in the run without it, none beside the open door,
# which it left alone, nor in room B beyond it.
labels = capture("monsters", "labels"), capture("empty", "labels")
beside = (door[0] - 60, door[1] - 40, door[2] + 60, door[3] + 40)
greens = lambda c: [(x, y) for x, y in capture_points(c, beside) if green(c[2](x, y))]
assert len(greens(labels[0])) > 20 and len(greens(labels[1])) < 5, (len(greens(labels[0])), len(greens(labels[1])))
# The chase: 140 units on, from where he stood, vorn1 fills more of the
# doorway's opening apart from the run without it, and its feet come lower
# on the screen. It is looked for below the ledge, whose two vorns the
# other run lacks too, and apart from the green its spit and its hand's
# flash cast.
for run in ("monsters", "empty"):
    at = lines[run][lines[run].index("near") + 1]
    assert at == "(24 400 68) 343.8", (run, at)
def vorn1(name):
    points = apart_but_green(capture("monsters", name), capture("empty", name), (door[0], 248, door[2], doorway[3] + 24))
    return len(points), max((y for _, y in points), default=0)
far, near = vorn1("far"), vorn1("near")
assert far[0] > 50 and near[0] > 1.5 * far[0] and near[1] >= far[1] + 5, (far, near)
# vorn1's blows on the server, whose debugging line gives his health before
# each. The HUD's health figure of the capture after them reads as what
# the last left: its box matches the run without monsters at that figure
# far closer than at each figure about it.
hits = [tuple(map(int, m)) for m in re.findall(r"^client:0 health:(\d+) damage:(\d+)",
                                                  open("monsters_server.txt", errors="replace").read(), re.M)]
left = int(open("left.txt").read())
assert hits and left == hits[-1][0] - hits[-1][1] and 0 < left < 100, (hits, left)
box = (16, 444, 106, 472)
hurt = capture("monsters", "hurt")
figures = [f for f in (left + 10, left + 1, left, left - 1, left - 10) if 0 < f < 100]
apart = {f: len(differing(hurt, capture("empty", "health%d" % f), box)) for f in figures}
assert all(apart[f] > 4 * apart[left] + 10 for f in figures if f != left), (left, apart)
PY
grep -aq "AddressSanitizer\|runtime error" ./*.txt && { cat ./*.txt > out.txt; fail "a sanitizer reported"; }
true
