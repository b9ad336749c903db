# Every command of the renderer, the images, the models, the GUIs, the
# model converters and the offline tools, with no arguments, wrong ones and
# its own, on a dedicated server, without a renderer on the slice and in a
# window on the slice: each run reaches the line after the last command.
# Then the slice's listings of interactions hold the count the world
# announces when it makes them.
mkdir -p B/base/megaTextures B/base/video/frames
python3 - <<'PY' || fail "no pictures written"
import struct
def tga(path, w, h, kind=2):
    with open(path, "wb") as f:
        f.write(bytes([0, 0, kind, 0, 0, 0, 0, 0, 0, 0, 0, 0]) + struct.pack("<HH", w, h) + bytes([24, 0]))
        f.write(bytes(i * 7 % 256 for i in range(w * h * 3)))
tga("B/base/megaTextures/m1.tga", 300, 260)
tga("B/base/megaTextures/bad.tga", 256, 256, kind=1)
for face in range(1, 7):
    tga("B/base/cube%d0001.tga" % face, 8, 8)
for frame in range(2):
    tga("B/base/video/frames/f_%05d.tga" % frame, 32, 32)
PY
printf 'INPUT_DIR video/frames\nFILENAME video/f.roq\n\nINPUT\nf_*.tga [00000-00001]\nEND_INPUT\n' \
  > B/base/video/frames/f.par
printf 'INPUT_DIR video/frames\nFILENAME video/g.roq\n\nINPUT\nf_*.tga [00000-00004]\nEND_INPUT\n' \
  > B/base/video/frames/missing.par
# One command line after another, eight frames apart: five errors less
# than 100 ms apart end the program by design, and each command that
# refuses through the error path is one.
while read -r line; do
  printf '%s\nwait 8\n' "$line"
done > B/base/commands.cfg <<'CMDS'
sizeUp
sizeDown
touchGui
touchGui guis/mainmenu.gui
touchGui guis/none.gui
listGuis
reloadGuis
reloadGuis all
screenshot
screenshot named.tga
screenshot 64 48
screenshot 64 48 300
screenshot 0 0
screenshot a b c d
envshot
envshot e1 16
envshot e1 16 2
envshot e1 100000
makeAmbientMap
makeAmbientMap e1 4
makeAmbientMap none 4
makeAmbientMap e1 1
benchmark
gfxInfo
modulateLights
modulateLights 1 1 1
testImage
testImage _white
testImage 99999
testImage textures/none
testVideo
testVideo video/none.roq
reportSurfaceAreas
reportImageDuplication
regenerateWorld
showInteractionMemory
showTriSurfMemory
listRenderEntityDefs
listRenderLightDefs
listModes
reloadSurface
listFramebuffers
listVertexCache
reloadARBprograms
reloadGLSLprograms
listImages
listImages classify
listImages oversized
listImages bogus
reloadImages
reloadImages all
reloadImages bogus
combineCubeImages
combineCubeImages cube
combineCubeImages none
listModels
printModel
printModel _DEFAULT
printModel none.ase
touchModel
touchModel models/vorn/cube.ase
touchModel none.ase
reloadModels
reloadModels all
MakeMegaTexture
MakeMegaTexture m1
MakeMegaTexture none
MakeMegaTexture bad
pskToMd5mesh
pskToMd5mesh none.psk -bogus - -scale x
psaToMd5anim none.psk
pskPsaToMd5 none.psk none.psa
pskToObj
iqmToMd5mesh none.iqm
iqmToMd5anim none.iqm
iqmToMd5 none.iqm 0 walk
iqmToObj
smdToMd5mesh none.smd
smdToMd5anim none.smd none.smd
smdToMd5 none.smd
smdToObj
gltfToMd5mesh none.glb
gltfToMd5anim none.gltf
gltfToMd5 none.glb 0
gltfToObj
md5meshV6ToV10 none.md5mesh
md5animV6ToV10 none.md5mesh none.md5anim
md5V6ToV10 none.md5mesh none.md5anim
convertMd5Def
convertMd5Def none
convertMd5AllDefs
cleanConvertedMd5
cleanConvertedMd5 none
dmap
dmap noCurves
dmap none
runAAS
runAAS none
runAASDir
runAASDir none
runReach
runReach none
roq
roq video/frames/none.par
roq video/frames/f.par
roq video/frames/missing.par
renderbump
renderbump none.ase
renderbump models/vorn/cube.ase
renderbumpFlat
renderbumpFlat -size 16 16 none.ase
renderbumpFlat -size 16 16 models/vorn/cube.ase
vid_restart
vid_restart partial
screenshot after.tga
echo every command came back
CMDS
# A refusal through the error path ends a headless run with 1.
came_back() { grep -aq "^every command came back" out.txt || fail "the run ended before its last command"; }
returned() {
  [ "$status" -le 1 ] || fail "exit code $status"
  came_back
}
run +set net_allowCheats 1 +exec commands.cfg +quit
returned
expect_line "screenshot: no window to capture"
headless +set net_allowCheats 1 +map slice +wait 3 +exec commands.cfg +quit
returned
windowed +set r_multiSamples 0 +set net_allowCheats 1 +map slice +wait 3 +exec commands.cfg +quit
expect_status 0
came_back
for line in "Wrote named.tga" "Wrote env/e1_nz.tga, etc" "Wrote after.tga" "modulated 2 lights"; do
  expect_line "$line"
done
# A second load of the slice, listed before any entity changes: each
# listing's total is the count the load announced.
windowed +set r_multiSamples 0 +map slice +wait 3 +map slice +listRenderLightDefs +listRenderEntityDefs +quit
expect_status 0
tr -d '\r' < out.txt | python3 -c '
import re, sys
text = sys.stdin.read()
made = int(re.findall(r"^(\d+) interaction take \d+ bytes$", text, re.M)[-1])
lights = re.search(r"^(\d+) lightDefs, (\d+) interactions, \d+ areaRefs$", text, re.M)
rows = [int(n) for n in re.findall(r"^ +\d+: +(\d+) intr +\d+ refs ", text, re.M)]
light_rows = int(lights.group(1))
assert made > 0, "no interaction made"
assert int(lights.group(2)) == made, (lights.group(2), made)
assert sum(rows[:light_rows]) == made, (rows[:light_rows], made)
assert sum(rows[light_rows:]) == made, (rows[light_rows:], made)
' || fail "the listings do not count the interactions the slice made"
