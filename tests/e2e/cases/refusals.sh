# What the program refuses it says, with the file and the reason, where it
# used to pass over it in silence: paks that are no archive, an addon's
# manifest with a dependency that is no number or a string without its end,
# entity definitions that inherit themselves, each other or nobody, one
# without braces, spawns of what cannot be spawned, a map of a newer
# version and a demo with no frame.
head -c 4096 /dev/urandom > B/base/random.pk4
: > B/base/empty.pk4
python3 - <<'PY' || fail "no paks written"
import io, zipfile
def pak(path, members):
    with zipfile.ZipFile(path, "w") as z:
        for name, text in members.items():
            z.writestr(name, text)
pak("B/base/whole.pk4", {"whole.txt": "w" * 3000})
data = open("B/base/whole.pk4", "rb").read()
open("B/base/cut.pk4", "wb").write(data[: len(data) // 2])
pak("B/base/zzz.pk4", {"addon.conf": 'addonDef { "0xZZZZ" }\n'})
pak("B/base/unended.pk4", {"addon.conf": 'addonDef { } mapDef maps/a { "k" "v\n'})
PY
mkdir -p B/base/def B/base/maps
cat > B/base/def/refused.def <<'DEF'
entityDef refused_self { "inherit" "refused_self" "spawnclass" "axTarget" }
entityDef refused_ping { "inherit" "refused_pong" "spawnclass" "axTarget" }
entityDef refused_pong { "inherit" "refused_ping" }
entityDef refused_orphan { "inherit" "refused_nobody" "spawnclass" "axTarget" }
entityDef refused_noclass { "spawnclass" "axNoSuchClass" }
entityDef refused_unended { "spawnclass" "axTarget }
entityDef refused_bare "spawnclass" "axTarget"
DEF
printf 'Version 99\n{\n"classname" "worldspawn"\n}\n' > B/base/maps/newer.map
mkdir -p S/brask/demos && : > S/brask/demos/empty.demo

dmap_rooms
headless +set net_allowCheats 1 +devmap rooms +spawn refused_nothing +spawn refused_noclass +spawn refused_self \
  +spawn refused_ping +spawn refused_orphan +spawn refused_unended +spawn refused_bare +quit
expect_status 0
expect_line "pak B/base/random.pk4 refused: it is no zip archive"
expect_line "pak B/base/empty.pk4 refused: it is empty"
expect_line "pak B/base/cut.pk4 refused: its zip directory is cut off or damaged"
grep -aq "^pak B/base/whole.pk4 refused" out.txt && fail "a whole pak was refused"
expect_line "file B/base/zzz.pk4/addon.conf, line 1: Could not parse checksum '0xZZZZ'"
grep -aqE "^file B/base/unended.pk4/addon.conf, line [0-9]+: newline inside string$" out.txt ||
  fail "the manifest's unended string was not said"
expect_line "Unknown classname 'refused_nothing'."
expect_line "Could not spawn 'refused_noclass'.  Class 'axNoSuchClass' not found."
expect_line "file def/refused.def, line 1: entityDef 'refused_self' inherits 'refused_self', which inherits it: the loop is not followed"
expect_line "file def/refused.def, line 3: entityDef 'refused_pong' inherits 'refused_ping', which inherits it: the loop is not followed"
expect_line "file def/refused.def, line 4: Unknown entityDef 'refused_nobody' inherited by 'refused_orphan'"
expect_line "file def/refused.def, line 7: Expecting '{' but found 'spawnclass'"
expect_line "Unknown classname 'refused_bare'."
grep -aqE "^file def/refused.def, line 6: missing trailing quote in entityDef 'refused_unended'$" out.txt ||
  fail "the definition's unended string was not said"

# The map compiler stops at the map it does not read, and says why.
program=$game run +set net_allowCheats 1 +dmap newer +quit
expect_status 1
expect_line "axMapFile::Parse: maps/newer.map is of version 99, newer than 2: it is not read"

run +playDemo empty +quit
expect_status 0
grep -aq "demos/empty.demo) holds no frame to play$" out.txt ||
  fail "the empty demo was not said"
