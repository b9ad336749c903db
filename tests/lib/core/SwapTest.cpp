// Byte order: the host's, the little and big forms and bit fields.
#include "lib/core/Swap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lib/core/SixBits.h"

namespace {

// The bytes of a value as they lie in memory.
template <typename T> std::string Bytes(const T &v) {
	return std::string(reinterpret_cast<const char *>(&v), sizeof(T));
}

TEST(Swap, ByteOrderIsTheHostsAndKnownWhenCompiling) {
	constexpr bool big = SwapIsBigEndian();
	const uint32_t one = 1;
	EXPECT_EQ(big, reinterpret_cast<const unsigned char *>(&one)[0] == 0);
}

TEST(Swap, LittleFormsTurnFileBytesIntoValues) {
	// Little-endian file bytes read the same value on every host.
	const unsigned char shortBytes[2] = { 0x80, 0x00 };
	const unsigned char longBytes[4] = { 0x44, 0x33, 0x22, 0x11 };
	const unsigned char floatBytes[4] = { 0x00, 0x00, 0x80, 0x3f };
	int16_t s;
	int32_t l;
	float f;
	std::memcpy(&s, shortBytes, 2);
	std::memcpy(&l, longBytes, 4);
	std::memcpy(&f, floatBytes, 4);
	EXPECT_EQ(SwapLittleShort(s), 0x0080);
	EXPECT_EQ(SwapLittleLong(l), 0x11223344);
	EXPECT_EQ(SwapLittleFloat(f), 1.0f);
	// And big-endian bytes through the big forms.
	const unsigned char bigShort[2] = { 0x80, 0x00 };
	std::memcpy(&s, bigShort, 2);
	EXPECT_EQ(SwapBigShort(s), -32768);
}

TEST(Swap, TargetTableHoldsForTheReversingForms) {
	// The reversals the big-endian target's little forms perform.
	EXPECT_EQ(SwapRevShort(0x0080), -32768);
	EXPECT_EQ(SwapRevLong(0x11223344), 0x44332211);
	uint32_t bits;
	const float f = SwapRevFloat(1.0f);
	std::memcpy(&bits, &f, 4);
	EXPECT_EQ(bits, 0x0000803fu);
	EXPECT_EQ(SwapLongBytes(0x11223344), 0x44332211);
	// On each host exactly one of the two forms is the identity.
	EXPECT_EQ(SwapIsBigEndian() ? SwapBigLong(0x11223344) : SwapLittleLong(0x11223344), 0x11223344);
	EXPECT_EQ(SwapIsBigEndian() ? SwapLittleLong(0x11223344) : SwapBigLong(0x11223344), 0x44332211);
}

TEST(Swap, ArrayForms) {
	struct Case {
		int elementSize, count;
		std::string in, reversed;
	} cases[] = {
		{ 4, 2, "\x01\x02\x03\x04\x05\x06\x07\x08", "\x04\x03\x02\x01\x08\x07\x06\x05" },
		{ 3, 2, "\x01\x02\x03\x04\x05\x06", "\x03\x02\x01\x06\x05\x04" },
		{ 2, 3, "\x01\x02\x03\x04\x05\x06", "\x02\x01\x04\x03\x06\x05" },
		{ 1, 4, "\x01\x02\x03\x04", "\x01\x02\x03\x04" },
	};
	for (const Case &c : cases) {
		std::string little = c.in, big = c.in;
		SwapRevBytes(&little[0], c.elementSize, c.count);
		SwapBigIdentity(&big[0], c.elementSize, c.count);
		// The little form reverses on a big-endian host, the big form on a little-endian one.
		EXPECT_EQ(little, SwapIsBigEndian() ? c.reversed : c.in) << c.elementSize;
		EXPECT_EQ(big, SwapIsBigEndian() ? c.in : c.reversed) << c.elementSize;
	}
}

TEST(Swap, BitFieldIsItsOwnInverseAndMatchesTheTarget) {
	unsigned char two[2] = { 0x01, 0x80 };
	SwapBitField(two, 2);
	EXPECT_EQ(two[0], 0x01);
	EXPECT_EQ(two[1], 0x80);
	unsigned char one[1] = { 0x03 };
	SwapBitField(one, 1);
	EXPECT_EQ(one[0], SwapIsBigEndian() ? 0xc0 : 0x03);
	SwapBitField(one, 1);
	EXPECT_EQ(one[0], 0x03);
	unsigned char three[3] = { 0x12, 0x34, 0x56 };
	SwapBitField(three, 3);
	SwapBitField(three, 3);
	EXPECT_EQ(Bytes(three), std::string("\x12\x34\x56"));
}

TEST(SixBits, SplitAndJoin) {
	const int32_t value = 1 + 63 * 64 + 63 * (1 << 18);
	unsigned char groups[4];
	SplitSixBits(groups, value);
	EXPECT_EQ(groups[0], 1);
	EXPECT_EQ(groups[1], 63);
	EXPECT_EQ(groups[2], 0);
	EXPECT_EQ(groups[3], 63);
	EXPECT_EQ(JoinSixBits(groups), value);
}

}
