#!/usr/bin/env python3
"""A peer of a vorn3 server on 127.0.0.1 that speaks the wire by hand, from
sockets of its own:

  hostile_peer.py getinfo PORT        asks for the server's information and
                                      prints "players N", then one line
                                      "SLOT NAME PING" a player, in slot order
  hostile_peer.py checksum LOG        prints the data checksum of the first
                                      "connect" in a udp_relay.py log: what a
                                      real client of the same data sends
  hostile_peer.py pure PORT CHECKSUM   waits as a pure server's connecting
                                      client and sends "pureClient" and
                                      "downloadRequest" with 0, 127, 128
                                      and 10,000 checksums, unterminated and
                                      cut short, printing a line a request:
                                      "NAME COUNT FORM: ANSWER", then "done"
  hostile_peer.py chat PORT CHECKSUM NAME
                                      takes a slot under NAME and sends chat
                                      under another player's name, chat of
                                      10,000 bytes, votes of bad kinds and
                                      values, kicks of -1 and 40, voice
                                      phrases beyond the list and a flood of
                                      user info, printing "sent" when served
                                      after them; then, once it reads "vote"
                                      on its input, calls a frag-limit vote
                                      and plays on until its input ends
  hostile_peer.py player PORT CHECKSUM NAME DIR
                                      takes a slot as the player NAME and
                                      plays on; for each file DIR/NAME.N
                                      (N from 1) that appears it sends what
                                      the file says, one request a line:
                                      "kill", "drop", "say TEXT" (chat
                                      under its own name), "userinfo KEY
                                      VALUE" (a key of its user info set),
                                      or "raw B B ..." (a game message of
                                      those bytes); it
                                      prints "sent N" after each file and
                                      leaves at DIR/NAME.quit
  hostile_peer.py hostile PORT SEED CHECKSUM [SERVER_LOG DROP_PATTERN]
                                      sends the forged datagrams of the
                                      net-hostile case, printing each group
                                      and each answer as it goes, and "done"
                                      at the end; its silent peer is served
                                      until a line of SERVER_LOG matches
                                      DROP_PATTERN

  hostile_peer.py flood PORT SOURCES STOP
                                      sends "challenge" with a new client
                                      identifier from each of SOURCES
                                      addresses 127.0.0.10 on, 100 a second
                                      from each, printing "flooding" once
                                      it runs, until the file STOP appears
                                      (at most 60 s); then "answers N"
  hostile_peer.py guess PORT          guesses remote console passwords:
                                      6 from 127.0.0.200 ("silenced N
                                      answered"), then 6 rounds from 70
                                      other addresses, one each ("rotating
                                      N answered"), then one more from the
                                      first ("silenced again answered" or
                                      "silenced again silent")
  hostile_peer.py unasked PORT SOURCES
                                      sends 25 "infoResponse" datagrams no
                                      one asked for from each of SOURCES
                                      addresses 127.0.0.10 on to the client
                                      on PORT, then prints "sent"

Nothing is sent anywhere but 127.0.0.0/8; the floods come from addresses of
127.0.0.0/24 other than 127.0.0.1."""

import os
import random
import re
import select
import socket
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from net_peer import (HOST, PROTOCOL, CLIENT_UNRELIABLE_EMPTY, CLIENT_UNRELIABLE_USERCMDS, BitReader,  # noqa: E402
                      BitWriter, Peer, compress, connectionless, logged, text, MAX_MESSAGE_SIZE)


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
        reader = BitReader(data)
        if reader.short() == -1 and reader.string() == command:
            return reader
    return None


def print_answer(reader):
    """A connectionless "print" as "print OPCODE TEXT"."""
    if not reader:
        print("no answer", flush=True)
        return
    print("print %d %s" % (reader.long(), reader.string().strip()), flush=True)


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
    assert reader.long() == 1234
    assert reader.long() == PROTOCOL
    reader.dictionary()
    players = []
    while True:
        slot = reader.byte()
        if slot == 32:
            break
        ping = reader.short()
        reader.long()
        players.append((slot, reader.string(), ping))
    assert reader.long() == -1
    print("players %d" % len(players))
    for slot, name, ping in players:
        print("%d %s %d" % (slot, name, ping))
    return 0


def checksum(log):
    """The data checksum field of the first client "connect" of a relay log."""
    connect = logged(log, "c2s", "connect")
    if connect is None:
        print("no connect in the log")
        return 1
    print(struct.unpack_from("<i", connect, 4)[0])
    return 0


def sequenced(channel, sequence, body):
    return struct.pack("<hI", channel, sequence & 0xFFFFFFFF) + body


def fragment(channel, sequence, start, length, data):
    return struct.pack("<hIhh", channel, (sequence | 0x80000000) & 0xFFFFFFFF, start, length) + data


def forged_channel(send, channel, rng, at):
    """Sequence numbers behind, fragments out of place, too long and never
    ending, and a body that says more than it holds, at the sequences from
    at on of a channel whose last one was below at."""
    send(sequenced(channel, 1, b"\0" * 12))
    # A start beyond the assembly, a length beyond the datagram, a total
    # over 16384, fragments that never end.
    send(fragment(channel, at, 5000, 10, b"x" * 10))
    send(fragment(channel, at + 1, 0, 1300, b"x" * 20))
    for n in range(14):
        send(fragment(channel, at + 2, n * 1300, 1300, b"y" * 1300))
    # A payload size of 16384 over 10 bytes.
    send(sequenced(channel, at + 3, struct.pack("<h", 16384) + bytes(rng.randrange(1, 256) for _ in range(10))))
    return at + 4


def in_channel(port, data_checksum, rng, drop_line=None):
    """A peer with the game's data takes a slot and forges on its own
    channel; the server goes on serving it. Then it stops acknowledging the
    server's reliable messages while another peer's user information fills
    them: the server drops it."""
    peer = Peer(port, client_id=0x2A2A)
    refusal = peer.handshake(data_checksum)
    if refusal:
        print_answer(refusal)
        return
    print("slot %d" % peer.slot, flush=True)
    peer.run(1.0)
    print("in game" if peer.snapshot else "no snapshot", flush=True)

    print("forged sequences and fragments", flush=True)
    at = forged_channel(peer.send, peer.client_id, rng, peer.channel.outgoing)
    # A reliable record that claims more than the datagram holds.
    body = BitWriter().long(0).short(900).long(peer.channel.next_reliable).data(b"r" * 20).bytes()
    peer.send(sequenced(peer.client_id, at, struct.pack("<h", len(body)) + compress(body)))
    # None of them moved the channel's sequence, nor does a whole message far
    # ahead: the peer's own sequence goes on.
    peer.send_message(peer.header(CLIENT_UNRELIABLE_EMPTY).bytes(), sequence=peer.channel.outgoing + 0x7FFF0000)
    snapshot = peer.snapshot
    peer.run(2.0)
    print("still served" if peer.snapshot > snapshot and peer.disconnect_reason is None else "no longer served",
          flush=True)

    game_messages(peer)

    print("silent acknowledger", flush=True)
    peer.channel.acknowledge = False
    chatty = Peer(port, client_id=0x2B2B)
    if chatty.handshake(data_checksum):
        print("no second slot", flush=True)
        return
    deadline = time.monotonic() + 60
    change = 0
    last, last_time = peer.snapshot, time.monotonic()

    def served():
        # The server's own line says when it dropped the peer; without it,
        # until no snapshot came for a second (a busy server can pause as
        # long, so a case that has the line gives it).
        if drop_line is not None:
            return not drop_line()
        return time.monotonic() < last_time + 1.0

    while served() and time.monotonic() < deadline:
        change += 1
        # Long texts change at every step: each change goes to the other
        # players whole.
        chatty.queue_user_info({"ui_name": "chatty", "note%d" % (change % 4): ("%03d" % (change % 1000)) * 300})
        chatty.run(0.2)
        peer.run(0.3)
        if peer.snapshot != last:
            last, last_time = peer.snapshot, time.monotonic()
    chatty.disconnect()
    print("no longer served", flush=True)


GM_CHAT = 4
GM_CALL_VOTE = 14
GM_CAST_VOTE = 15
GM_VOICE_CHAT = 20
GM_ENTITY_EVENT = 24
ENTITYNUM_WORLD = 1022


def entity_event(entity, size, payload=b""):
    message = BitWriter().byte(GM_ENTITY_EVENT).long(entity).byte(1).long(0).byte(size)
    return (message.data(payload) if payload else message).bytes()


def game_messages(peer):
    """The game's own messages as a connected client sends them, forged:
    numbers no message has, events for entities not its own, parameters
    beyond their buffer, a chat name of 10,000 bytes and user commands more
    than the ring holds. Each is refused; the peer stays served."""
    print("game messages", flush=True)
    for number in (25, 99, 255):
        peer.queue_game_message(bytes([number]))
    # The other client's player, the world, a slot no one holds.
    for entity in (0, ENTITYNUM_WORLD, 20):
        peer.queue_game_message(entity_event(entity, 0))
    peer.queue_game_message(entity_event(peer.slot, 200, b"x" * 200))
    peer.queue_game_message(BitWriter().byte(GM_CHAT).string("n" * 10000).string("hello").bytes())
    msg = peer.header(CLIENT_UNRELIABLE_USERCMDS).short(0).long(peer.game_frame).byte(255)
    peer.send_message(msg.data(b"\0" * 64).bytes())
    snapshot = peer.snapshot
    peer.run(2.0)
    print("served after game messages" if peer.snapshot > snapshot and peer.disconnect_reason is None
          else "not served after game messages", flush=True)


def call_vote(kind, argument):
    return BitWriter().byte(GM_CALL_VOTE).byte(kind).string(argument).bytes()


def chat(port, data_checksum, name):
    """A connected client that speaks as another, floods and votes badly;
    each is refused with a printed line and it stays served."""
    peer = Peer(port, client_id=0x2C2C)
    refusal = peer.handshake(data_checksum)
    if refusal:
        print_answer(refusal)
        return 1
    peer.queue_user_info({"ui_name": name})
    peer.run(2.0)
    peer.queue_game_message(BitWriter().byte(GM_CHAT).string("alice").string("forged").bytes())
    peer.queue_game_message(BitWriter().byte(GM_CHAT).string("alice").string("x" * 10000).bytes())
    for kind, argument in ((200, ""), (8, ""), (4, "-1"), (4, "40"), (4, "0; quit"), (2, "999"), (1, "1e9"),
                           (5, "../../secret"), (3, "quit")):
        peer.queue_game_message(call_vote(kind, argument))
    peer.queue_game_message(BitWriter().byte(GM_CAST_VOTE).byte(1).bytes())
    for index in (-1, 3, 1 << 30):
        peer.queue_game_message(BitWriter().byte(GM_VOICE_CHAT).long(index).byte(0).bytes())
    # User info changed at every step, skins far too long.
    # The long chat line fills most of a message: on a busy server it is
    # acknowledged only frames later, and the flood must not outgrow it.
    peer.settle(2000)
    for n in range(20):
        peer.queue_user_info({"ui_name": name, "ui_team": "Blue" if n % 2 else "Red", "ui_skin": "s" * 300})
        peer.run(0.05)
        peer.settle(MAX_MESSAGE_SIZE // 2)
    snapshot = peer.snapshot
    peer.run(3.0)
    served = peer.snapshot > snapshot and peer.disconnect_reason is None
    print("sent" if served else "not served: %s" % peer.disconnect_reason, flush=True)
    # Served while it waits for its word.
    deadline = time.monotonic() + 300
    while time.monotonic() < deadline and peer.disconnect_reason is None:
        if select.select([sys.stdin], [], [], 0)[0]:
            if sys.stdin.readline().strip() == "vote":
                break
        peer.run(0.1)
    peer.queue_game_message(call_vote(2, "20"))
    print("voted", flush=True)
    peer.run(6.0)
    print("done" if peer.disconnect_reason is None else "dropped", flush=True)
    return 0


def hostile(port, seed, data_checksum, drop_line=None):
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
    connect = Peer(port).connect_request
    send(connect(data_checksum, 0, protocol=0x1002B))
    print_answer(answer(sock, "print"))
    # Other data, checked before the challenge; then this data and a
    # challenge the server never gave.
    send(connect(data_checksum ^ 1, 0x1234567))
    print_answer(answer(sock, "print"))
    send(connect(data_checksum, 0x1234567))
    print_answer(answer(sock, "print"))
    for cut in range(1, 20):
        send(connect(data_checksum, 0)[:-cut])
        send(connectionless("challenge")[:-cut])

    print("remote console", flush=True)
    # This server has no password: remote control stays off for every
    # request, cut, unterminated or oversized, and nothing runs. A socket of
    # its own, in a new second, sees the answer to the first.
    time.sleep(1.1)
    console = open_socket()
    console.sendto(connectionless("rcon", text("") + text("quit")), target)
    print_answer(answer(console, "print"))
    console.close()
    for cut in range(1, 12):
        send(connectionless("rcon", text("guess") + text("quit"))[:-cut])
    send(connectionless("rcon", b"p" * 1400))
    send(connectionless("rcon", text("p" * 3000) + text("q" * 3000)))
    time.sleep(1.1)
    for _ in range(300):
        send(connectionless("rcon", text("guess") + text("quit")))
    drain(sock)

    print("forged channel datagrams", flush=True)
    # Channels named at random, as a sender guessing one would.
    for _ in range(20):
        channel = rng.randrange(-32768, 32767)
        send(sequenced(channel, forged_channel(send, channel, rng, 0x10) + 0x7FFF0000, b"\0" * 12))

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

    in_channel(port, data_checksum, rng, drop_line)
    print("done", flush=True)
    return 0


def pure(port, data_checksum):
    peer = Peer(port, 0x2345)
    for _ in range(10):
        peer.send(connectionless("challenge", struct.pack("<i", peer.client_id)))
        reader = peer.answer("challengeResponse", 1.0)
        if reader:
            break
    else:
        print("no challenge response", flush=True)
        return 1
    challenge = reader.long()
    peer.send(peer.connect_request(data_checksum, challenge))
    if not peer.answer("pureServer"):
        print("no pure list", flush=True)
        return 1
    for name in ("pureClient", "downloadRequest"):
        for count in (0, 127, 128, 10000):
            for form in ("terminated", "unterminated", "truncated"):
                body = struct.pack("<ih", challenge, peer.client_id)
                if name == "downloadRequest":
                    body += struct.pack("<i", 77)
                body += b"".join(struct.pack("<i", 0x1000 + i) for i in range(count))
                if form != "unterminated":
                    body += struct.pack("<i", 0)
                if form == "truncated":
                    body = body[:-6]
                peer.send(connectionless(name, body))
                reply = "no answer"
                for data in peer.receive(0.5):
                    reader = BitReader(data)
                    if reader.short() != -1:
                        continue
                    command = reader.string()
                    if command == "print":
                        reply = "print %d %s" % (reader.long(), reader.string().strip())
                    elif command == "downloadInfo":
                        reply = "downloadInfo %d %d" % (reader.long(), reader.byte())
                    break
                print("%s %d %s: %s" % (name, count, form, reply), flush=True)
    print("done", flush=True)
    return 0


GM_KILL = 9
GM_DROP_WEAPON = 10


def player(port, data_checksum, name, directory):
    peer = Peer(port, client_id=0x3C3C)
    refusal = peer.handshake(data_checksum)
    if refusal:
        print_answer(refusal)
        return 1
    info = {"ui_name": name}
    peer.queue_user_info(info)
    print("slot %d" % peer.slot, flush=True)
    step = 1
    base = os.path.join(directory, name)
    while not os.path.exists(base + ".quit"):
        if peer.run(0.1) is not None:
            print("dropped: %s" % peer.disconnect_reason, flush=True)
            return 1
        order = "%s.%d" % (base, step)
        if not os.path.exists(order):
            continue
        with open(order) as f:
            for line in f.read().split("\n"):
                words = line.split()
                if words == ["kill"]:
                    peer.queue_game_message(bytes([GM_KILL]))
                elif words == ["drop"]:
                    peer.queue_game_message(bytes([GM_DROP_WEAPON]))
                elif words[:1] == ["say"]:
                    peer.queue_game_message(BitWriter().byte(GM_CHAT).string(name).string(line[4:]).bytes())
                elif words[:1] == ["userinfo"] and len(words) == 3:
                    info[words[1]] = words[2]
                    peer.queue_user_info(dict(info))
                elif words[:1] == ["raw"]:
                    peer.queue_game_message(bytes(int(b) & 0xFF for b in words[1:]))
        print("sent %d" % step, flush=True)
        step += 1
    peer.disconnect()
    print("left", flush=True)
    return 0


def sources(count, first=10, blocking=False):
    """Sockets bound to count addresses of 127.0.0.0/24 from first on."""
    socks = []
    for n in range(count):
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.bind(("127.0.0.%d" % (first + n), 0))
        sock.setblocking(blocking)
        socks.append(sock)
    return socks


def received(socks, command, wait):
    """How many datagrams named command reach each socket within wait seconds."""
    counts = {sock: 0 for sock in socks}
    deadline = time.monotonic() + wait
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return counts
        ready, _, _ = select.select(socks, [], [], left)
        for sock in ready:
            try:
                data, _ = sock.recvfrom(65536)
            except BlockingIOError:
                continue
            reader = BitReader(data)
            if reader.short() == -1 and reader.string() == command:
                counts[sock] += 1


def flood(port, count, stop):
    socks = sources(count)
    rng = random.Random(count)
    answers = 0
    started = time.monotonic()
    round_length = 0.01
    next_round = started
    while not os.path.exists(stop) and time.monotonic() - started < 60:
        for sock in socks:
            try:
                sock.sendto(connectionless("challenge", struct.pack("<i", rng.randrange(1 << 31))), (HOST, port))
            except (BlockingIOError, OSError):
                pass
        if next_round == started:
            print("flooding", flush=True)
        answers += sum(received(socks, "challengeResponse", 0).values())
        next_round += round_length
        pause = next_round - time.monotonic()
        if pause > 0:
            answers += sum(received(socks, "challengeResponse", pause).values())
    print("answers %d" % answers, flush=True)
    return 0


def guess(port):
    def rcon(sock):
        sock.sendto(connectionless("rcon", text("wrong guess") + text("si_name")), (HOST, port))

    # A second in which the flood before drew the server's total of answers
    # leaves each sender only a few: the guesses wait until a probe of five
    # requests is answered whole again.
    probe = sources(1, 201)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        for _ in range(5):
            probe[0].sendto(connectionless("getInfo", struct.pack("<i", 1234)), (HOST, port))
        if received(probe, "infoResponse", 0.5)[probe[0]] >= 5:
            break
    silenced = sources(1, 200)
    for _ in range(6):
        rcon(silenced[0])
    # A loaded server answers late: the five it may give are waited for,
    # then a moment more for a sixth, so that none is left to answer the
    # guess after the rotation.
    answered = 0
    deadline = time.monotonic() + 20
    while answered < 5 and time.monotonic() < deadline:
        answered += received(silenced, "print", 0.25)[silenced[0]]
    answered += received(silenced, "print", 1.0)[silenced[0]]
    print("silenced %d answered" % answered, flush=True)
    rotating = sources(70, 100)
    answered = 0
    for _ in range(6):
        for sock in rotating:
            rcon(sock)
        answered += sum(received(rotating, "print", 0.5).values())
    print("rotating %d answered" % answered, flush=True)
    rcon(silenced[0])
    again = received(silenced, "print", 1.0)[silenced[0]]
    print("silenced again %s" % ("answered" if again else "silent"), flush=True)
    return 0


def unasked(port, count):
    payload = struct.pack("<ii", 1234, PROTOCOL) + b"\0\0" + bytes([32]) + struct.pack("<i", -1)
    socks = sources(count, blocking=True)
    # A round sends one from every source, so that the first round, which
    # names each source once, sits in the client's socket before the later
    # ones can fill it while the client is slow to read.
    for _ in range(25):
        for sock in socks:
            sock.sendto(connectionless("infoResponse", payload), (HOST, port))
        time.sleep(0.02)
    print("sent", flush=True)
    return 0


def printed(log, pattern):
    """A test of whether a line of the log matches the pattern."""
    expression = re.compile(pattern)

    def found():
        with open(log, "rb") as f:
            return any(expression.search(line.decode("latin-1").rstrip("\r\n")) for line in f)
    return found


def main(argv):
    if len(argv) >= 3 and argv[1] == "getinfo":
        return get_info(int(argv[2]))
    if len(argv) >= 3 and argv[1] == "checksum":
        return checksum(argv[2])
    if len(argv) >= 5 and argv[1] == "flood":
        return flood(int(argv[2]), int(argv[3]), argv[4])
    if len(argv) >= 3 and argv[1] == "guess":
        return guess(int(argv[2]))
    if len(argv) >= 4 and argv[1] == "unasked":
        return unasked(int(argv[2]), int(argv[3]))
    if len(argv) >= 4 and argv[1] == "pure":
        return pure(int(argv[2]), int(argv[3]))
    if len(argv) >= 5 and argv[1] == "chat":
        return chat(int(argv[2]), int(argv[3]), argv[4])
    if len(argv) >= 6 and argv[1] == "player":
        return player(int(argv[2]), int(argv[3]), argv[4], argv[5])
    if len(argv) >= 5 and argv[1] == "hostile":
        drop_line = None
        if len(argv) >= 7:
            drop_line = printed(argv[5], argv[6])
        return hostile(int(argv[2]), int(argv[3]), int(argv[4]), drop_line)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
