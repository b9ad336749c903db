// axNetPort, the datagram port the client and server use.
#ifndef VORN3_PLATFORM_NETPORT_H
#define VORN3_PLATFORM_NETPORT_H

#include "platform/NetAdr.h"

// A datagram port as the network's client and server use it: the platform's
// UDP socket (axPort) in the program, a port of their own in tests.
class axNetPort {
public:
	virtual ~axNetPort() = default;

	// Binds the port; -1 lets the system choose.
	virtual bool InitForPort(int portNumber) = 0;
	// The bound port becomes 0.
	virtual void Close() = 0;
	// 0 while closed.
	virtual int GetPort() const = 0;
	virtual netadr_t GetAdr() const = 0;
	// One waiting datagram; false when none is waiting or the port is closed.
	virtual bool GetPacket(netadr_t &from, void *data, int &size, int maxSize) = 0;
	// The same, waiting up to timeout milliseconds; a negative timeout only polls.
	virtual bool GetPacketBlocking(netadr_t &from, void *data, int &size, int maxSize, int timeout) = 0;
	// The same, waiting up to the given microseconds: the client and the
	// server wait so through the last millisecond before a game frame is due.
	virtual bool GetPacketWithin(netadr_t &from, void *data, int &size, int maxSize, int microseconds) = 0;
	// Nothing goes out while closed or to an address of type bad.
	virtual void SendPacket(const netadr_t to, const void *data, int size) = 0;
};

#endif
