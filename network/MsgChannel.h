// axMsgQueue and axMsgChannel, the sequenced channel between a client and
// the server.
#ifndef VORN3_NETWORK_MSGCHANNEL_H
#define VORN3_NETWORK_MSGCHANNEL_H

#include <cstdint>

#include "lib/core/BitMsg.h"
#include "platform/NetAdr.h"

class axCompressor;
class axNetPort;

// Largest channel message (payload with its reliable part); the size of the
// unsent buffer, of the fragment assembly and of each reliable ring.
constexpr int MAX_MESSAGE_SIZE = 16384;
// The buffer of one fragment datagram.
constexpr int MAX_PACKET_SIZE = 1400;
// Payload bytes of a full fragment; a message whose estimated size reaches
// it goes out in fragments.
constexpr int FRAGMENT_SIZE = 1300;
constexpr uint32_t FRAGMENT_BIT = 0x80000000u;
// The first 16-bit field of a datagram that belongs to no channel.
constexpr int CONNECTIONLESS_MARKER = -1;

// A channel identifier drawn at random, 15 bits (so never the
// connectionless marker): neither a clock two peers started alike share
// nor a port anyone who sees the datagrams reads, it is known only to the
// ends of the handshake that hands it over, and a datagram forged from
// another port must guess it.
int Net_DrawChannelId();

// A ring of reliable messages. Each record is an int16 size, an int32
// sequence number and the bytes, stored little-endian byte by byte as they
// go onto the wire; one byte of the ring always stays free.
class axMsgQueue {
public:
	axMsgQueue();

	void Init(int sequence);
	// False, with nothing written, when the record does not fit.
	bool Add(const unsigned char *data, int size);
	// The oldest record into data (skipped when null, else a buffer of
	// MAX_MESSAGE_SIZE bytes); false with size 0 when the ring is empty.
	bool Get(unsigned char *data, int &size);
	int GetTotalSize() const;
	int GetSpaceLeft() const;
	int GetFirst() const { return firstSequence; }
	int GetLast() const { return nextSequence; }
	// The bytes in use, in ring order.
	void CopyToBuffer(unsigned char *out) const;

private:
	void WriteByte(int value);
	int ReadByte();

	unsigned char buffer[MAX_MESSAGE_SIZE];
	int32_t firstSequence;
	int32_t nextSequence;
	int32_t readIndex;
	int32_t writeIndex;
};

// The sequenced connection to one peer: numbered datagrams with duplicates
// and late ones refused, losses counted, messages of FRAGMENT_SIZE bytes or
// more sent in fragments, reliable messages repeated until acknowledged and
// the payload compressed. The channel never sends on its own; its owner
// passes it every datagram of the peer and decides when to send.
class axMsgChannel {
public:
	axMsgChannel();
	~axMsgChannel();
	axMsgChannel(const axMsgChannel &) = delete;
	axMsgChannel &operator=(const axMsgChannel &) = delete;

	void Init(const netadr_t address, int id);
	void Shutdown();
	void ResetRate();

	void SetMaxOutgoingRate(int rate) { maxOutgoingRate = rate; }
	int GetMaxOutgoingRate() const { return maxOutgoingRate; }
	const netadr_t &GetRemoteAddress() const { return peerAddress; }
	int GetChannelId() const { return channelId; }
	int GetOutgoingRate() const { return outgoingRateBytes; }
	int GetIncomingRate() const { return incomingRateBytes; }
	float GetOutgoingCompression() const { return outgoingCompression; }
	float GetIncomingCompression() const { return incomingCompression; }
	float GetIncomingPacketLoss() const;
	int GetOutgoingSequence() const { return outgoingSequence; }
	int GetIncomingSequence() const { return incomingSequence; }
	bool UnsentFragmentsLeft() const { return fragmentsPending; }
	// The bytes of reliable messages that ride along with the next message.
	int GetReliableSendSize() const { return reliableSendQueue.GetTotalSize(); }
	// When the last whole message was accepted (the owner's time).
	int GetIncomingTime() const { return incomingTime; }
	// Whether the last SendMessage refused its message as too large to go.
	bool LastSendTooLarge() const { return lastSendTooLarge; }

	// Whether the rate limit lets the next datagram go at time.
	bool ReadyToSend(int time) const;
	// The sequence number of the message, or -1 when nothing was sent.
	int SendMessage(axNetPort &port, int time, const axBitMsg &msg);
	void SendNextFragment(axNetPort &port, int time);
	// One received datagram, read from just after its channel identifier;
	// msg's buffer (MAX_MESSAGE_SIZE bytes) receives the payload, read from
	// the unreliable part on. True when a whole message was accepted; until
	// then the peer's port, the sequences and the acknowledgements stay as
	// they were. One from another port than the peer's is taken only once
	// the peer's own port has fallen silent, and when its sequence follows
	// closely on the last one accepted.
	bool Process(const netadr_t from, int time, axBitMsg &msg, int &sequence);
	// Messages of at least one byte; false when the ring is full.
	bool SendReliableMessage(const axBitMsg &msg);
	// msg's buffer holds MAX_MESSAGE_SIZE bytes.
	bool GetReliableMessage(axBitMsg &msg);
	void ClearReliableMessages();

private:
	// The message body: the payload's size, then the payload compressed.
	// False, with out as it was, when the compressed body does not fit.
	bool WriteMessageData(axBitMsg &out, const axBitMsg &msg);
	// The payload into out, its acknowledgement and reliable records read
	// through; false when any of it is malformed.
	bool ReadMessageData(axBitMsg &out, const axBitMsg &msg);
	// The checked payload's acknowledgement and reliable records taken; msg
	// is left at its unreliable part.
	void AcceptReliable(axBitMsg &msg);
	// Whether a sequence lies close enough ahead of the last one accepted.
	bool WithinWindow(int received, int time) const;
	// Whether a datagram of the sequence from another port may take the
	// channel there at time.
	bool PortMayMove(int received, int time) const;
	void UpdateOutgoingRate(int time, int size);
	void UpdateIncomingRate(int time, int size);
	void UpdatePacketLoss(int time, int numReceived, int numDropped);

	netadr_t peerAddress;
	int32_t channelId;
	int32_t maxOutgoingRate;
	axCompressor *compressor;

	int32_t lastSendTime;
	int32_t pendingSendBytes;
	int32_t outgoingRateTime;
	int32_t outgoingRateBytes;
	int32_t incomingRateTime;
	int32_t incomingRateBytes;

	float outgoingCompression;
	float incomingCompression;
	float receivedPacketCount;
	float droppedPacketCount;
	int32_t packetLossTime;

	int32_t outgoingSequence;
	int32_t incomingSequence;
	// When the last whole message was accepted.
	int32_t incomingTime;
	// When a datagram last came from the peer's own port, and whether one has.
	int32_t peerPortTime;
	bool peerPortHeard;

	bool lastSendTooLarge;

	bool fragmentsPending;
	int32_t nextFragmentStart;
	unsigned char unsentBuffer[MAX_MESSAGE_SIZE];
	axBitMsg unsentMessage;

	int32_t assemblySequence;
	int32_t assemblyLength;
	unsigned char assemblyBuffer[MAX_MESSAGE_SIZE];

	axMsgQueue reliableSendQueue;
	axMsgQueue reliableReceiveQueue;
};

#endif
