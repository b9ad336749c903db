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

#endif
