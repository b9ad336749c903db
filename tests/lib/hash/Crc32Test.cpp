// CRC-32: the standard check value, one shot and incremental.
#include "lib/hash/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the one-call CRC against known values, then feeds one text in pieces and expects the same
// result.
TEST(Crc32, MatchesTheStandardCheckValue) {
	const char *check = "123456789";
	EXPECT_EQ(CRC32_BlockChecksum(check, 9), 0xCBF43926u);
	EXPECT_EQ(CRC32_BlockChecksum("", 0), 0u);
	EXPECT_EQ(CRC32_BlockChecksum("a", 1), 0xE8B7BE43u);
}

TEST(Crc32, IncrementalFormGivesTheOneShotValue) {
	const char *text = "The quick brown fox jumps over the lazy dog";
	const int length = static_cast<int>(std::strlen(text));
	uint32_t crc;
	CRC32_Start(crc);
	CRC32_AddBytes(crc, text, 10);
	// Bytes 0 to 9 go in as a block, 10 to 19 singly and the last 23 as a block, so the running
	// value must carry over between both calls.
	for (int i = 10; i < 20; i++) {
		CRC32_AddByte(crc, static_cast<uint8_t>(text[i]));
	}
	CRC32_AddBytes(crc, text + 20, length - 20);
	CRC32_End(crc);
	EXPECT_EQ(crc, CRC32_BlockChecksum(text, length));
	EXPECT_EQ(crc, 0x414FA339u);
}

}
