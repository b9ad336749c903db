// Texts: storage, copies, appending, comparison, case and colour escapes.
#include "lib/core/Str.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "lib/core/ControlChars.h"
#include "lib/math/Vector.h"

namespace {

TEST(Str, StaysInlineUpTo19CharactersThenGrowsIn32ByteSteps) {
	axStr s;
	EXPECT_EQ(s.Length(), 0);
	// The inline 20 bytes hold 19 characters and the terminator. Twenty characters need 21 bytes,
	// which rounds up to 32.
	EXPECT_EQ(s.Allocated(), 20);
	EXPECT_STREQ(s.Text(), "");

	s = "abcdefghijklmnopqrs";
	EXPECT_EQ(s.Length(), 19);
	EXPECT_EQ(s.Allocated(), 20);
	s = "abcdefghijklmnopqrst";
	EXPECT_EQ(s.Allocated(), 32);
	s = "abcdefghijklmnopqrstuvwxyz01234";
	EXPECT_EQ(s.Allocated(), 32);
	// The 31 characters and their terminator fill the 32 bytes exactly, so one more character
	// needs 33 bytes and the block grows to 64.
	s.Append('5');
	EXPECT_EQ(s.Length(), 32);
	EXPECT_EQ(s.Allocated(), 64);
	EXPECT_STREQ(s.Text(), "abcdefghijklmnopqrstuvwxyz012345");

	// Emptying and shorter texts keep the block.
	s.Empty();
	EXPECT_EQ(s.Allocated(), 64);
	s = "x";
	EXPECT_EQ(s.Allocated(), 64);
	// Unlike Empty, FreeData gives up the block and goes back to the inline buffer.
	s.FreeData();
	EXPECT_EQ(s.Allocated(), 20);
	EXPECT_STREQ(s.Text(), "");
}

TEST(Str, AssigningATailOfItselfMovesItForward) {
	axStr s("xyzabc");
	const char *before = s.Text();
	// Source and destination overlap in one buffer, so the tail has to be moved before anything is
	// cleared. The unchanged address below shows that no new block was taken.
	s = s.Text() + 3;
	EXPECT_STREQ(s.Text(), "abc");
	EXPECT_EQ(s.Length(), 3);
	EXPECT_EQ(s.Text(), before);

	axStr heap("0123456789012345678901234567890123456789");
	heap = heap.Text() + 30;
	EXPECT_STREQ(heap.Text(), "0123456789");
	// Forty characters needed 41 bytes, rounded up to 64. The block stays although ten characters
	// would fit inline.
	EXPECT_EQ(heap.Allocated(), 64);

	s = s.Text();
	EXPECT_STREQ(s.Text(), "abc");
	// The cast selects the overload for const char *, where null stands for the empty text.
	s = static_cast<const char *>(nullptr);
	EXPECT_STREQ(s.Text(), "");
	EXPECT_STREQ(axStr(nullptr).Text(), "");
}

TEST(Str, CopiesAndMovesOwnTheirText) {
	axStr a("a text long enough for the heap");
	axStr b(a);
	// Writing through the copy would show in a if the two shared a block.
	b[0] = 'A';
	EXPECT_STREQ(a.Text(), "a text long enough for the heap");
	EXPECT_STREQ(b.Text(), "A text long enough for the heap");
	a = a;
	EXPECT_STREQ(a.Text(), "a text long enough for the heap");

	const char *block = b.Text();
	axStr c(std::move(b));
	// A move hands over the heap block itself, so the address stays the same and the source falls
	// back to its inline buffer.
	EXPECT_EQ(c.Text(), block);
	EXPECT_STREQ(b.Text(), "");
	EXPECT_EQ(b.Allocated(), 20);

	axStr d("short");
	d = std::move(c);
	EXPECT_EQ(d.Text(), block);
	// An inline text has no block to hand over, so the text is checked here and not its address.
	axStr e("inline");
	d = std::move(e);
	EXPECT_STREQ(d.Text(), "inline");
	EXPECT_STREQ(e.Text(), "");
}

TEST(Str, AppendsAndInsertsIncludingItsOwnText) {
	axStr s("abc");
	s.Append(s);
	EXPECT_STREQ(s.Text(), "abcabc");
	// Appending our own text while it has to grow reads it before the old block goes.
	s = "0123456789abcdef";
	s.Append(s);
	// The 28 characters from index 4 fit in the 64 bytes, so source and destination share one
	// buffer. The first character appended overwrites the source's terminator, so the length must
	// be known beforehand: 32 + 28 = 60.
	s.Append(s.Text() + 4);
	EXPECT_STREQ(s.Text(), "0123456789abcdef0123456789abcdef456789abcdef0123456789abcdef");
	EXPECT_EQ(s.Length(), 60);

	s = "abc";
	s.Append("defgh", 2);
	s.Append("xy", 10); // the text ends first
	s.Append(static_cast<const char *>(nullptr));
	EXPECT_STREQ(s.Text(), "abcdexy");

	s = "ace";
	s.Insert('b', 1);
	s.Insert("d", 3);
	// Positions outside the text are clamped: -5 inserts at the start and 100 at the end.
	s.Insert("<", -5);
	s.Insert(">", 100);
	EXPECT_STREQ(s.Text(), "<abcde>");
	// The inserted text lies in the part that moves up to make room, so it must still be read
	// correctly after the shift.
	s.Insert(s.Text() + 1, 1);
	EXPECT_STREQ(s.Text(), "<abcde>abcde>");

	s.CapLength(4);
	EXPECT_STREQ(s.Text(), "<abc");
	// A cap above the length changes nothing.
	s.CapLength(10);
	EXPECT_STREQ(s.Text(), "<abc");
	s += 'd';
	s += "e";
	s += axStr("f");
	EXPECT_STREQ(s.Text(), "<abcdef");
}

TEST(Str, Concatenation) {
	const axStr a("left"), b("right");
	EXPECT_STREQ((a + b).Text(), "leftright");
	EXPECT_STREQ((a + "-").Text(), "left-");
	EXPECT_STREQ(("-" + b).Text(), "-right");
	EXPECT_TRUE(a + b == "leftright");
	EXPECT_TRUE(a != b);
}

struct CompareCase {
	const char *a, *b;
	// Expected results of Compare, CompareNoCase and ComparePath, exactly -1, 0 or 1 and not just
	// a sign.
	int compare, noCase, path;
};

TEST(Str, CompareFamilies) {
	const CompareCase cases[] = {
		{ "a", "b", -1, -1, -1 },
		{ "b", "a", 1, 1, 1 },
		{ "abc", "ab", 1, 1, 1 },
		{ "ab", "abc", -1, -1, -1 },
		{ "", "", 0, 0, 0 },
		{ "ABC", "abc", -1, 0, 0 },
		{ "abc", "ABD", 1, -1, -1 },
		{ "A", "[", -1, 1, 1 }, // 'a' sorts after '['
		{ "\xC0", "\xE0", -1, -1, -1 }, // Latin-1 letters are not folded
		{ "\xFF", "a", 1, 1, 1 }, // bytes are unsigned
		{ "Models\\Foo", "models/foo", -1, 1, 0 },
		{ "a/z", "b", -1, -1, -1 },
		{ "b/x", "a", 1, 1, -1 }, // folders first
		{ "a", "b/x", -1, -1, 1 },
		{ "dir/file", "dir/sub/file", -1, -1, 1 },
	};
	for (const CompareCase &c : cases) {
		SCOPED_TRACE(std::string(c.a) + " | " + c.b);
		EXPECT_EQ(axStr::Compare(c.a, c.b), c.compare);
		EXPECT_EQ(axStr::CompareNoCase(c.a, c.b), c.noCase);
		// ComparePath treats both slash kinds as equal. After a shared "dir/" the side that still
		// has a folder sorts first, so "dir/file" comes after "dir/sub/file".
		EXPECT_EQ(axStr::ComparePath(c.a, c.b), c.path);
		EXPECT_EQ(axStr(c.a).Compare(c.b), c.compare);
	}
}

TEST(Str, BoundedCompares) {
	EXPECT_EQ(axStr::CompareN("abc", "abd", 2), 0);
	EXPECT_EQ(axStr::CompareN("abc", "abd", 3), -1);
	EXPECT_EQ(axStr::CompareN("x", "y", 0), 0);
	// The compare ends at the terminator, so a count beyond both texts is allowed.
	EXPECT_EQ(axStr::CompareN("ab", "ab", 10), 0);
	EXPECT_EQ(axStr::CompareNoCaseN("ABc", "abD", 2), 0);
	EXPECT_EQ(axStr::CompareNoCaseN("ABc", "abD", 3), -1);
	// Four characters cover "Dir\" and "dir/", which are equal as paths. The fifth brings in 'A'
	// against 'b'.
	EXPECT_EQ(axStr::ComparePathN("Dir\\A", "dir/b", 4), 0);
	EXPECT_EQ(axStr::ComparePathN("Dir\\A", "dir/b", 5), -1);
	EXPECT_EQ(axStr("prefix.tga").CompareN("prefix", 6), 0);
}

TEST(Str, CompareNoCaseNoColorSkipsEscapes) {
	EXPECT_EQ(axStr::CompareNoCaseNoColor("^1Hello", "hel^2lo"), 0);
	EXPECT_EQ(axStr::CompareNoCaseNoColor("^1^2a", "A"), 0);
	// "^" before a space or the end is a character of its own.
	EXPECT_EQ(axStr::CompareNoCaseNoColor("a^ b", "a b"), 1);
	// The caret at the end is no escape, so it is left over and makes the first text the longer
	// one.
	EXPECT_EQ(axStr::CompareNoCaseNoColor("a^", "a"), 1);
	EXPECT_EQ(axStr::CompareNoCaseNoColor("a", "b^3"), -1);
}

TEST(Str, CaseConversionAndClasses) {
	axStr s("Hello \xC9\xE9 World 123");
	s.ToLower();
	// Here the Latin-1 letters are folded, 0xC9 to 0xE9, unlike in CompareNoCase, which keeps such
	// pairs apart.
	EXPECT_STREQ(s.Text(), "hello \xE9\xE9 world 123");
	s.ToUpper();
	EXPECT_STREQ(s.Text(), "HELLO \xC9\xC9 WORLD 123");

	EXPECT_TRUE(axStr::HasUpper("x\xC9"));
	EXPECT_FALSE(axStr::HasUpper("abc\xE9"));
	EXPECT_TRUE(axStr::HasLower("AB\xE0"));
	EXPECT_FALSE(axStr::HasLower("ABC"));
	EXPECT_FALSE(axStr::HasLower(nullptr));
	EXPECT_FALSE(axStr::HasUpper(nullptr));
}

TEST(Str, ColorEscapes) {
	EXPECT_TRUE(axStr::IsColor("^1x"));
	EXPECT_FALSE(axStr::IsColor("^ x"));
	EXPECT_FALSE(axStr::IsColor("^"));
	EXPECT_FALSE(axStr::IsColor(nullptr));

	// "^1" is skipped, then 'a', 'b' and the lone caret at the end count, giving 3.
	EXPECT_EQ(axStr::LengthWithoutColors("^1ab^"), 3);
	// The second caret is the character of the first one's escape, so just the third remains.
	EXPECT_EQ(axStr::LengthWithoutColors("^^^"), 1);
	EXPECT_EQ(axStr::LengthWithoutColors(nullptr), 0);

	// An array and not a literal, because the colours are removed in place.
	char text[] = "x^7y^ z^";
	axStr::RemoveColors(text);
	EXPECT_STREQ(text, "xy^ z^");
	char escapes[] = "^1^2";
	axStr::RemoveColors(escapes);
	EXPECT_STREQ(escapes, "");

	// The escape character selects entry character & 15 of the colour table.
	EXPECT_EQ(axStr::ColorForIndex('2'), axVec4(0.0f, 1.0f, 0.0f, 1.0f));
	// 'a' is 97, and 97 & 15 = 1, the entry that '1' also selects. A plain 16 wraps to entry 0.
	EXPECT_EQ(axStr::ColorForIndex('a'), axVec4(1.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_EQ(axStr::ColorForIndex('8'), axVec4(0.5f, 0.5f, 0.5f, 1.0f));
	EXPECT_EQ(axStr::ColorForIndex(16), axVec4(0.0f, 0.0f, 0.0f, 1.0f));
}

// A peer's text keeps its colours but no line break, carriage return,
// escape sequence or other control character.
TEST(Str, ControlCharactersAreTakenOutColoursKept) {
	char forged[] = "eve\nserver: ^1alice\r was\x1b[2J kicked\a\x7f\t!";
	EXPECT_TRUE(axControlChars::Present(forged));
	axControlChars::Remove(forged);
	// Only the control byte of the escape sequence goes. Its "[2J" is ordinary text and stays, as
	// does "^1".
	EXPECT_STREQ(forged, "eveserver: ^1alice was[2J kicked!");
	EXPECT_FALSE(axControlChars::Present(forged));
	char plain[] = "^2bob ^7\xe9";
	axControlChars::Remove(plain);
	// Bytes above 127 are not control characters, so the Latin-1 letter is kept.
	EXPECT_STREQ(plain, "^2bob ^7\xe9");
	EXPECT_FALSE(axControlChars::Present(nullptr));
}

TEST(Str, HashesWeighCharactersByPosition) {
	EXPECT_EQ(axStr::Hash(""), 0);
	EXPECT_EQ(axStr::IHash(""), 0);
	// The first character has weight 119 and each one after it one more, which is why "ab" adds 98
	// * 120.
	EXPECT_EQ(axStr::Hash("a"), 97 * 119);
	EXPECT_EQ(axStr::IHash("A"), 97 * 119);
	EXPECT_EQ(axStr::Hash("A"), 65 * 119);
	EXPECT_EQ(axStr::Hash("ab"), 97 * 119 + 98 * 120);
	EXPECT_EQ(axStr::IHash("AbC"), axStr::Hash("abc"));
	// Bytes above 127 count as 128 to 255 and are not folded.
	EXPECT_EQ(axStr::Hash("\xFF"), 255 * 119);
	EXPECT_EQ(axStr::IHash("\xC9"), 0xC9 * 119);
	// Long texts wrap in 32 bits on every host.
	std::string longText(100000, '\xFF');
	// The sum goes far beyond 32 bits. It is kept unsigned because unsigned overflow wraps by
	// definition, while signed overflow is undefined.
	uint32_t expected = 0;
	for (uint32_t i = 0; i < longText.size(); i++) {
		expected += 255u * (i + 119);
	}
	EXPECT_EQ(static_cast<uint32_t>(axStr::Hash(longText.c_str())), expected);
}

}
