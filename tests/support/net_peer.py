"""A client of a vorn3 server written by hand, for the network cases: the
bit messages, the payload's zero-run compression, the channel with its
fragments and reliable messages, and the handshake. A test drives it step
by step and can forge any field on the way; it keeps to 127.0.0.1.

The bytes follow the engine: bit messages pack fields least significant bit
first, whole bytes and texts start on a byte; numbers are little-endian."""
import socket
import struct
import time

HOST = "127.0.0.1"
PROTOCOL = 0x1002A
FRAGMENT_SIZE = 1300
FRAGMENT_BIT = 0x80000000
MAX_MESSAGE_SIZE = 16384
WORD_BITS = 3

# Message numbers of the channel's payloads.
CLIENT_UNRELIABLE_EMPTY = 0
CLIENT_UNRELIABLE_PINGREPLY = 1
CLIENT_UNRELIABLE_USERCMDS = 2
CLIENT_RELIABLE_USERINFO = 1
CLIENT_RELIABLE_DISCONNECT = 3
CLIENT_RELIABLE_GAME = 4
SERVER_UNRELIABLE_PING = 1
SERVER_UNRELIABLE_SNAPSHOT = 3
SERVER_RELIABLE_DISCONNECT = 5


def text(value):
    if isinstance(value, str):
        value = value.encode("latin-1")
    return value + b"\0"


class BitWriter:
    def __init__(self):
        self.value, self.bits = 0, 0

    def write_bits(self, value, count):
        """count bits of value; a negative count is a signed field of -count bits."""
        count = abs(count)
        self.value |= (value & ((1 << count) - 1)) << self.bits
        self.bits += count
        return self

    def align(self):
        self.bits = (self.bits + 7) & ~7
        return self

    def byte(self, value):
        return self.write_bits(value, 8)

    def short(self, value):
        return self.write_bits(value, 16)

    def long(self, value):
        return self.write_bits(value, 32)

    def data(self, raw):
        self.align()
        for b in raw:
            self.byte(b)
        return self

    def string(self, value):
        return self.data(text(value))

    def dictionary(self, pairs):
        """A dictionary against no base."""
        for key, value in pairs.items():
            self.string(key).string(value)
        return self.string("").string("")

    def bytes(self):
        return self.value.to_bytes((self.bits + 7) // 8, "little")


class BitReader:
    def __init__(self, data):
        self.buf, self.bit = data, 0

    def remaining_bits(self):
        return len(self.buf) * 8 - self.bit

    def read_bits(self, count):
        signed = count < 0
        count = abs(count)
        value = 0
        for i in range(count):
            at = self.bit + i
            if at < len(self.buf) * 8 and self.buf[at >> 3] >> (at & 7) & 1:
                value |= 1 << i
        self.bit += count
        if signed and value >> (count - 1):
            value -= 1 << count
        return value

    def align(self):
        self.bit = (self.bit + 7) & ~7

    def byte(self):
        return self.read_bits(8)

    def short(self):
        return self.read_bits(-16)

    def long(self):
        return self.read_bits(-32)

    def data(self, count):
        self.align()
        start = self.bit >> 3
        self.bit += count * 8
        return self.buf[start:start + count]

    def string(self):
        self.align()
        start = self.bit >> 3
        end = self.buf.find(b"\0", start)
        end = len(self.buf) if end < 0 else end
        self.bit = (end + 1) * 8
        return self.buf[start:end].decode("latin-1")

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


def compress(payload):
    """The payload as the channel sends it: 3-bit words, a zero word followed
    by the count of further zero words (up to 7)."""
    source = int.from_bytes(payload, "little")
    words = [(source >> (i * WORD_BITS)) & 7 for i in range((len(payload) * 8 + WORD_BITS - 1) // WORD_BITS + 1)]
    out = BitWriter()
    i = 0
    while i < len(words):
        if words[i]:
            out.write_bits(words[i], WORD_BITS)
            i += 1
            continue
        run = 1
        while run < 8 and i + run < len(words) and words[i + run] == 0:
            run += 1
        out.write_bits(0, WORD_BITS).write_bits(run - 1, WORD_BITS)
        i += run
    return out.bytes()


def decompress(body, size):
    """size bytes out of a compressed body; None when the body ends first."""
    reader = BitReader(body)
    value, bits = 0, 0
    while bits < size * 8:
        if reader.remaining_bits() < WORD_BITS:
            return None
        word = reader.read_bits(WORD_BITS)
        if word:
            value |= word << bits
            bits += WORD_BITS
        else:
            bits += (reader.read_bits(WORD_BITS) + 1) * WORD_BITS
    return (value & ((1 << (size * 8)) - 1)).to_bytes(size, "little")


def connectionless(command, payload=b""):
    return struct.pack("<h", -1) + text(command) + payload


def logged(log, direction, command):
    """What follows the name in the first connectionless datagram of that
    name and direction ("c2s" or "s2c") in a udp_relay.py log, or None."""
    prefix = connectionless(command)
    with open(log) as lines:
        for line in lines:
            way, _, data = line.split()
            data = bytes.fromhex(data)
            if way == direction and data.startswith(prefix):
                return data[len(prefix):]
    return None


class Channel:
    """One side of a sequenced connection: what it sends and what it takes
    from each datagram of its peer."""

    def __init__(self, channel_id):
        self.id = channel_id
        self.outgoing = 1
        self.incoming = 0
        self.sent_reliable = []  # (sequence, bytes) not yet acknowledged
        self.next_reliable = 1
        self.received_reliable = 0  # the last reliable sequence taken
        self.acknowledge = True  # whether sent payloads acknowledge what came
        self.assembly_sequence = -1
        self.assembly = b""

    def payload(self, message):
        out = BitWriter()
        out.long(self.received_reliable if self.acknowledge else 0)
        for sequence, data in self.sent_reliable:
            out.short(len(data)).long(sequence).data(data)
        out.short(0).data(message)
        return out.bytes()

    def datagrams(self, message, sequence=None):
        """The datagrams that carry a message, in fragments when it is big."""
        payload = self.payload(message)
        body = struct.pack("<h", len(payload)) + compress(payload)
        if sequence is None:
            sequence = self.outgoing
            self.outgoing += 1
        if 8 + sum(len(d) for _, d in self.sent_reliable) + len(message) < FRAGMENT_SIZE:
            return [struct.pack("<hI", self.id, sequence & 0xFFFFFFFF) + body]
        out, start = [], 0
        while True:
            piece = body[start:start + FRAGMENT_SIZE]
            out.append(struct.pack("<hIhh", self.id, (sequence | FRAGMENT_BIT) & 0xFFFFFFFF, start, len(piece)) + piece)
            start += len(piece)
            if len(piece) < FRAGMENT_SIZE:
                return out

    def queue_reliable(self, data):
        self.sent_reliable.append((self.next_reliable, bytes(data)))
        self.next_reliable += 1

    def process(self, datagram):
        """The unreliable part of a whole message from the peer, or None; new
        reliable messages are returned beside it."""
        reader = BitReader(datagram)
        reader.short()
        received = reader.long() & 0xFFFFFFFF
        fragmented = received & FRAGMENT_BIT
        received &= ~FRAGMENT_BIT
        if received <= self.incoming:
            return None, []
        if fragmented:
            start, length = reader.short(), reader.short()
            if received != self.assembly_sequence:
                self.assembly_sequence, self.assembly = received, b""
            if start != len(self.assembly):
                return None, []
            self.assembly += datagram[10:10 + length]
            if length == FRAGMENT_SIZE:
                return None, []
            body, self.assembly = self.assembly, b""
        else:
            body = datagram[6:]
        self.incoming = received
        size = struct.unpack_from("<h", body)[0]
        payload = decompress(body[2:], size)
        if payload is None:
            return None, []
        reader = BitReader(payload)
        ack = reader.long()
        self.sent_reliable = [(s, d) for s, d in self.sent_reliable if s > ack]
        fresh = []
        while True:
            size = reader.short()
            if size == 0:
                break
            sequence = reader.long()
            data = reader.data(size)
            if sequence == self.received_reliable + 1:
                self.received_reliable = sequence
                fresh.append(data)
        return payload[reader.bit >> 3:], fresh


class Peer:
    """A client that speaks to the server at PORT from a socket of its own."""

    def __init__(self, port, client_id=0x1234):
        self.server = (HOST, port)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((HOST, 0))
        self.sock.settimeout(0.05)
        self.client_id = client_id
        self.channel = None
        self.slot = -1
        self.game_init = 0
        self.snapshot = 0  # the last snapshot sequence received
        self.server_sequence = 0
        self.game_frame = 0
        self.game_time = 0
        self.reliable = []  # reliable messages of the server, as they came
        self.disconnect_reason = None

    def send(self, data):
        self.sock.sendto(data, self.server)

    def receive(self, seconds):
        """Datagrams of the server for up to the given seconds."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                data, sender = self.sock.recvfrom(65536)
            except socket.timeout:
                continue
            if sender == self.server:
                yield data

    def answer(self, command, seconds=2.0):
        """The next connectionless datagram named command, or None."""
        for data in self.receive(seconds):
            reader = BitReader(data)
            if reader.short() == -1 and reader.string() == command:
                return reader
        return None

    def handshake(self, checksum, password="", tries=10):
        """Challenge and connect, each repeated every second as a client
        does; the reader of the connect's refusal when one comes, else None
        with the slot taken."""
        for _ in range(tries):
            self.send(connectionless("challenge", struct.pack("<i", self.client_id)))
            reader = self.answer("challengeResponse", 1.0)
            if reader:
                break
        else:
            raise RuntimeError("no challenge response")
        challenge = reader.long()
        for _ in range(tries):
            self.send(self.connect_request(checksum, challenge, password))
            for data in self.receive(1.0):
                reader = BitReader(data)
                if reader.short() != -1:
                    continue
                command = reader.string()
                if command == "print":
                    return reader
                if command == "connectResponse":
                    self.slot = reader.long()
                    self.game_init = reader.long()
                    self.game_frame = reader.long()
                    self.game_time = reader.long()
                    self.channel = Channel(self.client_id)
                    return None
        raise RuntimeError("no connect response")

    def connect_request(self, checksum, challenge, password="", protocol=PROTOCOL):
        return connectionless("connect", struct.pack("<iiihi", protocol, checksum, challenge, self.client_id, 16000) +
                              text("") + text(password) + struct.pack("<h", 0))

    def header(self, kind):
        return BitWriter().long(self.server_sequence).long(self.game_init).long(self.snapshot).byte(kind)

    def send_message(self, message, sequence=None):
        for datagram in self.channel.datagrams(message, sequence):
            self.send(datagram)

    def send_usercmds(self, forward=0):
        """One whole user command of the next frame."""
        self.game_frame += 1
        self.game_time += 16
        msg = self.header(CLIENT_UNRELIABLE_USERCMDS).short(0).long(self.game_frame).byte(1)
        msg.long(self.game_time).byte(0).short(0).short(0).byte(forward & 0xFF).byte(0).byte(0)
        msg.short(0).short(0).short(0)
        self.send_message(msg.bytes())

    def queue_game_message(self, data):
        self.channel.queue_reliable(bytes([CLIENT_RELIABLE_GAME]) + data)

    def queue_user_info(self, pairs):
        self.channel.queue_reliable(BitWriter().byte(CLIENT_RELIABLE_USERINFO).dictionary(pairs).bytes())

    def disconnect(self):
        """Leaves as a client does: the reliable disconnect in a few messages."""
        self.channel.queue_reliable(BitWriter().byte(CLIENT_RELIABLE_DISCONNECT).string("disconnect").bytes())
        for _ in range(3):
            self.send_message(self.header(CLIENT_UNRELIABLE_EMPTY).bytes())

    def take(self, datagram):
        """One datagram of the server through the channel."""
        if datagram[:2] == b"\xff\xff":
            reader = BitReader(datagram)
            reader.short()
            if reader.string() == "disconnect":
                self.disconnect_reason = self.disconnect_reason or "disconnect"
            return
        sequence = struct.unpack_from("<I", datagram, 2)[0] & ~FRAGMENT_BIT
        unreliable, fresh = self.channel.process(datagram)
        for data in fresh:
            self.reliable.append(data)
            reader = BitReader(data)
            # The server tells every client of each one that leaves: only
            # the notice with this peer's own slot drops it.
            if reader.byte() == SERVER_RELIABLE_DISCONNECT and reader.long() == self.slot:
                self.disconnect_reason = reader.string()
        if unreliable is None:
            return
        self.server_sequence = sequence
        reader = BitReader(unreliable)
        if reader.remaining_bits() < 40:
            return
        reader.long()
        kind = reader.byte()
        if kind == SERVER_UNRELIABLE_SNAPSHOT:
            self.snapshot = reader.long()
        elif kind == SERVER_UNRELIABLE_PING:
            ping = reader.long()
            self.send_message(self.header(CLIENT_UNRELIABLE_PINGREPLY).long(ping).bytes())

    def unacknowledged(self):
        """Bytes of reliable messages the server has not acknowledged yet."""
        return sum(len(data) for _, data in self.channel.sent_reliable)

    def settle(self, limit, seconds=30.0):
        """Plays until the reliable backlog is at most limit bytes: a real
        client never sends more than one message can hold, and a server
        refuses every datagram of one that does."""
        deadline = time.monotonic() + seconds
        while self.unacknowledged() > limit and time.monotonic() < deadline and self.disconnect_reason is None:
            self.run(0.05)
        return self.unacknowledged() <= limit

    def run(self, seconds, forward=0):
        """Plays for the given seconds: a user command every 16 ms and every
        datagram of the server taken in; stops early once dropped."""
        deadline = time.monotonic() + seconds
        next_command = time.monotonic()
        while time.monotonic() < deadline and self.disconnect_reason is None:
            now = time.monotonic()
            if now >= next_command:
                self.send_usercmds(forward)
                next_command = now + 0.016
            for data in self.receive(0.016):
                self.take(data)
                if self.disconnect_reason is not None:
                    break
        return self.disconnect_reason
