// The pak checksum's fold of the MD4 digest on every host.
#include "framework/filesystem/PakChecksum.h"

#include <gtest/gtest.h>

#include "lib/hash/Md4.h"

namespace {

TEST(PakChecksum, TheDigestIsFoldedLittleEndianOnEveryHost) {
	// The rule's fold is the byte reversal of the library's big-endian fold.
	EXPECT_EQ(0x2E0EA15Du, MD4_BlockChecksum("abc", 3));
	// Independent values: MD4 of no bytes, and of the CRCs 0x12345678 and 0xcafebabe.
	EXPECT_EQ(0xc6f640b7u, PakChecksum(nullptr, 0));
	const uint32_t crcs[] = {0x12345678, 0xcafebabe};
	EXPECT_EQ(0xf036b684u, PakChecksum(crcs, 2));
	const uint32_t swapped[] = {0xcafebabe, 0x12345678};
	EXPECT_NE(PakChecksum(crcs, 2), PakChecksum(swapped, 2));
}

}
