// axBitMsgDelta's fields against a base message: change bits, full values
// into the new base, counters, strings, raw data and dictionaries.
#include "lib/core/BitMsgDelta.h"

#include <cstring>

#include "framework/Common.h"
#include "lib/core/Dict.h"

namespace {

void WriteCounterOf(axBitMsg &msg, int oldValue, int newValue, int width) {
	switch (width) {
	case 8: msg.WriteDeltaByteCounter(oldValue, newValue); break;
	case 16: msg.WriteDeltaShortCounter(oldValue, newValue); break;
	default: msg.WriteDeltaCounter(oldValue, newValue); break;
	}
}

int ReadCounterOf(const axBitMsg &msg, int oldValue, int width) {
	switch (width) {
	case 8: return msg.ReadDeltaByteCounter(oldValue);
	case 16: return msg.ReadDeltaShortCounter(oldValue);
	default: return msg.ReadDeltaCounter(oldValue);
	}
}

// The bytes of the dictionary's delta against no base: every pair as two
// terminated strings, then the two empty strings that end the sections.
int64_t DictBytes(const axDict &dict) {
	int64_t bytes = 2;
	for (int i = 0; i < dict.GetNumKeyVals(); i++) {
		const axKeyValue *kv = dict.GetKeyVal(i);
		bytes += kv->GetKey().Length() + 1 + kv->GetValue().Length() + 1;
	}
	return bytes;
}

}

axBitMsgDelta::axBitMsgDelta()
	: base(nullptr), newBase(nullptr), writeDelta(nullptr), readDelta(nullptr), changed(false), refused(false) {}

void axBitMsgDelta::Init(const axBitMsg *base_, axBitMsg *newBase_, axBitMsg *delta) {
	base = base_;
	newBase = newBase_;
	writeDelta = delta;
	readDelta = delta;
	changed = false;
	refused = false;
}

void axBitMsgDelta::Init(const axBitMsg *base_, axBitMsg *newBase_, const axBitMsg *delta) {
	base = base_;
	newBase = newBase_;
	writeDelta = nullptr;
	readDelta = delta;
	changed = false;
	refused = false;
}

void axBitMsgDelta::CheckDataLength(const char *function, int length) const {
	if (base && (length < 0 || length > MAX_DATA_BUFFER)) {
		axLib::common->Error("axBitMsgDelta::%s: bad length %i (at most %i with a base)", function, length,
			MAX_DATA_BUFFER);
	}
}

// A delta comes from a peer, so what it makes of the new base is checked
// against the room there rather than left to the message's fatal overflow.
bool axBitMsgDelta::NewBaseTakes(bool fits) const {
	if (!newBase || refused) {
		return false;
	}
	if (!fits) {
		refused = true;
		axLib::common->Printf("axBitMsgDelta: the delta does not fit its new base of %i bytes\n",
			newBase->GetMaxSize());
	}
	return fits;
}

bool axBitMsgDelta::NewBaseTakesBits(int numBits) const {
	return NewBaseTakes(newBase && (numBits < 0 ? -numBits : numBits) <= newBase->GetRemainingWriteBits());
}

bool axBitMsgDelta::NewBaseTakesBytes(int64_t bytes) const {
	return NewBaseTakes(newBase && newBase->GetSize() + bytes <= newBase->GetMaxSize());
}

// Without a base every field goes out in full. With one, a change bit goes
// first and the field follows only when it differs from the base's.
bool axBitMsgDelta::SendField(bool sameAsBase) {
	if (base) {
		writeDelta->WriteBits(sameAsBase ? 0 : 1, 1);
		if (sameAsBase) {
			return false;
		}
	}
	changed = true;
	return true;
}

// The mirror of SendField, once the caller has read the base's value.
bool axBitMsgDelta::FieldFollows() const {
	if (base && (!readDelta || readDelta->ReadBits(1) == 0)) {
		return false;
	}
	changed = true;
	return true;
}

void axBitMsgDelta::WriteBits(int value, int numBits) {
	if (newBase) {
		newBase->WriteBits(value, numBits);
	}
	if (SendField(base && base->ReadBits(numBits) == value)) {
		writeDelta->WriteBits(value, numBits);
	}
}

void axBitMsgDelta::WriteDelta(int oldValue, int newValue, int numBits) {
	if (newBase) {
		newBase->WriteBits(newValue, numBits);
	}
	if (SendField(base && base->ReadBits(numBits) == newValue)) {
		writeDelta->WriteDelta(oldValue, newValue, numBits);
	}
}

void axBitMsgDelta::WriteString(const char *text, int maxLength) {
	// A null text goes out as the empty string, as the message itself writes it.
	if (!text) {
		text = "";
	}
	if (newBase) {
		newBase->WriteString(text, maxLength, true);
	}
	char baseText[MAX_DATA_BUFFER];
	if (base) {
		base->ReadString(baseText, sizeof(baseText));
	}
	if (SendField(base && std::strcmp(baseText, text) == 0)) {
		writeDelta->WriteString(text, maxLength, true);
	}
}

void axBitMsgDelta::WriteData(const void *data, int length) {
	CheckDataLength("WriteData", length);
	if (newBase) {
		newBase->WriteData(data, length);
	}
	// Zeroed, so a base that ends early compares the same on both sides.
	unsigned char baseData[MAX_DATA_BUFFER] = {};
	if (base) {
		base->ReadData(baseData, length);
	}
	if (SendField(base && (length == 0 || std::memcmp(baseData, data, static_cast<size_t>(length)) == 0))) {
		writeDelta->WriteData(data, length);
	}
}

void axBitMsgDelta::WriteCounter(int oldValue, int newValue, int width) {
	if (newBase) {
		newBase->WriteBits(newValue, width);
	}
	if (SendField(base && base->ReadBits(width) == newValue)) {
		WriteCounterOf(*writeDelta, oldValue, newValue, width);
	}
}

// A dictionary goes without a change bit, and one that changes nothing
// leaves the flag as the fields before it set it.
void axBitMsgDelta::WriteDict(const axDict &dict) {
	if (newBase) {
		newBase->WriteDeltaDict(dict, nullptr);
	}
	if (!base) {
		writeDelta->WriteDeltaDict(dict, nullptr);
		changed = true;
		return;
	}
	axDict baseDict;
	base->ReadDeltaDict(baseDict, nullptr);
	if (writeDelta->WriteDeltaDict(dict, &baseDict)) {
		changed = true;
	}
}

int axBitMsgDelta::ReadBits(int numBits) const {
	int value = base ? base->ReadBits(numBits) : 0;
	if (FieldFollows()) {
		value = readDelta->ReadBits(numBits);
	}
	if (NewBaseTakesBits(numBits)) {
		newBase->WriteBits(value, numBits);
	}
	return value;
}

int axBitMsgDelta::ReadDelta(int oldValue, int numBits) const {
	int value = base ? base->ReadBits(numBits) : 0;
	if (FieldFollows()) {
		value = readDelta->ReadDelta(oldValue, numBits);
	}
	if (NewBaseTakesBits(numBits)) {
		newBase->WriteBits(value, numBits);
	}
	return value;
}

void axBitMsgDelta::ReadString(char *buffer, int bufferSize) const {
	char baseText[MAX_DATA_BUFFER];
	if (base) {
		base->ReadString(baseText, sizeof(baseText));
	}
	if (FieldFollows()) {
		readDelta->ReadString(buffer, bufferSize);
	} else if (bufferSize > 0) {
		axStr::Copynz(buffer, baseText, bufferSize);
	}
	const char *text = bufferSize > 0 ? buffer : "";
	if (NewBaseTakesBytes(static_cast<int64_t>(std::strlen(text)) + 1)) {
		newBase->WriteString(text, -1, true);
	}
}

void axBitMsgDelta::ReadData(void *data, int length) const {
	CheckDataLength("ReadData", length);
	unsigned char baseData[MAX_DATA_BUFFER] = {};
	if (base) {
		base->ReadData(baseData, length);
	}
	if (FieldFollows()) {
		readDelta->ReadData(data, length);
	} else if (length > 0) {
		std::memcpy(data, baseData, static_cast<size_t>(length));
	}
	if (NewBaseTakesBytes(length)) {
		newBase->WriteData(data, length);
	}
}

void axBitMsgDelta::ReadDict(axDict &dict) const {
	if (!base) {
		readDelta->ReadDeltaDict(dict, nullptr);
		changed = true;
	} else {
		axDict baseDict;
		base->ReadDeltaDict(baseDict, nullptr);
		if (!readDelta) {
			dict = baseDict;
		} else if (readDelta->ReadDeltaDict(dict, &baseDict)) {
			changed = true;
		}
	}
	if (newBase && NewBaseTakesBytes(DictBytes(dict))) {
		newBase->WriteDeltaDict(dict, nullptr);
	}
}

int axBitMsgDelta::ReadCounter(int oldValue, int width) const {
	int value = base ? base->ReadBits(width) : 0;
	if (FieldFollows()) {
		value = ReadCounterOf(*readDelta, oldValue, width);
	}
	if (NewBaseTakesBits(width)) {
		newBase->WriteBits(value, width);
	}
	return value;
}
