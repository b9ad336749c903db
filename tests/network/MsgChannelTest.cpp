// The message channel: fragments, size limits, sequences, loss, reliable messages and ports.
#include "network/MsgChannel.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/compressor/Compressor.h"
#include "framework/filesystem/File.h"
#include "network/LimitedLines.h"
#include "tests/network/ChannelPair.h"
#include "tests/support/RecordingCommon.h"

namespace {

using datagrams = std::vector<axMemoryNet::datagram_t>;

// Fragment lengths of the datagrams sent, in order; none for a datagram
// that is not a fragment.
std::vector<int> FragmentLengths(const datagrams &sent) {
	std::vector<int> lengths;
	for (const auto &d : sent) {
		axBitMsg m;
		m.Init(d.bytes.data(), static_cast<int>(d.bytes.size()));
		m.SetSize(static_cast<int>(d.bytes.size()));
		m.BeginReading();
		m.ReadShort();
		if (static_cast<uint32_t>(m.ReadLong()) & FRAGMENT_BIT) {
			m.ReadShort();
			lengths.push_back(m.ReadShort());
		}
	}
	return lengths;
}

void SendAll(axChannelPair &pair, const axBitMsg &msg) {
	pair.a.SendMessage(pair.portA, 0, msg);
	while (pair.a.UnsentFragmentsLeft()) {
		pair.a.SendNextFragment(pair.portA, 0);
	}
}

// The estimate is 8 + reliable bytes + message, whatever the compression
// makes of it: 1291 bytes of zeros go whole, 1292 in fragments.
TEST(MsgChannel, AMessageGoesInFragmentsFromAnEstimateOf1300Bytes) {
	for (int size : {1291, 1292}) {
		axCommonRecording common;
		axChannelPair pair;
		axMsgBuffer<MAX_MESSAGE_SIZE> msg;
		for (int i = 0; i < size; i++) {
			msg.WriteByte(0);
		}
		SendAll(pair, msg);
		const std::vector<int> lengths = FragmentLengths(pair.net.sent);
		ASSERT_EQ(pair.net.sent.size(), 1u) << size;
		EXPECT_EQ(lengths.size(), size == 1292 ? 1u : 0u) << size;
		const auto payloads = pair.Receive(pair.portB, pair.b, 0);
		ASSERT_EQ(payloads.size(), 1u) << size;
		EXPECT_EQ(payloads[0], msg.Bytes());
		EXPECT_EQ(pair.a.GetOutgoingSequence(), 2);
	}
}

// A message whose body is n bytes: the body is the 2 size bytes and the
// compressed payload, searched for among messages of one repeated byte.
bool MessageWithBody(int n, axBitMsg &msg) {
	for (int size = n - 200; size < n + 200; size++) {
		msg.BeginWriting();
		for (int i = 0; i < size; i++) {
			msg.WriteByte(0x49);
		}
		axChannelPair probe;
		SendAll(probe, msg);
		int body = 0;
		for (int length : FragmentLengths(probe.net.sent)) {
			body += length;
		}
		if (body == n) {
			return true;
		}
	}
	return false;
}

// The body decides the fragments: 2600 bytes go as 1300, 1300 and 0, all
// under one sequence number, and the empty one completes them.
TEST(MsgChannel, ABodyOfTwiceTheFragmentSizeEndsWithAnEmptyFragment) {
	axCommonRecording common;
	axMsgBuffer<MAX_MESSAGE_SIZE> msg;
	ASSERT_TRUE(MessageWithBody(2600, msg));
	axChannelPair pair;
	SendAll(pair, msg);
	EXPECT_EQ(FragmentLengths(pair.net.sent), (std::vector<int>{1300, 1300, 0}));
	for (const auto &d : pair.net.sent) {
		EXPECT_EQ(d.bytes[2], 1);
	}
	std::vector<int> sequences;
	const auto payloads = pair.Receive(pair.portB, pair.b, 0, &sequences);
	ASSERT_EQ(payloads.size(), 1u);
	EXPECT_EQ(payloads[0], msg.Bytes());
	EXPECT_EQ(sequences, std::vector<int>{1});
	EXPECT_EQ(pair.a.GetOutgoingSequence(), 2);
}

TEST(MsgChannel, AMessageOver16384BytesIsRefusedWithoutUsingASequence) {
	axCommonRecording common;
	axChannelPair pair;
	axMsgBuffer<MAX_MESSAGE_SIZE + 8> msg;
	axChannelPair::Fill(msg, 16377);
	EXPECT_EQ(pair.a.SendMessage(pair.portA, 0, msg), -1);
	EXPECT_EQ(common->printed, "axMsgChannel::SendMessage: message too large, length = 16385\n");
	EXPECT_EQ(pair.a.GetOutgoingSequence(), 1);
	EXPECT_TRUE(pair.net.sent.empty());
}

// A payload near 16384 bytes that compresses badly outgrows the unsent
// buffer: it is refused like a message too large, nothing overrun.
TEST(MsgChannel, ABodyWhoseCompressedFormWouldNotFitIsRefused) {
	axCommonRecording common;
	axChannelPair pair;
	axMsgBuffer<MAX_MESSAGE_SIZE> msg;
	msg.BeginWriting();
	// Zero words of 3 bits alone among others double in size.
	for (int i = 0; i < 16376; i++) {
		msg.WriteByte(0x38);
	}
	EXPECT_EQ(pair.a.SendMessage(pair.portA, 0, msg), -1);
	EXPECT_NE(common->printed.find("axMsgChannel::SendMessage: message too large, length = "), std::string::npos);
	EXPECT_EQ(pair.a.GetOutgoingSequence(), 1);
	EXPECT_FALSE(pair.a.UnsentFragmentsLeft());
	EXPECT_TRUE(pair.net.sent.empty());
}

// The first datagram carries sequence 1 and counts no drop; 5 after 1
// counts 3 dropped; a duplicate and a late one are refused.
TEST(MsgChannel, SequenceNumbersCountDropsAndRefuseDuplicates) {
	axCommonRecording common;
	axChannelPair pair;
	axMsgBuffer<64> msg;
	axChannelPair::Fill(msg, 10);
	for (int i = 0; i < 5; i++) {
		pair.a.SendMessage(pair.portA, 0, msg);
	}
	const datagrams sent = pair.net.sent;
	pair.portB.queue.clear();
	std::vector<int> sequences;
	pair.portB.queue.push_back(sent[0]);
	pair.Receive(pair.portB, pair.b, 0, &sequences);
	EXPECT_EQ(pair.b.GetIncomingPacketLoss(), 0.0f);
	for (int i : {4, 4, 2}) {
		pair.portB.queue.push_back(sent[i]);
	}
	pair.Receive(pair.portB, pair.b, 0, &sequences);
	EXPECT_EQ(sequences, (std::vector<int>{1, 5}));
	// 2 received, 3 dropped.
	EXPECT_FLOAT_EQ(pair.b.GetIncomingPacketLoss(), 60.0f);
}

TEST(MsgChannel, LossIsAShareOfTheDecayingCounts) {
	axCommonRecording common;
	axChannelPair pair;
	EXPECT_EQ(pair.b.GetIncomingPacketLoss(), 0.0f);
	axMsgBuffer<64> msg;
	axChannelPair::Fill(msg, 10);
	for (int i = 0; i < 4; i++) {
		pair.a.SendMessage(pair.portA, 0, msg);
	}
	const datagrams sent = pair.net.sent;
	pair.portB.queue.clear();
	// 1, 2 and 4 received, 3 dropped, all at one time.
	for (int i : {0, 1, 3}) {
		pair.portB.queue.push_back(sent[i]);
	}
	pair.Receive(pair.portB, pair.b, 0);
	EXPECT_FLOAT_EQ(pair.b.GetIncomingPacketLoss(), 25.0f);
	// Five seconds later the counts have decayed to nothing: one datagram
	// more is all there is.
	pair.a.SendMessage(pair.portA, 10000, msg);
	pair.Receive(pair.portB, pair.b, 10000);
	EXPECT_FLOAT_EQ(pair.b.GetIncomingPacketLoss(), 0.0f);
}

// The rates decay over the silence in 64 bits: an hour's silence after a
// busy second overflowed a 32-bit product.
TEST(MsgChannel, RatesDecayOverAnHoursSilenceWithoutOverflow) {
	axCommonRecording common;
	axChannelPair pair;
	axMsgBuffer<2048> big;
	axChannelPair::Fill(big, 1000);
	pair.a.SendMessage(pair.portA, 0, big);
	pair.Receive(pair.portB, pair.b, 0);
	axMsgBuffer<64> msg;
	axChannelPair::Fill(msg, 10);
	const int hour = 3600 * 1000;
	pair.a.SendMessage(pair.portA, hour, msg);
	pair.Receive(pair.portB, pair.b, hour);
	EXPECT_LT(pair.a.GetOutgoingRate(), 100);
	EXPECT_LT(pair.b.GetIncomingRate(), 100);
}

TEST(MsgChannel, AReliableMessageIsRepeatedUntilAcknowledgedAndStoredOnce) {
	axCommonRecording common;
	axChannelPair pair;
	axMsgBuffer<64> reliable;
	axChannelPair::Fill(reliable, 20, 3);
	ASSERT_TRUE(pair.a.SendReliableMessage(reliable));
	axMsgBuffer<64> msg;
	axChannelPair::Fill(msg, 4);
	pair.a.SendMessage(pair.portA, 0, msg);
	pair.a.SendMessage(pair.portA, 0, msg);
	EXPECT_EQ(pair.Receive(pair.portB, pair.b, 0).size(), 2u);
	axMsgBuffer<MAX_MESSAGE_SIZE> got;
	ASSERT_TRUE(pair.b.GetReliableMessage(got));
	EXPECT_EQ(got.Bytes(), reliable.Bytes());
	EXPECT_FALSE(pair.b.GetReliableMessage(got));
	// Not yet acknowledged: it goes again, and again until b's answer arrives.
	const size_t before = pair.net.sent.size();
	pair.a.SendMessage(pair.portA, 0, msg);
	EXPECT_GT(pair.net.sent.back().bytes.size(), 20u);
	pair.b.SendMessage(pair.portB, 0, msg);
	pair.Receive(pair.portA, pair.a, 0);
	pair.a.SendMessage(pair.portA, 0, msg);
	EXPECT_LT(pair.net.sent.back().bytes.size(), pair.net.sent[before].bytes.size());
	pair.Receive(pair.portB, pair.b, 0);
	EXPECT_FALSE(pair.b.GetReliableMessage(got));
}

TEST(MsgChannel, AnEmptyRingTakes16375BytesAndRefuses16376) {
	axCommonRecording common;
	axMsgQueue queue;
	queue.Init(1);
	std::vector<unsigned char> data(16376, 5);
	EXPECT_EQ(queue.GetSpaceLeft(), 16383);
	EXPECT_FALSE(queue.Add(data.data(), 16376));
	EXPECT_TRUE(queue.Add(data.data(), 16375));
	// A record takes 6 bytes more than its message.
	EXPECT_EQ(queue.GetSpaceLeft(), 2);
	int size = 0;
	std::vector<unsigned char> out(MAX_MESSAGE_SIZE);
	EXPECT_TRUE(queue.Get(out.data(), size));
	EXPECT_EQ(size, 16375);
	// The next record wraps round the ring's end.
	EXPECT_TRUE(queue.Add(data.data(), 100));
	EXPECT_TRUE(queue.Get(out.data(), size));
	EXPECT_EQ(size, 100);
	EXPECT_EQ(queue.GetFirst(), 3);
}

// A translation on the way leaves the peer's old port silent: a datagram
// from another port close behind the last one accepted moves the channel
// there once the old port has said nothing for two seconds, the window
// reaching as far as the peer may have sent meanwhile. While the old port
// still speaks, or before it ever spoke, the other port's datagram is
// refused whole, however close its sequence.
TEST(MsgChannel, ADatagramFromANewPortMovesTheChannelOnceTheOldOneIsSilent) {
	axCommonRecording common;
	axChannelPair pair;
	Net_ClearLimitedLines();
	axMsgBuffer<64> msg;
	axChannelPair::Fill(msg, 4);
	for (int i = 0; i < 400; i++) {
		pair.a.SendMessage(pair.portA, 0, msg);
	}
	const datagrams sent = pair.net.sent;
	const auto moved = [&](size_t index) {
		axMemoryNet::datagram_t d = sent[index];
		d.from.port = 27999;
		return d;
	};
	pair.portB.queue.clear();
	pair.portB.queue.push_back(moved(0));
	EXPECT_TRUE(pair.Receive(pair.portB, pair.b, 5000).empty()) << "no port heard yet";
	pair.portB.queue.push_back(sent[1]);
	EXPECT_EQ(pair.Receive(pair.portB, pair.b, 5000).size(), 1u);
	pair.portB.queue.push_back(moved(2));
	EXPECT_TRUE(pair.Receive(pair.portB, pair.b, 6999).empty()) << "the old port spoke 1999 ms ago";
	EXPECT_EQ(pair.b.GetRemoteAddress().port, 27001);
	EXPECT_EQ(pair.b.GetIncomingSequence(), 2);
	EXPECT_EQ(common->printed, "");
	// Two seconds of silence: 32 past the last, and one for every 8 ms.
	// Datagram i carries sequence i + 1.
	const int reach = 2 + 32 + 2000 / 8;
	pair.portB.queue.push_back(moved(reach));
	EXPECT_TRUE(pair.Receive(pair.portB, pair.b, 7000).empty()) << "too far ahead";
	pair.portB.queue.push_back(moved(reach - 1));
	EXPECT_EQ(pair.Receive(pair.portB, pair.b, 7000).size(), 1u);
	EXPECT_EQ(common->printed, "axMsgChannel::Process: fixing up a translated port\n");
	EXPECT_EQ(pair.b.GetRemoteAddress().port, 27999);
	// The old port, now another, is refused in its turn while the new one speaks.
	pair.portB.queue.push_back(sent[sent.size() - 2]);
	pair.portB.queue.push_back(moved(sent.size() - 1));
	EXPECT_EQ(pair.Receive(pair.portB, pair.b, 7300).size(), 1u);
	EXPECT_EQ(pair.b.GetRemoteAddress().port, 27999);
	EXPECT_EQ(pair.b.GetIncomingSequence(), 400);
}

// A refusal for size says so, and the next message that goes clears it.
TEST(MsgChannel, ARefusalForSizeIsToldApartFromASend) {
	axCommonRecording common;
	axChannelPair pair;
	axMsgBuffer<MAX_MESSAGE_SIZE + 8> msg;
	axChannelPair::Fill(msg, 16377);
	EXPECT_EQ(pair.a.SendMessage(pair.portA, 0, msg), -1);
	EXPECT_TRUE(pair.a.LastSendTooLarge());
	axChannelPair::Fill(msg, 4);
	EXPECT_EQ(pair.a.SendMessage(pair.portA, 0, msg), 1);
	EXPECT_FALSE(pair.a.LastSendTooLarge());
}

}

namespace {

// A body claiming 16384 payload bytes over 10 is refused: what it does not
// decompress to would be the last message's bytes.
TEST(MsgChannel, APayloadSizeBeyondItsBodyIsRefused) {
	axCommonRecording common;
	axChannelPair pair;
	axMsgBuffer<64> msg;
	axChannelPair::Fill(msg, 30);
	pair.a.SendMessage(pair.portA, 0, msg);
	ASSERT_EQ(pair.Receive(pair.portB, pair.b, 0).size(), 1u);
	axMsgBuffer<64> forged;
	forged.WriteShort(7);
	forged.WriteLong(2);
	forged.WriteShort(16384);
	for (int i = 0; i < 10; i++) {
		forged.WriteByte(0x49);
	}
	pair.portA.SendPacket(pair.portB.GetAdr(), forged.GetData(), forged.GetSize());
	Net_ClearLimitedLines();
	TestCommon().Clear();
	EXPECT_TRUE(pair.Receive(pair.portB, pair.b, 0).empty());
	EXPECT_EQ(common->printed, "localhost:27001: bad message\n");
}

}

namespace {

// A datagram of channel 7 with the payload given compressed as a channel
// writes it: the ack, the reliable records, their end mark and the rest.
std::vector<unsigned char> Datagram(uint32_t sequence, const axBitMsg &payload) {
	unsigned char compressedBuffer[4096];
	axBitMsg compressed;
	compressed.Init(compressedBuffer, sizeof(compressedBuffer));
	axFile_BitMsg file(compressed);
	std::unique_ptr<axCompressor> compressor(axCompressor::AllocRunLength_ZeroBased());
	compressor->Init(&file, true, 3);
	compressor->Write(payload.GetData(), payload.GetSize());
	compressor->FinishCompress();
	axMsgBuffer<4096> datagram;
	datagram.WriteShort(7);
	datagram.WriteLong(static_cast<int>(sequence));
	datagram.WriteShort(payload.GetSize());
	datagram.WriteData(compressed.GetData(), compressed.GetSize());
	return datagram.Bytes();
}

// A payload that acknowledges reliable message 1, with one record of the
// size given over 20 bytes (none when 0), then 10 bytes of message.
std::vector<unsigned char> Payload(uint32_t sequence, int recordSize = 0) {
	axMsgBuffer<256> payload;
	payload.WriteLong(1);
	if (recordSize) {
		payload.WriteShort(recordSize);
		payload.WriteLong(1);
		for (int i = 0; i < 20; i++) {
			payload.WriteByte(i);
		}
	}
	payload.WriteShort(0);
	for (int i = 0; i < 10; i++) {
		payload.WriteByte(0x30 + i);
	}
	return Datagram(sequence, payload);
}

struct forgery_t {
	const char *what;
	std::vector<unsigned char> bytes;
	int port;
	int time;
};

// Nothing of the channel moves for a datagram it does not take whole and
// near: not its peer's port, not its sequence, not the acknowledgement of
// what it sends. The real peer's next datagram then goes through, and the
// reliable message the forgeries acknowledged still reaches it.
TEST(MsgChannel, ADatagramNotTakenWholeLeavesTheChannelAsItWas) {
	axCommonRecording common;
	std::vector<unsigned char> cut = Payload(2);
	cut.resize(cut.size() - 4);
	std::vector<unsigned char> fragment = {7, 0, 3, 0, 0, 0x80, 100, 0, 10, 0};
	fragment.resize(fragment.size() + 10, 0x41);
	const std::vector<forgery_t> forgeries = {
		{"a record longer than the payload, from another port", Payload(2, 900), 27999, 0},
		{"a body cut short, from another port", cut, 27999, 0},
		{"a sequence far ahead, from another port", Payload(0x7FFFFFF0), 27999, 0},
		{"a sequence far ahead, from the peer's port", Payload(0x7FFFFFF0), 27001, 0},
		{"a sequence past the window, from the peer's port", Payload(1 + 257), 27001, 0},
		{"a fragment out of place", fragment, 27999, 0},
	};
	axChannelPair pair;
	axMsgBuffer<64> msg;
	axChannelPair::Fill(msg, 4);
	axMsgBuffer<64> reliable;
	axChannelPair::Fill(reliable, 20, 3);
	ASSERT_TRUE(pair.b.SendReliableMessage(reliable));
	ASSERT_TRUE(pair.Started());
	for (const forgery_t &forgery : forgeries) {
		axMemoryNet::datagram_t d = {axMemoryNet::Address(forgery.port), pair.portB.GetAdr(), forgery.bytes};
		pair.portB.queue.push_back(d);
		EXPECT_TRUE(pair.Receive(pair.portB, pair.b, forgery.time).empty()) << forgery.what;
		EXPECT_EQ(pair.b.GetRemoteAddress().port, 27001) << forgery.what;
		EXPECT_EQ(pair.b.GetIncomingSequence(), 1) << forgery.what;
	}
	pair.a.SendMessage(pair.portA, 0, msg);
	std::vector<int> sequences;
	EXPECT_EQ(pair.Receive(pair.portB, pair.b, 0, &sequences).size(), 1u);
	EXPECT_EQ(sequences, std::vector<int>{2});
	pair.net.sent.clear();
	pair.b.SendMessage(pair.portB, 0, msg);
	pair.Receive(pair.portA, pair.a, 0);
	axMsgBuffer<MAX_MESSAGE_SIZE> got;
	ASSERT_TRUE(pair.a.GetReliableMessage(got));
	EXPECT_EQ(got.Bytes(), reliable.Bytes());
}

// The window widens with the peer's silence: a peer that comes back after
// ten seconds of lost datagrams is followed, however far it went on.
TEST(MsgChannel, AfterASilenceTheWindowReachesFurther) {
	axCommonRecording common;
	axChannelPair pair;
	ASSERT_TRUE(pair.Started());
	pair.portB.queue.push_back({pair.portA.GetAdr(), pair.portB.GetAdr(), Payload(600)});
	EXPECT_TRUE(pair.Receive(pair.portB, pair.b, 100).empty());
	pair.portB.queue.push_back({pair.portA.GetAdr(), pair.portB.GetAdr(), Payload(600)});
	std::vector<int> sequences;
	EXPECT_EQ(pair.Receive(pair.portB, pair.b, 10000, &sequences).size(), 1u);
	EXPECT_EQ(sequences, std::vector<int>{600});
	// The owner's clock starts again (a server's at a map change): the
	// silence counts from its new start.
	pair.b.ResetRate();
	pair.portB.queue.push_back({pair.portA.GetAdr(), pair.portB.GetAdr(), Payload(1200)});
	EXPECT_EQ(pair.Receive(pair.portB, pair.b, 5000, &sequences).size(), 1u);
	EXPECT_EQ(sequences, (std::vector<int>{600, 1200}));
}

}
