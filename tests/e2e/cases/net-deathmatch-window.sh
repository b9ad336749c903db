# A deathmatch on a dedicated server as its players see and hear it. alice
# plays in a window, her hand the driver's, and her sound is recorded;
# bob, in a window of his own, stands where she faces; dave is a peer of
# our own that plays by hand; carol watches in a window of her own. alice
# and bob go through relays that delay and lose a few datagrams.
# The countdown is heard "three", "two", "one", then "fight". dave's
# suicide is a frag against him; client requests no client may send are
# refused with a printed line. carol's attack follows alice, and her view
# stays on alice's eye as alice walks. alice holds attack on bob, who dies
# and comes back, and both consoles print the kill; her scoreboard's frag
# cells change with it. Her frags end the match: the review names her the
# winner, and she hears it. Without a map cycle the next match counts
# down. Kicked by name, bob is told in a box that waits for his answer,
# where he stays until the case ends; his X server's picture of his window
# shows it.
port=$(udp_port)
vorn3=$game background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 6 +set si_pure 0 \
  +set net_allowCheats 1 +set developer 1 +set si_gameType braskDM +set si_fragLimit 2 +set si_timeLimit 0 \
  +set si_warmup 0 +set g_countDown 3 +set g_gameReviewPause 2 +set g_mapCycle "" +spawnServer slice
wait_for_output server "^slice: main" "$hang"
# alice's relay also logs: her connect shows the data checksum dave needs
# to take a slot.
python3 "$support/udp_relay.py" "$port" --seed 3 --drop 0.02 --delay 20 --log relay.log > relay_alice.txt &
background_pids+=($!)
python3 "$support/udp_relay.py" "$port" --seed 4 --drop 0.02 --delay 20 > relay_bob.txt &
background_pids+=($!)
wait_for_line relay_alice.txt "^[0-9]+$" 30 || fail "no relay for alice"
wait_for_line relay_bob.txt "^[0-9]+$" 30 || fail "no relay for bob"

# A windowed player: the driver's script is a pipe, fed by a pump that
# keeps the frames running five tics at a time and, between those, plays
# the files NAME.qN (N from 1) in order, each whole (a key held there is
# held for just its tics). played NAME queues the lines of its standard
# input so and waits until they ran.
windowed_player() {
  local name=$1
  shift
  mkfifo "$name.script"
  mkdir -p "$name/S" "$name/C" "$name/X"
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/$name/X" ASAN_OPTIONS=detect_leaks=0 "$support/with-xvfb.sh" \
    "$vorn3" $window_settings +set fs_basepath B +set fs_savepath "$name/S" +set fs_configpath "$name/C" $own_port \
    +set r_multiSamples 0 +set r_aspectRatio 0 +set developer 1 +set net_verbose 1 +set ui_name "$name" "$@" \
    "$name.script" > "$name.txt" 2>&1 &
  background_pids+=($!)
  pump "$name" &
  background_pids+=($!)
}
pump() {
  local name=$1 batch=0 next=1
  exec 5> "$name.script"
  until [ -e "$name.done" ]; do
    batch=$((batch + 1))
    if [ -e "$name.q$next" ]; then
      cat "$name.q$next" >&5
      next=$((next + 1))
    fi
    printf 'tics 5\nconsole echo pumped %d\nframes 1\n' "$batch" >&5
    wait_for_line "$name.txt" "^pumped $batch\b" "$hang" || break
  done
  exec 5>&-
}
declare -A queued
played() {
  local name=$1 n=$((${queued[$1]:-0} + 1))
  queued[$name]=$n
  { cat; printf 'console echo played %d\nframes 1\n' "$n"; } > "$name.next"
  mv "$name.next" "$name.q$n"
  wait_for_output "$name" "^played $n\b" "$hang"
}
# The view position a windowed player's getviewpos printed last.
view_of() { grep -aE '^\([-0-9.]+ [-0-9.]+ [-0-9.]+\) [-0-9.]+$' "$1.txt" | tail -1; }

wave_writer "$tree/alice.wav" alice.conf
ALSOFT_CONF="$tree/alice.conf" windowed_player alice +connect "127.0.0.1:$(head -1 relay_alice.txt)"
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
wait_for_output alice "OpenAL: found device 'Wave File Writer'" 30
wait_for_output server "^INACTIVE -> WARMUP$" 60
checksum=$(python3 "$support/hostile_peer.py" checksum relay.log) || fail "no connect in the relay's log"
# One player does not start a match.
grep -aq "^WARMUP -> COUNTDOWN$" server.txt && { cp server.txt out.txt; fail "a countdown with one player"; }
# What alice hears from here on holds the countdown.
wave_size alice.wav > countdown.mark

# bob's window, 640 x 480, stands at the top left of his X server's screen.
XVFB_DISPLAY_FILE="$tree/bob.display" windowed_player bob +set r_mode 3 +connect "127.0.0.1:$(head -1 relay_bob.txt)"
wait_for_output bob "^received first snapshot, gameInitId = " "$hang"
wait_for_output alice "bob entered the game" 60
wait_for_output server "^WARMUP -> COUNTDOWN$" 60
wait_for_output server "^COUNTDOWN -> GAMEON$" 60
# The client takes the state from the snapshots.
wait_for_output alice "^COUNTDOWN -> GAMEON$" 60
wait_for_output bob "^COUNTDOWN -> GAMEON$" 60
# Five seconds more of sound hold "fight" whole: words that reached her
# together (a frame of seconds with every core busy) are played a second
# apart, the last of the four three seconds on.
wait_for_sound alice.wav "$(wave_size alice.wav)" 5 "$hang" || fail "alice's sound stopped"
wave_size alice.wav > fight.mark

# bob stands 200 units before alice, who faces him as the spot she
# entered at faces: her attack held brings him down. Each try places them
# again (bob comes back elsewhere when he dies), until bob has died by her
# once more.
face_off() {
  echo "script \"\$player1.setOrigin('64 160 0')\"" > server.in
  echo "script \"\$player2.setOrigin('264 160 0')\"" > server.in
  local looks=0
  until played alice <<< "console getviewpos"; view_of alice | grep -q '^(64 160 '; do
    looks=$((looks + 1))
    [ "$looks" -le 30 ] || { cp alice.txt out.txt; fail "alice is not placed before bob"; }
  done
}
# alice's frags so far: any counts, a telefrag too.
alice_frags() { grep -acE '^bob was (killed|telefragged) by alice$' server.txt; }
# Until alice has the frags given (a shot may take bob down twice: the
# count, not a change of it, ends the tries).
frag_bob() {
  local tries=0
  # What alice hears from the first shot on holds the end, should one of
  # them end the match: the kill a shot makes may reach the server's
  # console only after the next try began.
  wave_size alice.wav > review.mark
  until [ "$(alice_frags)" -ge "$1" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 40 ] || { cp server.txt out.txt; fail "bob does not die by alice's fire"; }
    face_off
    played alice < <(printf 'button 1 down\ntics 30\nbutton 1 up\n')
  done
}
# bob, dead, comes back at a spot of the level's own.
respawned() {
  local tries=0
  until grep -aE '^\([-0-9.]+ [-0-9.]+ [-0-9.]+\) [-0-9.]+$' bob.txt | tail -1 | grep -qE '^\((64|128) (288|352|416|448) '; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || { cp bob.txt out.txt; fail "bob did not come back"; }
    played bob <<< "console getviewpos"
  done
}

# dave joins and asks to be killed: his suicide is a frag against him.
python3 "$support/hostile_peer.py" player "$port" "$checksum" dave . > dave.txt 2>&1 &
background_pids+=($!)
wait_for_line dave.txt "^slot [0-9]+$" 60 || { cp dave.txt out.txt; fail "dave took no slot"; }
wait_for_output alice "dave entered the game" 60
peer_sends_server_messages dave

# carol watches: each press of her attack, half a second apart, follows
# the next player; on alice, her view is alice's and stays so as alice
# walks.
windowed_player carol +set ui_spectate Spectate +connect "127.0.0.1:$port"
wait_for_output carol "^received first snapshot, gameInitId = " "$hang"
# Whether carol's last view lies within a few units of alice's last.
same_view() {
  python3 - "$(view_of alice)" "$(view_of carol)" <<'PY'
import re, sys
seen = [tuple(map(float, re.findall(r"-?[0-9.]+", line))) for line in sys.argv[1:]]
print("alice %s carol %s" % tuple(seen))
sys.exit(0 if len(seen[1]) == 4 and all(abs(a - c) < 4 for a, c in zip(seen[0][:3], seen[1][:3])) else 1)
PY
}
# alice walks from where she faces bob, clear of the others.
face_off
presses=0
until played alice <<< "console getviewpos"; played carol <<< "console getviewpos"; same_view >> views.txt; do
  presses=$((presses + 1))
  [ "$presses" -le 8 ] || { cat views.txt carol.txt > out.txt; fail "carol's attack does not follow alice"; }
  played carol < <(printf 'button 1 down\ntics 2\nbutton 1 up\ntics 40\n')
done
view_of alice > walked.txt
# After each leg alice stands: her own view and carol's of her come to
# one place (the server has the last word on where her walk ended, and
# alice's prediction follows it a few snapshots later).
# She walks forward, towards bob, and back (SDL keys w and s).
for key in 119 115; do
  played alice < <(printf 'key %d down\ntics 20\nkey %d up\ntics 20\n' "$key" "$key")
  looks=0
  until played alice <<< "console getviewpos"; played carol <<< "console getviewpos"; same_view >> views.txt; do
    looks=$((looks + 1))
    [ "$looks" -le 20 ] || { cat views.txt > out.txt; fail "carol's view is not alice's as she walks"; }
  done
  view_of alice >> walked.txt
done
# alice did walk, each leg from where the last ended.
[ "$(uniq walked.txt | wc -l)" -eq 3 ] || { cat walked.txt views.txt > out.txt; fail "alice did not walk"; }

# alice's capture with the scores key (SDL tab) held, a few frames on, as
# alice/S/brask/NAME.tga.
scores() {
  played alice < <(printf 'key 9 down\nframes 3\nconsole screenshot %s.tga\nframes 2\nkey 9 up\n' "$1")
  wait_for_output alice "^Wrote $1.tga$" 60
}
# alice's frags end the match; the first one both consoles print, and bob
# comes back. Her scoreboard shows it: up with the key held (its blank
# middle the board's navy), the frag cells of its first three lines change
# (hers goes from 0 to 1).
scores scores_before
frag_bob 1
for name in alice bob; do
  wait_for_output "$name" "bob was killed by alice$" 60
done
scores scores_after
PYTHONPATH="$support" python3 <<'PY' || fail "alice's scoreboard does not show her frag"
from virtual_screen import load, differ, region
before, after = (load("alice/S/brask/%s.tga" % name) for name in ("scores_before", "scores_after"))
blank, cells = (130, 200, 500, 280), (318, 94, 408, 166)
navy = lambda image: sum(1 for r, g, b in region(image, *blank, 2) if b > r + 10 and b > g + 10 and max(r, g, b) < 80)
whole = len(region(before, *blank, 2))
assert navy(before) > whole * 9 // 10 and navy(after) > whole * 9 // 10, (navy(before), navy(after), whole)
assert differ(before, after, cells, 1) > 10, differ(before, after, cells, 1)
PY
if [ "$(alice_frags)" -lt 2 ]; then
  respawned
  frag_bob 2
fi
wait_for_output server "^GAMEON -> GAMEREVIEW$" 60
[ "$(alice_frags)" -eq 2 ] || { cp server.txt out.txt; fail "not two frags of alice's ended the match"; }
wait_for_output alice "alice wins the match$" 60
# The tone comes with the line: two seconds of sound from there hold it.
wait_for_sound alice.wav "$(wave_size alice.wav)" 2 "$hang" || fail "alice's sound stopped"
wait_for_output bob "alice wins the match$" 60
wave_size alice.wav > won.mark
for name in server alice; do
  grep -aq "SUDDENDEATH" "$name.txt" && { cp "$name.txt" out.txt; fail "$name: sudden death with a leader"; }
done
wait_for_output server "^GAMEREVIEW -> NEXTGAME$" 60
wait_for_output server "^no map cycle script set \(g_mapCycle\)$" 60
wait_for_output server "^NEXTGAME -> WARMUP$" 60
# The next match counts down again with the players in.
deadline=$((SECONDS + 60))
until [ "$(grep -ac '^WARMUP -> COUNTDOWN$' server.txt)" -ge 2 ] || [ $SECONDS -ge $deadline ]; do sleep 0.2; done
[ "$(grep -ac '^WARMUP -> COUNTDOWN$' server.txt)" -ge 2 ] || { cp server.txt out.txt; fail "no second countdown"; }
grep -aq "^dropped" dave.txt && { cp dave.txt out.txt; fail "dave was dropped"; }

# What alice heard: the countdown, three (1300 Hz), two (1400) and one
# (1500) in order, then fight (1200) last. The level's restart as the
# match begins stops what plays then, so a word may be cut short. At the
# end she won (2100), not lost (2300).
PYTHONPATH="$support" python3 - alice.wav "$(cat countdown.mark)" "$(cat fight.mark)" "$(cat review.mark)" \
  "$(cat won.mark)" > heard.txt <<'PY' || { cat heard.txt > out.txt; fail "alice did not hear the match"; }
import sys
import wave_tone
path, marks = sys.argv[1], [int(m) for m in sys.argv[2:]]

def heard(start, end, hzs):
    channels, rate, values = wave_tone.read_pcm16(path, start, end)
    found = wave_tone.tone_windows([values[c::channels] for c in range(channels)], rate, hzs)
    for hz in hzs:
        print("%g Hz: %s" % (hz, " ".join("%.2f-%.2f" % r for r in wave_tone.spans(found[hz])) or "none"))
    return found

countdown = heard(marks[0], marks[1], [1300, 1400, 1500, 1200])
# A word cut off clicks across the band for one window; a word heard
# holds its tone for two windows at least.
words = {hz: [r for r in wave_tone.spans(countdown[hz]) if r[1] - r[0] > 0.075] for hz in countdown}
firsts = [words[hz][0][0] for hz in (1300, 1400, 1500, 1200) if words[hz]]
assert words[1200] and len(firsts) >= 2 and firsts == sorted(firsts), firsts
end = heard(marks[2], marks[3], [2100, 2300])
assert end[2100] and not end[2300], end
PY

# Kicked by name, bob is told: his window shows the box. Its frames run
# inside the box, where his driver takes no capture, so his window is
# taken from his X server's screen.
grab_bob() {
  import -display "$(cat bob.display)" -window root -crop 640x480+0+0 +repage -type TrueColor -depth 8 -compress none \
    "tga:$1.tga" || fail "no capture of bob's screen"
}
# Whether the second capture shows the box where the first did not: its
# navy middle under the message (the first's is not), its white title, and
# most of its region changed.
boxed() {
  PYTHONPATH="$support" python3 - "$@" <<'PY'
import sys
from virtual_screen import load, differ, region
before, after = load(sys.argv[1]), load(sys.argv[2])
box, middle, title = (120, 160, 520, 320), (130, 266, 510, 286), (130, 168, 510, 188)
navy = lambda image: sum(1 for r, g, b in region(image, *middle, 2) if b > r + 10 and b > g + 10 and max(r, g, b) < 90)
white = sum(1 for p in region(after, *title, 1) if min(p) > 200)
whole, changed = len(region(after, *middle, 2)), differ(before, after, box, 2)
print("navy %d then %d of %d, white %d, changed %d" % (navy(before), navy(after), whole, white, changed))
sys.exit(0 if navy(before) < whole // 2 and navy(after) > whole * 9 // 10 and white > 20 and
         changed > len(region(after, *box, 2)) // 2 else 1)
PY
}
grab_bob bob_before
echo "gameKick bob" > server.in
wait_for_output server "^server: kicking out client 1 'bob'$" 60
wait_for_output bob "^MessageBox: .*(was kicked|#str_07134)" 60
deadline=$((SECONDS + 120))
until grab_bob bob_kicked; boxed bob_before.tga bob_kicked.tga >> box.txt; do
  [ "$SECONDS" -lt "$deadline" ] || { cat box.txt > out.txt; fail "bob's window shows no box"; }
  sleep 0.1
done

touch dave.quit
wait_for_line dave.txt "^left$" 30
for name in alice carol; do
  echo "console quit" > "$name.q$((${queued[$name]} + 1))"
done
for name in alice carol; do
  wait_for_output "$name" "^Shutdown event system" 120
done
echo quit > server.in
wait_for_output server "^Shutdown event system" 120
grep -aq "AddressSanitizer\|runtime error" ./*.txt && { cat ./*.txt > out.txt; fail "a sanitizer reported"; }
true
