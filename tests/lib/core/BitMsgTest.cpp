// Bit messages: the wire bytes of every field, limits, overflow and deltas.
#include "lib/core/BitMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lib/core/Dict.h"
#include "lib/math/Vector.h"
#include "platform/NetAdr.h"
#include "tests/support/MsgBuffer.h"
#include "tests/support/RecordingCommon.h"

namespace {

// A message over the middle of a larger array whose outer bytes must never change.
struct GuardedMsg {
	// Bytes on each side of the message; the storage leaves room for a message of at most 64
	// between them.
	static const int GUARD = 8;
	unsigned char storage[64 + 2 * GUARD];
	axBitMsg msg;

	explicit GuardedMsg(int size) {
		// The same pattern is what GuardsIntact looks for, so a stray write of another value
		// shows.
		std::memset(storage, 0xaa, sizeof(storage));
		msg.Init(storage + GUARD, size);
		msg.BeginWriting();
	}
	// The size must be the one given to the constructor, because the upper guard starts right
	// behind the message and not at the end of the storage.
	bool GuardsIntact(int size) const {
		for (int i = 0; i < GUARD; i++) {
			if (storage[i] != 0xaa || storage[GUARD + size + i] != 0xaa) {
				return false;
			}
		}
		return true;
	}
};

// The three loose bits at the start push the numbers after them off the byte boundaries, so values
// are split across bytes. The string, the data and the address align themselves to the next byte.
// A change in the order or width of a field changes the expected bytes and the reads in the test
// below.
void WriteEveryKind(axBitMsg &msg) {
	msg.WriteBits(1, 1);
	msg.WriteBits(3, 2);
	msg.WriteChar(-5);
	msg.WriteByte(200);
	msg.WriteShort(-1234);
	msg.WriteUShort(0xbeef);
	msg.WriteLong(0x12345678);
	msg.WriteFloat(1.5f);
	msg.WriteString("Hi\xe9");
	const unsigned char data[2] = { 0xde, 0xad };
	msg.WriteData(data, 2);
	netadr_t address = { NA_IP, { 10, 0, 0, 1 }, 27666 };
	msg.WriteNetadr(address);
	// Equal values cost one 0 bit; the next call writes a 1 bit and the eight bits of 9.
	msg.WriteDelta(5, 5, 8);
	msg.WriteDelta(5, 9, 8);
	msg.WriteDeltaByteCounter(0x10, 0x13);
	msg.WriteDeltaShortCounter(0x1234, 0x1234);
	msg.WriteDeltaCounter(0x100, 0x180);
	// This change reaches the top bit of the byte. Its bit count would be 8, which the three count
	// bits cannot hold, so it takes another path than the counters above.
	msg.WriteDeltaByteCounter(0x05, 0x85);
	// Five exponent and ten mantissa bits hold 1.5 and -2.25 exactly, so the reader can compare
	// without a tolerance.
	msg.WriteFloat(1.5f, 5, 10);
	msg.WriteFloat(-2.25f, 5, 10);
	msg.WriteDir(axVec3(0.0f, 0.0f, 1.0f), 24);
	// Three bits per component leave two for the magnitude. Both 0.6 and 0.8 land on the same
	// step, so the direction reads back as 0.707 and -0.707.
	msg.WriteDir(axVec3(0.6f, -0.8f, 0.0f), 9);
}

// The wire bytes of WriteEveryKind, the same on either byte order.
const unsigned char kEveryKind[] = {
	0xdf, 0x47, 0x76, 0xd9, 0x7f, 0xf7, 0xc5, 0xb3, 0xa2, 0x91, 0x00, 0x00, 0x00, 0xfe, 0x01, 0x48, 0x69,
	0x2e, 0x00, 0xde, 0xad, 0x0a, 0x00, 0x00, 0x01, 0x12, 0x6c, 0x26, 0x68, 0x40, 0x80, 0x2f, 0x14, 0x02,
	0x08, 0x00, 0x12, 0xfe, 0x01, 0x00, 0xc0, 0x02,
};

TEST(BitMsg, EveryFieldKindHasFixedWireBytes) {
	axMsgBuffer<64> msg;
	WriteEveryKind(msg);
	EXPECT_EQ(msg.Bytes(), std::vector<unsigned char>(kEveryKind, kEveryKind + sizeof(kEveryKind)));

	// The same bytes received into a read-only message read back as written.
	axBitMsg in;
	in.Init(kEveryKind, sizeof(kEveryKind));
	// Init gives the buffer and its room; the size says how many bytes of it have arrived and may
	// be read.
	in.SetSize(sizeof(kEveryKind));
	in.BeginReading();
	EXPECT_EQ(in.ReadBits(1), 1);
	EXPECT_EQ(in.ReadBits(2), 3);
	EXPECT_EQ(in.ReadChar(), -5);
	EXPECT_EQ(in.ReadByte(), 200);
	EXPECT_EQ(in.ReadShort(), -1234);
	EXPECT_EQ(in.ReadUShort(), 0xbeef);
	EXPECT_EQ(in.ReadLong(), 0x12345678);
	EXPECT_EQ(in.ReadFloat(), 1.5f);
	char text[16];
	// The returned length leaves out the terminator, and the byte 0xe9 has become a dot.
	EXPECT_EQ(in.ReadString(text, sizeof(text)), 3);
	EXPECT_STREQ(text, "Hi.");
	unsigned char data[2];
	EXPECT_EQ(in.ReadData(data, 2), 2);
	EXPECT_EQ(data[0], 0xde);
	EXPECT_EQ(data[1], 0xad);
	netadr_t address = {};
	in.ReadNetadr(address);
	EXPECT_EQ(address.type, NA_IP);
	EXPECT_EQ(std::vector<unsigned char>(address.ip, address.ip + 4), (std::vector<unsigned char>{ 10, 0, 0, 1 }));
	EXPECT_EQ(address.port, 27666);
	// Delta reads need the old value that the writer used; the message has just the difference.
	EXPECT_EQ(in.ReadDelta(5, 8), 5);
	EXPECT_EQ(in.ReadDelta(5, 8), 9);
	EXPECT_EQ(in.ReadDeltaByteCounter(0x10), 0x13);
	EXPECT_EQ(in.ReadDeltaShortCounter(0x1234), 0x1234);
	EXPECT_EQ(in.ReadDeltaCounter(0x100), 0x180);
	EXPECT_EQ(in.ReadDeltaByteCounter(0x05), 0x85);
	EXPECT_EQ(in.ReadFloat(5, 10), 1.5f);
	EXPECT_EQ(in.ReadFloat(5, 10), -2.25f);
	EXPECT_TRUE(in.ReadDir(24).Compare(axVec3(0.0f, 0.0f, 1.0f), 0.01f));
	const axVec3 dir = in.ReadDir(9);
	EXPECT_NEAR(dir.x, 0.707f, 0.001f);
	EXPECT_NEAR(dir.y, -0.707f, 0.001f);
	EXPECT_EQ(dir.z, 0.0f);
	// What is left is the unused rest of the last byte.
	EXPECT_LT(in.GetRemainingReadBits(), 8);
}

TEST(BitMsg, FieldsPackLowBitFirst) {
	axCommonRecording common;
	axMsgBuffer<8> msg;

	msg.BeginWriting();
	msg.WriteBits(1, 1);
	msg.WriteBits(3, 2);
	msg.WriteBits(0x1f, 5);
	// 1 | 3 << 1 | 0x1f << 3 = 0xff. The byte is exactly full, so the write bit is back at 0.
	EXPECT_EQ(msg.Bytes(), std::vector<unsigned char>{ 0xff });
	EXPECT_EQ(msg.GetWriteBit(), 0);

	msg.BeginWriting();
	msg.WriteBits(0x1234, 16);
	// The low byte goes first, whatever the machine's byte order.
	EXPECT_EQ(msg.Bytes(), (std::vector<unsigned char>{ 0x34, 0x12 }));

	msg.BeginWriting();
	msg.WriteBits(-1, -16);
	msg.BeginReading();
	EXPECT_EQ(msg.ReadBits(-16), -1);
	msg.BeginReading();
	// The same sixteen bits read as unsigned; the sign comes from the width passed to the read.
	EXPECT_EQ(msg.ReadBits(16), 65535);

	// A value too wide for its field is reported and cut to the field.
	msg.BeginWriting();
	msg.WriteBits(5, 2);
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "axBitMsg::WriteBits: value overflow 5 2");
	// 5 is binary 101, and its low two bits are 01.
	EXPECT_EQ(msg.Bytes(), std::vector<unsigned char>{ 0x01 });
	EXPECT_EQ(msg.GetNumBitsWritten(), 2);
	// Seven signed bits reach from -64 to 63, so this one passes and the next gives the second
	// warning.
	msg.WriteBits(-64, -7);
	msg.WriteBits(-65, -7);
	EXPECT_EQ(common->warnings.size(), 2u);
}

TEST(BitMsg, ReadPastTheEndConsumesNothing) {
	const unsigned char bytes[1] = { 0x7f };
	axBitMsg msg;
	msg.Init(bytes, 1);
	msg.SetSize(1);
	msg.BeginReading();
	EXPECT_EQ(msg.ReadBits(1), 1);
	// Seven bits are left, one too few. The failed read takes none of them, so the 7-bit read
	// still finds 0x3f.
	EXPECT_EQ(msg.ReadBits(8), -1);
	EXPECT_EQ(msg.GetRemainingReadBits(), 7);
	EXPECT_EQ(msg.ReadBits(7), 0x3f);
	// Every field past the end answers -1; strings are empty, data is short.
	EXPECT_EQ(msg.ReadByte(), -1);
	EXPECT_EQ(msg.ReadShort(), -1);
	EXPECT_EQ(msg.ReadLong(), -1);
	// The answer is -1 and not the old value 3, so the end of the message is not mistaken for
	// "unchanged".
	EXPECT_EQ(msg.ReadDelta(3, 8), -1);
	EXPECT_EQ(msg.ReadDeltaByteCounter(3), -1);
	EXPECT_EQ(msg.ReadDeltaCounter(3), -1);
	// Filled beforehand, so that the empty result shows the terminator was written.
	char text[4] = "xyz";
	EXPECT_EQ(msg.ReadString(text, sizeof(text)), 0);
	EXPECT_STREQ(text, "");
	unsigned char data[4] = {};
	EXPECT_EQ(msg.ReadData(data, 4), 0);
	netadr_t address = {};
	msg.ReadNetadr(address);
	EXPECT_EQ(address.type, NA_IP);
	// The address has no failure result of its own: each missing byte becomes 255 and the missing
	// port 65535, while the type is still set.
	EXPECT_EQ(address.ip[0], 255);
	EXPECT_EQ(address.port, 65535);
	EXPECT_EQ(msg.GetReadCount(), 1);
}

TEST(BitMsg, StringsAndDataAreByteAligned) {
	axMsgBuffer<32> msg;
	msg.WriteBits(5, 3);
	msg.WriteString("ab%");
	// The string starts at the next whole byte and leaves the five upper bits of the first at 0.
	// The '%' travels as it is and turns into a dot on reading.
	EXPECT_EQ(msg.Bytes(), (std::vector<unsigned char>{ 0x05, 'a', 'b', '%', 0 }));
	msg.WriteString("0123456789");
	// The -1 means no length limit, and false keeps the high byte from being replaced by a dot.
	msg.WriteString("\xe9", -1, false);
	// The limit counts the terminator, so three characters remain.
	msg.WriteString("truncated", 4);
	msg.WriteString(nullptr);
	msg.WriteBits(1, 1);
	msg.WriteData("\x01\x02", 2);
	// The loose bit has a byte to itself, because the two data bytes after it are aligned.
	EXPECT_EQ(msg.buffer[msg.GetSize() - 3], 1);

	msg.BeginReading();
	EXPECT_EQ(msg.ReadBits(3), 5);
	char text[16];
	EXPECT_EQ(msg.ReadString(text, sizeof(text)), 3);
	EXPECT_STREQ(text, "ab.");
	char small[4];
	// Three characters fit, but the rest of the string is consumed too, so the next read starts at
	// the following string.
	EXPECT_EQ(msg.ReadString(small, sizeof(small)), 3);
	EXPECT_STREQ(small, "012");
	EXPECT_EQ(msg.ReadString(text, sizeof(text)), 1);
	EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xe9);
	EXPECT_EQ(msg.ReadString(text, sizeof(text)), 3);
	EXPECT_STREQ(text, "tru");
	EXPECT_EQ(msg.ReadString(text, sizeof(text)), 0);
	EXPECT_EQ(msg.ReadBits(1), 1);
	unsigned char data[4] = {};
	// Four bytes are asked for and two are left; the count returned is what was copied.
	EXPECT_EQ(msg.ReadData(data, 4), 2);
	EXPECT_EQ(data[1], 2);
	EXPECT_EQ(msg.GetReadCount(), msg.GetSize());
}

TEST(BitMsg, ByteSpaceAndStringEndAt255) {
	axMsgBuffer<8> msg;
	msg.WriteBits(1, 1);
	// The space starts at a whole byte and already counts towards the size when the caller fills
	// it in.
	unsigned char *space = msg.GetByteSpace(3);
	EXPECT_EQ(space, msg.buffer + 1);
	space[0] = 'a';
	space[1] = 255;
	space[2] = 'b';
	EXPECT_EQ(msg.GetSize(), 4);
	msg.BeginReading();
	msg.ReadBits(1);
	char text[8];
	// A byte of 255 ends a string as a zero does and is consumed with it, so the next read gives
	// 'b'.
	EXPECT_EQ(msg.ReadString(text, sizeof(text)), 1);
	EXPECT_EQ(msg.ReadByte(), 'b');
}

TEST(BitMsg, OverflowRestartsOrEndsTheProgram) {
	axCommonRecording common;
	GuardedMsg g(8);
	g.msg.SetAllowOverflow(true);
	for (int i = 0; i < 9; i++) {
		g.msg.WriteBits(i + 1, 8);
	}
	EXPECT_EQ(common->printed, "axBitMsg: overflow\n");
	EXPECT_TRUE(g.msg.IsOverflowed());
	// The ninth byte does not fit into eight. The message is emptied, that value is dropped, and
	// the next write starts at the front.
	EXPECT_EQ(g.msg.GetSize(), 0);
	g.msg.WriteBits(0x42, 8);
	EXPECT_EQ(g.storage[GuardedMsg::GUARD], 0x42);
	g.msg.BeginWriting();
	// BeginWriting clears the overflow mark together with the content.
	EXPECT_FALSE(g.msg.IsOverflowed());

	// Space that can never fit is fatal even when overflow is allowed.
	EXPECT_THROW(g.msg.GetByteSpace(9), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors.back(), "axBitMsg: 72 bits is > full message size");
	// This length times eight exceeds an int, so the check must not be fooled by a bit count that
	// wraps around.
	EXPECT_THROW(g.msg.GetByteSpace(0x7fffffff), axRecordedFatalError);
	EXPECT_THROW(g.msg.WriteString("0123456789"), axRecordedFatalError);

	g.msg.SetAllowOverflow(false);
	g.msg.BeginWriting();
	g.msg.WriteData("1234567", 7);
	g.msg.WriteBits(1, 8);
	// Seven data bytes and one more fill the message, so even a single bit is too much, and so is
	// the terminator of an empty string below.
	EXPECT_THROW(g.msg.WriteBits(1, 1), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors.back(), "axBitMsg: overflow without allowOverflow set");
	EXPECT_THROW(g.msg.WriteString(""), axRecordedFatalError);
	// The failed writes left the full message as it was.
	EXPECT_EQ(g.msg.GetSize(), 8);
	EXPECT_TRUE(g.GuardsIntact(8));
}

TEST(BitMsg, BadArgumentsAreRefused) {
	axCommonRecording common;
	GuardedMsg g(8);
	axBitMsg &msg = g.msg;
	struct Case {
		const char *what;
		void (*run)(axBitMsg &);
		const char *error;
	};
	// Widths run from 1 to 32 unsigned and down to -31 signed. Each row breaks one rule and gives
	// the exact error text.
	const Case errors[] = {
		{ "zero bits", [](axBitMsg &m) { m.WriteBits(0, 0); }, "axBitMsg::WriteBits: bad numBits 0" },
		{ "33 bits", [](axBitMsg &m) { m.WriteBits(0, 33); }, "axBitMsg::WriteBits: bad numBits 33" },
		{ "-32 bits", [](axBitMsg &m) { m.WriteBits(0, -32); }, "axBitMsg::WriteBits: bad numBits -32" },
		{ "negative space", [](axBitMsg &m) { m.GetByteSpace(-1); }, "axBitMsg::GetByteSpace: bad length -1" },
		{ "negative data", [](axBitMsg &m) { m.WriteData("x", -4); }, "axBitMsg::GetByteSpace: bad length -4" },
		{ "maxLength 0", [](axBitMsg &m) { m.WriteString("abc", 0); }, "axBitMsg::WriteString: bad maxLength 0" },
	};
	for (const Case &c : errors) {
		SCOPED_TRACE(c.what);
		msg.BeginWriting();
		EXPECT_THROW(c.run(msg), axException);
		EXPECT_EQ(common->errors.back(), c.error);
		// The arguments are checked before the first bit is written.
		EXPECT_EQ(msg.GetSize(), 0);
	}
	// A bad width is fatal when reading, while the same mistake in a write raises an ordinary
	// error.
	EXPECT_THROW(msg.ReadBits(0), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors.back(), "axBitMsg::ReadBits: bad numBits 0");
	EXPECT_THROW(msg.ReadBits(-32), axRecordedFatalError);

	// Reads with impossible lengths consume nothing and touch no memory.
	msg.WriteLong(0x01020304);
	msg.BeginReading();
	EXPECT_EQ(msg.ReadData(nullptr, -1), 0);
	char untouched = 'u';
	EXPECT_EQ(msg.ReadString(&untouched, 0), 0);
	// With a length of 0 there is no room even for a terminator, so the buffer must not be
	// written.
	EXPECT_EQ(untouched, 'u');
	EXPECT_EQ(msg.GetReadCount(), 4);

	// The size set from outside stays within the buffer.
	msg.SetSize(100);
	EXPECT_EQ(msg.GetSize(), 8);
	msg.SetSize(-3);
	EXPECT_EQ(msg.GetSize(), 0);
	EXPECT_EQ(msg.GetWriteBit(), 0);
	msg.SetSize(8);
	msg.Init(g.storage + GuardedMsg::GUARD, 4);
	// The new buffer is smaller than the size set before, so the size is cut to it.
	EXPECT_EQ(msg.GetSize(), 4);
	msg.BeginReading();
	// A null destination skips bytes instead of copying them, and no more than the four that are
	// left.
	EXPECT_EQ(msg.ReadData(nullptr, 100), 4);
	EXPECT_TRUE(g.GuardsIntact(8));

	axBitMsg readOnly;
	// The const pointer makes the message read-only, so both ways of writing below fail.
	readOnly.Init(static_cast<const unsigned char *>(g.storage), 4);
	EXPECT_THROW(readOnly.WriteBits(1, 1), axException);
	EXPECT_EQ(common->errors.back(), "axBitMsg::WriteBits: cannot write to message");
	EXPECT_THROW(readOnly.GetByteSpace(1), axRecordedFatalError);
	axBitMsg empty;
	// No buffer was ever given to this message.
	EXPECT_THROW(empty.ReadBits(1), axRecordedFatalError);
	EXPECT_EQ(common->fatalErrors.back(), "axBitMsg::ReadBits: cannot read from message");
}

TEST(BitMsg, DeltaCountersCarryEveryChange) {
	struct Width {
		// The count bits hold the number of low bits that follow, at most width - 1: 7 in three
		// bits, 15 in four, 31 in five.
		int width, countBits;
		void (axBitMsg::*write)(int, int);
		int (axBitMsg::*read)(int) const;
	};
	const Width widths[] = {
		{ 8, 3, &axBitMsg::WriteDeltaByteCounter, &axBitMsg::ReadDeltaByteCounter },
		{ 16, 4, &axBitMsg::WriteDeltaShortCounter, &axBitMsg::ReadDeltaShortCounter },
		{ 32, 5, &axBitMsg::WriteDeltaCounter, &axBitMsg::ReadDeltaCounter },
	};
	// The values sit on both sides of the byte, 16-bit and 32-bit limits, and are paired in both
	// directions.
	const uint32_t values[] = { 0, 1, 2, 0x7f, 0x80, 0xff, 0x100, 0x180, 0x7fff, 0x8000, 0xffff, 0x12345678,
		0x7fffffff, 0x80000000u, 0xffffffffu, 0x40000000 };
	for (const Width &w : widths) {
		// Shifting a 32-bit one by 32 is undefined, so the full width gets its mask directly.
		const uint32_t mask = w.width == 32 ? ~0u : (1u << w.width) - 1;
		for (uint32_t a : values) {
			for (uint32_t b : values) {
				const int oldValue = static_cast<int>(a & mask), newValue = static_cast<int>(b & mask);
				SCOPED_TRACE(testing::Message() << w.width << ": " << oldValue << " -> " << newValue);
				axMsgBuffer<16> msg;
				(msg.*w.write)(oldValue, newValue);
				msg.BeginReading();
				EXPECT_EQ((msg.*w.read)(oldValue), newValue);
				EXPECT_EQ(msg.GetNumBitsRead(), msg.GetNumBitsWritten());
				// Changes below the top bit keep the count-then-low-bits layout.
				const uint32_t changed = (a ^ b) & mask;
				// The position of the highest changed bit, counted from 1: 0x100 to 0x180 differ
				// by 0x80, so k is 8. Zero is handled apart because __builtin_clz is undefined for
				// it.
				const int k = changed ? 32 - __builtin_clz(changed) : 0;
				// If the top bit changed, k equals the width and does not fit the count, so that
				// case has another layout and is checked by its round trip alone.
				if (k < w.width) {
					EXPECT_EQ(msg.GetNumBitsWritten(), w.countBits + k);
					msg.BeginReading();
					EXPECT_EQ(msg.ReadBits(w.countBits), k);
				}
			}
		}
	}

	// The counter keeps the caller's bits above its width.
	axMsgBuffer<4> msg;
	msg.WriteDeltaCounter(0x100, 0x180);
	msg.BeginReading();
	EXPECT_EQ(msg.ReadBits(5), 8);
	// After the count of 8 come the low eight bits of the new value itself, not of the difference.
	EXPECT_EQ(msg.ReadBits(8), 0x80);
	msg.BeginWriting();
	msg.WriteDeltaByteCounter(0x1205, 0x1285);
	msg.BeginReading();
	// The low byte goes from 0x05 to 0x85, while the upper byte 0x33 is the reader's own and not
	// the writer's 0x12.
	EXPECT_EQ(msg.ReadDeltaByteCounter(0x3305), 0x3385);
}

TEST(BitMsg, DirectionsPackSignOverMagnitude) {
	struct Case {
		axVec3 dir;
		int bits24;
	};
	// With 24 bits each component has eight, x highest and z lowest: the top bit is the sign, the
	// other seven the magnitude up to 127. So z = -1 gives 128 + 127 = 255, and a negative zero
	// keeps its sign bit.
	const Case cases[] = {
		{ axVec3(0.0f, 0.0f, 1.0f), 127 },
		{ axVec3(0.0f, 0.0f, -1.0f), 255 },
		{ axVec3(1.0f, 0.0f, 0.0f), 0x7f0000 },
		{ axVec3(0.0f, -1.0f, 0.0f), 0xff00 },
		{ axVec3(-0.0f, 0.0f, 0.0f), 0x800000 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(axBitMsg::DirToBits(c.dir, 24), c.bits24);
		const axVec3 back = axBitMsg::BitsToDir(c.bits24, 24);
		// A tolerance is needed because the decoded length falls a little short of 1.
		EXPECT_TRUE(back.Compare(c.dir, 0.01f)) << back.x << " " << back.y << " " << back.z;
	}
	const axVec3 diagonal(0.57735f, -0.57735f, 0.57735f);
	EXPECT_TRUE(axBitMsg::BitsToDir(axBitMsg::DirToBits(diagonal, 24), 24).Compare(diagonal, 0.01f));
	// A zero vector has no length to scale by and must come back as zero.
	EXPECT_EQ(axBitMsg::BitsToDir(0, 24), axVec3(0.0f, 0.0f, 0.0f));
}

// A decoded direction is scaled by the bit-trick reciprocal square root with
// one Newton step, so a peer decoding the same bits sees the same vector: an
// axis reads a little short of 1.
TEST(BitMsg, DecodedDirectionsTakeOneNewtonStep) {
	struct Case {
		int bits;
		int numBits;
		axVec3 dir;
	};
	// In the last row 0x1a8 is 110 101 000 in binary: x is -2, y is -1 and z is 0. Divided by the
	// root of 5 that is about -0.894 and -0.447, and the expected values lie slightly below in
	// magnitude.
	const Case cases[] = {
		{ 127, 24, axVec3(0.0f, 0.0f, 0.998307168f) },
		{ 0x7f0000, 24, axVec3(0.998307168f, 0.0f, 0.0f) },
		{ 0x4acaca, 24, axVec3(0.576601624f, -0.576601624f, -0.576601624f) },
		{ 0x1a8, 9, axVec3(-0.893493831f, -0.446746916f, 0.0f) },
	};
	for (const Case &c : cases) {
		const axVec3 dir = axBitMsg::BitsToDir(c.bits, c.numBits);
		for (int i = 0; i < 3; i++) {
			EXPECT_FLOAT_EQ(dir[i], c.dir[i]) << std::hex << c.bits << " component " << i;
		}
	}
}

TEST(BitMsg, WriteStateRestoresAndClearsLaterBits) {
	axMsgBuffer<8> msg;
	msg.WriteBits(5, 3);
	int size, bit;
	msg.SaveWriteState(size, bit);
	msg.WriteBits(0x1fff, 13);
	// Restoring drops the second byte and clears the bits above the third in the first. Without
	// the clearing, the old ones would mix into the next write; instead 0x05 gains only bit 3 and
	// becomes 0x0d.
	msg.RestoreWriteState(size, bit);
	EXPECT_EQ(msg.Bytes(), std::vector<unsigned char>{ 0x05 });
	msg.WriteBits(1, 1);
	EXPECT_EQ(msg.Bytes(), std::vector<unsigned char>{ 0x0d });
}

TEST(BitMsg, AddressAfterLooseBits) {
	axMsgBuffer<16> msg;
	msg.WriteBits(1, 1);
	const netadr_t address = { NA_LOOPBACK, { 127, 0, 0, 1 }, 0xabcd };
	msg.WriteNetadr(address);
	// After the loose bit's own byte come the four address bytes and the port, low byte first.
	EXPECT_EQ(msg.Bytes(), (std::vector<unsigned char>{ 0x01, 127, 0, 0, 1, 0xcd, 0xab }));
	msg.BeginReading();
	EXPECT_EQ(msg.ReadBits(1), 1);
	netadr_t back = {};
	msg.ReadNetadr(back);
	// The type is not sent, so a loopback address arrives as an ordinary IP address.
	EXPECT_EQ(back.type, NA_IP);
	EXPECT_EQ(std::memcmp(back.ip, address.ip, 4), 0);
	EXPECT_EQ(back.port, 0xabcd);
}


// Keeps the dictionary's own order, so comparing two lists checks the order of the pairs as well.
std::vector<std::pair<std::string, std::string>> Pairs(const axDict &dict) {
	std::vector<std::pair<std::string, std::string>> pairs;
	for (int i = 0; i < dict.GetNumKeyVals(); i++) {
		pairs.emplace_back(dict.GetKeyVal(i)->GetKey().Text(), dict.GetKeyVal(i)->GetValue().Text());
	}
	return pairs;
}

using PairList = std::vector<std::pair<std::string, std::string>>;

TEST(BitMsgDict, DeltaCarriesChangedPairsAndRemovedKeys) {
	axDict base, dict;
	base.Set("b", "2");
	base.Set("color", "Red");
	dict.Set("color", "red");
	dict.Set("a", "1");

	axMsgBuffer<64> msg;
	EXPECT_TRUE(msg.WriteDeltaDict(dict, &base));
	// The changed pair a=1 and an empty key come first, then the removed key b and another empty
	// string.
	EXPECT_EQ(msg.Bytes(), (std::vector<unsigned char>{ 'a', 0, '1', 0, 0, 'b', 0, 0 }));

	// A change of case alone does not travel: the receiver keeps Red.
	axDict received;
	msg.BeginReading();
	EXPECT_TRUE(msg.ReadDeltaDict(received, &base));
	// The result is the base's pairs without b, followed by the new pair.
	EXPECT_EQ(Pairs(received), (PairList{ { "color", "Red" }, { "a", "1" } }));

	msg.BeginWriting();
	EXPECT_FALSE(msg.WriteDeltaDict(base, &base));
	EXPECT_EQ(msg.Bytes(), (std::vector<unsigned char>{ 0, 0 }));
	msg.BeginReading();
	// The same dictionary serves as base and result, and an empty delta must leave its pairs in
	// place.
	EXPECT_FALSE(msg.ReadDeltaDict(received, &received));
	EXPECT_EQ(Pairs(received), (PairList{ { "color", "Red" }, { "a", "1" } }));
}

TEST(BitMsgDict, WithoutBaseTheWholeDictionaryGoes) {
	axDict dict;
	dict.Set("name", "Caf\xe9 100%");
	dict.Set("k", "");
	axMsgBuffer<64> msg;
	EXPECT_TRUE(msg.WriteDeltaDict(dict, nullptr));
	msg.BeginReading();
	axDict received;
	received.Set("stale", "x");
	// Without a base the old content goes, so "stale" is gone afterwards.
	EXPECT_TRUE(msg.ReadDeltaDict(received, nullptr));
	// Both the high byte and the '%' arrive as dots. A pair with an empty value still travels,
	// since it is the empty key that ends the list.
	EXPECT_EQ(Pairs(received), (PairList{ { "name", "Caf. 100." }, { "k", "" } }));

	axDict empty;
	msg.BeginWriting();
	EXPECT_FALSE(msg.WriteDeltaDict(empty, nullptr));
	EXPECT_EQ(msg.Bytes(), (std::vector<unsigned char>{ 0, 0 }));
}

TEST(BitMsgDict, HostileDeltaIsReadSafely) {
	// A key longer than the read buffer, a pair cut off by the end of the message.
	std::vector<unsigned char> bytes(2000, 'k');
	bytes.push_back(0);
	bytes.insert(bytes.end(), { 'v', 0, 'x', 'y' });
	axBitMsg msg;
	msg.Init(bytes.data(), static_cast<int>(bytes.size()));
	msg.SetSize(static_cast<int>(bytes.size()));
	msg.BeginReading();
	axDict dict;
	EXPECT_TRUE(msg.ReadDeltaDict(dict, nullptr));
	ASSERT_EQ(dict.GetNumKeyVals(), 2);
	// The key is cut to 1023 characters, but all 2000 are consumed, so "v" is still found as its
	// value.
	EXPECT_EQ(dict.GetKeyVal(0)->GetKey().Length(), 1023);
	EXPECT_STREQ(dict.GetKeyVal(0)->GetValue().Text(), "v");
	EXPECT_STREQ(dict.GetKeyVal(1)->GetKey().Text(), "xy");
	// The message ends within "xy", so the key ends there too and its value reads as empty.
	EXPECT_STREQ(dict.GetKeyVal(1)->GetValue().Text(), "");
	EXPECT_EQ(msg.GetReadCount(), msg.GetSize());
}

}
