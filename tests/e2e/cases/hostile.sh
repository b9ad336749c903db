# Hostile paks in base/ at start-up: an addon.conf declaring INT_MAX bytes,
# a configuration declaring a gibibyte over a mebibyte of deflated data,
# and an honest 64 MiB configuration; "exec" of each answers at once.
python3 - B/base/pak001.pk4 <<'PY' || fail "no hostile pak written"
import struct, sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path, 'w') as pak:
    pak.writestr('addon.conf', 'x')
    pak.writestr(zipfile.ZipInfo('bomb.cfg'), bytes(1 << 20), zipfile.ZIP_DEFLATED, 9)
    pak.writestr(zipfile.ZipInfo('big.cfg'), b'\n' * (64 << 20), zipfile.ZIP_DEFLATED, 9)
data = bytearray(open(path, 'rb').read())
def declare(name, size):
    for signature, offset in ((b'PK\x03\x04', 22), (b'PK\x01\x02', 24)):
        at = data.find(signature)
        while at >= 0:
            name_at = at + (30 if signature == b'PK\x03\x04' else 46)
            if data[name_at:name_at + len(name)] == name.encode():
                struct.pack_into('<I', data, at + offset, size)
            at = data.find(signature, at + 4)
declare('addon.conf', 0x7fffffff)
declare('bomb.cfg', 1 << 30)
open(path, 'wb').write(data)
PY
# Two links back to their own folder, under a directory tree listing.
mkdir -p B/base/loops
printf 'x' > B/base/loops/file.txt
ln -s . B/base/loops/again
ln -s . B/base/loops/more
run +exec bomb.cfg +exec big.cfg +dirtree loops +quit
expect_status 0
pak="B/base/pak001.pk4"
expect_line "pak $pak: member 'addon.conf' refused: it is larger than a file can be"
expect_line "pak $pak: member 'bomb.cfg' refused: it declares more bytes than its data can hold"
expect_line "couldn't exec bomb.cfg"
expect_line "couldn't exec big.cfg: its 67108864 bytes do not fit the command buffer"
expect_line "loops/file.txt"
expect_line "1 files"
