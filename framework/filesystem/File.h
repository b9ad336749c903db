// Files: the byte stream with its typed reads and writes, and its disk,
// memory and bit-message kinds.
#ifndef VORN3_FRAMEWORK_FILESYSTEM_FILE_H
#define VORN3_FRAMEWORK_FILESYSTEM_FILE_H

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include <cstring>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "lib/core/Swap.h"
#include "lib/math/Mat3.h"
#include "lib/math/Vector.h"
#include "lib/text/FloatString.h"

class axBitMsg;

enum fsSeekOrigin_t {
	FS_FROM_CURRENT = 0,
	FS_FROM_END = 1,
	FS_FROM_START = 2,
};

enum fsModeBits {
	FS_MODE_READ = 1,
	FS_MODE_WRITE = 2,
	FS_MODE_APPEND = 4,
};

// A byte stream handed out by the file system (a disk file, an archive
// member) or made by its user (a memory buffer, a bit message), given back
// through axFileSystem::CloseFile when the file system made it. A kind
// overrides Read and Write and gets every typed operation: typed values are
// stored little-endian whatever the host, and each typed operation returns
// what Read or Write returned, which callers compare with the value's size.
class axFile {
public:
	virtual ~axFile() = default;

	virtual const char *GetName() const { return ""; }
	virtual const char *GetFullPath() const { return ""; }
	// The base kind can neither read nor write: both end the program.
	virtual int Read(void *buffer, int len);
	virtual int Write(const void *buffer, int len);
	virtual int Length() const { return 0; }
	// Modification time in seconds; -1 (all bits set) for a file that does not exist.
	virtual int32_t Timestamp() const { return 0; }
	virtual int Tell() const { return 0; }
	// Makes every later write go straight to the file.
	virtual void ForceFlush() {}
	// Writes out what is buffered.
	virtual void Flush() {}
	// 0 on success, -1 on failure (and for kinds that cannot move).
	virtual int Seek(long offset, fsSeekOrigin_t origin);
	int Rewind() { return Seek(0, FS_FROM_START); }

	// Formats at most 4094 characters and writes every "\n" as "\r\n", so
	// that text files end their lines in CR LF.
	int Printf(const char *format, ...) AX_PRINTF_LIKE(2, 3);
	// The same formatting without the line-end conversion.
	int VPrintf(const char *format, va_list args) AX_PRINTF_LIKE(2, 0);
	// Formats as FormatFloatString does (a plain "%f" without trailing zeros).
	int WriteFloatString(const char *format, ...) AX_PRINTF_LIKE(2, 3);

	virtual int ReadInt(int &value);
	virtual int ReadUnsignedInt(unsigned int &value);
	virtual int ReadShort(short &value);
	virtual int ReadUnsignedShort(unsigned short &value);
	virtual int ReadChar(char &value);
	virtual int ReadUnsignedChar(unsigned char &value);
	virtual int ReadFloat(float &value);
	virtual int ReadBool(bool &value);
	// A 32-bit length and that many bytes. A negative length, or one beyond
	// what a file of known length still holds, reads nothing more and leaves
	// the string as it was (result 0).
	virtual int ReadString(axStr &text);
	virtual int ReadVec2(axVec2 &vec);
	virtual int ReadVec3(axVec3 &vec);
	virtual int ReadVec4(axVec4 &vec);
	virtual int ReadVec6(axVec6 &vec);
	virtual int ReadMat3(axMat3 &mat);

	virtual int WriteInt(int value);
	virtual int WriteUnsignedInt(unsigned int value);
	virtual int WriteShort(short value);
	virtual int WriteUnsignedShort(unsigned short value);
	virtual int WriteChar(char value);
	virtual int WriteUnsignedChar(unsigned char value);
	virtual int WriteFloat(float value);
	virtual int WriteBool(bool value);
	// The length as WriteInt, then the characters without a terminator;
	// returns the second write's result.
	virtual int WriteString(const char *text);
	virtual int WriteVec2(const axVec2 &vec);
	virtual int WriteVec3(const axVec3 &vec);
	virtual int WriteVec4(const axVec4 &vec);
	virtual int WriteVec6(const axVec6 &vec);
	virtual int WriteMat3(const axMat3 &mat);

private:
	// The formatted text of at most 4094 characters.
	static constexpr int PRINTF_AREA = 4095;

	int ReadFloats(float *values, int count);
	int WriteFloats(const float *values, int count);
};

// The interface is header-only: the base library reads and writes through
// it without linking to the framework.
inline int axFile::Read(void *, int) {
	axLib::common->FatalError("axFile::Read: cannot read from axFile");
	return 0;
}

inline int axFile::Write(const void *, int) {
	axLib::common->FatalError("axFile::Write: cannot write to axFile");
	return 0;
}

inline int axFile::Seek(long, fsSeekOrigin_t) {
	return -1;
}

inline int axFile::Printf(const char *format, ...) {
	char text[axFile::PRINTF_AREA];
	va_list args;
	va_start(args, format);
	axStr::vsnPrintf(text, sizeof(text), format, args);
	va_end(args);
	char out[2 * axFile::PRINTF_AREA];
	int length = 0;
	for (const char *c = text; *c; c++) {
		if (*c == '\n') {
			out[length++] = '\r';
		}
		out[length++] = *c;
	}
	return Write(out, length);
}

inline int axFile::VPrintf(const char *format, va_list args) {
	char text[axFile::PRINTF_AREA];
	axStr::vsnPrintf(text, sizeof(text), format, args);
	return Write(text, static_cast<int>(std::strlen(text)));
}

inline int axFile::WriteFloatString(const char *format, ...) {
	axStr text;
	va_list args;
	va_start(args, format);
	FormatFloatString(text, format, args);
	va_end(args);
	return Write(text.Text(), text.Length());
}

inline int axFile::ReadInt(int &value) {
	int32_t raw = 0;
	const int result = Read(&raw, 4);
	value = SwapLittleLong(raw);
	return result;
}

inline int axFile::ReadUnsignedInt(unsigned int &value) {
	int32_t raw = 0;
	const int result = Read(&raw, 4);
	value = static_cast<unsigned int>(SwapLittleLong(raw));
	return result;
}

inline int axFile::ReadShort(short &value) {
	int16_t raw = 0;
	const int result = Read(&raw, 2);
	value = SwapLittleShort(raw);
	return result;
}

inline int axFile::ReadUnsignedShort(unsigned short &value) {
	int16_t raw = 0;
	const int result = Read(&raw, 2);
	value = static_cast<unsigned short>(SwapLittleShort(raw));
	return result;
}

inline int axFile::ReadChar(char &value) {
	return Read(&value, 1);
}

inline int axFile::ReadUnsignedChar(unsigned char &value) {
	return Read(&value, 1);
}

inline int axFile::ReadFloat(float &value) {
	float raw = 0.0f;
	const int result = Read(&raw, 4);
	value = SwapLittleFloat(raw);
	return result;
}

inline int axFile::ReadBool(bool &value) {
	unsigned char byte = 0;
	const int result = ReadUnsignedChar(byte);
	value = byte != 0;
	return result;
}

inline int axFile::ReadString(axStr &text) {
	int length = 0;
	ReadInt(length);
	// A length from a damaged file must not size a huge string.
	if (length < 0 || (Length() > 0 && length > Length() - Tell())) {
		return 0;
	}
	// Read in pieces: where the file cannot tell its length (a compressed
	// demo stream), a damaged length costs no more than the data there is.
	constexpr int PIECE = 1 << 16;
	text.EnsureAlloced((length < PIECE ? length : PIECE) + 1, false);
	text.CapLength(0);
	int got = 0;
	while (got < length) {
		const int piece = length - got < PIECE ? length - got : PIECE;
		for (int i = 0; i < piece; i++) {
			text.Append(' ');
		}
		const int read = Read(&text[got], piece);
		if (read != piece) {
			text.CapLength(got + (read > 0 ? read : 0));
			return read < 0 && got == 0 ? read : got + (read > 0 ? read : 0);
		}
		got += piece;
	}
	return got;
}

inline int axFile::ReadFloats(float *values, int count) {
	const int result = Read(values, count * 4);
	for (int i = 0; i < count; i++) {
		values[i] = SwapLittleFloat(values[i]);
	}
	return result;
}

inline int axFile::ReadVec2(axVec2 &vec) {
	return ReadFloats(vec.ToFloatPtr(), 2);
}

inline int axFile::ReadVec3(axVec3 &vec) {
	return ReadFloats(vec.ToFloatPtr(), 3);
}

inline int axFile::ReadVec4(axVec4 &vec) {
	return ReadFloats(vec.ToFloatPtr(), 4);
}

inline int axFile::ReadVec6(axVec6 &vec) {
	return ReadFloats(vec.ToFloatPtr(), 6);
}

inline int axFile::ReadMat3(axMat3 &mat) {
	return ReadFloats(mat.ToFloatPtr(), 9);
}

inline int axFile::WriteInt(int value) {
	const int32_t raw = SwapLittleLong(value);
	return Write(&raw, 4);
}

inline int axFile::WriteUnsignedInt(unsigned int value) {
	const int32_t raw = SwapLittleLong(static_cast<int32_t>(value));
	return Write(&raw, 4);
}

inline int axFile::WriteShort(short value) {
	const int16_t raw = SwapLittleShort(value);
	return Write(&raw, 2);
}

inline int axFile::WriteUnsignedShort(unsigned short value) {
	const int16_t raw = SwapLittleShort(static_cast<int16_t>(value));
	return Write(&raw, 2);
}

inline int axFile::WriteChar(char value) {
	return Write(&value, 1);
}

inline int axFile::WriteUnsignedChar(unsigned char value) {
	return Write(&value, 1);
}

inline int axFile::WriteFloat(float value) {
	const float raw = SwapLittleFloat(value);
	return Write(&raw, 4);
}

inline int axFile::WriteBool(bool value) {
	return WriteUnsignedChar(value ? 1 : 0);
}

inline int axFile::WriteString(const char *text) {
	const int length = static_cast<int>(std::strlen(text));
	WriteInt(length);
	return Write(text, length);
}

inline int axFile::WriteFloats(const float *values, int count) {
	float raw[9];
	for (int i = 0; i < count; i++) {
		raw[i] = SwapLittleFloat(values[i]);
	}
	return Write(raw, count * 4);
}

inline int axFile::WriteVec2(const axVec2 &vec) {
	return WriteFloats(vec.ToFloatPtr(), 2);
}

inline int axFile::WriteVec3(const axVec3 &vec) {
	return WriteFloats(vec.ToFloatPtr(), 3);
}

inline int axFile::WriteVec4(const axVec4 &vec) {
	return WriteFloats(vec.ToFloatPtr(), 4);
}

inline int axFile::WriteVec6(const axVec6 &vec) {
	return WriteFloats(vec.ToFloatPtr(), 6);
}

inline int axFile::WriteMat3(const axMat3 &mat) {
	return WriteFloats(mat.ToFloatPtr(), 9);
}

// A file on disk over a buffered standard I/O stream, which it owns. One
// that replaces a file is written to tempPath beside it and takes its place
// only when every write, the flush and the close went through; otherwise
// the old file stays and "Failed to write" says so.
class axFile_Permanent : public axFile {
public:
	axFile_Permanent();
	// Closes it as Close does.
	~axFile_Permanent() override;

	// Closes the stream; a written file is flushed and checked first, and a
	// replacing one renamed over its target or removed. False when written
	// bytes did not all reach the disk.
	bool Close();
	// Close in two steps, for files that replace others only together: the
	// stream is closed and checked, a replacing file staying aside when
	// whole; then it takes its target's place. Discard instead removes what
	// was written aside, and the old file stays.
	bool CloseAside();
	bool TakePlace();
	void Discard();

	// Where the bytes go until they take fullPath's place.
	void WriteAside(const char *tempPath);
	// Whether a file of this program is being written at the temporary path.
	static bool IsWrittenAside(const char *tempPath);

	const char *GetName() const override { return name.Text(); }
	const char *GetFullPath() const override { return fullPath.Text(); }
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;
	int Length() const override { return length; }
	int32_t Timestamp() const override;
	int Tell() const override;
	void ForceFlush() override;
	void Flush() override;
	int Seek(long offset, fsSeekOrigin_t origin) override;

	// The opener fills these in.
	axStr name;
	axStr fullPath;
	int modeBits;
	int length;
	FILE *handle;
	bool syncWrites;
	// Set by WriteAside.
	axStr tempPath;
	// A write that did not go through: the close keeps the old file.
	bool writeFailed;
	// For a file appended to, the length known to be on the disk (at the
	// open, and after each flush that went through): a failed append is cut
	// back to it, so the file stays as it was.
	int wholeLength;

private:
	void Forget();
	void Failed();
};

// A file in memory: a buffer it grows itself, a caller buffer written into
// (which it never frees), or caller data read from. The data is always
// followed by a zero byte, so it can be read as text.
class axFile_Memory : public axFile {
public:
	axFile_Memory();
	explicit axFile_Memory(const char *name);
	// Writes into a caller buffer, which holds at most size - 1 bytes of data.
	axFile_Memory(const char *name, char *buffer, int size);
	// Reads the caller's data.
	axFile_Memory(const char *name, const char *data, int length);
	~axFile_Memory() override;
	axFile_Memory(const axFile_Memory &) = delete;
	axFile_Memory &operator=(const axFile_Memory &) = delete;

	const char *GetName() const override { return name.Text(); }
	const char *GetFullPath() const override { return name.Text(); }
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;
	int Length() const override { return length; }
	int Tell() const override { return static_cast<int>(cursor - data); }
	int Seek(long offset, fsSeekOrigin_t origin) override;

	// Read mode from the start, for reading back what was written.
	virtual void MakeReadOnly();
	// No data; freeMemory also gives up an owned buffer, else it is reused.
	virtual void Clear(bool freeMemory = true);
	// Re-points the file at caller data for reading; the name is kept.
	void SetData(const char *data, int length);
	const char *GetDataPtr() const { return data; }
	int Capacity() const { return capacity; }

private:
	static constexpr int GROW_STEP = 16384;

	bool OwnsBuffer() const { return data && capacity > 0 && sizeLimit == 0; }

	axStr name;
	int modeBits;
	int sizeLimit;
	int length;
	int capacity;
	int growStep;
	char *data;
	char *cursor;
};

// The bytes of a bit message (not owned) as a stream: written when the
// message is writable, read when it was given as const.
class axFile_BitMsg : public axFile {
public:
	explicit axFile_BitMsg(axBitMsg &message);
	explicit axFile_BitMsg(const axBitMsg &message);

	const char *GetName() const override { return name.Text(); }
	const char *GetFullPath() const override { return name.Text(); }
	int Read(void *buffer, int len) override;
	int Write(const void *buffer, int len) override;
	int Length() const override;
	int Tell() const override;

private:
	axStr name;
	int modeBits;
	axBitMsg *message;
	const axBitMsg *readMessage;
};

#endif
