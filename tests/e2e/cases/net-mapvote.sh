# The network game's menu names skins and maps as the game takes them: a
# dedicated server runs the arena in warm-up, alice joins in a window and
# opens the menu with Escape. Her click on the green skin keeps that skin
# as her setting and lights its box; she lists the maps, picks the slice
# and calls the map vote, which her yes alone carries. The server loads the
# slice and she follows it there: her view is another level's.
port=$(udp_port)
vorn3=$game background server +set net_serverDedicated 1 +set net_port "$port" +set si_maxPlayers 4 +set si_pure 0 \
  +set developer 1 +set si_gameType braskDM +set si_warmup 1 +set g_mapCycle "" +spawnServer arena
wait_for_output server "^INACTIVE -> WARMUP$" 120
window_background alice "$vorn3" +set net_verbose 1 +set ui_name alice +connect "127.0.0.1:$port"
alice=$(last_background)
wait_for_output alice "^received first snapshot, gameInitId = " "$hang"
wait_for_output server "alice.* entered the game" 60

# The panel stands at (100, 40): the green skin's box (second of five) has
# its middle at (205, 339) and its light below it at y 349; the map list's
# first row (the slice) is at (360, 287), the maps button's middle at
# (368, 399), the map vote's at (472, 399); (500, 110) is bare panel.
say alice screenshot
wait_for_output alice "^Wrote screenshots/shot00001.tga" 60
say alice "userKey 27"
say alice "userClick 205 339"
# The hand moves off the boxes, to a bare stretch of the panel.
say alice "userClick 500 110"
say alice screenshot
wait_for_output alice "^Wrote screenshots/shot00002.tga" 60
say alice ui_skin
wait_for_output alice '"ui_skin" is:"skins/characters/player/marine_mp_green"' 30
say alice "userClick 368 399"
say alice "userClick 360 287"
say alice "userClick 472 399"
wait_for_output server "alice.* called a vote$" 60
wait_for_output server "^Vote passed$" 60
grep -aq "map not found\|already running the voted map" server.txt && { cp server.txt out.txt; fail "the map vote was refused"; }
wait_for_output server "^slice: main$" "$hang"
wait_for_output alice "^slice: main$" "$hang"
wait_for_count alice "^server: alice entered the game$" 2 60
say alice screenshot
wait_for_output alice "^Wrote screenshots/shot00003.tga" 60
grep -aq "^dropped\|^Server disconnected" alice.txt && { cp alice.txt out.txt; fail "alice was dropped"; }

echo quit > alice.in
wait "$alice"
echo quit > server.in
wait_for_output server "^Shutdown event system" 120
grep -aq "AddressSanitizer\|runtime error" alice.txt server.txt && { cat alice.txt server.txt > out.txt; fail "a sanitizer reported"; }
PYTHONPATH="$support" python3 - $(find S_alice -name 'shot0000*.tga' | sort) <<'PY' || fail "the menu or the level does not show"
import sys
from virtual_screen import load, region, share_differing
arena, menu, slice_ = (load(name) for name in sys.argv[1:4])
def lit(box):
    return sum(1 for r, g, b in region(menu, *box, step=1) if min(r, g, b) > 200)
# The light under the green skin's box, none under the plain one's.
green, plain = (196, 348, 214, 351), (172, 348, 190, 351)
assert lit(green) > len(region(menu, *green, step=1)) // 2, ("the green skin is not lit", lit(green))
assert lit(plain) == 0, ("the plain skin is lit", lit(plain))
# Her view on the slice is not the arena's.
view = (0, 0, 640, 480)
assert share_differing(arena, slice_, view) > 0.3, ("the same view", share_differing(arena, slice_, view))
PY
