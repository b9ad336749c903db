#include "lib/core/BitMsgDelta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/core/Dict.h"
#include "tests/support/RecordingCommon.h"

namespace {

// A writable message over its own buffer, ready for writing.
struct Msg {
	unsigned char buffer[2048];
	axBitMsg msg;
	Msg() {
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
	}
	std::vector<unsigned char> Bytes() const { return std::vector<unsigned char>(buffer, buffer + msg.GetSize()); }
};

// One entity-like state sent field by field.
struct State {
	int health;
	int origin;
	int flags;
	std::string name;
	unsigned char blob[4];
	int time;
	int frame;
};

void WriteState(axBitMsgDelta &delta, const State &s, const State &old) {
	delta.WriteBits(s.health, 8);
	delta.WriteDelta(old.origin, s.origin, 32);
	delta.WriteBits(s.flags, -5);
	delta.WriteString(s.name.c_str());
	delta.WriteData(s.blob, sizeof(s.blob));
	delta.WriteDeltaCounter(old.time, s.time);
	delta.WriteDeltaByteCounter(old.frame, s.frame);
}

State ReadState(const axBitMsgDelta &delta, const State &old) {
	State s;
	s.health = delta.ReadBits(8);
	s.origin = delta.ReadDelta(old.origin, 32);
	s.flags = delta.ReadBits(-5);
	char name[64];
	delta.ReadString(name, sizeof(name));
	s.name = name;
	delta.ReadData(s.blob, sizeof(s.blob));
	s.time = delta.ReadDeltaCounter(old.time);
	s.frame = delta.ReadDeltaByteCounter(old.frame);
	return s;
}

void ExpectSame(const State &a, const State &b) {
	EXPECT_EQ(a.health, b.health);
	EXPECT_EQ(a.origin, b.origin);
	EXPECT_EQ(a.flags, b.flags);
	EXPECT_EQ(a.name, b.name);
	EXPECT_EQ(std::memcmp(a.blob, b.blob, sizeof(a.blob)), 0);
	EXPECT_EQ(a.time, b.time);
	EXPECT_EQ(a.frame, b.frame);
}

TEST(BitMsgDelta, FieldAgainstBaseCostsOneBitWhenEqual) {
	for (int baseValue : { 5, 6 }) {
		SCOPED_TRACE(baseValue);
		Msg base, delta;
		base.msg.WriteBits(baseValue, 8);
		base.msg.BeginReading();
		axBitMsgDelta d;
		d.Init(&base.msg, nullptr, &delta.msg);
		d.WriteBits(5, 8);
		EXPECT_EQ(d.HasChanged(), baseValue != 5);
		if (baseValue == 5) {
			EXPECT_EQ(delta.msg.GetNumBitsWritten(), 1);
			EXPECT_EQ(delta.Bytes(), std::vector<unsigned char>{ 0x00 });
		} else {
			EXPECT_EQ(delta.msg.GetNumBitsWritten(), 9);
			EXPECT_EQ(delta.Bytes(), (std::vector<unsigned char>{ 0x0b, 0x00 }));
		}
	}

	// A delta field against a base that differs: changed, then equal to the old value.
	Msg base, delta;
	base.msg.WriteBits(7, 8);
	base.msg.BeginReading();
	axBitMsgDelta d;
	d.Init(&base.msg, nullptr, &delta.msg);
	d.WriteDelta(3, 3, 8);
	EXPECT_TRUE(d.HasChanged());
	EXPECT_EQ(delta.Bytes(), std::vector<unsigned char>{ 0x01 });
	EXPECT_EQ(delta.msg.GetNumBitsWritten(), 2);
	base.msg.BeginReading();
	delta.msg.BeginReading();
	axBitMsgDelta r;
	r.Init(&base.msg, nullptr, static_cast<const axBitMsg *>(&delta.msg));
	EXPECT_EQ(r.ReadDelta(3, 8), 3);
	EXPECT_TRUE(r.HasChanged());
}

TEST(BitMsgDelta, WithoutBaseEveryFieldGoesInFull) {
	const State s = { 100, 12345, -3, "player", { 1, 2, 3, 4 }, 5000, 7 };
	const State zero = { 0, 0, 0, "", {}, 0, 0 };
	Msg delta, plain;
	axBitMsgDelta d;
	d.Init(nullptr, nullptr, &delta.msg);
	d.WriteBits(s.health, 8);
	EXPECT_TRUE(d.HasChanged());
	d.WriteDelta(zero.origin, s.origin, 32);
	d.WriteBits(s.flags, -5);
	d.WriteString(s.name.c_str());
	d.WriteData(s.blob, sizeof(s.blob));
	d.WriteDeltaCounter(zero.time, s.time);
	d.WriteDeltaByteCounter(zero.frame, s.frame);
	plain.msg.WriteBits(s.health, 8);
	plain.msg.WriteDelta(zero.origin, s.origin, 32);
	plain.msg.WriteBits(s.flags, -5);
	plain.msg.WriteString(s.name.c_str());
	plain.msg.WriteData(s.blob, sizeof(s.blob));
	plain.msg.WriteDeltaCounter(zero.time, s.time);
	plain.msg.WriteDeltaByteCounter(zero.frame, s.frame);
	EXPECT_EQ(delta.Bytes(), plain.Bytes());
}

TEST(BitMsgDelta, SnapshotChainRebuildsEachState) {
	const State zero = { 0, 0, 0, "", {}, 0, 0 };
	const State states[] = {
		{ 100, 12345, -3, "player", { 1, 2, 3, 4 }, 5000, 7 },
		{ 100, 12345, -3, "player", { 1, 2, 3, 4 }, 5000, 7 },
		{ 90, 12345, 4, "player", { 1, 2, 9, 4 }, 5016, 0x87 },
		{ 90, -7, 4, "gibbed", { 1, 2, 9, 4 }, static_cast<int>(0x80001388u), 0x87 },
	};
	// The sender's and the receiver's bases, each rebuilt from the previous delta.
	Msg sendBase[2], recvBase[2];
	const axBitMsg *sendPrevious = nullptr;
	const axBitMsg *recvPrevious = nullptr;
	State old = zero;
	for (int i = 0; i < 4; i++) {
		SCOPED_TRACE(i);
		Msg &sendNew = sendBase[i & 1];
		Msg &recvNew = recvBase[i & 1];
		sendNew.msg.BeginWriting();
		recvNew.msg.BeginWriting();
		if (sendPrevious) {
			sendPrevious->BeginReading();
			recvPrevious->BeginReading();
		}

		Msg packet;
		axBitMsgDelta writer;
		writer.Init(sendPrevious, &sendNew.msg, &packet.msg);
		WriteState(writer, states[i], old);
		EXPECT_EQ(writer.HasChanged(), i != 1);

		axBitMsgDelta reader;
		reader.Init(recvPrevious, &recvNew.msg, static_cast<const axBitMsg *>(&packet.msg));
		packet.msg.BeginReading();
		const State got = ReadState(reader, old);
		ExpectSame(got, states[i]);
		EXPECT_EQ(reader.HasChanged(), i != 1);
		EXPECT_EQ(packet.msg.GetNumBitsRead(), packet.msg.GetNumBitsWritten());
		EXPECT_EQ(recvNew.Bytes(), sendNew.Bytes());
		if (i == 1) {
			EXPECT_EQ(packet.msg.GetNumBitsWritten(), 7);
		}

		// Without a delta message the base alone answers, unchanged.
		recvNew.msg.BeginReading();
		axBitMsgDelta baseOnly;
		baseOnly.Init(&recvNew.msg, nullptr, static_cast<const axBitMsg *>(nullptr));
		ExpectSame(ReadState(baseOnly, old), states[i]);
		EXPECT_FALSE(baseOnly.HasChanged());

		sendPrevious = &sendNew.msg;
		recvPrevious = &recvNew.msg;
		old = states[i];
	}
}

TEST(BitMsgDelta, DataAgainstABaseIsLimited) {
	axCommonRecording common;
	Msg base, delta, newBase;
	std::vector<unsigned char> data(1025, 0x11);
	axBitMsgDelta d;
	d.Init(&base.msg, &newBase.msg, &delta.msg);
	EXPECT_THROW(d.WriteData(data.data(), 1025), axException);
	EXPECT_EQ(common->errors.back(), "axBitMsgDelta::WriteData: bad length 1025 (at most 1024 with a base)");
	EXPECT_THROW(d.WriteData(data.data(), -1), axException);
	EXPECT_EQ(newBase.msg.GetSize(), 0);
	EXPECT_EQ(delta.msg.GetSize(), 0);
	axBitMsgDelta r;
	r.Init(&base.msg, &newBase.msg, static_cast<const axBitMsg *>(&delta.msg));
	EXPECT_THROW(r.ReadData(data.data(), 1025), axException);
	EXPECT_EQ(common->errors.back(), "axBitMsgDelta::ReadData: bad length 1025 (at most 1024 with a base)");

	// 1024 bytes against a base that ran out compare as zeros on both sides.
	std::vector<unsigned char> zeros(1024, 0);
	d.WriteData(zeros.data(), 1024);
	EXPECT_FALSE(d.HasChanged());
	delta.msg.BeginReading();
	r.ReadData(data.data(), 1024);
	EXPECT_EQ(data[0], 0);
	EXPECT_EQ(data[1023], 0);

	// Without a base the limit is the message's own.
	Msg big;
	axBitMsgDelta full;
	full.Init(nullptr, nullptr, &big.msg);
	full.WriteData(data.data(), 1025);
	EXPECT_EQ(big.msg.GetSize(), 1025);
}

TEST(BitMsgDelta, StringsAgainstABase) {
	Msg base, delta, newBase;
	base.msg.WriteString("same");
	base.msg.WriteString("old");
	base.msg.WriteString("");
	base.msg.BeginReading();
	axBitMsgDelta d;
	d.Init(&base.msg, &newBase.msg, &delta.msg);
	d.WriteString("same");
	EXPECT_FALSE(d.HasChanged());
	d.WriteString("new\xe9");
	EXPECT_TRUE(d.HasChanged());
	d.WriteString(nullptr);

	base.msg.BeginReading();
	delta.msg.BeginReading();
	axBitMsgDelta r;
	r.Init(&base.msg, nullptr, static_cast<const axBitMsg *>(&delta.msg));
	char small[3], text[16];
	r.ReadString(small, sizeof(small));
	EXPECT_STREQ(small, "sa");
	r.ReadString(text, sizeof(text));
	EXPECT_STREQ(text, "new.");
	r.ReadString(text, sizeof(text));
	EXPECT_STREQ(text, "");
	EXPECT_EQ(delta.msg.GetNumBitsRead(), delta.msg.GetNumBitsWritten());
}

}

namespace {

TEST(BitMsgDelta, DictionariesAgainstTheBasesDictionary) {
	axDict first, second;
	first.Set("name", "player");
	first.Set("skin", "red");
	second.Set("name", "player");
	second.Set("team", "blue");

	// First state without a base.
	Msg sendBase, recvBase, packet;
	axBitMsgDelta writer;
	writer.Init(nullptr, &sendBase.msg, &packet.msg);
	writer.WriteDict(first);
	EXPECT_TRUE(writer.HasChanged());
	axBitMsgDelta reader;
	axDict got;
	packet.msg.BeginReading();
	reader.Init(nullptr, &recvBase.msg, static_cast<const axBitMsg *>(&packet.msg));
	reader.ReadDict(got);
	EXPECT_STREQ(got.GetString("skin"), "red");
	EXPECT_EQ(recvBase.Bytes(), sendBase.Bytes());

	// An unchanged dictionary is two empty strings and no change.
	Msg packet2;
	sendBase.msg.BeginReading();
	writer.Init(&sendBase.msg, nullptr, &packet2.msg);
	writer.WriteDict(first);
	EXPECT_FALSE(writer.HasChanged());
	EXPECT_EQ(packet2.Bytes(), (std::vector<unsigned char>{ 0, 0 }));

	Msg packet3;
	sendBase.msg.BeginReading();
	writer.Init(&sendBase.msg, nullptr, &packet3.msg);
	writer.WriteDict(second);
	EXPECT_TRUE(writer.HasChanged());
	recvBase.msg.BeginReading();
	packet3.msg.BeginReading();
	reader.Init(&recvBase.msg, nullptr, static_cast<const axBitMsg *>(&packet3.msg));
	reader.ReadDict(got);
	EXPECT_TRUE(reader.HasChanged());
	EXPECT_STREQ(got.GetString("team"), "blue");
	EXPECT_EQ(got.FindKey("skin"), nullptr);

	// Without a delta message the base's dictionary is the answer.
	recvBase.msg.BeginReading();
	reader.Init(&recvBase.msg, nullptr, static_cast<const axBitMsg *>(nullptr));
	reader.ReadDict(got);
	EXPECT_FALSE(reader.HasChanged());
	EXPECT_STREQ(got.GetString("skin"), "red");
}

TEST(BitMsgDelta, UnchangedDictionaryKeepsEarlierChanges) {
	axDict dict;
	dict.Set("k", "v");
	Msg base, packet;
	base.msg.WriteBits(1, 8);
	base.msg.WriteDeltaDict(dict, nullptr);
	base.msg.BeginReading();
	axBitMsgDelta writer;
	writer.Init(&base.msg, nullptr, &packet.msg);
	writer.WriteBits(2, 8);
	writer.WriteDict(dict);
	EXPECT_TRUE(writer.HasChanged());

	base.msg.BeginReading();
	packet.msg.BeginReading();
	axBitMsgDelta reader;
	reader.Init(&base.msg, nullptr, static_cast<const axBitMsg *>(&packet.msg));
	EXPECT_EQ(reader.ReadBits(8), 2);
	axDict got;
	reader.ReadDict(got);
	EXPECT_TRUE(reader.HasChanged());
	EXPECT_STREQ(got.GetString("k"), "v");
}

}
