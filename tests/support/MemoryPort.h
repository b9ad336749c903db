// Network ports in memory at 127.0.0.1, and the net of datagrams between them.
#ifndef VORN3_TESTS_SUPPORT_MEMORYPORT_H
#define VORN3_TESTS_SUPPORT_MEMORYPORT_H

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/NetPort.h"

class axMemoryPort;

// Datagrams between ports in memory, each at 127.0.0.1 on a port of its
// own: what one sends, the port it names receives, in order. A filter may
// drop, change or pass each datagram on its way.
class axMemoryNet {
public:
	struct datagram_t {
		netadr_t from;
		netadr_t to;
		std::vector<unsigned char> bytes;
	};
	// False drops the datagram; it may change it first.
	std::function<bool(datagram_t &)> filter;
	// Every datagram sent, in order.
	std::vector<datagram_t> sent;
	// Told of every empty wait, with its milliseconds (at least 1).
	std::function<void(int)> wait;

	static netadr_t Address(int port);

private:
	friend class axMemoryPort;
	void Deliver(datagram_t datagram);
	std::map<int, axMemoryPort *> ports;
	int nextPort = 40000;
};

class axMemoryPort : public axNetPort {
public:
	explicit axMemoryPort(axMemoryNet &net) : net(net) {}
	~axMemoryPort() override { Close(); }

	bool InitForPort(int portNumber) override;
	void Close() override;
	int GetPort() const override { return bound.port; }
	netadr_t GetAdr() const override { return bound; }
	bool GetPacket(netadr_t &from, void *data, int &size, int maxSize) override;
	// Nothing comes while waiting, the test being the only sender: a wait
	// with nothing queued lets the net's clock pass the wait instead.
	bool GetPacketBlocking(netadr_t &from, void *data, int &size, int maxSize, int timeout) override;
	// The net's clock steps whole milliseconds: a wait within the last one waits one.
	bool GetPacketWithin(netadr_t &from, void *data, int &size, int maxSize, int) override {
		return GetPacketBlocking(from, data, size, maxSize, 0);
	}
	void SendPacket(const netadr_t to, const void *data, int size) override;

	// Waiting datagrams.
	std::deque<axMemoryNet::datagram_t> queue;

private:
	axMemoryNet &net;
	netadr_t bound = {};
};

#endif
