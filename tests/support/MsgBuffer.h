// Bit messages over buffers of their own, for writing and for reading received datagrams.
#ifndef VORN3_TESTS_SUPPORT_MSGBUFFER_H
#define VORN3_TESTS_SUPPORT_MSGBUFFER_H

#include <vector>

#include "lib/core/BitMsg.h"

// A bit message over a buffer of its own, ready for writing.
template <int SIZE> class axMsgBuffer : public axBitMsg {
public:
	axMsgBuffer() {
		Init(buffer, SIZE);
		BeginWriting();
	}
	// The bytes written so far.
	std::vector<unsigned char> Bytes() const { return std::vector<unsigned char>(buffer, buffer + GetSize()); }

	unsigned char buffer[SIZE];
};

// A received datagram, copied and ready for reading.
class axReceivedMsg : public axBitMsg {
public:
	axReceivedMsg(const void *data, int size)
		: bytes(static_cast<const unsigned char *>(data), static_cast<const unsigned char *>(data) + size) {
		Init(bytes.data(), size);
		SetSize(size);
		BeginReading();
	}
	axReceivedMsg(const axReceivedMsg &) = delete;
	axReceivedMsg &operator=(const axReceivedMsg &) = delete;

	std::vector<unsigned char> bytes;
};

#endif
