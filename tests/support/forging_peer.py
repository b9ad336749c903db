#!/usr/bin/env python3
"""Peers on 127.0.0.1 that forge what a client of a vorn3 server, or the
server itself, would send: on a slot's own channel, or from another port of
the same machine.

  forging_peer.py stale-init PORT CHECKSUM
                                  takes a slot and plays; then one user
                                  command message names a game instance
                                  other than the server's with a last
                                  sequence far ahead (as a datagram hit on
                                  its way may), and it plays on. Prints
                                  "in game", then "served" when snapshots
                                  still come and it was not dropped, else
                                  "dropped: REASON" or "no snapshots"
  forging_peer.py channel PORT CHECKSUM
                                  takes a slot; from another port of its
                                  machine it sends on its own channel a
                                  whole message far ahead and the next
                                  sequence's message cut short, then from its
                                  own port a whole message far ahead. After
                                  each it prints "WHAT: forger served" when
                                  the server sent the other port anything
                                  within a second, else "WHAT: forger
                                  unserved"; last "acknowledged" when the
                                  server acknowledges a reliable message
                                  sent after them all, else "unacknowledged"
  forging_peer.py server CLIENT_PID LOG
                                  from a port of its own sends the client
                                  of the pid what only its server says: a
                                  "print" of 3000 characters, a "print" with
                                  the bad-challenge code, a "disconnect",
                                  and on the client's channel (its
                                  identifier read from the "challengeResponse"
                                  in the relay's LOG) a whole message far
                                  ahead; prints "sent"

Nothing is sent anywhere but 127.0.0.1."""
import os
import socket
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from net_peer import (HOST, CLIENT_UNRELIABLE_EMPTY, CLIENT_UNRELIABLE_USERCMDS, BitWriter,  # noqa: E402
                      Channel, Peer, connectionless, logged, text)

FAR_AHEAD = 0x7FFFFFF0
PRINT_MISC = 0
PRINT_BADCHALLENGE = 4
SERVER_UNRELIABLE_EMPTY = 0


def in_game(port, data_checksum):
    peer = Peer(port, client_id=0x3D3D)
    refusal = peer.handshake(data_checksum)
    if refusal:
        print("refused: %d %s" % (refusal.long(), refusal.string()), flush=True)
        return None
    peer.run(1.0)
    if not peer.snapshot:
        print("no snapshot", flush=True)
        return None
    print("in game", flush=True)
    return peer


def served(peer, seconds):
    """Plays on; whether snapshots kept coming."""
    before = peer.snapshot
    reason = peer.run(seconds)
    if reason is not None:
        return "dropped: %s" % reason
    return "served" if peer.snapshot > before else "no snapshots"


def stale_init(port, data_checksum):
    peer = in_game(port, data_checksum)
    if not peer:
        return 1
    peer.game_frame += 1
    msg = BitWriter().long(peer.server_sequence + 100000).long(peer.game_init ^ 0x5A5A).long(peer.snapshot)
    msg.byte(CLIENT_UNRELIABLE_USERCMDS).short(0).long(peer.game_frame).byte(0)
    peer.send_message(msg.bytes())
    print(served(peer, 3.0), flush=True)
    return 0


def forger_served(forger, seconds=1.0):
    forger.settimeout(seconds)
    try:
        forger.recvfrom(65536)
        return True
    except socket.timeout:
        return False


def channel(port, data_checksum):
    peer = in_game(port, data_checksum)
    if not peer:
        return 1
    forger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    forger.bind((HOST, 0))
    empty = peer.header(CLIENT_UNRELIABLE_EMPTY).bytes()
    cut = peer.channel.datagrams(empty, peer.channel.outgoing)[0]
    forgeries = [
        ("far ahead from another port", forger, peer.channel.datagrams(empty, FAR_AHEAD)[0]),
        ("cut short from another port", forger, cut[:len(cut) - 3]),
        ("far ahead from the slot's port", peer.sock, peer.channel.datagrams(empty, FAR_AHEAD)[0]),
    ]
    for what, sock, datagram in forgeries:
        # The slot's client waits meanwhile: its own next datagram would
        # take the channel back.
        sock.sendto(datagram, peer.server)
        print("%s: forger %s" % (what, "served" if forger_served(forger) else "unserved"), flush=True)
        peer.run(0.2)
    peer.queue_user_info({"ui_name": "forger"})
    print("acknowledged" if peer.settle(0, 10.0) else "unacknowledged", flush=True)
    return 0


def udp_port_of(pid):
    """The port of the UDP socket the process holds on 127.0.0.1."""
    inodes = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    with open("/proc/net/udp") as table:
        for line in table.readlines()[1:]:
            fields = line.split()
            if fields[9] in inodes:
                return int(fields[1].split(":")[1], 16)
    return None


def channel_id(log):
    """The server's channel identifier in the first challenge response of a relay log."""
    response = logged(log, "s2c", "challengeResponse")
    return None if response is None else struct.unpack_from("<h", response, 4)[0]


def server(client_pid, log):
    client = (HOST, udp_port_of(client_pid))
    identifier = channel_id(log)
    if client[1] is None or identifier is None:
        print("no client port or identifier", flush=True)
        return 1
    forger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    forger.bind((HOST, 0))
    forger.sendto(connectionless("print", struct.pack("<i", PRINT_MISC) + text("x" * 3000)), client)
    forger.sendto(connectionless("print", struct.pack("<i", PRINT_BADCHALLENGE) + text("forged challenge")), client)
    forger.sendto(connectionless("disconnect"), client)
    message = BitWriter().long(0).byte(SERVER_UNRELIABLE_EMPTY).bytes()
    forger.sendto(Channel(identifier).datagrams(message, FAR_AHEAD)[0], client)
    print("sent", flush=True)
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "stale-init":
        return stale_init(int(argv[2]), int(argv[3]))
    if len(argv) == 4 and argv[1] == "channel":
        return channel(int(argv[2]), int(argv[3]))
    if len(argv) == 4 and argv[1] == "server":
        return server(int(argv[2]), argv[3])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
