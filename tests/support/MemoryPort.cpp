// Datagrams between ports in memory: sending, filters, receiving and waits.
#include "tests/support/MemoryPort.h"

#include <cstring>

// Carries datagrams between ports by way of Deliver, which routes on the destination's port number
// alone. A port joins the net with InitForPort and leaves it with Close; SendPacket hands its
// bytes to Deliver, which queues them on the receiving port until GetPacket takes them. A datagram
// for a port that is not bound stays in the sent list but reaches no queue.
netadr_t axMemoryNet::Address(int port) {
	netadr_t address = {};
	address.type = NA_LOOPBACK;
	address.ip[0] = 127;
	address.ip[3] = 1;
	address.port = static_cast<uint16_t>(port);
	return address;
}

void axMemoryNet::Deliver(datagram_t datagram) {
	// Recorded before the filter runs, so the list keeps dropped datagrams and shows changed ones
	// as they were sent.
	sent.push_back(datagram);
	if (filter && !filter(datagram)) {
		return;
	}
	auto port = ports.find(datagram.to.port);
	if (port != ports.end()) {
		port->second->queue.push_back(std::move(datagram));
	}
}

bool axMemoryPort::InitForPort(int portNumber) {
	Close();
	if (portNumber == -1) {
		while (net.ports.count(net.nextPort)) {
			net.nextPort++;
		}
		portNumber = net.nextPort++;
	}
	if (portNumber <= 0 || portNumber > 65535 || net.ports.count(portNumber)) {
		return false;
	}
	bound = axMemoryNet::Address(portNumber);
	net.ports[portNumber] = this;
	return true;
}

void axMemoryPort::Close() {
	if (bound.port) {
		net.ports.erase(bound.port);
	}
	bound = {};
	queue.clear();
}

bool axMemoryPort::GetPacket(netadr_t &from, void *data, int &size, int maxSize) {
	if (!bound.port || queue.empty()) {
		return false;
	}
	const axMemoryNet::datagram_t &datagram = queue.front();
	from = datagram.from;
	// A datagram longer than maxSize is cut, and its rest is lost with the pop below.
	size = static_cast<int>(datagram.bytes.size()) < maxSize ? static_cast<int>(datagram.bytes.size()) : maxSize;
	if (size > 0) {
		std::memcpy(data, datagram.bytes.data(), static_cast<size_t>(size));
	}
	queue.pop_front();
	return true;
}

void axMemoryPort::SendPacket(const netadr_t to, const void *data, int size) {
	if (!bound.port || to.type == NA_BAD) {
		return;
	}
	axMemoryNet::datagram_t datagram;
	datagram.from = bound;
	datagram.to = to;
	datagram.bytes.assign(static_cast<const unsigned char *>(data), static_cast<const unsigned char *>(data) + size);
	net.Deliver(std::move(datagram));
}

bool axMemoryPort::GetPacketBlocking(netadr_t &from, void *data, int &size, int maxSize, int timeout) {
	if (GetPacket(from, data, size, maxSize)) {
		return true;
	}
	if (net.wait && timeout >= 0) {
		net.wait(timeout > 0 ? timeout : 1);
	}
	// False even when the wait callback has queued a datagram; the next call finds it.
	return false;
}
