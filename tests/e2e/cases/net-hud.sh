# What a network player sees of the match, by looking: a dedicated server
# runs a deathmatch of the slice; alice, a client in a window, joins through
# a relay that logs, and bob, a peer of our own, joins after her. Alice's
# HUD says warm-up while she is alone, then shows the match clock. While
# bob types, a mark floats above his head in her view; his chat line
# changes her chat lines; her scoreboard, with the scores key held, changes
# her frag cell when she kills herself. carol, a spectator in a window of
# her own, reads the spectator's words. Each client's frames are run by the
# driver a step at a time from a pipe, each step ended by an echo the case
# waits for.
vorn3=$game background server +set net_serverDedicated 1 +set si_pure 0 +set net_allowCheats 1 +set developer 1 \
  +set si_maxPlayers 4 +set si_spectators 1 +set si_gameType braskDM +set si_fragLimit 10 +set si_timeLimit 0 +set si_warmup 0 \
  +set g_countDown 4 +set g_mapCycle "" +spawnServer slice
wait_for_output server "^slice: main" "$hang"
port=$(sed -nE 's/^Server spawned on port ([0-9]+).*/\1/p' server.txt)
logging_relay "$port"

client alice 3 "127.0.0.1:$(head -1 relay.txt)"
# In the game, she takes the warm-up from the server's start state.
frames_until 3 alice "alice entered the game$"
step 3 alice <<< "frames 20"
capture 3 alice warmup
checksum=$(python3 "$support/hostile_peer.py" checksum relay.log) || fail "no connect in the relay's log"
python3 "$support/hostile_peer.py" player "$port" "$checksum" bob . > bob.txt 2>&1 &
background_pids+=($!)
wait_for_line bob.txt "^slot [0-9]+$" 60 || { cp bob.txt out.txt; fail "bob took no slot"; }
frames_until 3 alice "^COUNTDOWN -> GAMEON$"
step 3 alice <<< "frames 30"
capture 3 alice match

# bob stands before alice's eyes; then he types.
echo "script \"\$player1.setOrigin('64 352 0'); \$player2.setOrigin('200 352 0')\"" > server.in
until step 3 alice <<< "console getviewpos"; tail -2 alice.txt | grep -aq "^(64 352 "; do
  step 3 alice <<< "frames 5"
done
step 3 alice <<< "frames 20"
capture 3 alice typing_before
echo "userinfo ui_chat 1" > bob.1
wait_for_line bob.txt "^sent 1$" 30 || { cp bob.txt out.txt; fail "bob did not type"; }
step 3 alice <<< "frames 40"
capture 3 alice typing_after
echo "userinfo ui_chat 0" > bob.2
wait_for_line bob.txt "^sent 2$" 30 || { cp bob.txt out.txt; fail "bob did not stop typing"; }

# bob's line in alice's chat lines. A line fades a step in every drawn
# frame 400 ms of game time after the last, and a slow client's frames each
# take that: the capture comes in the second frame after the line's, which
# still shows it whole however slow the frames.
capture 3 alice chat_before
echo "say hello" > bob.3
wait_for_line bob.txt "^sent 3$" 30 || { cp bob.txt out.txt; fail "bob said nothing"; }
frames_until 3 alice "^bob: hello$" 1
step 3 alice <<< "$(printf 'console screenshot chat_after.tga\nframes 2')"

# The scoreboard with the scores key held, before and after alice's
# suicide (a frag against her).
step 3 alice <<< "key 9 down"
capture 3 alice scores_before
step 3 alice <<< "$(printf 'key 9 up\nconsole kill')"
frames_until 3 alice "alice killed himself$"
step 3 alice <<< "key 9 down"
capture 3 alice scores_after
step 3 alice <<< "key 9 up"

# carol spectates. alice plays on meanwhile: a client whose frames stop
# sends nothing, and one silent for the server's time out is dropped.
keep_playing() {
  local n=0
  until [ -e alice.done ]; do
    n=$((n + 1))
    printf 'tics 5\nconsole echo kept %d\nframes 1\n' "$n" >&3
    wait_for_line alice.txt "^kept $n\b" 300 || break
  done
}
keep_playing &
keeper=$!
background_pids+=("$keeper")
client carol 4 "127.0.0.1:$port" +set ui_spectate Spectate
frames_until 4 carol "^received first snapshot"
step 4 carol <<< "frames 30"
capture 4 carol spectate
touch alice.done
wait "$keeper"
grep -aq "timed out" server.txt && { cp server.txt out.txt; fail "a client timed out"; }

exec 3>&- 4>&-
touch bob.quit
wait_for_output alice "^Shutdown event system" 120
wait_for_output carol "^Shutdown event system" 120
PYTHONPATH="$support" python3 <<'PY' || fail "the match is not shown as it should be"
from virtual_screen import load, differ, region
shot = lambda run, name: load(run + "/S/brask/" + name + ".tga")
warmup, match = shot("alice", "warmup"), shot("alice", "match")
lit = lambda pixels: sum(1 for p in pixels if max(p) > 90)
warm = lambda pixels: sum(1 for p in pixels if p[0] > 40 and 3 * p[2] < p[0])
# The clock's box shows the warm-up word, then the clock; the warm-up
# note only in warm-up.
clock, note = (254, 7, 386, 25), (170, 32, 470, 50)
assert lit(region(warmup, *clock, 1)) > 10 and lit(region(match, *clock, 1)) > 10
assert differ(warmup, match, clock, 1) > 10, differ(warmup, match, clock, 1)
assert warm(region(warmup, *note, 2)) > 500 and warm(region(match, *note, 2)) == 0
# The scoreboard is up with the key held; alice's frag cell (her line
# moves below bob's) changes with her score.
before, after = shot("alice", "scores_before"), shot("alice", "scores_after")
board = (100, 50, 540, 380)
assert differ(match, before, board) > 200, differ(match, before, board)
cells = (318, 94, 408, 142)
assert differ(before, after, cells, 1) > 10, differ(before, after, cells, 1)
# bob's line comes into the chat lines (left of bob, who stands still).
lines = (12, 280, 200, 370)
assert differ(shot("alice", "chat_before"), shot("alice", "chat_after"), lines, 1) > 10
# The chat mark over bob's head: pale blue where there was none.
pale = lambda pixels: sum(1 for p in pixels if p[2] > 180 and p[2] > p[0] + 30 and p[1] > 150)
head = (240, 120, 400, 260)
marks = [pale(region(shot("alice", n), *head, 1)) for n in ("typing_before", "typing_after")]
assert marks[1] > marks[0] + 30, marks
# The spectator's words between the status and the ammunition.
spectate, words = shot("carol", "spectate"), (214, 434, 466, 476)
bright = lambda pixels: sum(1 for p in pixels if min(p) > 150)
assert bright(region(spectate, *words, 1)) > 10 and differ(match, spectate, words, 1) > 20
PY
grep -aq "AddressSanitizer\|runtime error" ./*.txt && { cat ./*.txt > out.txt; fail "a sanitizer reported"; }
true
