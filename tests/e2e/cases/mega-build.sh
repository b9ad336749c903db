# "MakeMegaTexture" on a disk file system, whose output is written aside
# until it closes: a 300 x 260 picture gives 2 x 2 tiles of its first 256
# rows and columns, the 1 x 1 mip level of their averages, and the preview.
mkdir -p B/base/megaTextures
python3 - <<'PY'
import struct
w, h = 300, 260
# A bottom-up 24-bit TGA whose quarters (of the 256 x 256 that are used)
# differ: tile (x, y) has blue 40 + 20 * (2 * y + x), green and red from
# the pixel's place inside its tile, so the mip level is checked per texel.
rows = []
for y in range(h):
    row = bytearray()
    for x in range(w):
        tile = (y // 128) * 2 + x // 128 if x < 256 and y < 256 else 0
        row += bytes([40 + 20 * tile, (y % 128) * 2, (x % 128) * 2])
    rows.append(bytes(row))
header = bytes([0, 0, 2]) + bytes(9) + struct.pack('<HH', w, h) + bytes([24, 0])
open('B/base/megaTextures/hills.tga', 'wb').write(header + b''.join(rows))
PY
headless +MakeMegaTexture hills +quit
expect_status 0
expect_line "Writing 2 x 2 size 128 tiles to megaTextures/hills.mega."
expect_line "generating 1 x 1 block mip level"
expect_line "Creating megaTextures/hills_preview.tga."
grep -aq "ERROR" out.txt && fail "the build stopped with an error"
mega=$(find S -name hills.mega)
[ -n "$mega" ] || fail "no tile file"
preview=$(find S -name hills_preview.tga)
[ -n "$preview" ] || fail "no preview"
python3 - "$mega" "$preview" <<'PY' || fail "the tile file or its preview is not the picture's"
import struct, sys
mega = open(sys.argv[1], 'rb').read()
tile = 65536
assert len(mega) == tile * 6, len(mega)
assert struct.unpack('>iii' if sys.byteorder == 'big' else '<iii', mega[:12]) == (128, 2, 2)
def texel(t, x, y):
    o = t * tile + (y * 128 + x) * 4
    return tuple(mega[o:o + 4])
# Level 0: tile 1 + y * 2 + x holds the picture's tile (x, y).
for t in range(4):
    assert texel(1 + t, 5, 7) == (10, 14, 40 + 20 * t, 255), (t, texel(1 + t, 5, 7))
# Level 1, tile 5: quadrant (dx, dy) is tile (dx, dy) halved.
for t in range(4):
    dx, dy = t % 2, t // 2
    got = texel(5, dx * 64 + 3, dy * 64 + 2)
    assert got == (13, 9, 40 + 20 * t, 255), (t, got)
tga = open(sys.argv[2], 'rb').read()
assert struct.unpack('<HH', tga[12:16]) == (256, 256) and tga[16] == 32
PY
# A picture refused partway (a repeated-pixel packet reaching a row's end in
# its second band) leaves the tile file built before as it was.
cp "$mega" good.mega
python3 - <<'PY'
import struct
w, h = 256, 256
data = bytearray()
for y in range(h):
    for x in (0, 128):
        if y == 200 and x == 128:
            data += bytes([0x80 | 127, 1, 2, 3])
        else:
            data += bytes([127]) + bytes([9, 9, 9]) * 128
header = bytes([0, 0, 10]) + bytes(9) + struct.pack('<HH', w, h) + bytes([24, 0])
open('B/base/megaTextures/hills.tga', 'wb').write(header + bytes(data))
PY
headless +MakeMegaTexture hills +quit
expect_line "ERROR: TGA had RLE across columns, probably breaks block"
cmp -s good.mega "$mega" || fail "the refused picture replaced the tile file"
