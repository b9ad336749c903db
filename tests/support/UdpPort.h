// axUdpPort: a UDP socket on 127.0.0.1 for tests that talk to a stand-in process.
#ifndef VORN3_TESTS_SUPPORT_UDPPORT_H
#define VORN3_TESTS_SUPPORT_UDPPORT_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "platform/NetPort.h"

// A UDP socket on 127.0.0.1 for tests that talk to a stand-in process: it
// can reach nothing beyond the loopback network. The program's own port
// (platform/Port) binds to net_ip and needs the platform layer.
class axUdpPort : public axNetPort {
public:
	~axUdpPort() override { Close(); }

	bool InitForPort(int portNumber) override {
		Close();
		fd = socket(AF_INET, SOCK_DGRAM, 0);
		sockaddr_in address = Loopback(portNumber < 0 ? 0 : portNumber);
		socklen_t length = sizeof(address);
		if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) < 0 ||
			getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) < 0) {
			Close();
			return false;
		}
		bound = {NA_LOOPBACK, {127, 0, 0, 1}, ntohs(address.sin_port)};
		return true;
	}
	void Close() override {
		if (fd >= 0) {
			close(fd);
		}
		fd = -1;
		bound = {};
	}
	int GetPort() const override { return bound.port; }
	netadr_t GetAdr() const override { return bound; }
	bool GetPacket(netadr_t &from, void *data, int &size, int maxSize) override {
		return GetPacketBlocking(from, data, size, maxSize, 0);
	}
	bool GetPacketBlocking(netadr_t &from, void *data, int &size, int maxSize, int timeout) override {
		pollfd waiting = {fd, POLLIN, 0};
		const int ready = fd < 0 ? 0 : poll(&waiting, 1, timeout > 0 ? timeout : 0);
		if (afterWait && ready <= 0) {
			afterWait(timeout);
		}
		if (ready <= 0) {
			return false;
		}
		sockaddr_in address;
		socklen_t length = sizeof(address);
		const ssize_t got = recvfrom(fd, data, static_cast<size_t>(maxSize), 0, reinterpret_cast<sockaddr *>(&address),
			&length);
		if (got < 0) {
			return false;
		}
		const uint32_t ip = ntohl(address.sin_addr.s_addr);
		from = {ip == INADDR_LOOPBACK ? NA_LOOPBACK : NA_IP,
			{static_cast<unsigned char>(ip >> 24), static_cast<unsigned char>(ip >> 16),
				static_cast<unsigned char>(ip >> 8), static_cast<unsigned char>(ip)},
			ntohs(address.sin_port)};
		size = static_cast<int>(got);
		return true;
	}
	// The tests' clocks step whole milliseconds: a wait within the last one is a poll.
	bool GetPacketWithin(netadr_t &from, void *data, int &size, int maxSize, int) override {
		return GetPacketBlocking(from, data, size, maxSize, 0);
	}
	// Only to 127.0.0.0/8: anything else is dropped here.
	void SendPacket(const netadr_t to, const void *data, int size) override {
		if (fd < 0 || (to.type != NA_LOOPBACK && to.ip[0] != 127)) {
			return;
		}
		sockaddr_in address = Loopback(to.port);
		address.sin_addr.s_addr = htonl(static_cast<uint32_t>(to.ip[0]) << 24 | to.ip[1] << 16 | to.ip[2] << 8 | to.ip[3]);
		sendto(fd, data, static_cast<size_t>(size), 0, reinterpret_cast<sockaddr *>(&address), sizeof(address));
	}

	// Told of every wait that found nothing, with its milliseconds, for a
	// test's clock to pass them.
	std::function<void(int)> afterWait;

private:
	static sockaddr_in Loopback(int port) {
		sockaddr_in address;
		std::memset(&address, 0, sizeof(address));
		address.sin_family = AF_INET;
		address.sin_port = htons(static_cast<uint16_t>(port));
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return address;
	}
	int fd = -1;
	netadr_t bound = {};
};

#endif
