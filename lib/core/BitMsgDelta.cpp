#include "lib/core/BitMsgDelta.h"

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

}

axBitMsgDelta::axBitMsgDelta()
	: base(nullptr), newBase(nullptr), writeDelta(nullptr), readDelta(nullptr), changed(false) {}

void axBitMsgDelta::Init(const axBitMsg *base_, axBitMsg *newBase_, axBitMsg *delta) {
	base = base_;
	newBase = newBase_;
	writeDelta = delta;
	readDelta = delta;
	changed = false;
}

void axBitMsgDelta::Init(const axBitMsg *base_, axBitMsg *newBase_, const axBitMsg *delta) {
	base = base_;
	newBase = newBase_;
	writeDelta = nullptr;
	readDelta = delta;
	changed = false;
}

void axBitMsgDelta::CheckDataLength(const char *function, int length) const {
	if (base && (length < 0 || length > MAX_DATA_BUFFER)) {
		axLib::common->Error("axBitMsgDelta::%s: bad length %i (at most %i with a base)", function, length,
			MAX_DATA_BUFFER);
	}
}

void axBitMsgDelta::WriteBits(int value, int numBits) {
	if (newBase) {
		newBase->WriteBits(value, numBits);
	}
	if (!base) {
		writeDelta->WriteBits(value, numBits);
		changed = true;
	} else if (base->ReadBits(numBits) == value) {
		writeDelta->WriteBits(0, 1);
	} else {
		writeDelta->WriteBits(1, 1);
		writeDelta->WriteBits(value, numBits);
		changed = true;
	}
}

void axBitMsgDelta::WriteDelta(int oldValue, int newValue, int numBits) {
	if (newBase) {
		newBase->WriteBits(newValue, numBits);
	}
	if (!base) {
		writeDelta->WriteDelta(oldValue, newValue, numBits);
		changed = true;
	} else if (base->ReadBits(numBits) == newValue) {
		writeDelta->WriteBits(0, 1);
	} else {
		writeDelta->WriteBits(1, 1);
		writeDelta->WriteDelta(oldValue, newValue, numBits);
		changed = true;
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
	if (!base) {
		writeDelta->WriteString(text, maxLength, true);
		changed = true;
		return;
	}
	char baseText[MAX_DATA_BUFFER];
	base->ReadString(baseText, sizeof(baseText));
	if (std::strcmp(baseText, text) == 0) {
		writeDelta->WriteBits(0, 1);
	} else {
		writeDelta->WriteBits(1, 1);
		writeDelta->WriteString(text, maxLength, true);
		changed = true;
	}
}

void axBitMsgDelta::WriteData(const void *data, int length) {
	CheckDataLength("WriteData", length);
	if (newBase) {
		newBase->WriteData(data, length);
	}
	if (!base) {
		writeDelta->WriteData(data, length);
		changed = true;
		return;
	}
	// Zeroed, so a base that ends early compares the same on both sides.
	unsigned char baseData[MAX_DATA_BUFFER] = {};
	base->ReadData(baseData, length);
	if (length == 0 || std::memcmp(baseData, data, static_cast<size_t>(length)) == 0) {
		writeDelta->WriteBits(0, 1);
	} else {
		writeDelta->WriteBits(1, 1);
		writeDelta->WriteData(data, length);
		changed = true;
	}
}

// A dictionary that changes nothing leaves the flag as the fields before it set it.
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

void axBitMsgDelta::WriteCounter(int oldValue, int newValue, int width) {
	if (newBase) {
		newBase->WriteBits(newValue, width);
	}
	if (!base) {
		WriteCounterOf(*writeDelta, oldValue, newValue, width);
		changed = true;
	} else if (base->ReadBits(width) == newValue) {
		writeDelta->WriteBits(0, 1);
	} else {
		writeDelta->WriteBits(1, 1);
		WriteCounterOf(*writeDelta, oldValue, newValue, width);
		changed = true;
	}
}

int axBitMsgDelta::ReadBits(int numBits) const {
	int value;
	if (!base) {
		value = readDelta->ReadBits(numBits);
		changed = true;
	} else {
		value = base->ReadBits(numBits);
		if (readDelta && readDelta->ReadBits(1) != 0) {
			value = readDelta->ReadBits(numBits);
			changed = true;
		}
	}
	if (newBase) {
		newBase->WriteBits(value, numBits);
	}
	return value;
}

int axBitMsgDelta::ReadDelta(int oldValue, int numBits) const {
	int value;
	if (!base) {
		value = readDelta->ReadDelta(oldValue, numBits);
		changed = true;
	} else {
		value = base->ReadBits(numBits);
		if (readDelta && readDelta->ReadBits(1) != 0) {
			value = readDelta->ReadDelta(oldValue, numBits);
			changed = true;
		}
	}
	if (newBase) {
		newBase->WriteBits(value, numBits);
	}
	return value;
}

void axBitMsgDelta::ReadString(char *buffer, int bufferSize) const {
	if (!base) {
		readDelta->ReadString(buffer, bufferSize);
		changed = true;
	} else {
		char baseText[MAX_DATA_BUFFER];
		base->ReadString(baseText, sizeof(baseText));
		if (readDelta && readDelta->ReadBits(1) != 0) {
			readDelta->ReadString(buffer, bufferSize);
			changed = true;
		} else if (bufferSize > 0) {
			const size_t length = std::strlen(baseText);
			const size_t keep = length < static_cast<size_t>(bufferSize) ? length : static_cast<size_t>(bufferSize) - 1;
			std::memcpy(buffer, baseText, keep);
			buffer[keep] = '\0';
		}
	}
	if (newBase) {
		newBase->WriteString(bufferSize > 0 ? buffer : "", -1, true);
	}
}

void axBitMsgDelta::ReadData(void *data, int length) const {
	CheckDataLength("ReadData", length);
	if (!base) {
		readDelta->ReadData(data, length);
		changed = true;
	} else {
		unsigned char baseData[MAX_DATA_BUFFER] = {};
		base->ReadData(baseData, length);
		if (readDelta && readDelta->ReadBits(1) != 0) {
			readDelta->ReadData(data, length);
			changed = true;
		} else if (length > 0) {
			std::memcpy(data, baseData, static_cast<size_t>(length));
		}
	}
	if (newBase) {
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
	if (newBase) {
		newBase->WriteDeltaDict(dict, nullptr);
	}
}

int axBitMsgDelta::ReadCounter(int oldValue, int width) const {
	int value;
	if (!base) {
		value = ReadCounterOf(*readDelta, oldValue, width);
		changed = true;
	} else {
		value = base->ReadBits(width);
		if (readDelta && readDelta->ReadBits(1) != 0) {
			value = ReadCounterOf(*readDelta, oldValue, width);
			changed = true;
		}
	}
	if (newBase) {
		newBase->WriteBits(value, width);
	}
	return value;
}
