#!/usr/bin/env python3
"""A master server for tests, on 127.0.0.1 only:

  master_stand_in.py [--port PORT] [--servers ADDRESS,...] [--log FILE]
                    [--offer DIRECT,ADDRESS ...]

prints the port it is bound to on its first line, then one line for each
datagram it takes:
  "heartbeat ADDRESS"          a server's heartbeat (also written to the log)
  "getServers ADDRESS PROTOCOL GAME"
                                a browser's request, answered with a
                                "servers" list of the given addresses, at most
                                100 a datagram
  "versionCheck ADDRESS PROTOCOL VERSION"
                                a client's version check, answered with a
                                "newVersion" offer of the next --offer
                                (the last one again once all are used; none
                                without an --offer): DIRECT 1 for a download
                                by the client, 0 for an address to open;
                                the file is a program, without a fallback
Addresses are "a.b.c.d:port". It answers nobody outside 127.0.0.0/8 and
sends nothing it was not asked for."""
import argparse
import os
import socket
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from net_peer import HOST, BitReader, connectionless  # noqa: E402

ENTRIES_PER_DATAGRAM = 100


def server_entries(text):
    """The 6-byte entries of a "servers" list: the address bytes in order and
    the port as a little-endian 16-bit number."""
    entries = []
    for address in filter(None, (text or "").split(",")):
        ip, _, port = address.partition(":")
        entries.append(socket.inet_aton(ip) + struct.pack("<H", int(port or 0)))
    return entries


def new_version(message, direct, address, kind=0, fallback=""):
    """A "newVersion" offer: the text, the download flag, the address, the
    file's kind and the fallback address."""
    return connectionless("newVersion", message.encode() + b"\0" + bytes([direct]) + address.encode() + b"\0" +
                          bytes([kind]) + fallback.encode() + b"\0")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--servers", default="")
    parser.add_argument("--log")
    parser.add_argument("--offer", action="append", default=[])
    args = parser.parse_args()
    entries = server_entries(args.servers)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((HOST, args.port))
    print(sock.getsockname()[1], flush=True)
    log = open(args.log, "a") if args.log else None
    offers = [offer.split(",", 1) for offer in args.offer]
    checks = 0
    while True:
        data, sender = sock.recvfrom(65536)
        if not sender[0].startswith("127."):
            continue
        reader = BitReader(data)
        if reader.remaining_bits() < 16 or reader.short() != -1:
            continue
        command = reader.string()
        where = "%s:%d" % sender
        if command == "heartbeat":
            line = "heartbeat " + where
            if log:
                log.write(line + "\n")
                log.flush()
        elif command == "getServers":
            protocol = reader.long() if reader.remaining_bits() >= 32 else -1
            game = reader.string()
            line = "getServers %s 0x%x %s" % (where, protocol, game or "-")
            for first in range(0, max(len(entries), 1), ENTRIES_PER_DATAGRAM):
                sock.sendto(connectionless("servers", b"".join(entries[first:first + ENTRIES_PER_DATAGRAM])), sender)
        elif command == "versionCheck":
            protocol = reader.long() if reader.remaining_bits() >= 32 else -1
            version = reader.string()
            line = "versionCheck %s 0x%x %s" % (where, protocol, version or "-")
            if offers:
                direct, address = offers[min(checks, len(offers) - 1)]
                checks += 1
                sock.sendto(new_version("A new Vorn3 is out", int(direct), address), sender)
        else:
            line = "ignored %s %s" % (command, where)
        print(line, flush=True)


if __name__ == "__main__":
    main()
