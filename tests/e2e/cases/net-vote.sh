# The network game's menu and a vote between two windowed clients of a
# dedicated server. Alice opens the menu with Escape: the capture shows its
# panel over the view, and its ready button makes her ready; the match
# counts down only once Bob's makes him ready too. In the match she kills
# herself, which her scoreboard's frag cells show. She opens the menu again
# and calls the restart vote; Bob, in his own window, opens his and answers
# yes. Every console prints the vote's lines, the match restarts after the
# vote passed, and in the next match her frag cells look as before her
# suicide. Alice's recording holds the announcer's vote-now and vote-passed
# tones.
port=$(udp_port)
vorn3=$game background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +set developer 1 +set si_gameType braskDM +set si_warmup 1 +set g_countDown 4 +set g_mapCycle "" +spawnServer slice
wait_for_output server "^slice: main" "$hang"
wave_writer "$tree/alice.wav"
ALSOFT_CONF="$tree/alsoft.conf" window_background alice "$vorn3" +set net_verbose 1 +set ui_name alice \
  +connect "127.0.0.1:$port"
alice=$(last_background)
window_background bob "$vorn3" +set net_verbose 1 +set ui_name bob +connect "127.0.0.1:$port"
bob=$(last_background)
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
wait_for_output bob "^received first snapshot, gameInitId = " "$hang"
wait_for_output server "^INACTIVE -> WARMUP$" 60
wait_for_output server "bob.* entered the game" 60

# The panel's blue (0.05, 0.08, 0.2) and the buttons' (0.25, 0.25, 0.45)
# over the view; the ready button's middle is (202, 133), the restart
# vote's (420, 191), the yes (368, 157).
say alice screenshot
wait_for_output alice "^Wrote screenshots/shot00001.tga" 60
say alice "userKey 27"
say alice screenshot
wait_for_output alice "^Wrote screenshots/shot00002.tga" 60
say alice "userClick 202 133"
wait_for_line server.txt "alice.* is ready$" 60 || { cp alice.txt out.txt; fail "alice's ready button made her no ready player"; }
say alice ui_ready
wait_for_output alice '"ui_ready" is:"Ready"' 30
grep -aq "^WARMUP -> COUNTDOWN$" server.txt && { cp server.txt out.txt; fail "a countdown with bob not ready"; }
say bob "userKey 27"
say bob "userClick 202 133"
wait_for_line server.txt "bob.* is ready$" 60 || { cp bob.txt out.txt; fail "bob's ready button made him no ready player"; }
wait_for_output server "^WARMUP -> COUNTDOWN$" 60
wait_for_output alice "^COUNTDOWN -> GAMEON$" 120

# alice's capture with the scores key (SDL tab) held, as NAME.tga.
scores() {
  say alice "userKey 9 down"
  say alice "screenshot $1.tga"
  wait_for_output alice "^Wrote $1.tga$" 60
  say alice "userKey 9 up"
}
# Her suicide is a frag against her.
scores scores_before
say alice kill
wait_for_output alice "alice killed himself$" 60
scores scores_after
# The vote's restart takes the server's settings afresh: its warm-up then
# counts down at once.
echo "si_warmup 0" > server.in

say alice "userKey 27"
say alice "userClick 420 191"
wait_for_output server "alice.* called a vote$" 60
wait_for_output bob "alice.* called a vote$" 60
say bob "userKey 27"
say bob "userClick 368 157"
wait_for_output server "^Vote passed$" 60
wait_for_output alice "^Vote passed$" 60
wait_for_output bob "^Vote passed$" 60
# The restart comes after the vote passed (the two seconds between are the
# game's time, which the unit tables check), and only once, back to the
# warm-up (each match's start restarts the level too).
wait_for_output server "^GAMEON -> WARMUP$" 60
order=$(sed -n '/called a vote$/,/ -> WARMUP$/p' server.txt | grep -a -E "^Vote passed$|^----- Game Map Restart -----$|-> WARMUP$" |
  tr '\n' '|')
[ "$order" = "Vote passed|----- Game Map Restart -----|GAMEON -> WARMUP|" ] ||
  { cp server.txt out.txt; fail "the vote and the restart: $order"; }
# The next match: the snapshot that starts it carries its scores.
wait_for_count alice "^COUNTDOWN -> GAMEON$" 2 120
scores scores_restarted

# Two seconds more of alice's sound are recorded past the restart, long
# after the vote-passed tone began, and the recording is whole once she
# has quit.
wait_for_sound alice.wav "$(wave_size alice.wav)" 2 120 || fail "alice records no sound"
echo quit > alice.in
echo quit > bob.in
wait "$alice" "$bob"
cp alice.txt out.txt
grep -aq "AddressSanitizer\|runtime error" alice.txt bob.txt server.txt && fail "a sanitizer reported"
python3 "$support/wave_tone.py" find alice.wav 1800 1900 >> out.txt || fail "no vote tones in alice's recording"
# The scoreboard is up with the key held (its blank middle the board's
# navy). In the score column of its first three lines alice's suicide
# changes her cell ("0" to "-1"), and after the restart the column looks as
# it did before: the same pixels, both lines "0".
PYTHONPATH="$support" python3 - S_alice <<'PY' || fail "alice's frag cells do not come back with the restart"
import glob, sys
from virtual_screen import load, differ, region
before, after, restarted = (load(glob.glob("%s/*/%s.tga" % (sys.argv[1], name))[0])
                            for name in ("scores_before", "scores_after", "scores_restarted"))
blank, cells = (130, 200, 500, 280), (318, 94, 408, 166)
navy = lambda image: sum(1 for r, g, b in region(image, *blank, 2) if b > r + 10 and b > g + 10 and max(r, g, b) < 80)
whole = len(region(before, *blank, 2))
assert all(navy(image) > whole * 9 // 10 for image in (before, after, restarted)), [navy(i) for i in (before, after, restarted)]
assert differ(before, after, cells, 1) > 10, ("the suicide", differ(before, after, cells, 1))
assert differ(after, restarted, cells, 1) > 10, ("the restart", differ(after, restarted, cells, 1))
assert differ(before, restarted, cells, 1) == 0, ("not as before", differ(before, restarted, cells, 1))
PY
PYTHONPATH="$support" python3 - $(find S_alice -name 'shot0000*.tga' | sort) <<'PY' || fail "the menu does not show"
import sys
from virtual_screen import load, region
before, menu = (load(name) for name in sys.argv[1:3])
def panel(pixel, box):
    return sum(1 for r, g, b in region(pixel, *box, step=2) if b > r + 10 and b > g + 10 and max(r, g, b) < 140)
# A stretch of the panel beside its buttons, and the ready button.
beside = (300, 300, 520, 330)
ready = (120, 124, 284, 142)
whole = len(region(menu, *beside, step=2))
assert panel(menu, beside) > whole * 3 // 4, ("no panel", panel(menu, beside), whole)
assert panel(before, beside) < whole // 4, ("a panel before Escape", panel(before, beside))
button = sum(1 for r, g, b in region(menu, *ready, step=2) if abs(r - 64) < 24 and abs(b - 115) < 24)
assert button > len(region(menu, *ready, step=2)) // 3, ("no ready button", button)
PY
