// Files and their typed reads, writes, strings and seeks, in memory and as messages.
#include "framework/filesystem/File.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/core/BitMsg.h"
#include "lib/core/Exception.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "tests/support/RecordingCommon.h"

namespace {

// The bytes a write through the interface puts out.
template <class Write> std::string Written(Write write) {
	// The file starts without a buffer of its own and is open for writing. The result is cut by
	// Length, not at the first zero, so stored zero bytes survive, and a null data pointer gives
	// an empty string.
	axFile_Memory file;
	write(file);
	return std::string(file.GetDataPtr() ? file.GetDataPtr() : "", file.Length());
}

// Takes ints so that values such as 0xfe can stand in a braced list; the cast keeps the low eight
// bits whether char is signed or not.
std::string Bytes(std::initializer_list<int> bytes) {
	std::string out;
	for (int b : bytes) {
		out += static_cast<char>(b);
	}
	return out;
}

// VPrintf wants a va_list, which only a variadic function can build, so the lambdas go through
// this one.
int VPrintfOf(axFile &file, const char *format, ...) {
	va_list args;
	va_start(args, format);
	const int result = file.VPrintf(format, args);
	va_end(args);
	return result;
}

TEST(File, TypedValuesAreStoredLittleEndianOnEveryHost) {
	// 258 is 1 * 256 + 2, so the low byte 2 comes first.
	EXPECT_EQ(Bytes({2, 1, 0, 0}), Written([](axFile &f) { f.WriteInt(258); }));
	EXPECT_EQ(Bytes({0xfe, 0xff}), Written([](axFile &f) { f.WriteShort(-2); }));
	EXPECT_EQ(Bytes({0x34, 0x12}), Written([](axFile &f) { f.WriteUnsignedShort(0x1234); }));
	// 1.0f has the bit pattern 0x3f800000, stored from its low byte up.
	EXPECT_EQ(Bytes({0, 0, 0x80, 0x3f}), Written([](axFile &f) { f.WriteFloat(1.0f); }));
	EXPECT_EQ(Bytes({1}), Written([](axFile &f) { f.WriteBool(true); }));
	EXPECT_EQ(Bytes({0}), Written([](axFile &f) { f.WriteBool(false); }));
	// A string is a four-byte length and then its characters, with no terminator.
	EXPECT_EQ(Bytes({3, 0, 0, 0, 'a', 'b', 'c'}), Written([](axFile &f) { f.WriteString("abc"); }));
	EXPECT_EQ(Bytes({0, 0, 0, 0}), Written([](axFile &f) { f.WriteString(""); }));
	EXPECT_EQ(Bytes({0, 0, 0x80, 0x3f, 0, 0, 0, 0x40, 0, 0, 0x80, 0xbf}),
		Written([](axFile &f) { f.WriteVec3(axVec3(1.0f, 2.0f, -1.0f)); }));
	// Nine floats of four bytes each; the next check pins the first two, 1 and 0.
	EXPECT_EQ(36u, Written([](axFile &f) { f.WriteMat3(axMat3::identity); }).size());
	EXPECT_EQ(Bytes({0, 0, 0x80, 0x3f, 0, 0, 0, 0}),
		Written([](axFile &f) { f.WriteMat3(axMat3::identity); }).substr(0, 8));
	EXPECT_EQ(24u, Written([](axFile &f) { f.WriteVec6(axVec6(1, 2, 3, 4, 5, 6)); }).size());
}

TEST(File, TypedReadsConvertWhatWasReadAndReturnTheByteCount) {
	// By offset: 0 holds the int 0x80000001, 4 a bool stored as 2, 5 the float 1.0, and 9 four
	// 0xff bytes that read as the length -1.
	const std::string bytes = Bytes({1, 0, 0, 0x80, 2, 0, 0, 0x80, 0x3f, 0xff, 0xff, 0xff, 0xff});
	axFile_Memory file("bytes", bytes.data(), static_cast<int>(bytes.size()));
	int i = 0;
	EXPECT_EQ(4, file.ReadInt(i));
	EXPECT_EQ(-2147483647, i);
	bool b = false;
	EXPECT_EQ(1, file.ReadBool(b));
	EXPECT_TRUE(b);
	float f = 0;
	file.Seek(5, FS_FROM_START);
	EXPECT_EQ(4, file.ReadFloat(f));
	EXPECT_NE(0.0f, f);
	// A stored length of -1 consumes the length and leaves the string alone.
	axFile_Memory negative("negative", bytes.data() + 9, 4);
	axStr text = "kept";
	EXPECT_EQ(0, negative.ReadString(text));
	EXPECT_STREQ("kept", text.Text());
	// A short read returns the short count.
	axFile_Memory shortFile("short", bytes.data(), 2);
	EXPECT_EQ(2, shortFile.ReadInt(i));
}

TEST(File, StringsReadBackAsWrittenAndOverlongLengthsReadNothing) {
	axFile_Memory file;
	file.WriteString("hello");
	file.WriteString("");
	// A file being written refuses reads; this switches it over, and the reads then start at the
	// first byte.
	file.MakeReadOnly();
	axStr text;
	// The count returned is that of the characters alone: 5, though nine bytes are consumed.
	EXPECT_EQ(5, file.ReadString(text));
	EXPECT_STREQ("hello", text.Text());
	EXPECT_EQ(0, file.ReadString(text));
	EXPECT_STREQ("", text.Text());
	// The length claims 2147483647 characters with one byte behind it, so the read must give up
	// before it touches the string.
	const std::string huge = Bytes({0xff, 0xff, 0xff, 0x7f, 'x'});
	axFile_Memory damaged("damaged", huge.data(), static_cast<int>(huge.size()));
	text = "kept";
	EXPECT_EQ(0, damaged.ReadString(text));
	EXPECT_STREQ("kept", text.Text());
}

TEST(File, TextIsFormattedWithCrLfOrAsItStands) {
	EXPECT_EQ("a\r\nb", Written([](axFile &f) { f.Printf("a\nb"); }));
	EXPECT_EQ("a\nb", Written([](axFile &f) { VPrintfOf(f, "a\n%s", "b"); }));
	// A bare %f drops trailing zeros, so 2.0 prints as 2, while a given precision as in %.2f keeps
	// them.
	EXPECT_EQ("1.5 2", Written([](axFile &f) { f.WriteFloatString("%f %f", 1.5, 2.0); }));
	EXPECT_EQ("0.1", Written([](axFile &f) { f.WriteFloatString("%g", 0.1); }));
	EXPECT_EQ("   42", Written([](axFile &f) { f.WriteFloatString("%5d", 42); }));
	EXPECT_EQ("1.00", Written([](axFile &f) { f.WriteFloatString("%.2f", 1.0); }));
	// Formatted text is cut to 4094 characters.
	const std::string longText(5000, 'x');
	EXPECT_EQ(4094u, Written([&](axFile &f) { f.Printf("%s", longText.c_str()); }).size());
}

TEST(File, TheBaseKindCannotMoveReadOrWrite) {
	// The recording has to exist before the calls below: it turns a fatal error into an exception
	// and keeps the message.
	axCommonRecording common;
	axFile file;
	EXPECT_EQ(-1, file.Seek(0, FS_FROM_START));
	EXPECT_EQ(-1, file.Rewind());
	EXPECT_EQ(0, file.Length());
	char c;
	EXPECT_THROW(file.Read(&c, 1), axRecordedFatalError);
	EXPECT_THROW(file.Write(&c, 1), axRecordedFatalError);
	EXPECT_EQ((std::vector<std::string>{"axFile::Read: cannot read from axFile", "axFile::Write: cannot write to axFile"}),
		common->fatalErrors);
}

TEST(FileMemory, AGrowableFileGrowsInStepsAndKeepsATerminator) {
	axFile_Memory file;
	EXPECT_STREQ("*unknown*", file.GetName());
	file.Write("abc", 3);
	// Compares four bytes, one beyond Length, to see the terminator behind the data.
	EXPECT_EQ(std::string("abc", 4), std::string(file.GetDataPtr(), 4));
	EXPECT_EQ(16384, file.Capacity());
	file.MakeReadOnly();
	char out[4] = {};
	// Four bytes are asked for and three are there; the zeroed array ends the string.
	EXPECT_EQ(3, file.Read(out, 4));
	EXPECT_STREQ("abc", out);

	axFile_Memory big;
	const std::string block(16384, 'b');
	big.Write(block.data(), 16384);
	// 16384 bytes and the terminator need 16385, one more than a single step, so a second step is
	// taken.
	EXPECT_EQ(32768, big.Capacity());
	// False keeps the buffer: the length falls to 0, the capacity stays, and the next write lands
	// at the start.
	big.Clear(false);
	EXPECT_EQ(0, big.Length());
	EXPECT_EQ(32768, big.Capacity());
	big.Write("z", 1);
	EXPECT_EQ('z', big.GetDataPtr()[0]);
}

TEST(FileMemory, ACallerBufferHoldsOneByteLessThanItsSize) {
	axCommonRecording common;
	char buffer[8];
	axFile_Memory file("fixed", buffer, sizeof(buffer));
	EXPECT_EQ(7, file.Write("1234567", 7));
	// Seven characters and the terminator fill the eight bytes. One more raises an ordinary error,
	// not a fatal one, and leaves the length at 7.
	EXPECT_THROW(file.Write("8", 1), axException);
	EXPECT_EQ(std::vector<std::string>{"axFile_Memory::Write: exceeded maximum size 8"}, common->errors);
	EXPECT_EQ(7, file.Length());
}

TEST(FileMemory, SeeksClampToTheData) {
	const char data[] = "0123456789";
	axFile_Memory file("digits", data, 10);
	// An offset from the end counts backwards: 10 - 2 = 8.
	EXPECT_EQ(0, file.Seek(2, FS_FROM_END));
	EXPECT_EQ(8, file.Tell());
	// A seek out of range returns -1 but still moves, here to the start.
	EXPECT_EQ(-1, file.Seek(-5, FS_FROM_START));
	EXPECT_EQ(0, file.Tell());
	char c;
	file.Read(&c, 1);
	EXPECT_EQ('0', c);
	// The read left the position at 1, so the target is 21, and it stops at the end, 10.
	EXPECT_EQ(-1, file.Seek(20, FS_FROM_CURRENT));
	EXPECT_EQ(10, file.Tell());
	EXPECT_EQ(0, file.Read(&c, 1));
	// A write after a backward seek overwrites inside the data.
	axFile_Memory written;
	written.Write("abcdef", 6);
	written.Seek(2, FS_FROM_START);
	written.Write("X", 1);
	EXPECT_EQ(6, written.Length());
	EXPECT_STREQ("abXdef", written.GetDataPtr());
}

TEST(FileMemory, ReadOnlyDataCannotBeWrittenAndWrittenDataNotRead) {
	axCommonRecording common;
	// A name with data opens for reading, a name alone for writing.
	axFile_Memory reader("in", "x", 1);
	EXPECT_THROW(reader.Write("y", 1), axRecordedFatalError);
	axFile_Memory writer("out");
	char c;
	EXPECT_THROW(writer.Read(&c, 1), axRecordedFatalError);
	EXPECT_EQ((std::vector<std::string>{"axFile_Memory::Write: in not opened in write mode",
				  "axFile_Memory::Read: out not opened in read mode"}),
		common->fatalErrors);
}

TEST(FileBitMsg, AMessageReadsAndWritesAsAStream) {
	unsigned char buffer[64];
	axBitMsg message;
	message.Init(buffer, sizeof(buffer));
	axFile_BitMsg writer(message);
	EXPECT_EQ(4, writer.WriteInt(0x01020304));
	EXPECT_EQ(4, writer.Length());
	EXPECT_EQ(4, writer.Tell());
	// A message cannot be repositioned, not even to its start.
	EXPECT_EQ(-1, writer.Seek(0, FS_FROM_START));

	// The const reference selects the reading constructor; the plain message above selected the
	// writing one.
	const axBitMsg &readable = message;
	axFile_BitMsg reader(readable);
	int value = 0;
	EXPECT_EQ(4, reader.ReadInt(value));
	EXPECT_EQ(0x01020304, value);
	char more[4];
	// The four bytes written are used up, so the read returns 0 and raises no error.
	EXPECT_EQ(0, reader.Read(more, 4));
}

}
