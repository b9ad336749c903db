#!/usr/bin/env python3
"""Prints the pak checksum of a .pk4, computed apart from the engine: the
member CRCs as Python's zipfile reads them, in directory order, each as four
little-endian bytes, through an MD4 of our own (hashlib has none), folded
by reading the digest as four little-endian words."""
import struct
import sys
import zipfile


def md4(data):
    def f(x, y, z): return (x & y) | (~x & z)
    def g(x, y, z): return (x & y) | (x & z) | (y & z)
    def h(x, y, z): return x ^ y ^ z
    def rotl(v, s): return ((v << s) | (v >> (32 - s))) & 0xffffffff

    message = data + b"\x80"
    message += b"\x00" * ((56 - len(message) % 64) % 64)
    message += struct.pack("<Q", len(data) * 8)
    a, b, c, d = 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476
    for offset in range(0, len(message), 64):
        x = struct.unpack("<16I", message[offset:offset + 64])
        aa, bb, cc, dd = a, b, c, d
        for i in range(16):
            k, s = i, (3, 7, 11, 19)[i % 4]
            if i % 4 == 0: a = rotl((a + f(b, c, d) + x[k]) & 0xffffffff, s)
            elif i % 4 == 1: d = rotl((d + f(a, b, c) + x[k]) & 0xffffffff, s)
            elif i % 4 == 2: c = rotl((c + f(d, a, b) + x[k]) & 0xffffffff, s)
            else: b = rotl((b + f(c, d, a) + x[k]) & 0xffffffff, s)
        for i in range(16):
            k, s = (i % 4) * 4 + i // 4, (3, 5, 9, 13)[i % 4]
            if i % 4 == 0: a = rotl((a + g(b, c, d) + x[k] + 0x5a827999) & 0xffffffff, s)
            elif i % 4 == 1: d = rotl((d + g(a, b, c) + x[k] + 0x5a827999) & 0xffffffff, s)
            elif i % 4 == 2: c = rotl((c + g(d, a, b) + x[k] + 0x5a827999) & 0xffffffff, s)
            else: b = rotl((b + g(c, d, a) + x[k] + 0x5a827999) & 0xffffffff, s)
        order = (0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15)
        for i in range(16):
            k, s = order[i], (3, 9, 11, 15)[i % 4]
            if i % 4 == 0: a = rotl((a + h(b, c, d) + x[k] + 0x6ed9eba1) & 0xffffffff, s)
            elif i % 4 == 1: d = rotl((d + h(a, b, c) + x[k] + 0x6ed9eba1) & 0xffffffff, s)
            elif i % 4 == 2: c = rotl((c + h(d, a, b) + x[k] + 0x6ed9eba1) & 0xffffffff, s)
            else: b = rotl((b + h(c, d, a) + x[k] + 0x6ed9eba1) & 0xffffffff, s)
        a, b, c, d = [(v + w) & 0xffffffff for v, w in zip((a, b, c, d), (aa, bb, cc, dd))]
    return struct.pack("<4I", a, b, c, d)


def main():
    with zipfile.ZipFile(sys.argv[1]) as archive:
        block = b"".join(struct.pack("<I", info.CRC) for info in archive.infolist() if info.file_size)
    words = struct.unpack("<4I", md4(block))
    print("%08x" % (words[0] ^ words[1] ^ words[2] ^ words[3]))


if __name__ == "__main__":
    main()
