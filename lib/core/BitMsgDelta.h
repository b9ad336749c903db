// axBitMsgDelta, the delta coding of a field sequence against an earlier one.
#ifndef VORN3_LIB_CORE_BITMSGDELTA_H
#define VORN3_LIB_CORE_BITMSGDELTA_H

#include <cstdint>

#include "lib/core/BitMsg.h"

class axDict;

// Writes a fixed sequence of fields against a base message that holds the
// same sequence from an earlier state: each field goes out behind a change
// bit, and in full only when it differs from the base. A new base message,
// when given, receives every field's full value and becomes the base of the
// next delta. The receiver reads the same sequence against the same base.
// Without a base every field is sent in full.
class axBitMsgDelta {
public:
	// Strings and data compared against a base are held in buffers of this size.
	static const int MAX_DATA_BUFFER = 1024;

	axBitMsgDelta();

	void Init(const axBitMsg *base, axBitMsg *newBase, axBitMsg *delta);
	void Init(const axBitMsg *base, axBitMsg *newBase, const axBitMsg *delta);

	// Whether a field was sent as changed (always after one without a base).
	bool HasChanged() const { return changed; }
	// Whether a read found no room in the new base for a field: the delta is
	// a bad message, which the caller drops. From then on reads leave the new
	// base as it is.
	bool IsRefused() const { return refused; }

	void WriteBits(int value, int numBits);
	void WriteDelta(int oldValue, int newValue, int numBits);
	void WriteString(const char *text, int maxLength = -1);
	// With a base, length is at most MAX_DATA_BUFFER.
	void WriteData(const void *data, int length);
	// A dictionary delta against the base's dictionary, without a change bit.
	void WriteDict(const axDict &dict);
	void WriteDeltaByteCounter(int oldValue, int newValue) { WriteCounter(oldValue, newValue, 8); }
	void WriteDeltaShortCounter(int oldValue, int newValue) { WriteCounter(oldValue, newValue, 16); }
	void WriteDeltaCounter(int oldValue, int newValue) { WriteCounter(oldValue, newValue, 32); }

	int ReadBits(int numBits) const;
	int ReadDelta(int oldValue, int numBits) const;
	void ReadString(char *buffer, int bufferSize) const;
	// data must not be null: the new base is written from it.
	void ReadData(void *data, int length) const;
	void ReadDict(axDict &dict) const;
	int ReadDeltaByteCounter(int oldValue) const { return ReadCounter(oldValue, 8); }
	int ReadDeltaShortCounter(int oldValue) const { return ReadCounter(oldValue, 16); }
	int ReadDeltaCounter(int oldValue) const { return ReadCounter(oldValue, 32); }

private:
	const axBitMsg *base;
	axBitMsg *newBase;
	axBitMsg *writeDelta;
	const axBitMsg *readDelta;
	mutable bool changed;
	mutable bool refused;

	bool SendField(bool sameAsBase);
	bool FieldFollows() const;
	void WriteCounter(int oldValue, int newValue, int width);
	int ReadCounter(int oldValue, int width) const;
	void CheckDataLength(const char *function, int length) const;
	// Whether the new base is there and has room for a field of numBits bits,
	// or of bytes bytes from the next byte boundary; the first field without
	// room refuses the delta.
	bool NewBaseTakesBits(int numBits) const;
	bool NewBaseTakesBytes(int64_t bytes) const;
	bool NewBaseTakes(bool fits) const;
};

#endif
