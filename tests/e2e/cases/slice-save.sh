# A save of the fight with vorn1 goes on as the fight did: the player's
# keys and mouse pushed by the driver (tests/game/user), one game tic a
# frame, the fight's schedule (fight_schedule.sh) played up to a tic 67
# frames into the aim, where vorn1 chases the player, its spit flies and the
# player has fired. There "saveGame s1", then 200 tics without input and
# the state at their start and end; a second process loads s1 and prints,
# tic for tic, the same. A third plays the fight to vorn1's death, brings
# the player low and saves it as s2; a fourth loads s2: the ragdoll lies
# where it lay, and stays, under the same low-health tunnel. The
# load menu then lists s2 before s1, and deleting s2 takes its files.
"$support/../e2e/fight_schedule.sh" > fight.txt || fail "no schedule"
# The values compared, each state block marked by "state" and its game
# time, and the player's health through the hits g_debugDamage prints; the spit
# in flight has entity number 52 (the vorn makes its first spit at spawn,
# the pulse rifle's shot is 53).
state_block() {
  echo "console echo state"; echo 'console script "sys.println(sys.getTime())"'
  echo "console getviewpos"
  for value in '$player1.getWeaponEntity().totalAmmoCount()' \
      '$player1.getWeaponEntity().ammoInClip()' '$vorn1.getWorldOrigin()' '$vorn1.getHealth()' '$vorn1.getState()' \
      '$vorn1.getAnimState(1)' '$vorn1.getAnimState(2)' "$@"; do
    echo "console script \"sys.println($value)\""
  done
  echo "console listEntities"; echo "console echo end"
}
spit='$axProjectile_projectile_vorn_spit_52'
# The run after the save or the load: four tics each with a block, the spit
# flying; then on to 200 and four more blocks.
after() {
  for _ in 1 2 3 4; do echo "frames 1"; state_block "$spit.getWorldOrigin()" "$spit.getLinearVelocity()"; done
  echo "frames 194"
  for _ in 1 2 3 4; do echo "frames 1"; state_block; done
  echo "frames 1"
}
# The schedule up to the frame that many frames after "# aim", the held keys
# and buttons let go there; then the lines given.
python3 - fight.txt 67 > prefix.txt <<'PY' || fail "no prefix"
import sys
lines = open(sys.argv[1]).read().split("\n")
left, aimed, held = int(sys.argv[2]), False, {}
for line in lines:
    if line.startswith("console screenshot"):
        continue
    if line == "# aim":
        aimed = True
    words = line.split()
    if words[:1] in (["key"], ["button"]):
        held[tuple(words[:2])] = words[2] == "down"
    if aimed and words[:1] == ["frames"]:
        n = min(int(words[1]), left)
        print("frames", n)
        left -= n
        if left == 0:
            break
        continue
    print(line)
for (kind, what), down in held.items():
    if down:
        print(kind, what, "up")
PY
{ cat prefix.txt; echo "console saveGame s1"; after; } > s1.txt
{ echo "console loadGame s1"; after; } > load1.txt
# vorn1's death as the fight has it; the player then stands on hurt_plate
# until his health is low (the tunnel of low health dark over the view,
# but alive), the view put back where the fight's ragdoll captures stand
# and left there three seconds to settle; the capture and the joints then,
# saved as s2. The restored player stands where he stood, his tunnel drawn
# from his health as before: the fight's test health is taken away.
ragdoll() {
  echo "frames 2"; echo "console screenshot $1.tga"
  echo "console echo joints"
  echo 'console script "float i; for (i = 1; i < 22; i++) { sys.println($vorn1.getJointPos(i)); }"'
  echo "frames 1"
}
{ sed '/^# rest/q' fight.txt | grep -v "^console screenshot"; echo "frames 300"; echo "console g_testHealthVision 0"
  echo "console setviewpos 48 48 68 0"; echo "frames 260"
  echo "console setviewpos 252 192 68 13.5"; echo "frames 180"; ragdoll before; echo "console saveGame s2"
  echo "frames 1"; } > s2.txt
{ echo "console loadGame s2"; echo "frames 30"; ragdoll loaded; echo "frames 200"; ragdoll later; } > load2.txt
fought() {
  in_window +set r_multiSamples 0 +set r_aspectRatio 0 +set r_mode 3 +set com_fixedTic 1 \
    +set net_allowCheats 1 +set developer 1 +set g_debugDamage 1 "$@"
  expect_status 0
}
fought +map slice "$tree/s1.txt"
cp out.txt s1_out.txt
expect_line "Saved s1"
fought "$tree/load1.txt"
cp out.txt load1_out.txt
fought +map slice "$tree/s2.txt"
cp out.txt s2_out.txt
expect_line "Saved s2"
python3 - <<'PY' || fail "the player is not alive at low health when s2 is saved"
import re
# The health each hit found: the last hit leaves him below 40, not dead.
hits = [int(h) for h in re.findall(r"client:0 health:(-?\d+) damage:", open("s2_out.txt", errors="replace").read())]
assert hits and 10 < hits[-1] < 40, hits[-3:]
PY
mv "$(find S -name before.tga)" before.tga || fail "no capture before the save"
fought "$tree/load2.txt"
cp out.txt load2_out.txt
mv "$(find S -name loaded.tga)" loaded.tga || fail "no capture after the load"
mv "$(find S -name later.tga)" later.tga || fail "no capture three seconds later"
PYTHONPATH="$support" python3 - <<'PY' || fail "a restored fight does not go on as the saved one"
import re
from virtual_screen import load
def blocks(name):
    """The state blocks of a run by their game time, each a list of lines;
    the player's hits from the first block on, their health a hit found."""
    out, current, hits, started = {}, None, [], False
    lines = [l.strip() for l in open(name + "_out.txt", errors="replace")]
    for i, line in enumerate(lines):
        if line == "state" and i + 1 < len(lines):
            current = out.setdefault(lines[i + 1], [])
            started = True
        elif line == "end":
            current = None
        elif re.fullmatch(r"client:0 health:.*", line):
            if started:
                hits.append(line)
        elif current is not None and line and not line.startswith("]") and line != "state" and \
                not line.endswith("bytes of spawnargs"):
            # The dictionaries' storage is the loader's own to lay out.
            current.append(line)
    out["hits"] = hits
    return out
saved, loaded = blocks("s1"), blocks("load1")
assert saved.pop("hits") == loaded.pop("hits"), "the player is hit otherwise"
common = sorted(set(saved) & set(loaded), key=float)
assert len(common) >= 6, (sorted(saved), sorted(loaded))
for t in common:
    assert saved[t] == loaded[t], (t, [(a, b) for a, b in zip(saved[t], loaded[t]) if a != b][:5])
# At the save: vorn1 chases, its spit flies, the player has fired.
first = saved[common[0]]
assert any("state_chase" in l for l in first), first[:12]
assert any("axProjectile_projectile_vorn_spit_52" in l for l in first), "no spit in flight"
velocity = [l for l in first if re.fullmatch(r"\(?-?\d+(\.\d+)? -?\d+(\.\d+)? -?\d+(\.\d+)?\)?", l)]
assert any(sum(abs(float(v)) for v in re.findall(r"-?\d+(?:\.\d+)?", l)) > 100 for l in velocity), velocity
# The ragdoll of the saved death, at rest where it lay.
def joints(name, which):
    """The 21 joints printed after the capture, each a point."""
    lines = [l.strip() for l in open(name + "_out.txt", errors="replace")]
    start = lines.index("joints", lines.index("Wrote %s.tga" % which))
    out = []
    for l in lines[start + 1:]:
        m = re.fullmatch(r"\(?(-?[\d.]+) (-?[\d.]+) (-?[\d.]+)\)?", l)
        if m:
            out.append(tuple(float(v) for v in m.groups()))
        if len(out) == 21:
            break
    return out
before, after, later = joints("s2", "before"), joints("load2", "loaded"), joints("load2", "later")
assert len(before) == 21 and before == after and after == later, (before, after, later)
shots = [load(n + ".tga") for n in ("before", "loaded", "later")]
# Away from the view model (its sway reaches left of the fight's edge),
# the HUD and the cross-hair, as the fight's rest check.
moved = [(x, y) for x in range(0, 640, 2) for y in range(0, 480, 2)
         if not (x >= 340 and y >= 270) and not y >= 440 and not (288 <= x < 352 and 200 <= y < 264)
         and any(max(abs(u - v) for u, v in zip(a(x, y), shots[0](x, y))) > 2 for a in shots[1:])]
assert not moved, moved[:10]
PY
# The load menu: s2, the newer, above s1, each with its date and time;
# deleting the selected s2 takes its three files.
{
  echo "frames 5"; click 120 140; echo "frames 3"; echo "state guis/mainmenu.gui"
  click 300 106; echo "frames 3"; click 525 407; echo "frames 3"; echo "state guis/mainmenu.gui"
} > menu.txt
env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
  "$(dirname "$vorn3")/vorn3_gui_user" --script menu.txt $window_settings +set fs_basepath B +set fs_savepath S +set fs_configpath C \
  +set r_multiSamples 0 +set r_mode 3 > out.txt 2>&1
status=$?
expect_status 0
for ext in save txt tga; do
  [ -e "S/brask/savegames/s2.$ext" ] && fail "s2.$ext is still there"
  [ -e "S/brask/savegames/s1.$ext" ] || fail "s1.$ext went too"
done
python3 - <<'PY' || fail "the load menu does not list the saves as it should"
import re
lines = [l.rstrip("\n") for l in open("out.txt", errors="replace")]
states = [i for i, l in enumerate(lines) if l.startswith("cursor ")]
def items(n):
    end = states[n + 1] if n + 1 < len(states) else len(lines)
    return [l.split("=", 1)[1] for l in lines[states[n]:end] if re.match(r"state loadgame_item_\d+=", l)]
listed, left = items(0), items(1)
stamp = r"\t\d\d/\d\d/\d{4}\t\d\d:\d\d[ap]m"
assert len(listed) == 2 and re.fullmatch("s2" + stamp, listed[0]) and re.fullmatch("s1" + stamp, listed[1]), listed
assert len(left) == 1 and left[0].startswith("s1\t"), left
PY
