# Another player's rifle as a client sees it: a dedicated server runs a
# deathmatch of the slice; alice, a client in a window, watches bob, a
# headless client of his own, placed before her eyes. His rifle hangs on
# his hand in her view, drawn in a colour nothing else in the level has
# (the rifle's material is one flat magenta, for all three alike, whose
# data must agree; she hides her own rifle): none of it before bob joins,
# and a patch of it where he stands once he does.
python3 - "$data/materials/vorn_models.mtr" alice/S S_server S_bob <<'PY' || fail "no rifle material"
import os, re, sys
text = open(sys.argv[1]).read()
start = re.search(r"^models/weapons/pulse/pulse\n\{", text, re.M)
depth, end = 0, start.end() - 1
while depth or end == start.end() - 1:
    depth += {"{": 1, "}": -1}.get(text[end], 0)
    end += 1
flat = "{\n\t{\n\t\tmap _white\n\t\tred 1\n\t\tgreen 0\n\t\tblue 1\n\t}\n}"
for save in sys.argv[2:]:
    os.makedirs(save + "/base/materials")
    open(save + "/base/materials/vorn_models.mtr", "w").write(text[:start.end() - 1] + flat + text[end:])
PY
vorn3=$game background server +set net_serverDedicated 1 +set si_pure 0 +set net_allowCheats 1 +set developer 1 \
  +set si_maxPlayers 4 +set si_gameType braskDM +set si_fragLimit 10 +set si_timeLimit 0 +set si_warmup 0 \
  +set g_mapCycle "" +spawnServer slice
wait_for_output server "^slice: main" "$hang"
port=$(sed -nE 's/^Server spawned on port ([0-9]+).*/\1/p' server.txt)

# alice stands at her place, looking down the corridor, first alone.
client alice 3 "127.0.0.1:$port" +set ui_showGun 0
frames_until 3 alice "alice entered the game$"
# Her place on the line y given, and what else the server's script does
# then: she sees it once she stands there.
placed() {
  echo "script \"\$player1.setOrigin('64 $1 0')${2:-}\"" > server.in
  until step 3 alice <<< "console getviewpos"; tail -2 alice.txt | grep -aq "^(64 $1 "; do
    step 3 alice <<< "frames 5"
  done
  step 3 alice <<< "frames 20"
}
placed 352
capture 3 alice alone
# bob joins with his rifle, which starts the match (its restart puts both
# at spawn spots), and stands 136 units before her eyes, in the same
# snapshot as her step aside.
vorn3=$game background bob +set com_skipRenderer 1 +set developer 1 +set ui_name bob +connect "127.0.0.1:$port"
frames_until 3 alice "bob entered the game$"
frames_until 3 alice "^COUNTDOWN -> GAMEON$"
placed 344 "; \$player2.setOrigin('200 344 0')"
capture 3 alice held

exec 3>&-
echo quit > bob.in
echo quit > server.in
wait_for_output alice "^Shutdown event system" 120
wait_for_output bob "^Shutdown event system" 120
wait_for_output server "^Shutdown event system" 120
PYTHONPATH="$support" python3 <<'PY' || fail "bob's rifle is not seen in his hand"
from virtual_screen import load, region
# Where bob stands: his body, his arms and what he holds, from his feet to
# above his head.
shots = [region(load("alice/S/brask/%s.tga" % name), 226, 180, 414, 410, 1) for name in ("alone", "held")]
magenta = [sum(1 for r, g, b in pixels if r > 150 and b > 150 and g < 80) for pixels in shots]
print("magenta points alone %d, with bob %d" % tuple(magenta))
assert magenta[0] == 0 and magenta[1] > 20
PY
grep -aq "AddressSanitizer\|runtime error" ./*.txt && { cat ./*.txt > out.txt; fail "a sanitizer reported"; }
true
