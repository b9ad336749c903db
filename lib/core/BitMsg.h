// axBitMsg, the bit-field writer and reader every network packet is made with.
#ifndef VORN3_LIB_CORE_BITMSG_H
#define VORN3_LIB_CORE_BITMSG_H

#include <cstdint>
#include <cstring>

class axDict;
class axVec3;
struct netadr_t;

// Bit fields over a byte buffer the caller owns: the encoding of every
// network packet. Fields of 1 to 32 bits are packed least significant bit
// first without padding, so the bytes are the same on either byte order and
// byte-aligned 16- and 32-bit fields are little-endian. Strings, raw data and
// addresses start at a byte boundary.
//
// Reading never fails: a field read past the end answers -1, strings end
// there and data reads are shortened. The read position is kept apart from
// the contents, so a message can be read through a const reference.
class axBitMsg {
public:
	axBitMsg();

	// A writable message: writes and reads share the buffer.
	void Init(unsigned char *data, int length);
	// A read-only message over received bytes.
	void Init(const unsigned char *data, int length);

	unsigned char *GetData() { return writeData; }
	const unsigned char *GetData() const { return readData; }
	int GetMaxSize() const { return maxSize; }
	void SetAllowOverflow(bool set) { allowOverflow = set; }
	bool IsOverflowed() const { return overflowed; }

	// Bytes holding at least one written bit. Setting it (for a buffer filled
	// from outside) keeps it within the buffer.
	int GetSize() const { return curSize; }
	void SetSize(int size);
	int GetWriteBit() const { return writeBit; }
	int GetNumBitsWritten() const { return curSize * 8 - ((8 - writeBit) & 7); }
	int GetRemainingWriteBits() const { return maxSize * 8 - GetNumBitsWritten(); }
	// Remembers and restores the write position; restoring clears the bits
	// written after it in its last byte.
	void SaveWriteState(int &size, int &bit) const;
	void RestoreWriteState(int size, int bit);

	int GetReadCount() const { return readCount; }
	int GetReadBit() const { return readBit; }
	int GetNumBitsRead() const { return readCount * 8 - ((8 - readBit) & 7); }
	int GetRemainingReadBits() const { return curSize * 8 - GetNumBitsRead(); }
	// Whether a read since reading began asked for more bits than were left
	// (that read gave -1): a record read so is not whole.
	bool ReadPastEnd() const { return readPastEnd; }

	void BeginWriting();
	void BeginReading() const;

	// numBits is 1 to 32, or -1 to -31 for a signed field.
	void WriteBits(int value, int numBits);
	void WriteByteAlign() { writeBit = 0; }
	// Reserves length bytes at the next byte boundary; they are not cleared.
	unsigned char *GetByteSpace(int length);

	void WriteChar(int c) { WriteBits(c, -8); }
	void WriteByte(int c) { WriteBits(c, 8); }
	void WriteShort(int c) { WriteBits(c, -16); }
	void WriteUShort(int c) { WriteBits(c, 16); }
	void WriteLong(int c) { WriteBits(c, 32); }
	void WriteFloat(float f) {
		int32_t bits;
		std::memcpy(&bits, &f, 4);
		WriteBits(bits, 32);
	}
	// A float in the mathematics library's reduced form of 1 + e + m bits.
	void WriteFloat(float f, int exponentBits, int mantissaBits);
	// A unit vector packed by DirToBits.
	void WriteDir(const axVec3 &dir, int numBits);
	// A null text is the empty string; maxLength below 0 sets no limit,
	// otherwise at most maxLength - 1 characters go out.
	void WriteString(const char *text, int maxLength = -1, bool make7Bit = true);
	void WriteData(const void *data, int length);
	void WriteNetadr(const netadr_t &address);

	void WriteDelta(int oldValue, int newValue, int numBits);
	void WriteDeltaByteCounter(int oldValue, int newValue) { WriteDeltaCounterBits(oldValue, newValue, 8, 3); }
	void WriteDeltaShortCounter(int oldValue, int newValue) { WriteDeltaCounterBits(oldValue, newValue, 16, 4); }
	void WriteDeltaCounter(int oldValue, int newValue) { WriteDeltaCounterBits(oldValue, newValue, 32, 5); }

	// A dictionary as its changes against base (every entry without one):
	// the changed or added pairs, then the keys base has and dict lacks.
	// Answers whether anything but the two terminators went out. A change of
	// letter case alone is not sent.
	bool WriteDeltaDict(const axDict &dict, const axDict *base);

	int ReadBits(int numBits) const;
	void ReadByteAlign() const { readBit = 0; }

	int ReadChar() const { return ReadBits(-8); }
	int ReadByte() const { return ReadBits(8); }
	int ReadShort() const { return ReadBits(-16); }
	int ReadUShort() const { return ReadBits(16); }
	int ReadLong() const { return ReadBits(32); }
	float ReadFloat() const {
		const int32_t bits = ReadBits(32);
		float f;
		std::memcpy(&f, &bits, 4);
		return f;
	}
	float ReadFloat(int exponentBits, int mantissaBits) const;
	axVec3 ReadDir(int numBits) const;
	// Stores at most bufferSize - 1 characters and always consumes the whole
	// field; answers the number stored.
	int ReadString(char *buffer, int bufferSize) const;
	// Answers the bytes consumed; destination may be null to skip them.
	int ReadData(void *data, int length) const;
	void ReadNetadr(netadr_t &address) const;

	// Fills dict with base (empty without one) and the changes read; answers
	// whether any pair or removal was read. base may be dict itself.
	bool ReadDeltaDict(axDict &dict, const axDict *base) const;

	int ReadDelta(int oldValue, int numBits) const;
	int ReadDeltaByteCounter(int oldValue) const { return ReadDeltaCounterBits(oldValue, 8, 3); }
	int ReadDeltaShortCounter(int oldValue) const { return ReadDeltaCounterBits(oldValue, 16, 4); }
	int ReadDeltaCounter(int oldValue) const { return ReadDeltaCounterBits(oldValue, 32, 5); }

	// A unit vector in numBits (6 to 32) bits: numBits / 3 per component,
	// x highest, each a sign bit over its magnitude. Components must lie
	// within -1 to 1.
	static int DirToBits(const axVec3 &dir, int numBits);
	// The vector back, renormalised; a zero vector stays zero.
	static axVec3 BitsToDir(int bits, int numBits);

private:
	unsigned char *writeData;
	const unsigned char *readData;
	int32_t maxSize;
	int32_t curSize;
	int32_t writeBit;
	mutable int32_t readCount;
	mutable int32_t readBit;
	mutable bool readPastEnd;
	bool allowOverflow;
	bool overflowed;

	// Whether the message had to start again to make room for numBits.
	bool CheckOverflow(int64_t numBits) {
		const int64_t written = static_cast<int64_t>(curSize) * 8 - ((8 - writeBit) & 7);
		return numBits > static_cast<int64_t>(maxSize) * 8 - written && Overflow(numBits);
	}
	bool Overflow(int64_t numBits);
	void WriteDeltaCounterBits(int oldValue, int newValue, int width, int countBits);
	int ReadDeltaCounterBits(int oldValue, int width, int countBits) const;
};

#endif
