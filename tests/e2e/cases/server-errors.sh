# Once started, a dedicated server given a damaged file at its console drops
# that command alone: it prints the error and answers the next command. A
# level that cannot load is dropped the same way, on the server and on a
# client without the renderer, which say why and start the next map they
# are given. A headless run whose command-line commands raised an error
# still exits with a failure, so scripts of the tools learn of it.
mkdir -p B/base/models B/base/af B/base/maps
printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999\n' > B/base/models/face.obj
printf '*GEOMOBJECT {\n*NODE_NAME "a"\n*MESH {\n*MESH_NUMVERTEX 2000000000\n}\n}\n' > B/base/models/count.ase
printf '%s' '<?xml version="1.0"?><COLLADA version="1.4.1"><library_geometries><geometry id="g"><mesh>' \
  '<source id="p"><float_array id="pa" count="99">0 0 0 1 0 0 1 1 0</float_array></source>' \
  '</mesh></geometry></library_geometries></COLLADA>' > B/base/models/short.dae
printf 'version 1\nnodes\n0 "root" -1\nend\nskeleton\ntime zero\nend\n' > B/base/models/syntax.smd
printf '{"asset": {"version": "2.0"}, "nodes": [' > B/base/models/syntax.gltf
printf 'seed 1\nverts_x nan\nverts_y 8\n' > B/base/models/nan.liquid
printf 'articulatedFigure tick {\n\tsettings {\n\t\tcontents "solid,`body"\n\t}\n}\n' > B/base/af/tick.af
# An MD3 of one frame and one surface of 2001 triangles.
python3 - B/base/models/many.md3 <<'PY' || fail "no MD3 written"
import struct, sys
frame = struct.pack("<3f3f3ff16s", -1, -1, -1, 1, 1, 1, 0, 0, 0, 1, b"f")
surface = struct.pack("<4s64s10i", b"IDP3", b"s", 0, 1, 0, 3, 2001, 108, 108, 108, 108, 108)
head_size = 108
body = frame + surface
header = struct.pack("<4si64s9i", b"IDP3", 15, b"many", 0, 1, 0, 1, 0,
                     head_size, head_size + len(frame), head_size + len(frame), head_size + len(body))
open(sys.argv[1], "wb").write(header + body)
PY
# Five errors each less than 100 ms after the last end any program: the
# commands go to two servers, four each.
answered() {
  local n
  for n in "$@"; do
    printf '%s\necho answered_%s\n' "${damaged[$n]}" "$n"
  done > in.txt
  echo quit >> in.txt
  run +set net_allowCheats 1 < in.txt
  expect_status 0
  # Each command's error is printed, then the next command answers (echo
  # ends its line with a blank).
  local last=start
  for n in "$@"; do
    awk -v from="$last" -v answer="answered_$n" '
      from == "start" || $1 == from { seen = 1 }
      seen && /^ERROR: / { found = 1 }
      seen && $1 == answer { answered = 1; exit }
      END { exit !(found && answered) }' out.txt || fail "no error, then answer, after '${damaged[$n]}'"
    last=answered_$n
  done
}
damaged=("touchModel models/face.obj" "touchModel models/count.ase" "touchModel models/short.dae"
  "smdToMd5 models/syntax.smd models/syntax.smd" "gltfToMd5 models/syntax.gltf" "touchModel models/many.md3"
  "touchModel models/nan.liquid" "touch articulatedFigure tick")
answered 0 1 2 3
answered 4 5 6 7

# The rooms compiled, then a damaged model added to their level.
dmap_rooms
cat >> B/base/maps/rooms.map <<'MAP'
{
"classname" "func_static"
"name" "bad_model"
"origin" "256 256 64"
"model" "models/face.obj"
}
MAP
# The level is dropped at its spawn, on a dedicated server and on a client
# without the renderer: each says why and starts the next map it is given.
# A level's start drops what was typed while it loaded: each line goes once
# the one before has answered.
for dedicated in 1 0; do
  rm -f out.txt
  run +set net_serverDedicated "$dedicated" +set com_skipRenderer 1 < <(printf 'map rooms\n'
    wait_for_line out.txt "^ERROR: " 120; printf 'echo after the map\nmap slice\n'
    wait_for_line out.txt "^slice: main" "$hang"; printf 'echo after the slice\nquit\n')
  expect_status 0
  expect_line "ERROR: axRenderModelStatic::ParseOBJ: face index 99999999 out of range in line 3"
  grep -aqx "after the map *" out.txt || fail "no answer after the map (dedicated $dedicated)"
  expect_line "slice: main"
  grep -aqx "after the slice *" out.txt || fail "no answer after the slice (dedicated $dedicated)"
done

# A level that does not compile fails the run that compiles it.
printf 'Version 2\n{\n"classname" "worldspawn"\n' > B/base/maps/broken.map
run +set net_allowCheats 1 +dmap broken +quit
[ "$status" -ne 0 ] || fail "a broken map's dmap exited 0"
grep -aq "^ERROR: " out.txt || fail "no error line for the broken map"
grep -aq "Sys_Error" out.txt && fail "the broken map's error ended the program"
# An error at the console alone ends no run as a failure.
printf 'dmap broken\necho still here\nquit\n' > in.txt
run +set net_allowCheats 1 < in.txt
expect_status 0
grep -aqx "still here *" out.txt || fail "no answer after the console's error"
