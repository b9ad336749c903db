// Delta messages: fields against a base, snapshot chains and refused deltas.
#include "lib/core/BitMsgDelta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/core/Dict.h"
#include "tests/support/MsgBuffer.h"
#include "tests/support/RecordingCommon.h"

namespace {

using Msg = axMsgBuffer<2048>;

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

// The same field calls serve a delta and a plain message.
template <class Writer> void WriteState(Writer &delta, const State &s, const State &old) {
	// Either kind of writer takes these calls; a plain message just has no base to compare with. A
	// negative width means a signed field, so flags must lie within -16 to 15 for its five bits.
	delta.WriteBits(s.health, 8);
	delta.WriteDelta(old.origin, s.origin, 32);
	delta.WriteBits(s.flags, -5);
	delta.WriteString(s.name.c_str());
	delta.WriteData(s.blob, sizeof(s.blob));
	delta.WriteDeltaCounter(old.time, s.time);
	delta.WriteDeltaByteCounter(old.frame, s.frame);
}

// The order and widths must mirror WriteState, because the message holds no field names or types.
// The old state has to be the one the writer used, since origin, time and frame are coded relative
// to it.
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
		base.WriteBits(baseValue, 8);
		// Each delta write reads the matching field of the base, so the base must be rewound
		// before the first one.
		base.BeginReading();
		axBitMsgDelta d;
		d.Init(&base, nullptr, &delta);
		d.WriteBits(5, 8);
		EXPECT_EQ(d.HasChanged(), baseValue != 5);
		if (baseValue == 5) {
			EXPECT_EQ(delta.GetNumBitsWritten(), 1);
			// An equal field is a single 0 bit.
			EXPECT_EQ(delta.Bytes(), std::vector<unsigned char>{ 0x00 });
		} else {
			EXPECT_EQ(delta.GetNumBitsWritten(), 9);
			// A changed field is a 1 bit and then the value: 1 | 5 << 1 = 0x0b, with the ninth bit
			// in a second byte.
			EXPECT_EQ(delta.Bytes(), (std::vector<unsigned char>{ 0x0b, 0x00 }));
		}
	}

	// A delta field against a base that differs: changed, then equal to the old value.
	Msg base, delta;
	base.WriteBits(7, 8);
	base.BeginReading();
	axBitMsgDelta d;
	d.Init(&base, nullptr, &delta);
	// The base holds 7, so the field counts as changed although old and new value are both 3. That
	// gives a 1 bit for the change and a 0 bit for "equal to the old value", two bits in place of
	// nine.
	d.WriteDelta(3, 3, 8);
	EXPECT_TRUE(d.HasChanged());
	EXPECT_EQ(delta.Bytes(), std::vector<unsigned char>{ 0x01 });
	EXPECT_EQ(delta.GetNumBitsWritten(), 2);
	// The writer has used up the base's fields, so the reader needs it rewound to meet the same
	// ones.
	base.BeginReading();
	delta.BeginReading();
	axBitMsgDelta r;
	// The cast to const picks the Init that reads a delta; a plain pointer would pick the one that
	// writes.
	r.Init(&base, nullptr, static_cast<const axBitMsg *>(&delta));
	EXPECT_EQ(r.ReadDelta(3, 8), 3);
	EXPECT_TRUE(r.HasChanged());
}

TEST(BitMsgDelta, WithoutBaseEveryFieldGoesInFull) {
	const State s = { 100, 12345, -3, "player", { 1, 2, 3, 4 }, 5000, 7 };
	const State zero = { 0, 0, 0, "", {}, 0, 0 };
	Msg delta, plain;
	axBitMsgDelta d;
	d.Init(nullptr, nullptr, &delta);
	d.WriteBits(s.health, 8);
	// With no base to equal, a field counts as changed.
	EXPECT_TRUE(d.HasChanged());
	plain.WriteBits(s.health, 8);
	WriteState(d, s, zero);
	// The plain message got the same extra health field first, so the two must agree byte for
	// byte: no changed bits are added when there is no base.
	WriteState(plain, s, zero);
	EXPECT_EQ(delta.Bytes(), plain.Bytes());
}

TEST(BitMsgDelta, SnapshotChainRebuildsEachState) {
	const State zero = { 0, 0, 0, "", {}, 0, 0 };
	// The second state repeats the first, to give a delta without changes. The last two flip the
	// top bit of a counter, frame from 7 to 0x87 and time from 5016 to 0x80001388, which the
	// counter coding has to treat apart from smaller changes.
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
		// Two buffers take turns: while one is read as the previous base, the other is filled as
		// the new one. A single buffer would be overwritten while it is still being compared.
		Msg &sendNew = sendBase[i & 1];
		Msg &recvNew = recvBase[i & 1];
		sendNew.BeginWriting();
		recvNew.BeginWriting();
		if (sendPrevious) {
			// The last pass left these bases read to their end or just written, so both go back to
			// their first field.
			sendPrevious->BeginReading();
			recvPrevious->BeginReading();
		}

		Msg packet;
		axBitMsgDelta writer;
		// The writer reads the previous base, puts the state into the new base and the differences
		// into the packet.
		writer.Init(sendPrevious, &sendNew, &packet);
		WriteState(writer, states[i], old);
		// The first state counts as changed because it has no base, the second does not because it
		// equals its base.
		EXPECT_EQ(writer.HasChanged(), i != 1);

		axBitMsgDelta reader;
		reader.Init(recvPrevious, &recvNew, static_cast<const axBitMsg *>(&packet));
		packet.BeginReading();
		const State got = ReadState(reader, old);
		ExpectSame(got, states[i]);
		EXPECT_EQ(reader.HasChanged(), i != 1);
		EXPECT_EQ(packet.GetNumBitsRead(), packet.GetNumBitsWritten());
		// Both sides must hold the same bytes here, or the next delta would be applied to another
		// base than it was made from.
		EXPECT_EQ(recvNew.Bytes(), sendNew.Bytes());
		if (i == 1) {
			// Seven fields, one 0 bit each.
			EXPECT_EQ(packet.GetNumBitsWritten(), 7);
		}

		// Without a delta message the base alone answers, unchanged.
		recvNew.BeginReading();
		axBitMsgDelta baseOnly;
		// The null needs the cast as well, to choose between the reading and the writing Init.
		baseOnly.Init(&recvNew, nullptr, static_cast<const axBitMsg *>(nullptr));
		ExpectSame(ReadState(baseOnly, old), states[i]);
		EXPECT_FALSE(baseOnly.HasChanged());

		// The bases and the old state move on together; the next delta is made against exactly
		// this state.
		sendPrevious = &sendNew;
		recvPrevious = &recvNew;
		old = states[i];
	}
}

TEST(BitMsgDelta, DataAgainstABaseIsLimited) {
	axCommonRecording common;
	Msg base, delta, newBase;
	std::vector<unsigned char> data(1025, 0x11);
	axBitMsgDelta d;
	d.Init(&base, &newBase, &delta);
	EXPECT_THROW(d.WriteData(data.data(), 1025), axException);
	EXPECT_EQ(common->errors.back(), "axBitMsgDelta::WriteData: bad length 1025 (at most 1024 with a base)");
	EXPECT_THROW(d.WriteData(data.data(), -1), axException);
	// The length is checked before anything is written, so both messages are still empty after the
	// two refusals.
	EXPECT_EQ(newBase.GetSize(), 0);
	EXPECT_EQ(delta.GetSize(), 0);
	axBitMsgDelta r;
	r.Init(&base, &newBase, static_cast<const axBitMsg *>(&delta));
	// The reader has the same limit as the writer and reports it under its own name.
	EXPECT_THROW(r.ReadData(data.data(), 1025), axException);
	EXPECT_EQ(common->errors.back(), "axBitMsgDelta::ReadData: bad length 1025 (at most 1024 with a base)");

	// 1024 bytes against a base that ran out compare as zeros on both sides.
	std::vector<unsigned char> zeros(1024, 0);
	// The base was never written, so its missing bytes count as zeros and 1024 zeros are no
	// change.
	d.WriteData(zeros.data(), 1024);
	EXPECT_FALSE(d.HasChanged());
	delta.BeginReading();
	r.ReadData(data.data(), 1024);
	// The buffer held 0x11 before, so the zeros show that the read filled it from its first byte
	// to its 1024th.
	EXPECT_EQ(data[0], 0);
	EXPECT_EQ(data[1023], 0);

	// Without a base the limit is the message's own.
	Msg big;
	axBitMsgDelta full;
	full.Init(nullptr, nullptr, &big);
	// The same 1025 bytes pass here, as the message has room for 2048.
	full.WriteData(data.data(), 1025);
	EXPECT_EQ(big.GetSize(), 1025);
}

TEST(BitMsgDelta, StringsAgainstABase) {
	Msg base, delta, newBase;
	base.WriteString("same");
	base.WriteString("old");
	base.WriteString("");
	base.BeginReading();
	axBitMsgDelta d;
	d.Init(&base, &newBase, &delta);
	d.WriteString("same");
	EXPECT_FALSE(d.HasChanged());
	// The byte 0xe9 goes out as a dot, which is why the reader below gets "new.".
	d.WriteString("new\xe9");
	EXPECT_TRUE(d.HasChanged());
	// A null string is written as an empty one and so equals the base's third string.
	d.WriteString(nullptr);

	base.BeginReading();
	delta.BeginReading();
	axBitMsgDelta r;
	r.Init(&base, nullptr, static_cast<const axBitMsg *>(&delta));
	char small[3], text[16];
	// The text is cut to two characters and a terminator, yet the whole string is consumed from
	// the base; otherwise the next field would start in the middle of "same".
	r.ReadString(small, sizeof(small));
	EXPECT_STREQ(small, "sa");
	r.ReadString(text, sizeof(text));
	EXPECT_STREQ(text, "new.");
	r.ReadString(text, sizeof(text));
	EXPECT_STREQ(text, "");
	EXPECT_EQ(delta.GetNumBitsRead(), delta.GetNumBitsWritten());
}


TEST(BitMsgDelta, DictionariesAgainstTheBasesDictionary) {
	axDict first, second;
	first.Set("name", "player");
	first.Set("skin", "red");
	second.Set("name", "player");
	second.Set("team", "blue");

	// First state without a base.
	Msg sendBase, recvBase, packet;
	axBitMsgDelta writer;
	// Init starts the writer over, including its changed flag: the same object reports no change
	// further down after reporting one here.
	writer.Init(nullptr, &sendBase, &packet);
	writer.WriteDict(first);
	EXPECT_TRUE(writer.HasChanged());
	axBitMsgDelta reader;
	axDict got;
	packet.BeginReading();
	reader.Init(nullptr, &recvBase, static_cast<const axBitMsg *>(&packet));
	reader.ReadDict(got);
	EXPECT_STREQ(got.GetString("skin"), "red");
	EXPECT_EQ(recvBase.Bytes(), sendBase.Bytes());

	// An unchanged dictionary is two empty strings and no change.
	Msg packet2;
	sendBase.BeginReading();
	writer.Init(&sendBase, nullptr, &packet2);
	writer.WriteDict(first);
	EXPECT_FALSE(writer.HasChanged());
	// The first empty string ends the changed pairs, the second ends the removed keys.
	EXPECT_EQ(packet2.Bytes(), (std::vector<unsigned char>{ 0, 0 }));

	Msg packet3;
	sendBase.BeginReading();
	writer.Init(&sendBase, nullptr, &packet3);
	writer.WriteDict(second);
	EXPECT_TRUE(writer.HasChanged());
	// The receiver's base still holds the first dictionary, the same one that the sender compared
	// the second with.
	recvBase.BeginReading();
	packet3.BeginReading();
	reader.Init(&recvBase, nullptr, static_cast<const axBitMsg *>(&packet3));
	reader.ReadDict(got);
	EXPECT_TRUE(reader.HasChanged());
	EXPECT_STREQ(got.GetString("team"), "blue");
	// The key "skin" is missing from the second dictionary, so the delta names it among the
	// removed keys.
	EXPECT_EQ(got.FindKey("skin"), nullptr);

	// Without a delta message the base's dictionary is the answer.
	recvBase.BeginReading();
	reader.Init(&recvBase, nullptr, static_cast<const axBitMsg *>(nullptr));
	// Here got still holds the second dictionary from the read before; the base's content replaces
	// it.
	reader.ReadDict(got);
	EXPECT_FALSE(reader.HasChanged());
	EXPECT_STREQ(got.GetString("skin"), "red");
}

TEST(BitMsgDelta, UnchangedDictionaryKeepsEarlierChanges) {
	axDict dict;
	dict.Set("k", "v");
	Msg base, packet;
	base.WriteBits(1, 8);
	base.WriteDeltaDict(dict, nullptr);
	base.BeginReading();
	axBitMsgDelta writer;
	writer.Init(&base, nullptr, &packet);
	writer.WriteBits(2, 8);
	// The dictionary equals its base, but the flag set by the field before it must stay set.
	writer.WriteDict(dict);
	EXPECT_TRUE(writer.HasChanged());

	base.BeginReading();
	packet.BeginReading();
	axBitMsgDelta reader;
	reader.Init(&base, nullptr, static_cast<const axBitMsg *>(&packet));
	EXPECT_EQ(reader.ReadBits(8), 2);
	axDict got;
	reader.ReadDict(got);
	EXPECT_TRUE(reader.HasChanged());
	EXPECT_STREQ(got.GetString("k"), "v");
}

// A delta read into a new base too small for one of its fields: the field
// before it lands, the delta is refused with a message, and nothing is fatal.
struct refusedField_t {
	// Names the test instance.
	const char *label;
	// The field as the peer writes it without a base, and as it is read.
	void (*write)(axBitMsg &delta);
	// Runs in both passes, so a check inside it also shows that the value still arrives when the
	// new base has no room for it.
	void (*read)(const axBitMsgDelta &delta);
	// The bytes the field takes in the new base.
	int bytes;
};

class RefusedDelta : public testing::TestWithParam<refusedField_t> {};

TEST_P(RefusedDelta, IsABadMessageAndNeverFatal) {
	const refusedField_t &field = GetParam();
	axCommonRecording common;
	Msg packet;
	packet.WriteBits(7, 8);
	field.write(packet);
	// First the field fits exactly, then it lacks one byte.
	for (const int room : { field.bytes, field.bytes - 1 }) {
		SCOPED_TRACE(room);
		common->Clear();
		// The added byte is for the 8-bit field that comes first and fits in both passes.
		std::vector<unsigned char> bytes(static_cast<size_t>(1 + room));
		axBitMsg newBase;
		newBase.Init(bytes.data(), static_cast<int>(bytes.size()));
		newBase.BeginWriting();
		packet.BeginReading();
		axBitMsgDelta reader;
		reader.Init(nullptr, &newBase, static_cast<const axBitMsg *>(&packet));
		EXPECT_EQ(reader.ReadBits(8), 7);
		field.read(reader);
		EXPECT_EQ(reader.IsRefused(), room < field.bytes);
		// A refused field leaves no part of itself behind: the new base stays at the one byte
		// written before it.
		EXPECT_EQ(newBase.GetSize(), room < field.bytes ? 1 : 1 + field.bytes);
		EXPECT_EQ(common->printed, room < field.bytes ? "axBitMsgDelta: the delta does not fit its new base of " +
			std::to_string(1 + room) + " bytes\n" : "");
		EXPECT_TRUE(common->fatalErrors.empty());
	}
}

// Gives a dictionary of known size: ten keys take 6 bytes with their terminator, fifty take 7, and
// each value takes 21. With the two closing empty strings that is 2 + 60 + 350 + 1260 = 1672
// bytes, which still fits the 2048 of a Msg.
axDict ManyPairs() {
	axDict dict;
	for (int i = 0; i < 60; i++) {
		dict.Set(("key_" + std::to_string(i)).c_str(), "a value of twenty...");
	}
	return dict;
}

// The byte counts are those of the new base, not of the packet. The "Delta" entry shows the
// difference: a changed bit and 16 value bits travel, 17 in all, but the new base stores the bare
// value in 2 bytes.
INSTANTIATE_TEST_SUITE_P(Fields, RefusedDelta,
	testing::Values(
		refusedField_t{ "Dictionary", [](axBitMsg &d) { d.WriteDeltaDict(ManyPairs(), nullptr); },
			[](const axBitMsgDelta &d) {
				axDict dict;
				d.ReadDict(dict);
				EXPECT_EQ(dict.GetNumKeyVals(), 60);
			},
			2 + 10 * 6 + 50 * 7 + 60 * 21 },
		refusedField_t{ "String", [](axBitMsg &d) { d.WriteString(std::string(99, 's').c_str()); },
			[](const axBitMsgDelta &d) {
				char text[128];
				d.ReadString(text, sizeof(text));
			},
			100 },
		refusedField_t{ "Data", [](axBitMsg &d) { d.WriteData(std::string(64, 'd').data(), 64); },
			[](const axBitMsgDelta &d) {
				unsigned char data[64];
				d.ReadData(data, sizeof(data));
			},
			64 },
		refusedField_t{ "Bits", [](axBitMsg &d) { d.WriteBits(-1, 32); }, [](const axBitMsgDelta &d) { d.ReadBits(32); },
			4 },
		refusedField_t{ "Delta", [](axBitMsg &d) { d.WriteDelta(0, 5, 16); },
			[](const axBitMsgDelta &d) { EXPECT_EQ(d.ReadDelta(0, 16), 5); }, 2 },
		refusedField_t{ "Counter", [](axBitMsg &d) { d.WriteDeltaShortCounter(0, 300); },
			[](const axBitMsgDelta &d) { EXPECT_EQ(d.ReadDeltaShortCounter(0), 300); }, 2 }),
	[](const testing::TestParamInfo<refusedField_t> &info) { return std::string(info.param.label); });

// Once refused, later fields still read but leave the new base alone.
TEST(BitMsgDelta, ARefusedDeltaWritesNoMoreOfTheNewBase) {
	axCommonRecording common;
	Msg packet;
	packet.WriteString("longer than the base");
	packet.WriteBits(3, 8);
	packet.BeginReading();
	axMsgBuffer<4> newBase;
	axBitMsgDelta reader;
	reader.Init(nullptr, &newBase, static_cast<const axBitMsg *>(&packet));
	char text[64];
	reader.ReadString(text, sizeof(text));
	EXPECT_STREQ(text, "longer than the base");
	// These 8 bits would fit into the 4 bytes, but the string before them, 21 bytes with its
	// terminator, has already refused the delta.
	EXPECT_EQ(reader.ReadBits(8), 3);
	EXPECT_TRUE(reader.IsRefused());
	EXPECT_EQ(newBase.GetSize(), 0);
	// The message is printed once, not again for the second field.
	EXPECT_EQ(common->printed, "axBitMsgDelta: the delta does not fit its new base of 4 bytes\n");
}

}
