# The arena with its start 100 over the floor, naming a setter that marks a
# marker and carrying a skin. The single player's spawn activates the start's
# targets, passes the skin on as spawn_skin and places the player 5 units
# above the start, whence it falls to the floor.
mkdir -p B/base/maps
python3 - B/base/pak000.pk4 B/base/maps/spawnspot.map <<'PY' || fail "no map written"
import sys, zipfile
text = zipfile.ZipFile(sys.argv[1]).read("maps/arena.map").decode()
start = '"classname" "info_player_start"\n"origin" "384 64 0"\n'
if text.count(start) != 1:
    sys.exit("the arena holds no single start")
text = text.replace(start, '"classname" "info_player_start"\n"origin" "384 64 100"\n"target" "setter"\n'
                    '"skin" "skins/characters/player/marine_mp_green"\n')
text += ('// entity 6\n{\n"classname" "target_setkeyval"\n"name" "setter"\n"origin" "384 128 32"\n'
         '"target" "marker"\n"keyval" "seen;1"\n}\n'
         '// entity 7\n{\n"classname" "target_null"\n"name" "marker"\n"origin" "384 160 32"\n}\n')
open(sys.argv[2], "w").write(text)
PY
# The level's script reports the player's first place it sees and the keys.
cat > B/base/maps/spawnspot.script <<'SCRIPT'
void main() {
	entity who = sys.getEntity("player1");
	while (!who) {
		sys.waitFrame();
		who = sys.getEntity("player1");
	}
	sys.println("first origin " + who.getOrigin());
	sys.println("spawn_skin " + who.getKey("spawn_skin"));
	sys.waitFrame();
	sys.println("marker seen " + $marker.getKey("seen"));
}
SCRIPT
program=$game run +set net_allowCheats 1 +dmap spawnspot +quit
[ "$status" -eq 0 ] || fail "the level did not compile"
headless +set net_allowCheats 1 +map spawnspot +wait 30 +getviewpos +quit
expect_status 0
expect_line "spawn_skin skins/characters/player/marine_mp_green"
expect_line "marker seen 1"
# Placed at 105, the player has fallen less than a unit in its first frame.
grep -aE '^first origin ' out.txt | head -1 | grep -qE '^first origin 384 64 10(4\.[0-9]+|5)$' ||
  fail "the player is not placed 5 units above the start"
