#!/usr/bin/env python3
"""A peer of a vorn3 server on 127.0.0.1 that speaks the wire by hand, from a
socket of its own:

  hostile_peer.py getinfo PORT        asks for the server's information and
                                      prints "players N", then one line
                                      "SLOT NAME PING" a player, in slot order
  hostile_peer.py hostile PORT SEED   sends the forged datagrams of the
                                      net-hostile case, printing each group
                                      as it goes, and "done" at the end

Nothing is sent anywhere but 127.0.0.1."""
import random
import socket
import struct
import sys
import time

HOST = "127.0.0.1"
PROTOCOL = 0x1002A


def text(value):
    return value.encode("latin-1") + b"\0"


def connectionless(command, payload=b""):
    return struct.pack("<h", -1) + text(command) + payload


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        value = struct.unpack_from(fmt, self.data, self.at)[0]
        self.at += size
        return value

    def string(self):
        end = self.data.index(b"\0", self.at)
        value = self.data[self.at:end].decode("latin-1")
        self.at = end + 1
        return value

    def dictionary(self):
        pairs = {}
        while True:
            key = self.string()
            if not key:
                break
            pairs[key] = self.string()
        while self.string():
            pass
        return pairs


def open_socket(timeout=2.0):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((HOST, 0))
    sock.settimeout(timeout)
    return sock


def drain(sock):
    """Forgets every datagram waiting at the socket."""
    sock.setblocking(False)
    try:
        while True:
            sock.recvfrom(65536)
    except (BlockingIOError, socket.timeout):
        pass
    sock.settimeout(2.0)


def answer(sock, command, tries=10):
    """The next connectionless datagram named command, or None."""
    for _ in range(tries):
        try:
            data, _ = sock.recvfrom(65536)
        except socket.timeout:
            return None
        reader = Reader(data)
        if reader.take("<h") == -1 and reader.string() == command:
            return reader
    return None


def get_info(port):
    sock = open_socket()
    for _ in range(20):
        sock.sendto(connectionless("getInfo", struct.pack("<i", 1234)), (HOST, port))
        reader = answer(sock, "infoResponse")
        if reader:
            break
        time.sleep(0.2)
    else:
        print("no infoResponse")
        return 1
    assert reader.take("<i") == 1234
    assert reader.take("<i") == PROTOCOL
    reader.dictionary()
    players = []
    while True:
        slot = reader.take("<B")
        if slot == 32:
            break
        ping = reader.take("<h")
        reader.take("<i")
        players.append((slot, reader.string(), ping))
    assert reader.take("<i") == -1
    print("players %d" % len(players))
    for slot, name, ping in players:
        print("%d %s %d" % (slot, name, ping))
    return 0


def sequenced(channel, sequence, body):
    return struct.pack("<hI", channel, sequence & 0xFFFFFFFF) + body


def fragment(channel, sequence, start, length, data):
    return struct.pack("<hIhh", channel, (sequence | 0x80000000) & 0xFFFFFFFF, start, length) + data


def hostile(port, seed):
    rng = random.Random(seed)
    sock = open_socket(0.2)
    target = (HOST, port)

    def send(data):
        sock.sendto(data, target)

    print("short datagrams", flush=True)
    for size in range(6):
        send(bytes(rng.randrange(256) for _ in range(size)))
    print("random bytes", flush=True)
    for _ in range(200):
        send(bytes(rng.randrange(256) for _ in range(rng.randrange(1, 1500))))
    print("wrong channel", flush=True)
    for _ in range(20):
        send(sequenced(rng.randrange(-32768, 32767), rng.randrange(1 << 31), b"\0" * 16))

    # Every source has a budget of answers a second, this one included: the
    # checks that want an answer wait for the next second.
    time.sleep(1.1)
    print("protocol and challenge", flush=True)
    drain(sock)
    send(connectionless("connect", struct.pack("<iiihi", 0x1002B, 0, 0, 1, 0) + text("") + text("")))
    reader = answer(sock, "print")
    print("print %d %s" % (reader.take("<i"), reader.string().strip()) if reader else "no answer", flush=True)
    send(connectionless("connect", struct.pack("<iiihi", PROTOCOL, 0, 0x1234567, 1, 0) + text("") + text("")))
    reader = answer(sock, "print")
    print("print %d %s" % (reader.take("<i"), reader.string().strip()) if reader else "no answer", flush=True)
    for cut in range(1, 20):
        send(connectionless("connect", struct.pack("<iiihi", PROTOCOL, 0, 0, 1, 0))[:-cut])
        send(connectionless("challenge")[:-cut])

    print("forged channel datagrams", flush=True)
    # A peer without the game's data takes no slot: these name channels at
    # random, as a sender guessing one would.
    for _ in range(20):
        channel = rng.randrange(-32768, 32767)
        # Sequence numbers far ahead and far behind.
        send(sequenced(channel, 0x7FFFFFF0, b"\0" * 12))
        send(sequenced(channel, 1, b"\0" * 12))
        # Fragments: a start beyond the assembly, a length beyond the
        # datagram, a total over 16384, fragments that never end.
        send(fragment(channel, 0x7FFFFFF1, 5000, 10, b"x" * 10))
        send(fragment(channel, 0x7FFFFFF2, 0, 1300, b"x" * 20))
        for n in range(14):
            send(fragment(channel, 0x7FFFFFF3, n * 1300, 1300, b"y" * 1300))
        # A payload size of 16384 over 10 bytes.
        send(sequenced(channel, 0x7FFFFFF8, struct.pack("<h", 16384) + bytes(rng.randrange(1, 256) for _ in range(10))))

    time.sleep(1.1)
    print("flood", flush=True)
    socks = [open_socket(0.01) for _ in range(200)]
    start = time.time()
    for n in range(10000):
        command = "getInfo" if n % 2 else "challenge"
        socks[n % 200].sendto(connectionless(command, struct.pack("<i", n)), target)
        if n % 500 == 0:
            # Two seconds for the whole flood.
            lag = start + 2.0 * n / 10000 - time.time()
            if lag > 0:
                time.sleep(lag)
    for s in socks:
        s.close()
    print("done", flush=True)
    return 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "getinfo":
        return get_info(int(argv[2]))
    if len(argv) >= 4 and argv[1] == "hostile":
        return hostile(int(argv[2]), int(argv[3]))
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
