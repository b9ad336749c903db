// axClosedPort, the port of a client or server that was given none.
#ifndef VORN3_NETWORK_CLOSEDPORT_H
#define VORN3_NETWORK_CLOSEDPORT_H

#include "platform/NetPort.h"

// The port of a client or server that was given none: it never opens.
class axClosedPort : public axNetPort {
public:
	bool InitForPort(int) override { return false; }
	void Close() override {}
	int GetPort() const override { return 0; }
	netadr_t GetAdr() const override { return {}; }
	bool GetPacket(netadr_t &, void *, int &, int) override { return false; }
	bool GetPacketBlocking(netadr_t &, void *, int &, int, int) override { return false; }
	bool GetPacketWithin(netadr_t &, void *, int &, int, int) override { return false; }
	void SendPacket(const netadr_t, const void *, int) override {}

	static axClosedPort &Instance() {
		static axClosedPort port;
		return port;
	}
};

#endif
