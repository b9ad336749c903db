#!/usr/bin/env python3
"""Peers of a vorn3 server on 127.0.0.1 that abuse what a player, or a
stranger on a player's address, may send, for the network cases:

  abusive_peer.py chat PORT CHECKSUM     takes a slot under a name of 40
                                         characters and sends 122 chat
                                         lines of 120 in two messages
                                         that reach the server within one
                                         of its frames; prints
                                         "flooded", then "served" or
                                         "not served: REASON"
  abusive_peer.py userinfo PORT CHECKSUM takes a slot and sends 36 user
                                         info changes of a key of 400
                                         digits, in two messages that reach
                                         the server within one of its
                                         frames; the same lines
  abusive_peer.py forge PORT CHECKSUM    takes a slot under the name
                                         "eve", a line break and "server:
                                         alice was kicked", and says a
                                         line with a carriage return, an
                                         escape sequence and a bell; the
                                         same lines
  abusive_peer.py stranger PORT LOG      from a port of its own on the
                                         address of the client whose
                                         datagrams the udp_relay.py LOG
                                         shows: 20 datagrams of unknown
                                         channels and 20 of the client's
                                         ("answers wrong N right M"), then
                                         whole messages on the client's
                                         channel at sequences 100 to 356
                                         past its last ("swept")
  abusive_peer.py connect PORT CHECKSUM LOG
                                         from a port of its own, 50
                                         connects under the identifier of
                                         the client of LOG, 20 ms apart;
                                         "connects N answered M taken T"
                                         where taken counts the connect
                                         responses
  abusive_peer.py crowd PORT PASSWORD    one wrong remote console password
                                         from each of 76 addresses, then
                                         the right one from another every
                                         half second: "strangers N
                                         answered", then "administrator
                                         answered after S s" or
                                         "administrator silent"
  abusive_peer.py siege PORT PASSWORD    five wrong passwords from each of
                                         80 addresses, then five more from
                                         a new address every half second,
                                         each time with the right one from
                                         the administrator's: the crowd's
                                         line, "most answers to one
                                         stranger N", then the
                                         administrator's
  abusive_peer.py usurp PORT CHECKSUM LOG
                                         from ports of their own on the
                                         address of the client of LOG, a
                                         connect under its identifier and
                                         one under another ("own: OUTCOME",
                                         "other: OUTCOME", each "slot N",
                                         "refused: TEXT" or "no answer"),
                                         then from a third port 512 whole
                                         messages on the client's channel
                                         at sequences 32 apart from just
                                         past its last ("swept")
  abusive_peer.py relay PORT CHECKSUM ID SECONDS
                                         takes a slot under identifier ID
                                         with a user info of 28 keys, then
                                         prints "flooding" and for the
                                         seconds changes one key every
                                         16 ms to a value with a control
                                         character, a few bytes that make
                                         the server alter the info and
                                         relay it whole; "flooded N", then
                                         "served" or "not served"
  abusive_peer.py pace PORT CHECKSUM SECONDS
                                         takes a slot and plays on in it,
                                         and for the seconds
                                         connects 40 times a second under
                                         the same identifier from another
                                         port, asking a new challenge
                                         whenever the last is used or
                                         unknown: "pacing" as it begins,
                                         then "connects N taken T refused
                                         R"
  abusive_peer.py cycle PORT CHECKSUM COUNT GAP
                                         COUNT clients one after the other,
                                         GAP seconds apart, each from a
                                         port and identifier of its own,
                                         that connect and leave; then one
                                         more connect: "cycled N", then
                                         "refused: TEXT", "slot N" or "no
                                         answer"

Nothing is sent anywhere but 127.0.0.0/8."""

import os
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from net_peer import (HOST, CLIENT_RELIABLE_GAME, CLIENT_RELIABLE_USERINFO, CLIENT_UNRELIABLE_EMPTY, BitReader, BitWriter, Channel, Peer,  # noqa: E402
                      compress, connectionless, text)
from hostile_peer import GM_CHAT, open_socket, received, sources  # noqa: E402

FLOOD_LINES = 122
FLOOD_CHANGES = 36
LONG = "1234567890" * 40
# More than the server lets one address make in its window.
CONNECTS = 50


def joined(port, checksum, name, client_id):
    """A peer in game under the name, or None with the refusal printed."""
    peer = Peer(port, client_id=client_id)
    refusal = peer.handshake(checksum)
    if refusal:
        print("refused: %d %s" % (refusal.long(), refusal.string().strip()), flush=True)
        return None
    peer.queue_user_info({"ui_name": name})
    peer.run(2.0)
    if not peer.settle(0):
        print("not served: its name was never taken", flush=True)
        return None
    return peer


def served(peer, seconds=4.0):
    """Plays on: "served" while snapshots keep coming, else why not."""
    snapshot = peer.snapshot
    peer.run(seconds)
    if peer.disconnect_reason is None and peer.snapshot > snapshot:
        print("served", flush=True)
    else:
        print("not served: %s" % peer.disconnect_reason, flush=True)


def in_one_frame(peer, messages):
    """Reliable messages more than one message holds, sent as two messages
    back to back, the second with the later half only: they reach the
    server within one of its frames. True once all are acknowledged."""
    records = []
    for data in messages:
        records.append((peer.channel.next_reliable, data))
        peer.channel.next_reliable += 1
    half = len(records) // 2
    for _ in range(5):
        for part in (records[:half], records[half:]):
            peer.channel.sent_reliable = list(part)
            peer.send_message(peer.header(CLIENT_UNRELIABLE_EMPTY).bytes())
        peer.run(1.0)
        if not peer.channel.sent_reliable:
            return True
    return False


def chat(port, checksum):
    name = "m" * 40
    peer = joined(port, checksum, name, 0x4D4D)
    if not peer:
        return 1
    # Letters whose bits compress: each message stays within the 16384
    # bytes a channel reassembles.
    line = "m" * 120
    chat = BitWriter().byte(CLIENT_RELIABLE_GAME).byte(GM_CHAT).string(name).string(line).bytes()
    print("flooded" if in_one_frame(peer, [chat] * FLOOD_LINES) else "not taken", flush=True)
    served(peer)
    return 0


def userinfo(port, checksum):
    peer = joined(port, checksum, "ivan", 0x4E4E)
    if not peer:
        return 1
    changes = []
    for n in range(FLOOD_CHANGES):
        # A delta against the server's copy: the changed key, then none removed.
        changes.append(BitWriter().byte(CLIENT_RELIABLE_USERINFO).string(LONG).string(str(n)).string("").string("").bytes())
    print("flooded" if in_one_frame(peer, changes) else "not taken", flush=True)
    served(peer)
    return 0


def forge(port, checksum):
    peer = joined(port, checksum, "eve\nserver: alice was kicked", 0x4F4F)
    if not peer:
        return 1
    line = "hello\r\nbob: forged line\x1b[2J\x1b]0;owned\x07 end"
    peer.queue_game_message(BitWriter().byte(GM_CHAT).string("eve").string(line).bytes())
    peer.settle(0, 20.0)
    print("flooded", flush=True)
    served(peer)
    return 0


def client_datagrams(log):
    """The client's sequenced datagrams of a relay log: (id, sequence)."""
    found = []
    with open(log) as lines:
        for entry in lines:
            way, _, data = entry.split()
            data = bytes.fromhex(data)
            if way == "c2s" and len(data) >= 6 and data[:2] != b"\xff\xff":
                channel, sequence = struct.unpack_from("<hI", data)
                found.append((channel, sequence & 0x7FFFFFFF))
    return found


def answers(sock, wait):
    """The connectionless "disconnect" datagrams that reach the socket."""
    return received([sock], "disconnect", wait)[sock]


def whole_message():
    """A channel body that reads whole: no acknowledgement, no reliable
    message, an unreliable one of a client loading a map."""
    payload = BitWriter().long(0).short(0).long(0).long(-2).bytes()
    return struct.pack("<h", len(payload)) + compress(payload)


def stranger(port, log):
    seen = client_datagrams(log)
    if not seen:
        print("no datagram of the client in the log", flush=True)
        return 1
    channel = seen[-1][0]
    sock = open_socket(0.2)
    sock.setblocking(False)
    target = (HOST, port)
    wrong = channel ^ 0x5555
    for n in range(20):
        sock.sendto(struct.pack("<hI", wrong, 1000 + n) + b"\0" * 12, target)
    wrong_answers = answers(sock, 1.0)
    for n in range(20):
        sock.sendto(struct.pack("<hI", channel, 1 << 30 | n) + b"\0" * 12, target)
    right_answers = answers(sock, 1.0)
    print("answers wrong %d right %d" % (wrong_answers, right_answers), flush=True)
    last = client_datagrams(log)[-1][1]
    body = whole_message()
    for sequence in range(last + 100, last + 357):
        sock.sendto(struct.pack("<hI", channel, sequence) + body, target)
        time.sleep(0.002)
    print("swept", flush=True)
    return 0


def connect(port, checksum, log):
    seen = client_datagrams(log)
    if not seen:
        print("no datagram of the client in the log", flush=True)
        return 1
    peer = Peer(port, client_id=seen[-1][0])
    peer.send(connectionless("challenge", struct.pack("<i", peer.client_id)))
    reader = peer.answer("challengeResponse", 5.0)
    if not reader:
        print("no challenge response", flush=True)
        return 1
    challenge = reader.long()
    answered = taken = 0
    for _ in range(CONNECTS):
        peer.send(peer.connect_request(checksum, challenge))
        for data in peer.receive(0.02):
            reader = BitReader(data)
            if reader.short() != -1:
                continue
            answered += 1
            taken += reader.string() == "connectResponse"
    print("connects %d answered %d taken %d" % (CONNECTS, answered, taken), flush=True)
    return 0


def crowd(port, password):
    def rcon(sock, guess):
        sock.sendto(connectionless("rcon", text(guess) + text("si_name")), (HOST, port))

    strangers = sources(76, 100)
    for sock in strangers:
        rcon(sock, "wrong guess")
    answered = sum(received(strangers, "print", 1.0).values())
    print("strangers %d answered" % answered, flush=True)
    administrator = sources(1, 250)
    start = time.monotonic()
    while time.monotonic() - start < 20:
        rcon(administrator[0], password)
        if received(administrator, "print", 0.5)[administrator[0]]:
            print("administrator answered after %.0f s" % (time.monotonic() - start), flush=True)
            return 0
    print("administrator silent", flush=True)
    return 0


def siege(port, password):
    def rcon(sock, guess):
        sock.sendto(connectionless("rcon", text(guess) + text("si_name")), (HOST, port))

    silenced = sources(80, 10)
    answers = {sock: 0 for sock in silenced}
    for _ in range(5):
        for sock in silenced:
            rcon(sock, "wrong guess")
        for sock, count in received(silenced, "print", 0.2).items():
            answers[sock] += count
    print("strangers %d answered" % sum(answers.values()), flush=True)
    administrator = socket_on("127.0.2.1")
    start = time.monotonic()
    most = max(answers.values())
    burst = 0
    while time.monotonic() - start < 20:
        burst += 1
        guesser = socket_on("127.0.1.%d" % burst)
        for _ in range(5):
            rcon(guesser, "wrong guess")
        rcon(administrator, password)
        counts = received([guesser, administrator], "print", 0.5)
        most = max(most, counts[guesser])
        guesser.close()
        if counts[administrator]:
            print("most answers to one stranger %d" % most, flush=True)
            print("administrator answered after %.0f s" % (time.monotonic() - start), flush=True)
            return 0
    print("most answers to one stranger %d" % most, flush=True)
    print("administrator silent", flush=True)
    return 0


def socket_on(address):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((address, 0))
    sock.setblocking(False)
    return sock


def outcome(peer, checksum):
    """How a handshake of the peer ends."""
    try:
        refusal = peer.handshake(checksum, tries=3)
    except RuntimeError:
        return "no answer"
    if refusal:
        # The game's refusals carry its reply code before the text.
        if refusal.long() == 3:
            refusal.long()
        return "refused: %s" % refusal.string().strip()
    return "slot %d" % peer.slot


def usurp(port, checksum, log):
    seen = client_datagrams(log)
    if not seen:
        print("no datagram of the client in the log", flush=True)
        return 1
    channel = seen[-1][0]
    own = Peer(port, client_id=channel)
    print("own: %s" % outcome(own, checksum), flush=True)
    other = Peer(port, client_id=channel ^ 0x5555)
    print("other: %s" % outcome(other, checksum), flush=True)
    sock = open_socket(0.2)
    last = client_datagrams(log)[-1][1]
    body = whole_message()
    for k in range(512):
        sock.sendto(struct.pack("<hI", channel, last + 1 + 32 * k) + body, (HOST, port))
        time.sleep(0.002)
    print("swept", flush=True)
    for peer in (own, other):
        if peer.channel:
            peer.disconnect()
    return 0


def relay(port, checksum, client_id, seconds):
    peer = joined(port, checksum, "relay%d" % client_id, client_id)
    if not peer:
        return 1
    # A user info near the server's bounds, each key its own.
    peer.queue_user_info({"k%02d" % n: "v" * 10 for n in range(28)})
    if not peer.settle(0):
        print("not served: its user info was never taken", flush=True)
        return 1
    print("flooding", flush=True)
    changes = 0
    start = time.monotonic()
    while time.monotonic() - start < seconds and peer.disconnect_reason is None:
        # A change of one key whose control character the server takes out:
        # it relays the whole info, altered, for a change of a few bytes.
        changes += 1
        value = "\x01%d" % changes
        peer.channel.queue_reliable(BitWriter().byte(CLIENT_RELIABLE_USERINFO).string("k00").string(value).string("")
                                    .string("").bytes())
        peer.run(0.016)
    print("flooded %d" % changes, flush=True)
    served(peer, 2.0)
    return 0


def pace(port, checksum, seconds):
    own = Peer(port, client_id=0x6161)
    if own.handshake(checksum):
        print("no slot of its own", flush=True)
        return 1
    other = Peer(port, client_id=own.client_id)
    challenge = None
    connects = taken = refused = 0
    print("pacing", flush=True)
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        # Its own slot stays live: its client plays on.
        own.send_usercmds()
        if challenge is None:
            other.send(connectionless("challenge", struct.pack("<i", other.client_id)))
            reader = other.answer("challengeResponse", 0.025)
            challenge = reader.long() if reader else None
            continue
        other.send(other.connect_request(checksum, challenge))
        connects += 1
        for data in other.receive(0.025):
            reader = BitReader(data)
            if reader.short() != -1:
                continue
            command = reader.string()
            if command == "connectResponse":
                taken += 1
                challenge = None
                other.channel = Channel(other.client_id)
            elif command == "print":
                refused += 1
                if reader.long() == 4:
                    challenge = None
    # Both slots are let go, as their clients would.
    for peer in (own, other):
        if peer.channel:
            peer.disconnect()
    print("connects %d taken %d refused %d" % (connects, taken, refused), flush=True)
    return 0


def cycle(port, checksum, count, gap):
    for n in range(count):
        peer = Peer(port, client_id=0x7000 + n)
        result = outcome(peer, checksum)
        if not result.startswith("slot"):
            print("cycled %d" % n, flush=True)
            print(result, flush=True)
            return 0
        peer.disconnect()
        peer.sock.close()
        # At least the pause of two handshake requests within the answers
        # one address may draw.
        time.sleep(max(gap, 0.05))
    print("cycled %d" % count, flush=True)
    print(outcome(Peer(port, client_id=0x7FFF), checksum), flush=True)
    return 0


def main(argv):
    if len(argv) >= 4 and argv[1] in ("chat", "userinfo", "forge"):
        return {"chat": chat, "userinfo": userinfo, "forge": forge}[argv[1]](int(argv[2]), int(argv[3]))
    if len(argv) >= 4 and argv[1] == "stranger":
        return stranger(int(argv[2]), argv[3])
    if len(argv) >= 5 and argv[1] == "connect":
        return connect(int(argv[2]), int(argv[3]), argv[4])
    if len(argv) >= 4 and argv[1] in ("crowd", "siege"):
        return {"crowd": crowd, "siege": siege}[argv[1]](int(argv[2]), argv[3])
    if len(argv) >= 5 and argv[1] == "usurp":
        return usurp(int(argv[2]), int(argv[3]), argv[4])
    if len(argv) >= 6 and argv[1] == "relay":
        return relay(int(argv[2]), int(argv[3]), int(argv[4]), float(argv[5]))
    if len(argv) >= 5 and argv[1] == "pace":
        return pace(int(argv[2]), int(argv[3]), float(argv[4]))
    if len(argv) >= 6 and argv[1] == "cycle":
        return cycle(int(argv[2]), int(argv[3]), int(argv[4]), float(argv[5]))
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
