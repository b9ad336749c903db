// axPort, the UDP socket of the asynchronous client and server.
#ifndef VORN3_PLATFORM_PORT_H
#define VORN3_PLATFORM_PORT_H

#include <cstdint>

#include "platform/NetAdr.h"
#include "platform/NetPort.h"

// A non-blocking UDP socket with broadcast allowed, bound to net_ip and a
// port, for the asynchronous client and server.
class axPort : public axNetPort {
public:
	axPort();
	~axPort() override;
	axPort(const axPort &) = delete;
	axPort &operator=(const axPort &) = delete;

	// Opens and binds the socket; port -1 lets the system choose.
	bool InitForPort(int portNumber) override;
	void Close() override;
	int GetPort() const override { return bound_to.port; }
	netadr_t GetAdr() const override { return bound_to; }

	// One waiting datagram; false when none is waiting.
	bool GetPacket(netadr_t &from, void *data, int &size, int maxSize) override;
	// The same, waiting up to timeout milliseconds for one.
	bool GetPacketBlocking(netadr_t &from, void *data, int &size, int maxSize, int timeout) override;
	bool GetPacketWithin(netadr_t &from, void *data, int &size, int maxSize, int microseconds) override;
	void SendPacket(const netadr_t to, const void *data, int size) override;

	// Kept by the caller.
	int32_t packetsRead = 0;
	int32_t bytesRead = 0;
	int32_t packetsWritten = 0;
	int32_t bytesWritten = 0;

private:
	bool Receive(netadr_t &from, void *data, int &size, int maxSize, const char *errorFormat);
	bool WaitAndReceive(netadr_t &from, void *data, int &size, int maxSize, int microseconds);

	netadr_t bound_to;
	int32_t netSocket;
};

#endif
