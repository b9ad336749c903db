// The message channel: its queues of reliable messages, fragments sent
// and reassembled, the compressed payload, rates and packet loss.
#include "network/MsgChannel.h"

#include <algorithm>
#include <random>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/compressor/Compressor.h"
#include "framework/filesystem/File.h"
#include "lib/core/Lib.h"
#include "network/LimitedLines.h"
#include "platform/NetPort.h"

static axCVar net_channelShowPackets("net_channelShowPackets", "0", CVAR_SYSTEM | CVAR_BOOL | CVAR_STATIC,
	"show all packets", axCmdSystem::CompleteBoolean);
static axCVar net_channelShowDrop("net_channelShowDrop", "0", CVAR_SYSTEM | CVAR_BOOL | CVAR_STATIC,
	"show dropped packets", axCmdSystem::CompleteBoolean);

namespace {

// The payload's compressor works on words of 3 bits.
constexpr int COMPRESSION_WORD_LENGTH = 3;
// Channel identifier and sequence number ahead of a body.
constexpr int DATAGRAM_HEADER_SIZE = 6;
// Fragment start and length after them.
constexpr int FRAGMENT_HEADER_SIZE = 10;
// The compressed form may outgrow the payload by half; it is built apart
// and refused when it would not fit.
constexpr int COMPRESSED_BUFFER_SIZE = MAX_MESSAGE_SIZE * 2;
// How far past the last accepted sequence a datagram may lie: some seconds
// of a peer's sending at once, and one more for every millisecond since
// that datagram, which lets a peer come back from any silence its owner
// waits out. Datagrams carry no checksum: a sequence field hit on the way,
// or forged, would leave every real datagram after it "out of order".
constexpr int SEQUENCE_WINDOW = 256;
// How far past the last accepted sequence a datagram from another port may
// lie: a translation on the way changes the port between two datagrams of
// a peer, so its next ones follow on with a few lost at most. A stranger
// on the peer's address that must guess the sequence far more rarely
// lands so close.
constexpr int PORT_CHANGE_WINDOW = 32;
// A translation leaves the old port silent. While the peer's own port
// still speaks, a datagram from another one is a stranger's however close
// its sequence lies: the peer's next datagrams would contradict it.
constexpr int PORT_SILENCE_MSEC = 2000;
// The datagrams a peer may have sent from a new port while its old one
// fell silent: at most one in so many milliseconds past the window.
constexpr int PORT_SILENCE_MSEC_PER_DATAGRAM = 8;

bool ShowDrops() {
	return net_channelShowPackets.GetBool() || net_channelShowDrop.GetBool();
}

}

int Net_DrawChannelId() {
	static std::random_device source;
	return static_cast<int>(source() & 0x7fff);
}

// ---- the reliable ring

axMsgQueue::axMsgQueue() : buffer(), firstSequence(0), nextSequence(0), readIndex(0), writeIndex(0) {}

void axMsgQueue::Init(int sequence) {
	firstSequence = nextSequence = sequence;
	readIndex = writeIndex = 0;
}

int axMsgQueue::GetTotalSize() const {
	return (writeIndex - readIndex + MAX_MESSAGE_SIZE) % MAX_MESSAGE_SIZE;
}

int axMsgQueue::GetSpaceLeft() const {
	return MAX_MESSAGE_SIZE - 1 - GetTotalSize();
}

void axMsgQueue::WriteByte(int value) {
	buffer[writeIndex] = static_cast<unsigned char>(value);
	writeIndex = (writeIndex + 1) & (MAX_MESSAGE_SIZE - 1);
}

int axMsgQueue::ReadByte() {
	const int value = buffer[readIndex];
	readIndex = (readIndex + 1) & (MAX_MESSAGE_SIZE - 1);
	return value;
}

bool axMsgQueue::Add(const unsigned char *data, int size) {
	if (size < 0 || GetSpaceLeft() < size + 8) {
		return false;
	}
	WriteByte(size & 0xff);
	WriteByte((size >> 8) & 0xff);
	const uint32_t sequence = static_cast<uint32_t>(nextSequence);
	for (int shift = 0; shift < 32; shift += 8) {
		WriteByte(static_cast<int>((sequence >> shift) & 0xff));
	}
	for (int i = 0; i < size; i++) {
		WriteByte(data[i]);
	}
	nextSequence++;
	return true;
}

bool axMsgQueue::Get(unsigned char *data, int &size) {
	if (firstSequence == nextSequence) {
		size = 0;
		return false;
	}
	size = ReadByte();
	size |= ReadByte() << 8;
	for (int i = 0; i < 4; i++) {
		ReadByte();
	}
	for (int i = 0; i < size; i++) {
		const int value = ReadByte();
		if (data) {
			data[i] = static_cast<unsigned char>(value);
		}
	}
	firstSequence++;
	return true;
}

void axMsgQueue::CopyToBuffer(unsigned char *out) const {
	if (readIndex <= writeIndex) {
		std::memcpy(out, buffer + readIndex, static_cast<size_t>(writeIndex - readIndex));
	} else {
		const int tail = MAX_MESSAGE_SIZE - readIndex;
		std::memcpy(out, buffer + readIndex, static_cast<size_t>(tail));
		std::memcpy(out + tail, buffer, static_cast<size_t>(writeIndex));
	}
}

// ---- the channel

axMsgChannel::axMsgChannel()
	: peerAddress(), channelId(-1), maxOutgoingRate(0), compressor(nullptr), lastSendTime(0), pendingSendBytes(0),
	  outgoingRateTime(0), outgoingRateBytes(0), incomingRateTime(0), incomingRateBytes(0),
	  outgoingCompression(0.0f), incomingCompression(0.0f), receivedPacketCount(0.0f), droppedPacketCount(0.0f),
	  packetLossTime(0), outgoingSequence(0), incomingSequence(0), incomingTime(0), peerPortTime(0),
	  peerPortHeard(false), lastSendTooLarge(false), fragmentsPending(false), nextFragmentStart(0),
	  unsentBuffer(), assemblySequence(0), assemblyLength(0), assemblyBuffer() {
	peerAddress.type = NA_BAD;
	unsentMessage.Init(unsentBuffer, sizeof(unsentBuffer));
}

axMsgChannel::~axMsgChannel() {
	Shutdown();
}

void axMsgChannel::Init(const netadr_t address, int id) {
	peerAddress = address;
	channelId = id;
	maxOutgoingRate = 50000;
	// One compressor serves the connection's whole life.
	if (!compressor) {
		compressor = axCompressor::AllocRunLength_ZeroBased();
	}
	lastSendTime = 0;
	pendingSendBytes = 0;
	outgoingRateTime = outgoingRateBytes = 0;
	incomingRateTime = incomingRateBytes = 0;
	outgoingCompression = incomingCompression = 0.0f;
	receivedPacketCount = droppedPacketCount = 0.0f;
	packetLossTime = 0;
	outgoingSequence = 1;
	incomingSequence = 0;
	incomingTime = 0;
	peerPortTime = 0;
	peerPortHeard = false;
	fragmentsPending = false;
	nextFragmentStart = 0;
	assemblySequence = 0;
	assemblyLength = 0;
	reliableSendQueue.Init(1);
	reliableReceiveQueue.Init(0);
}

void axMsgChannel::Shutdown() {
	delete compressor;
	compressor = nullptr;
}

void axMsgChannel::ResetRate() {
	lastSendTime = 0;
	pendingSendBytes = 0;
	outgoingRateTime = outgoingRateBytes = 0;
	incomingRateTime = incomingRateBytes = 0;
	// The owner's clock starts again (the server's at a map change): the
	// peer's silence counts from there.
	incomingTime = 0;
	peerPortTime = 0;
}

bool axMsgChannel::ReadyToSend(int time) const {
	if (!maxOutgoingRate) {
		return true;
	}
	const int elapsed = time - lastSendTime;
	if (elapsed > 1000) {
		return true;
	}
	return pendingSendBytes - elapsed * maxOutgoingRate / 1000 <= 0;
}

bool axMsgChannel::WriteMessageData(axBitMsg &out, const axBitMsg &msg) {
	unsigned char payloadBuffer[MAX_MESSAGE_SIZE];
	axBitMsg payload;
	payload.Init(payloadBuffer, sizeof(payloadBuffer));
	payload.WriteLong(reliableReceiveQueue.GetLast());
	const int reliableBytes = reliableSendQueue.GetTotalSize();
	reliableSendQueue.CopyToBuffer(payload.GetByteSpace(reliableBytes));
	payload.WriteShort(0);
	payload.WriteData(msg.GetData(), msg.GetSize());

	unsigned char compressedBuffer[COMPRESSED_BUFFER_SIZE];
	axBitMsg compressed;
	compressed.Init(compressedBuffer, sizeof(compressedBuffer));
	axFile_BitMsg file(compressed);
	compressor->Init(&file, true, COMPRESSION_WORD_LENGTH);
	compressor->Write(payload.GetData(), payload.GetSize());
	compressor->FinishCompress();
	outgoingCompression = compressor->GetCompressionRatio();

	if (out.GetSize() + 2 + compressed.GetSize() > out.GetMaxSize()) {
		axLib::common->Printf("axMsgChannel::SendMessage: message too large, length = %i\n",
			out.GetSize() + 2 + compressed.GetSize());
		return false;
	}
	out.WriteShort(payload.GetSize());
	out.WriteData(compressed.GetData(), compressed.GetSize());
	return true;
}

int axMsgChannel::SendMessage(axNetPort &port, int time, const axBitMsg &msg) {
	lastSendTooLarge = false;
	if (peerAddress.type == NA_BAD || !compressor) {
		return -1;
	}
	if (fragmentsPending) {
		axLib::common->Error("axMsgChannel::SendMessage: called with unsent fragments left");
	}
	const int totalLength = 8 + reliableSendQueue.GetTotalSize() + msg.GetSize();
	if (totalLength > MAX_MESSAGE_SIZE) {
		lastSendTooLarge = true;
		axLib::common->Printf("axMsgChannel::SendMessage: message too large, length = %i\n", totalLength);
		return -1;
	}
	unsentMessage.Init(unsentBuffer, sizeof(unsentBuffer));
	unsentMessage.BeginWriting();

	if (totalLength >= FRAGMENT_SIZE) {
		if (!WriteMessageData(unsentMessage, msg)) {
			lastSendTooLarge = true;
			return -1;
		}
		nextFragmentStart = 0;
		fragmentsPending = true;
		SendNextFragment(port, time);
		return outgoingSequence;
	}

	unsentMessage.WriteShort(channelId);
	unsentMessage.WriteLong(outgoingSequence);
	if (!WriteMessageData(unsentMessage, msg)) {
		lastSendTooLarge = true;
		return -1;
	}
	port.SendPacket(peerAddress, unsentMessage.GetData(), unsentMessage.GetSize());
	UpdateOutgoingRate(time, unsentMessage.GetSize());
	if (net_channelShowPackets.GetBool()) {
		axLib::common->Printf("%d send %4i : s = %i ack = %i\n", channelId, unsentMessage.GetSize(),
			outgoingSequence - 1, incomingSequence);
	}
	return outgoingSequence++;
}

void axMsgChannel::SendNextFragment(axNetPort &port, int time) {
	if (peerAddress.type == NA_BAD || !fragmentsPending) {
		return;
	}
	const int length = std::min(FRAGMENT_SIZE, unsentMessage.GetSize() - nextFragmentStart);
	unsigned char datagramBuffer[MAX_PACKET_SIZE];
	axBitMsg datagram;
	datagram.Init(datagramBuffer, sizeof(datagramBuffer));
	datagram.WriteShort(channelId);
	datagram.WriteLong(static_cast<int>(static_cast<uint32_t>(outgoingSequence) | FRAGMENT_BIT));
	datagram.WriteShort(nextFragmentStart);
	datagram.WriteShort(length);
	datagram.WriteData(unsentMessage.GetData() + nextFragmentStart, length);

	port.SendPacket(peerAddress, datagram.GetData(), datagram.GetSize());
	UpdateOutgoingRate(time, datagram.GetSize());
	if (net_channelShowPackets.GetBool()) {
		axLib::common->Printf("%d send %4i : s = %i fragment = %i,%i\n", channelId, datagram.GetSize(),
			outgoingSequence - 1, nextFragmentStart, length);
	}
	nextFragmentStart += length;
	if (nextFragmentStart == unsentMessage.GetSize() && length < FRAGMENT_SIZE) {
		fragmentsPending = false;
		outgoingSequence++;
	}
}

bool axMsgChannel::WithinWindow(int received, int time) const {
	const int64_t silence = std::max<int64_t>(0, static_cast<int64_t>(time) - incomingTime);
	return static_cast<int64_t>(received) - incomingSequence <= SEQUENCE_WINDOW + silence;
}

bool axMsgChannel::PortMayMove(int received, int time) const {
	// Before the peer's first datagram there is no translation to follow.
	if (!peerPortHeard) {
		return false;
	}
	const int64_t silence = static_cast<int64_t>(time) - peerPortTime;
	return silence >= PORT_SILENCE_MSEC && static_cast<int64_t>(received) - incomingSequence <=
		PORT_CHANGE_WINDOW + silence / PORT_SILENCE_MSEC_PER_DATAGRAM;
}

bool axMsgChannel::Process(const netadr_t from, int time, axBitMsg &msg, int &sequence) {
	if (!compressor) {
		return false;
	}
	// The datagram's size, its 16-bit identifier included.
	UpdateIncomingRate(time, msg.GetSize());
	if (from.port == peerAddress.port) {
		peerPortTime = time;
		peerPortHeard = true;
	}

	int received = msg.ReadLong();
	const bool fragmented = (static_cast<uint32_t>(received) & FRAGMENT_BIT) != 0;
	int fragStart = 0;
	int fragLength = 0;
	if (fragmented) {
		received = static_cast<int>(static_cast<uint32_t>(received) & ~FRAGMENT_BIT);
		fragStart = msg.ReadShort();
		fragLength = msg.ReadShort();
	}
	if (net_channelShowPackets.GetBool()) {
		if (fragmented) {
			axLib::common->Printf("%d recv %4i : s = %i fragment = %i,%i\n", channelId, msg.GetSize(), received,
				fragStart, fragLength);
		} else {
			axLib::common->Printf("%d recv %4i : s = %i\n", channelId, msg.GetSize(), received);
		}
	}

	if (received <= incomingSequence) {
		if (ShowDrops()) {
			axLib::common->Printf("%s: out of order packet %i at %i\n", Sys_NetAdrToString(peerAddress), received,
				incomingSequence);
		}
		return false;
	}
	if (!WithinWindow(received, time)) {
		if (ShowDrops()) {
			axLib::common->Printf("%s: packet %i too far ahead of %i\n", Sys_NetAdrToString(peerAddress), received,
				incomingSequence);
		}
		return false;
	}
	if (from.port != peerAddress.port && !PortMayMove(received, time)) {
		if (ShowDrops()) {
			axLib::common->Printf("%s: packet %i from another port refused at %i\n", Sys_NetAdrToString(from), received,
				incomingSequence);
		}
		return false;
	}

	// A datagram whole in itself is read from a copy: the assembly of a
	// fragmented message stays for its next fragment should this one fail.
	unsigned char wholeBuffer[MAX_MESSAGE_SIZE];
	axBitMsg body;
	if (fragmented) {
		// A new assembly starts with a message's first fragment only.
		if (received != assemblySequence && fragStart == 0) {
			assemblySequence = received;
			assemblyLength = 0;
		}
		if (received != assemblySequence || fragStart != assemblyLength) {
			if (ShowDrops()) {
				axLib::common->Printf("%s: dropped a message fragment at seq %d\n", Sys_NetAdrToString(peerAddress),
					received);
			}
			UpdatePacketLoss(time, 0, 1);
			return false;
		}
		if (fragLength < 0 || fragLength > msg.GetRemainingReadBits() / 8 ||
			assemblyLength + fragLength > MAX_MESSAGE_SIZE) {
			if (ShowDrops()) {
				axLib::common->Printf("%s: illegal fragment length\n", Sys_NetAdrToString(peerAddress));
			}
			UpdatePacketLoss(time, 0, 1);
			return false;
		}
		msg.ReadData(assemblyBuffer + assemblyLength, fragLength);
		assemblyLength += fragLength;
		UpdatePacketLoss(time, 1, 0);
		if (fragLength == FRAGMENT_SIZE) {
			return false;
		}
		body.Init(static_cast<const unsigned char *>(assemblyBuffer), assemblyLength);
		body.SetSize(assemblyLength);
		// The next fragments start a new assembly, whatever the body holds.
		assemblyLength = 0;
	} else {
		const int length = msg.ReadData(wholeBuffer, msg.GetRemainingReadBits() / 8);
		body.Init(static_cast<const unsigned char *>(wholeBuffer), length);
		body.SetSize(length);
	}
	body.BeginReading();
	if (!ReadMessageData(msg, body)) {
		return false;
	}

	// Read whole: the channel takes it.
	if (!fragmented) {
		UpdatePacketLoss(time, 1, 0);
	}
	const int dropped = received - incomingSequence - 1;
	if (dropped > 0) {
		if (ShowDrops()) {
			axLib::common->Printf("%s: dropped %i packets at %i\n", Sys_NetAdrToString(peerAddress), dropped, received);
		}
		UpdatePacketLoss(time, 0, dropped);
	}
	// A translation on the way (a NAT that changed the peer's port) is
	// followed once a datagram from the new port has proved itself.
	if (from.port != peerAddress.port) {
		Net_PrintLimited(from, "axMsgChannel::Process: fixing up a translated port\n");
		peerAddress.port = from.port;
		peerPortTime = time;
	}
	incomingSequence = received;
	incomingTime = time;
	sequence = received;
	AcceptReliable(msg);
	return true;
}

bool axMsgChannel::ReadMessageData(axBitMsg &out, const axBitMsg &msg) {
	const int payloadSize = msg.ReadShort();
	// A size the body cannot give is refused: what it does not decompress
	// to would otherwise be the last message's bytes.
	if (payloadSize < 0 || payloadSize > out.GetMaxSize()) {
		Net_PrintBadMessage(peerAddress);
		return false;
	}
	out.BeginWriting();
	axFile_BitMsg file(msg);
	compressor->Init(&file, false, COMPRESSION_WORD_LENGTH);
	const int decompressed = payloadSize ? compressor->Read(out.GetData(), payloadSize) : 0;
	incomingCompression = compressor->GetCompressionRatio();
	if (decompressed != payloadSize) {
		Net_PrintBadMessage(peerAddress);
		return false;
	}
	out.SetSize(payloadSize);
	out.BeginReading();
	// The acknowledgement, then the reliable records up to their end mark,
	// each within the payload: read through before anything is taken.
	out.ReadLong();
	for (int size = out.ReadShort(); size != 0; size = out.ReadShort()) {
		if (size < 0 || size > out.GetRemainingReadBits() / 8 - 4) {
			axLib::common->Printf("%s: bad reliable message\n", Sys_NetAdrToString(peerAddress));
			return false;
		}
		out.ReadLong();
		out.ReadData(nullptr, size);
	}
	return true;
}

void axMsgChannel::AcceptReliable(axBitMsg &msg) {
	msg.BeginReading();
	const int ack = msg.ReadLong();
	while (reliableSendQueue.GetFirst() != reliableSendQueue.GetLast() && reliableSendQueue.GetFirst() <= ack) {
		int size;
		reliableSendQueue.Get(nullptr, size);
	}
	for (int size = msg.ReadShort(); size != 0; size = msg.ReadShort()) {
		const int reliableSequence = msg.ReadLong();
		if (reliableSequence == reliableReceiveQueue.GetLast() + 1) {
			reliableReceiveQueue.Add(msg.GetData() + msg.GetReadCount(), size);
		}
		msg.ReadData(nullptr, size);
	}
}

bool axMsgChannel::SendReliableMessage(const axBitMsg &msg) {
	if (peerAddress.type == NA_BAD) {
		return false;
	}
	// A record of size 0 would end the receiver's list of records.
	if (msg.GetSize() < 1 || !reliableSendQueue.Add(msg.GetData(), msg.GetSize())) {
		axLib::common->Warning("axMsgChannel::SendReliableMessage: overflowed");
		return false;
	}
	return true;
}

bool axMsgChannel::GetReliableMessage(axBitMsg &msg) {
	int size;
	const bool got = reliableReceiveQueue.Get(msg.GetData(), size);
	msg.SetSize(std::min(size, msg.GetMaxSize()));
	msg.BeginReading();
	return got;
}

void axMsgChannel::ClearReliableMessages() {
	reliableSendQueue.Init(1);
	reliableReceiveQueue.Init(0);
}

float axMsgChannel::GetIncomingPacketLoss() const {
	if (receivedPacketCount == 0.0f && droppedPacketCount == 0.0f) {
		return 0.0f;
	}
	return droppedPacketCount * 100.0f / (receivedPacketCount + droppedPacketCount);
}

void axMsgChannel::UpdateOutgoingRate(int time, int size) {
	const int elapsed = time - lastSendTime;
	if (elapsed > 1000) {
		pendingSendBytes = size;
	} else {
		pendingSendBytes = std::max(0, pendingSendBytes - elapsed * maxOutgoingRate / 1000) + size;
	}
	lastSendTime = time;
	if (time - outgoingRateTime > 1000) {
		// 64 bits: a peer silent for an hour would overflow the product.
		const int64_t decayed = static_cast<int64_t>(outgoingRateBytes) * (time - outgoingRateTime - 1000) / 1000;
		outgoingRateBytes = static_cast<int>(std::max<int64_t>(0, outgoingRateBytes - decayed)) + size;
	} else {
		outgoingRateBytes += size;
	}
	outgoingRateTime = time - 1000;
}

void axMsgChannel::UpdateIncomingRate(int time, int size) {
	if (time - incomingRateTime > 1000) {
		// 64 bits: a peer silent for an hour would overflow the product.
		const int64_t decayed = static_cast<int64_t>(incomingRateBytes) * (time - incomingRateTime - 1000) / 1000;
		incomingRateBytes = static_cast<int>(std::max<int64_t>(0, incomingRateBytes - decayed)) + size;
	} else {
		incomingRateBytes += size;
	}
	incomingRateTime = time - 1000;
}

void axMsgChannel::UpdatePacketLoss(int time, int numReceived, int numDropped) {
	if (time - packetLossTime > 5000) {
		const float scale = static_cast<float>(time - packetLossTime - 5000) * (1.0f / 5000.0f);
		receivedPacketCount = std::max(0.0f, receivedPacketCount * (1.0f - scale));
		droppedPacketCount = std::max(0.0f, droppedPacketCount * (1.0f - scale));
	}
	packetLossTime = time - 5000;
	receivedPacketCount += static_cast<float>(numReceived);
	droppedPacketCount += static_cast<float>(numDropped);
}
