// axTCP, a TCP client.
#ifndef VORN3_PLATFORM_TCP_H
#define VORN3_PLATFORM_TCP_H

#include <cstdint>

#include "platform/NetAdr.h"

// A TCP client: connects blocking, then reads and writes without waiting.
class axTCP {
public:
	axTCP();
	virtual ~axTCP();
	axTCP(const axTCP &) = delete;
	axTCP &operator=(const axTCP &) = delete;

	// Resolves "host[:port]" (the default port when it names none) and connects.
	bool Init(const char *host, short port);
	void Close();
	// Bytes read, 0 when nothing is waiting, -1 on an error or at the end.
	int Read(void *data, int size);
	// Bytes written (perhaps fewer than asked), or -1 on an error.
	int Write(const void *data, int size);
	netadr_t GetAddress() const { return address; }

private:
	netadr_t address;
	int32_t fd;
};

#endif
