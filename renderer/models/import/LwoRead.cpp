// Counted big-endian reads from a LightWave file and from chunk buffers.
#include <cstring>

#include "framework/filesystem/File.h"
#include "lib/core/Heap.h"
#include "renderer/models/import/LwoObject.h"

namespace {

// The bytes every primitive read added; LWO_READ_ERROR after a failure.
int readCount = 0;

// The error sticks: once set, the file reads return 0 or null without touching the file until
// LWO_SetReadCount starts a new count. Callers can therefore read several fields and test once.
bool Failed() {
	return readCount == LWO_READ_ERROR;
}

void Fail() {
	readCount = LWO_READ_ERROR;
}

// n bytes into buffer, counted; false (and the error) when fewer arrive.
bool ReadExact(axFile *fp, void *buffer, int n) {
	if (Failed()) {
		return false;
	}
	if (fp->Read(buffer, n) != n) {
		Fail();
		return false;
	}
	readCount += n;
	return true;
}

// A LightWave float: big-endian bits, a denormal read as +0.
float FloatFromBits(uint32_t bits) {
	if ((bits & 0x7F800000u) == 0 && (bits & 0x007FFFFFu) != 0) {
		return 0.0f;
	}
	float f;
	std::memcpy(&f, &bits, 4);
	return f;
}

// The casts come before the shifts because a byte is promoted to a signed int, where a top byte of
// 0x80 or more shifted by 24 would not fit. Bytes 00 00 01 02 give 258.
uint32_t BigU4(const uint8_t *b) {
	return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
		   (static_cast<uint32_t>(b[2]) << 8) | b[3];
}

}  // namespace

int LWO_GetReadCount() {
	return readCount;
}

// Setting 0 also clears an earlier error. The count is shared by file and cursor reads, so a
// caller has to fetch it before another reader resets it.
void LWO_SetReadCount(int count) {
	readCount = count;
}

int LWO_BytesLeft(axFile *fp) {
	const int left = fp->Length() - fp->Tell();
	return left > 0 ? left : 0;
}

// The caller owns the block and frees it with Mem_Free. No terminator is added, and a size of 0 is
// an error, not an empty block.
void *LWO_ReadBytes(axFile *fp, int size) {
	if (Failed()) {
		return nullptr;
	}
	// Nothing is allocated for what the file cannot hold.
	if (size <= 0 || size > LWO_BytesLeft(fp)) {
		Fail();
		return nullptr;
	}
	void *data = Mem_AllocZeroed(size);
	if (!ReadExact(fp, data, size)) {
		Mem_Free(data);
		return nullptr;
	}
	return data;
}

int LWO_SkipBytes(axFile *fp, int n) {
	if (Failed()) {
		return 0;
	}
	if (fp->Seek(n, FS_FROM_CURRENT) != 0) {
		Fail();
		return 0;
	}
	readCount += n;
	return 1;
}

int LWO_ReadI1(axFile *fp) {
	const int u = LWO_ReadU1(fp);
	// Two's complement by hand: 200 becomes -56.
	return u > 127 ? u - 256 : u;
}

int LWO_ReadU1(axFile *fp) {
	if (Failed()) {
		return 0;
	}
	uint8_t b = 0;
	const int n = fp->Read(&b, 1);
	if (n < 0) {
		Fail();
		return 0;
	}
	readCount += 1;
	return b;
}

int LWO_ReadI2(axFile *fp) {
	// Narrowing to 16 bits brings the sign back: 0xFFFE becomes -2.
	return static_cast<int16_t>(LWO_ReadU2(fp));
}

int LWO_ReadU2(axFile *fp) {
	uint8_t b[2];
	if (!ReadExact(fp, b, 2)) {
		return 0;
	}
	return (b[0] << 8) | b[1];
}

int LWO_ReadI4(axFile *fp) {
	return static_cast<int32_t>(LWO_ReadU4(fp));
}

unsigned int LWO_ReadU4(axFile *fp) {
	uint8_t b[4];
	if (!ReadExact(fp, b, 4)) {
		return 0;
	}
	return BigU4(b);
}

float LWO_ReadF4(axFile *fp) {
	uint8_t b[4];
	if (!ReadExact(fp, b, 4)) {
		return 0.0f;
	}
	return FloatFromBits(BigU4(b));
}

int LWO_ReadIndex(axFile *fp) {
	if (Failed()) {
		return 0;
	}
	uint8_t b[4] = {0, 0, 0, 0};
	if (fp->Read(&b[0], 1) < 0 || fp->Read(&b[1], 1) < 0) {
		return 0;
	}
	// An index takes two bytes, or four when the first is 0xFF, which then serves only as a mark:
	// 01 02 gives 258, and FF 01 00 00 gives 65536.
	if (b[0] != 0xFF) {
		readCount += 2;
		return (b[0] << 8) | b[1];
	}
	if (fp->Read(&b[2], 1) < 0 || fp->Read(&b[3], 1) < 0) {
		return 0;
	}
	readCount += 4;
	return (b[1] << 16) | (b[2] << 8) | b[3];
}

// Finds the length byte by byte, then goes back and reads the text in one piece with its padding.
// The caller owns the result, and null means either an empty string or a failure, which only the
// read count tells apart.
char *LWO_ReadString(axFile *fp) {
	if (Failed()) {
		return nullptr;
	}
	const int start = fp->Tell();
	int length = 0;
	for (;;) {
		uint8_t c;
		if (fp->Read(&c, 1) != 1) {
			Fail();
			return nullptr;
		}
		if (c == 0) {
			break;
		}
		length++;
	}
	if (length == 0) {
		// An empty string still takes two bytes, its terminator and a pad.
		if (fp->Seek(start + 2, FS_FROM_START) != 0) {
			Fail();
			return nullptr;
		}
		readCount += 2;
		return nullptr;
	}
	// Room for the terminator, rounded to even: 3 characters take 4 bytes, 4 take 6.
	const int padded = (length + 2) & ~1;
	char *text = static_cast<char *>(Mem_AllocZeroed(padded));
	if (fp->Seek(start, FS_FROM_START) != 0 || !ReadExact(fp, text, padded)) {
		// A string ending the file has no pad byte to read.
		Mem_Free(text);
		Fail();
		return nullptr;
	}
	text[padded - 1] = '\0';
	return text;
}

// Memory cursors.

namespace {

// The cursor's counterpart of ReadExact. When too few bytes are left, the output is zeroed and the
// cursor put at its end, so callers can use the bytes without testing the result and simply get 0.
bool Take(lwoCursor_t &cursor, uint8_t *out, int n) {
	readCount = Failed() ? readCount : readCount + n;
	if (cursor.end - cursor.pos < n) {
		std::memset(out, 0, n);
		cursor.pos = cursor.end;
		Fail();
		return false;
	}
	std::memcpy(out, cursor.pos, n);
	cursor.pos += n;
	return true;
}

}  // namespace

int LWO_BufReadU1(lwoCursor_t &cursor) {
	uint8_t b;
	Take(cursor, &b, 1);
	return b;
}

int LWO_BufReadI1(lwoCursor_t &cursor) {
	const int u = LWO_BufReadU1(cursor);
	return u > 127 ? u - 256 : u;
}

int LWO_BufReadU2(lwoCursor_t &cursor) {
	uint8_t b[2];
	Take(cursor, b, 2);
	return (b[0] << 8) | b[1];
}

int LWO_BufReadI2(lwoCursor_t &cursor) {
	return static_cast<int16_t>(LWO_BufReadU2(cursor));
}

unsigned int LWO_BufReadU4(lwoCursor_t &cursor) {
	uint8_t b[4];
	Take(cursor, b, 4);
	return BigU4(b);
}

int LWO_BufReadI4(lwoCursor_t &cursor) {
	return static_cast<int32_t>(LWO_BufReadU4(cursor));
}

float LWO_BufReadF4(lwoCursor_t &cursor) {
	uint8_t b[4];
	Take(cursor, b, 4);
	return FloatFromBits(BigU4(b));
}

int LWO_BufReadIndex(lwoCursor_t &cursor) {
	// Looks at the first byte without taking it, to choose between the two lengths.
	if (cursor.pos < cursor.end && cursor.pos[0] == 0xFF) {
		uint8_t b[4];
		Take(cursor, b, 4);
		return (b[1] << 16) | (b[2] << 8) | b[3];
	}
	return LWO_BufReadU2(cursor);
}

char *LWO_BufReadString(lwoCursor_t &cursor) {
	const uint8_t *zero = static_cast<const uint8_t *>(std::memchr(cursor.pos, 0, cursor.end - cursor.pos));
	if (!zero) {
		cursor.pos = cursor.end;
		Fail();
		return nullptr;
	}
	const int length = static_cast<int>(zero - cursor.pos);
	if (length == 0) {
		uint8_t pad[2];
		Take(cursor, pad, 2);
		return nullptr;
	}
	const int padded = (length + 2) & ~1;
	char *text = static_cast<char *>(Mem_AllocZeroed(padded));
	// The pad byte of a string that ends the chunk is not there to copy.
	const int available = static_cast<int>(cursor.end - cursor.pos);
	// With 4 characters at the very end of the chunk only 5 of the 6 padded bytes exist, so 5 are
	// taken and the zeroed buffer supplies the last.
	Take(cursor, reinterpret_cast<uint8_t *>(text), padded <= available ? padded : length + 1);
	text[padded - 1] = '\0';
	return text;
}
