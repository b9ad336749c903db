// axBitMsg's bit packing: fields of any width, floats, directions, strings,
// raw data and dictionary deltas, each read checked against the message's end.
#include "lib/core/BitMsg.h"

#include <cmath>

#include "framework/Common.h"
#include "lib/core/Dict.h"
#include "lib/core/NetAdr.h"
#include "lib/math/Math.h"
#include "lib/math/Vector.h"

namespace {

// Keys and values of a dictionary delta are read into buffers of this size.
const int MAX_DICT_STRING = 1024;

// Shifting a 32-bit value by 32 is undefined in C++, so the full width is answered separately; 3
// bits give 7.
inline uint32_t LowMask(int bits) {
	return bits >= 32 ? ~0u : (1u << bits) - 1;
}

}

axBitMsg::axBitMsg()
	: writeData(nullptr), readData(nullptr), maxSize(0), curSize(0), writeBit(0), readCount(0), readBit(0),
	  readPastEnd(false), allowOverflow(false), overflowed(false) {}

// Init keeps the current size, cut to the new buffer, and does not touch the read position.
// BeginWriting and BeginReading are what start a message afresh.
void axBitMsg::Init(unsigned char *data, int length) {
	writeData = data;
	readData = data;
	maxSize = length < 0 ? 0 : length;
	SetSize(curSize);
}

// Without a write pointer WriteBits and GetByteSpace report an error. The size is not taken from
// length, so the number of received bytes has to be given through SetSize before anything can be
// read.
void axBitMsg::Init(const unsigned char *data, int length) {
	writeData = nullptr;
	readData = data;
	maxSize = length < 0 ? 0 : length;
	SetSize(curSize);
}

// Every access below trusts curSize, so it never leaves the buffer, and a
// part-filled last byte needs a byte to be in.
void axBitMsg::SetSize(int size) {
	curSize = size < 0 ? 0 : (size > maxSize ? maxSize : size);
	if (curSize == 0) {
		writeBit = 0;
	}
}

void axBitMsg::SaveWriteState(int &size, int &bit) const {
	size = curSize;
	bit = writeBit;
}

void axBitMsg::RestoreWriteState(int size, int bit) {
	SetSize(size);
	// Only bit positions 0 to 7 have a meaning, 0 being a byte boundary.
	writeBit = bit & 7;
	if (writeBit && curSize > 0) {
		// WriteBits ORs the next field into the last byte, so bits left there from after the saved
		// position would mix with it. A saved bit of 3 keeps the low three bits.
		writeData[curSize - 1] &= static_cast<unsigned char>(LowMask(writeBit));
	}
}

// The buffer itself is not cleared; WriteBits stores every new byte whole, so old contents do not
// show through.
void axBitMsg::BeginWriting() {
	curSize = 0;
	writeBit = 0;
	overflowed = false;
}

void axBitMsg::BeginReading() const {
	readCount = 0;
	readBit = 0;
	readPastEnd = false;
}

// Reached through CheckOverflow when a field does not fit. A field larger than the whole buffer is
// fatal even where overflow is allowed, since emptying the message would not make room for it.
bool axBitMsg::Overflow(int64_t numBits) {
	if (!allowOverflow) {
		axLib::common->FatalError("axBitMsg: overflow without allowOverflow set");
	}
	if (numBits > static_cast<int64_t>(maxSize) * 8) {
		axLib::common->FatalError("axBitMsg: %lld bits is > full message size", static_cast<long long>(numBits));
	}
	axLib::common->Printf("axBitMsg: overflow\n");
	// BeginWriting resets the overflowed flag, so the flag has to be set after it.
	BeginWriting();
	overflowed = true;
	return true;
}

void axBitMsg::WriteBits(int value, int numBits) {
	if (!writeData) {
		axLib::common->Error("axBitMsg::WriteBits: cannot write to message");
	}
	// There is no signed width of 32: at full width the bits are the same either way, and
	// ReadBits(32) already returns a negative int.
	if (numBits == 0 || numBits < -31 || numBits > 32) {
		axLib::common->Error("axBitMsg::WriteBits: bad numBits %i", numBits);
	}
	if (numBits != 32) {
		// Unsigned fields take 0 to 2^n - 1, signed ones -2^(n-1) to 2^(n-1) - 1.
		const uint32_t v = static_cast<uint32_t>(value);
		// Adding half the range moves the signed values to 0 and up: for -8, -128 becomes 0 and
		// 127 becomes 255, while 128 becomes 256 and is reported. A value that does not fit is
		// still written, cut to its low bits.
		const bool fits = numBits > 0 ? (v >> numBits) == 0 : ((v + (1u << (-numBits - 1))) >> -numBits) == 0;
		if (!fits) {
			axLib::common->Warning("axBitMsg::WriteBits: value overflow %d %d", value, numBits);
		}
	}
	if (numBits < 0) {
		numBits = -numBits;
	}
	// After an overflow the message is empty and this field is dropped, unlike in GetByteSpace,
	// which still hands out its space.
	if (CheckOverflow(numBits)) {
		return;
	}
	// The field joins the bits already in the last byte; then whole bytes go
	// out low first, so each new byte is zero above the field.
	const int bit = writeBit;
	// curSize already counts a part-filled last byte, so the field then starts one byte back.
	// Writing 5 in 3 bits and then 9 in 5 bits gives 5 | 9 << 3 = 77, a single full byte.
	const int start = bit ? curSize - 1 : curSize;
	// Up to 7 earlier bits and a 32-bit field make 39 bits, which is why the work is done in 64.
	uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(value) & LowMask(numBits)) << bit;
	if (bit) {
		bits |= writeData[start];
	}
	const int bytes = (bit + numBits + 7) >> 3;
	for (int i = 0; i < bytes; i++) {
		writeData[start + i] = static_cast<unsigned char>(bits >> (8 * i));
	}
	curSize = start + bytes;
	writeBit = (bit + numBits) & 7;
}

int axBitMsg::ReadBits(int numBits) const {
	if (!readData) {
		axLib::common->FatalError("axBitMsg::ReadBits: cannot read from message");
	}
	if (numBits == 0 || numBits < -31 || numBits > 32) {
		axLib::common->FatalError("axBitMsg::ReadBits: bad numBits %i", numBits);
	}
	const bool sgn = numBits < 0;
	const int n = sgn ? -numBits : numBits;
	// A read that does not fit leaves the position where it was. The flag is needed because -1 can
	// also be a proper value of a signed or 32-bit field.
	if (n > GetRemainingReadBits()) {
		readPastEnd = true;
		return -1;
	}
	const int bit = readBit;
	// As in writing, readCount includes a byte that is only partly read.
	const int start = bit ? readCount - 1 : readCount;
	const int bytes = (bit + n + 7) >> 3;
	uint64_t bits = 0;
	for (int i = 0; i < bytes; i++) {
		bits |= static_cast<uint64_t>(readData[start + i]) << (8 * i);
	}
	uint32_t value = static_cast<uint32_t>(bits >> bit) & LowMask(n);
	readCount = start + bytes;
	readBit = (bit + n) & 7;
	// Extends the sign: a 3-bit signed field holding 6 has its top bit set and becomes -2.
	if (sgn && (value & (1u << (n - 1)))) {
		value |= ~LowMask(n);
	}
	return static_cast<int>(value);
}

unsigned char *axBitMsg::GetByteSpace(int length) {
	if (!writeData) {
		axLib::common->FatalError("axBitMsg::GetByteSpace: cannot write to message");
	}
	if (length < 0) {
		axLib::common->Error("axBitMsg::GetByteSpace: bad length %i", length);
	}
	// The unused bits of the last byte stay behind as zero padding, and readers of such fields
	// must call ReadByteAlign to skip them.
	WriteByteAlign();
	// After an overflow the message starts again and the space is taken at its start.
	CheckOverflow(static_cast<int64_t>(length) * 8);
	unsigned char *space = writeData + curSize;
	// The size grows at once, so the caller has to fill all length bytes before the message is
	// used.
	curSize += length;
	return space;
}

void axBitMsg::WriteFloat(float f, int exponentBits, int mantissaBits) {
	WriteBits(axMath::FloatToBits(f, exponentBits, mantissaBits), 1 + exponentBits + mantissaBits);
}

float axBitMsg::ReadFloat(int exponentBits, int mantissaBits) const {
	return axMath::BitsToFloat(ReadBits(1 + exponentBits + mantissaBits), exponentBits, mantissaBits);
}

void axBitMsg::WriteDir(const axVec3 &dir, int numBits) {
	WriteBits(DirToBits(dir, numBits), numBits);
}

axVec3 axBitMsg::ReadDir(int numBits) const {
	return BitsToDir(ReadBits(numBits), numBits);
}

int axBitMsg::DirToBits(const axVec3 &dir, int numBits) {
	// Below 6 bits a component would have no magnitude bits, max would be 0 and the divisions by
	// it would break down.
	axassert(numBits >= 6 && numBits <= 32);
	const int n = numBits / 3;
	const int max = (1 << (n - 1)) - 1;
	// The bias is half a step, so the cast rounds to the nearest one. With 24 bits max is 127, and
	// -0.25 gives 31.75 + 0.5, stored as 32 under a sign bit: 160.
	const float bias = 0.5f / static_cast<float>(max);
	uint32_t bits = 0;
	for (int i = 0; i < 3; i++) {
		const float c = dir[i];
		// The sign comes from the float's own top bit, so minus zero is sent with its sign set.
		const uint32_t sign = axMath::FloatBits(c) >> 31;
		const uint32_t magnitude = static_cast<uint32_t>((std::fabs(c) + bias) * static_cast<float>(max));
		// Bits left over by the division by 3 stay zero at the top: 32 bits use 10 per component,
		// 30 in all.
		bits |= ((sign << (n - 1)) | magnitude) << (n * (2 - i));
	}
	return static_cast<int>(bits);
}

axVec3 axBitMsg::BitsToDir(int bits, int numBits) {
	axassert(numBits >= 6 && numBits <= 32);
	const int n = numBits / 3;
	const int max = (1 << (n - 1)) - 1;
	const float invMax = 1.0f / static_cast<float>(max);
	axVec3 dir;
	for (int i = 0; i < 3; i++) {
		const int shift = n * (2 - i);
		const float sign = (bits >> (shift + n - 1)) & 1 ? -1.0f : 1.0f;
		dir[i] = sign * invMax * static_cast<float>((bits >> shift) & max);
	}
	// The bit-trick seed with one Newton step, as every peer decodes it: an
	// axis reads 0.998307, not 1.
	const float s = dir.x * dir.x + dir.y * dir.y + dir.z * dir.z;
	return dir * axMath::RSqrt(s);
}

void axBitMsg::WriteString(const char *text, int maxLength, bool make7Bit) {
	if (maxLength == 0) {
		axLib::common->Error("axBitMsg::WriteString: bad maxLength %i", maxLength);
	}
	if (!text) {
		text = "";
	}
	int length = static_cast<int>(std::strlen(text));
	// The limit includes the terminator: a maxLength of 8 lets 7 characters through.
	if (maxLength > 0 && length >= maxLength) {
		length = maxLength - 1;
	}
	unsigned char *space = GetByteSpace(length + 1);
	for (int i = 0; i < length; i++) {
		const unsigned char c = static_cast<unsigned char>(text[i]);
		space[i] = make7Bit && c > 127 ? '.' : c;
	}
	space[length] = 0;
}

// Running out of message ends the string without setting readPastEnd, so ReadPastEnd does not
// reveal a string cut short.
int axBitMsg::ReadString(char *buffer, int bufferSize) const {
	ReadByteAlign();
	// Byte-aligned, so each character is the whole next byte while one remains.
	int stored = 0;
	while (readCount < curSize) {
		int c = readData[readCount++];
		// A byte of 255 ends the string just as a zero does, and is consumed too.
		if (c == 0 || c == 255) {
			break;
		}
		// The text read can differ from the text written: "50%" arrives as "50.".
		if (c == '%') {
			c = '.';
		}
		// Characters beyond the buffer are read but not stored, so the next field still starts
		// after this string's end.
		if (stored < bufferSize - 1) {
			buffer[stored++] = static_cast<char>(c);
		}
	}
	if (bufferSize > 0) {
		buffer[stored] = '\0';
	}
	return stored;
}

void axBitMsg::WriteData(const void *data, int length) {
	unsigned char *space = GetByteSpace(length);
	if (length > 0) {
		std::memcpy(space, data, static_cast<size_t>(length));
	}
}

int axBitMsg::ReadData(void *data, int length) const {
	ReadByteAlign();
	if (length <= 0) {
		return 0;
	}
	// A request for more than is left takes what there is and moves to the end. It does not set
	// readPastEnd, so the caller must compare the count returned.
	const int remaining = readCount < curSize ? curSize - readCount : 0;
	const int count = length <= remaining ? length : remaining;
	if (data && count > 0) {
		std::memcpy(data, readData + readCount, static_cast<size_t>(count));
	}
	readCount = length <= remaining ? readCount + length : curSize;
	return count;
}

// Six bytes go out, the address and then the port, low byte first. The type is not sent; the
// reader fills in NA_IP.
void axBitMsg::WriteNetadr(const netadr_t &address) {
	unsigned char *space = GetByteSpace(4);
	std::memcpy(space, address.ip, 4);
	WriteBits(address.port, 16);
}

void axBitMsg::ReadNetadr(netadr_t &address) const {
	// The writer aligns the address bytes, so the reader does too.
	ReadByteAlign();
	address.type = NA_IP;
	for (int i = 0; i < 4; i++) {
		// Past the end each ReadBits gives -1, so a missing address reads as 255 in each byte and
		// a missing port as 65535.
		address.ip[i] = static_cast<unsigned char>(ReadBits(8));
	}
	address.port = static_cast<uint16_t>(ReadBits(16));
}

// An unchanged value costs one bit, a changed one 1 + numBits. The reader must hold the same old
// value, as only the flag tells it to keep that.
void axBitMsg::WriteDelta(int oldValue, int newValue, int numBits) {
	if (oldValue == newValue) {
		WriteBits(0, 1);
		return;
	}
	WriteBits(1, 1);
	WriteBits(newValue, numBits);
}

int axBitMsg::ReadDelta(int oldValue, int numBits) const {
	// At the message's end the flag reads -1, not 0, so the second read is tried and answers -1 as
	// well.
	if (ReadBits(1) == 0) {
		return oldValue;
	}
	return ReadBits(numBits);
}

// The count field names how many low bits changed. It tops out at
// width - 1, one short of a change in the top bit. A change counted as
// width - 1 always flips bit width - 2, so that count followed by the old
// low bits (bit width - 2 unflipped) can never occur and marks instead a
// full-width value that follows it.
void axBitMsg::WriteDeltaCounterBits(int oldValue, int newValue, int width, int countBits) {
	const uint32_t widthMask = LowMask(width);
	const uint32_t changed = (static_cast<uint32_t>(oldValue) ^ static_cast<uint32_t>(newValue)) & widthMask;
	// k is the position of the highest changed bit, counted from 1: 5 to 6 changes the low two
	// bits, so k is 2. __builtin_clz is undefined for 0, hence the separate case.
	const int k = changed ? 32 - __builtin_clz(changed) : 0;
	// With width 8, going from 0x12 to 0x92 changes the top bit: 7 goes out in 3 bits, then the
	// old low seven bits, then 0x92 whole, 18 bits in all.
	if (k == width) {
		WriteBits(width - 1, countBits);
		WriteBits(static_cast<int>(static_cast<uint32_t>(oldValue) & LowMask(width - 1)), width - 1);
		WriteBits(static_cast<int>(static_cast<uint32_t>(newValue) & widthMask), width);
		return;
	}
	WriteBits(k, countBits);
	if (k) {
		WriteBits(static_cast<int>(static_cast<uint32_t>(newValue) & LowMask(k)), k);
	}
}

int axBitMsg::ReadDeltaCounterBits(int oldValue, int width, int countBits) const {
	const int k = ReadBits(countBits);
	if (k == 0) {
		return oldValue;
	}
	// The count fields are unsigned and at most 5 bits wide, so a negative k means the message
	// ended.
	if (k < 0) {
		return -1;
	}
	const uint32_t old = static_cast<uint32_t>(oldValue);
	const uint32_t low = static_cast<uint32_t>(ReadBits(k));
	// In a real change counted as width - 1 the top bit just read differs from the old one; when
	// it is equal, this is the marker and the full value follows.
	if (k == width - 1 && !(((low ^ old) >> (k - 1)) & 1)) {
		const uint32_t full = static_cast<uint32_t>(ReadBits(width));
		// Bits of the old value above the field's width are kept.
		return static_cast<int>((old & ~LowMask(width)) | full);
	}
	return static_cast<int>((old & ~LowMask(k)) | low);
}

bool axBitMsg::WriteDeltaDict(const axDict &dict, const axDict *base) {
	bool changed = false;
	for (int i = 0; i < dict.GetNumKeyVals(); i++) {
		const axKeyValue *kv = dict.GetKeyVal(i);
		const axKeyValue *baseKv = base ? base->FindKey(kv->GetKey().Text()) : nullptr;
		if (!baseKv || baseKv->GetValue().CompareNoCase(kv->GetValue().Text()) != 0) {
			WriteString(kv->GetKey().Text());
			WriteString(kv->GetValue().Text());
			changed = true;
		}
	}
	// The empty string closes the list of pairs. Values may be empty, because the reader takes one
	// after each key without testing its length.
	WriteString("");
	if (base) {
		for (int i = 0; i < base->GetNumKeyVals(); i++) {
			const axKeyValue *kv = base->GetKeyVal(i);
			if (!dict.FindKey(kv->GetKey().Text())) {
				WriteString(kv->GetKey().Text());
				changed = true;
			}
		}
	}
	// Written even without a base, since ReadDeltaDict reads both lists in any case.
	WriteString("");
	return changed;
}

bool axBitMsg::ReadDeltaDict(axDict &dict, const axDict *base) const {
	if (base) {
		dict = *base;
	} else {
		dict.Clear();
	}
	bool changed = false;
	char key[MAX_DICT_STRING], value[MAX_DICT_STRING];
	// A length of 0 comes from the terminator and also from the end of the message, so a message
	// cut short ends both loops.
	while (ReadString(key, sizeof(key)) != 0) {
		ReadString(value, sizeof(value));
		dict.Set(key, value);
		changed = true;
	}
	while (ReadString(key, sizeof(key)) != 0) {
		dict.Delete(key);
		changed = true;
	}
	return changed;
}
