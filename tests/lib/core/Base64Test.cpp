// Base64 coding: the published vectors, lengths, lenient decoding and round trips.
#include "lib/core/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/MemoryFileSystem.h"

namespace {

// The size goes in separately, so a zero byte in the input is encoded too.
std::string Encoded(const std::string &bytes) {
	axBase64 b;
	b.Encode(reinterpret_cast<const uint8_t *>(bytes.data()), static_cast<int>(bytes.size()));
	return b.c_str();
}

// The extra byte keeps the buffer non-empty when DecodeLength() is 0, and the count Decode returns
// cuts it off again.
std::string Decoded(const char *text) {
	axBase64 b(text);
	std::vector<uint8_t> bytes(static_cast<size_t>(b.DecodeLength()) + 1);
	const int n = b.Decode(bytes.data());
	EXPECT_LE(n, b.DecodeLength());
	return std::string(bytes.begin(), bytes.begin() + n);
}

TEST(Base64, PublishedTestVectors) {
	const char *vectors[][2] = {
		{ "", "" },         { "f", "Zg==" },         { "fo", "Zm8=" },         { "foo", "Zm9v" },
		{ "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
	};
	for (const auto &v : vectors) {
		SCOPED_TRACE(v[0]);
		EXPECT_EQ(v[1], Encoded(v[0]));
		EXPECT_EQ(v[0], Decoded(v[1]));
	}
}

TEST(Base64, EncodingLengthsAndBuffers) {
	axBase64 b;
	b.Encode(axStr("abc"));
	EXPECT_STREQ("YWJj", b.c_str());
	// Length counts the terminator: four characters for "abc" make 5, and an empty encoding makes
	// 1.
	EXPECT_EQ(5, b.Length());
	const uint8_t ff = 0xFF;
	b.Encode(&ff, 1);
	EXPECT_STREQ("/w==", b.c_str());
	b.Encode(nullptr, 0);
	EXPECT_STREQ("", b.c_str());
	EXPECT_EQ(1, b.Length());

	axBase64 kept;
	const std::string longer(100, 'x');
	kept.Encode(axStr(longer.c_str()));
	const int room = kept.Allocated();
	kept.Encode(axStr("ab"));
	// A shorter text reuses the room taken for the 100 characters instead of shrinking it.
	EXPECT_EQ(room, kept.Allocated());
	EXPECT_STREQ("YWI=", kept.c_str());
}

TEST(Base64, DecodingIsLenient) {
	EXPECT_EQ("abc", Decoded("YW Jj\n"));
	EXPECT_EQ("ab", Decoded("YWI"));
	// Decoding stops at the first '=', so the second group is not read.
	EXPECT_EQ("a", Decoded("YQ==YWJj"));
	// Characters outside the alphabet count as zero bits, unlike the blanks above, which are
	// skipped.
	EXPECT_EQ(std::string("\0\0\0", 3), Decoded("!!!!"));
	// One character carries six bits, too few for a byte.
	EXPECT_EQ("", Decoded("Y"));
	axBase64 empty;
	uint8_t none[1];
	EXPECT_EQ(0, empty.Decode(none));
	EXPECT_EQ(0, empty.DecodeLength());

	axStr text;
	axBase64("YQBi").Decode(text);
	// The bytes are 'a', 0, 'b', and the C string comparison ends at the zero.
	EXPECT_STREQ("a", text.Text());
}

TEST(Base64, ArbitraryBytesRoundTrip) {
	uint32_t seed = 12345;
	// Steps of 7 pass through each remainder modulo 3 (0, 7, 14), so each kind of padding occurs.
	for (int size = 0; size < 300; size += 7) {
		std::string bytes;
		for (int i = 0; i < size; i++) {
			seed = seed * 1664525u + 1013904223u;
			bytes.push_back(static_cast<char>(seed >> 24));
		}
		axBase64 b;
		b.Encode(reinterpret_cast<const uint8_t *>(bytes.data()), size);
		// Each started group of three bytes takes four characters: size 7 gives 9 / 3 * 4 = 12.
		EXPECT_EQ(static_cast<size_t>((size + 2) / 3 * 4), std::strlen(b.c_str()));
		std::vector<uint8_t> out(static_cast<size_t>(b.DecodeLength()));
		ASSERT_GE(b.DecodeLength(), size);
		ASSERT_EQ(size, b.Decode(out.data()));
		EXPECT_EQ(bytes, std::string(out.begin(), out.begin() + size));

		axMemoryFile file("out");
		b.Decode(&file);
		EXPECT_EQ(bytes, file.bytes);
	}
}

}
