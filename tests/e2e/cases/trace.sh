# Traces in the rooms compiled by "dmap" stop at the floor and name the
# world entity. The level loads without a renderer; "map" turns developer
# off, and a line of script needs it or a player. A pass entity is spawned
# first: "trace" refuses none.
dmap_rooms
headless +set net_allowCheats 1 +map rooms +set developer 1 \
  +script "sys.println(sys.trace('256 256 250', '256 256 -10', '0 0 0', '0 0 0', 1, sys.spawn(\"func_static\")))" \
  +script "sys.println(sys.getTraceEntity() == sys.getEntity(\"*4094\"))" \
  +script "sys.println(sys.getTraceEntity() != \$null_entity)" \
  +script "sys.println(sys.trace('256 256 -8', '256 256 -8', '0 0 0', '0 0 0', 1, sys.getEntity(\"*32\")))" \
  +quit
expect_status 0
expect_line "max clip sector is (33.5, 34.0, 36.0)"
lines=$(tr -d '\r' < out.txt | sed -n '/ msec to load rooms$/,/^writing to:/p' | grep -avE '( msec to load rooms|^writing to:|^Non-portable)')
[ "$(echo "$lines" | wc -l)" -eq 4 ] || fail "four printed lines expected: $lines"
fraction=$(echo "$lines" | sed -n 1p)
awk -v f="$fraction" 'BEGIN { d = f - 0.9615; if (d < 0) d = -d; exit !(d <= 0.001) }' || fail "fraction $fraction"
[ "$(echo "$lines" | sed -n 2,3p | paste -sd' ')" = "1 1" ] || fail "the trace did not name the world entity: $lines"
[ "$(echo "$lines" | sed -n 4p)" = "0" ] || fail "a trace inside the floor went on: $lines"
