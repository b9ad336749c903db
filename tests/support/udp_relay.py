#!/usr/bin/env python3
"""A UDP relay on 127.0.0.1 between one client and a server, that loses,
repeats, reorders, delays, cuts and mutates datagrams by a seed.

  udp_relay.py SERVER_PORT [--seed N] [--drop P] [--dup P] [--reorder P]
               [--delay MS] [--truncate P] [--mutate P] [--log FILE]

It prints the port it listens on first, then relays until it is ended:
each sender gets a port of its own towards the server, and what the server
sends to that port goes back to that sender. A stray datagram (a process
of another run still sending to a port this relay now holds) therefore
never takes the place of the client. --reorder holds a datagram back
past the next one of the same direction; --log writes one line a datagram
relayed: "c2s" or "s2c", the seconds since the start, the bytes in hex.
--mutate changes that share of the datagrams, each way, by one to four
edits: a bit flipped, bytes cut out, random bytes inserted, or a run of
bytes repeated in place.
Nothing is sent anywhere but 127.0.0.1."""
import argparse
import heapq
import random
import select
import socket
import sys
import time

HOST = "127.0.0.1"


def mutate(rng, data):
    """One to four edits of the bytes: a flip, a cut, an insert, a repeat."""
    data = bytearray(data)
    for _ in range(rng.randint(1, 4)):
        at = rng.randrange(len(data) + 1)
        edit = rng.randrange(4)
        if edit == 0 and data:
            at = min(at, len(data) - 1)
            data[at] ^= 1 << rng.randrange(8)
        elif edit == 1 and len(data) > 1:
            del data[at:at + rng.randint(1, 8)]
        elif edit == 2:
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 8)))
        elif edit == 3 and at < len(data):
            data[at:at] = data[at:at + rng.randint(1, 8)]
    return bytes(data) or b"\0"


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("server_port", type=int)
    parser.add_argument("--seed", type=int, default=1)
    for name in ("drop", "dup", "reorder", "truncate", "mutate"):
        parser.add_argument("--" + name, type=float, default=0.0)
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--log")
    args = parser.parse_args(argv[1:])
    rng = random.Random(args.seed)
    log = open(args.log, "w") if args.log else None

    front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    front.bind((HOST, 0))
    print(front.getsockname()[1], flush=True)
    server = (HOST, args.server_port)
    # sender -> its socket towards the server, and back
    backs = {}
    senders = {}
    start = time.monotonic()
    # (due time, order, direction, socket towards the server, bytes)
    pending = []
    held = {"c2s": None, "s2c": None}
    order = 0

    def schedule(direction, back, data):
        nonlocal order
        if rng.random() < args.drop:
            return
        if rng.random() < args.truncate and len(data) > 1:
            data = data[:rng.randrange(1, len(data))]
        if args.mutate and rng.random() < args.mutate:
            data = mutate(rng, data)
        copies = 2 if rng.random() < args.dup else 1
        if held[direction] is None and rng.random() < args.reorder:
            held[direction] = (back, data)
            return
        due = time.monotonic() + args.delay / 1000.0
        for _ in range(copies):
            heapq.heappush(pending, (due, order, direction, back, data))
            order += 1
        if held[direction] is not None:
            heapq.heappush(pending, (due, order, direction) + held[direction])
            order += 1
            held[direction] = None

    while True:
        now = time.monotonic()
        while pending and pending[0][0] <= now:
            _, _, direction, back, data = heapq.heappop(pending)
            if direction == "c2s":
                back.sendto(data, server)
            else:
                front.sendto(data, senders[back])
            if log:
                log.write("%s %.3f %s\n" % (direction, now - start, data.hex()))
                log.flush()
        wait = max(0.0, pending[0][0] - now) if pending else 0.5
        readable, _, _ = select.select([front] + list(senders), [], [], wait)
        for sock in readable:
            data, sender = sock.recvfrom(65536)
            if sock is front:
                if sender not in backs:
                    back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                    back.bind((HOST, 0))
                    backs[sender] = back
                    senders[back] = sender
                schedule("c2s", backs[sender], data)
            elif sender == server:
                schedule("s2c", sock, data)


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except KeyboardInterrupt:
        sys.exit(0)
