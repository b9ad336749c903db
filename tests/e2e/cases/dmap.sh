# Generated rooms compile to their "proc" and "cm" files under the save
# path; a hole gives only the leak trace. Tools are cheats in a network game.
mkdir -p B/base/maps B/base/materials
python3 "$support/dmap_rooms.py" B/base/maps/rooms.map 2 || fail "no map written"
python3 "$support/dmap_rooms.py" B/base/maps/leaky.map 1 --leak || fail "no map written"
python3 -c "import sys; sys.path.insert(0, '$support'); import dmap_rooms; print(dmap_rooms.materials(), end='')" \
  > B/base/materials/dmap.mtr || fail "no materials written"
run +set net_allowCheats 1 +dmap rooms +quit
expect_status 0
for line in "---- dmap ----" "loading maps/rooms" "    2 areas" "writing maps/rooms.proc" "writing maps/rooms.cm"; do
  expect_line "$line"
done
grep -aqE '^ +[0-9]+ seconds for dmap$' out.txt || fail "no dmap timing line"
grep -aqE '^ +[0-9]+ seconds to create collision map$' out.txt || fail "no collision map timing line"
head -1 S/brask/maps/rooms.proc | grep -aq '^mapProcFile003' || fail "no proc file"
grep -aq '^interAreaPortals' S/brask/maps/rooms.proc || fail "the proc file has no portals"
[ -s S/brask/maps/rooms.cm ] || fail "no cm file"
run +set net_allowCheats 1 +dmap leaky +quit
expect_status 0
expect_line "Leak on entity # 1"
expect_line "entity reached from outside -- no filling"
# The light stands in the player's leaf and, placed last, is its occupant.
tail -1 S/brask/maps/leaky.lin | grep -aqx '256.000000 256.000000 128.000000' || fail "the trace does not end at the entity"
[ -e S/brask/maps/leaky.proc ] && fail "a leaking map wrote its proc file"
[ -e S/brask/maps/leaky.cm ] && fail "a leaking map wrote its cm file"
