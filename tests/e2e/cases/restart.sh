# The restart menu as a player meets it, clicked by the program with a hand
# on the mouse (tests/gui/user), one game tic a frame: New Game from the
# main menu autosaves the slice's start; the player put on the plate in
# room A's corner dies there within seconds, and a click once dead brings
# guis/restart.gui up. "Restart" loads the autosave: the player at the
# start again, vorn1 alive. Started by a console "map", which writes no
# autosave, "Restart" starts the level afresh.
# Runs the driver's script with the engine arguments after it.
driven() {
  local script=$1
  shift
  env -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tree/X" ASAN_OPTIONS=detect_leaks=0 timeout "$hang" "$support/with-xvfb.sh" \
    "$vorn3" --script "$script" +set fs_basepath B +set fs_savepath S +set fs_configpath C +set r_multiSamples 0 \
    +set r_aspectRatio 0 +set r_mode 3 +set com_fixedTic 1 +set net_allowCheats 1 +set g_debugDamage 1 +set g_useDynamicProtection 0 "$@" > out.txt 2>&1
  status=$?
}
# On the plate until the player is dead, a click to go on, the restart
# menu's capture and state, its Restart, and where the player stands.
die_and_restart() {
  echo "console setviewpos 48 48 68 0"; echo "frames 720"
  click 320 240; echo "frames 5"; echo "console screenshot restart.tga"; echo "frames 2"
  echo "state guis/restart.gui"; echo "console echo restarting"
  click 140 136; echo "frames 20"; echo "console where"; echo "console listMonsters"; echo "frames 2"
}
{
  echo "frames 10"; click 120 104; click 340 407; echo "frames 150"
  die_and_restart
} > menu.txt
driven menu.txt
expect_status 0
cp out.txt menu_out.txt
ls S/brask/savegames/AutoSave__Slice.save > /dev/null || fail "New Game wrote no autosave"
mv "$(find S -name restart.tga)" menu_restart.tga || fail "no capture of the restart menu"
rm -rf S/brask
{
  echo "frames 10"
  die_and_restart
} > console.txt
driven console.txt +map slice
expect_status 0
cp out.txt console_out.txt
mv "$(find S -name restart.tga)" console_restart.tga || fail "no capture of the restart menu"
PYTHONPATH="$support" python3 - <<'PY' || fail "the restart menu does not come or does not restart"
import re
from virtual_screen import load
def check(name):
    lines = [line.strip() for line in open(name + "_out.txt", errors="replace")]
    restarting = lines.index("restarting")
    # Dead on the plate, hit after hit: each line the health a hit found.
    hits = [(int(m.group(1)), int(m.group(2))) for l in lines[:restarting]
            for m in [re.fullmatch(r"client:0 health:(-?\d+) damage:(\d+) .*", l)] if m]
    assert hits and hits[-1][0] - hits[-1][1] <= 0, hits[-5:]
    # The menu's state was up: the save list it fills.
    assert any(l.startswith("state loadgame_sel_0=-1") for l in lines[:restarting]), "no restart menu"
    after = lines[restarting:]
    # At the start again, standing, and vorn1 alive.
    where = [tuple(map(float, m.groups())) for l in after for m in [re.match(r"\((\S+) (\S+) (\S+)\)", l)] if m]
    assert where and abs(where[0][0] - 64) < 1 and abs(where[0][1] - 160) < 1, where
    monsters = [l for l in after if re.search(r"monster_vorn +vorn1", l)]
    assert monsters and "Killed" not in monsters[0], monsters
    # guis/restart.gui in front: its dark red desktop beside its buttons.
    shot = load(name + "_restart.tga")
    for x, y in ((20, 300), (630, 460), (400, 60)):
        assert all(abs(a - b) <= 6 for a, b in zip(shot(x, y), (76, 10, 10))), (name, x, y, shot(x, y))
    return lines, after
menu, menu_after = check("menu")
console, console_after = check("console")
# The autosave came back; without one the level began again.
assert any("----- Game Map Init SaveGame -----" in l for l in menu_after), "the autosave did not load"
assert any(l.startswith("Couldn't open savegame file") for l in console_after), "it looked for no autosave"
assert any("----- Game Map Init -----" == l for l in console_after), "the level did not start afresh"
PY
