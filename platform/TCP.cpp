// axTCP's connection, reads and writes.
#include "platform/TCP.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "framework/Common.h"
#include "platform/NetSockaddr.h"

// Keeps one TCP connection in fd, where 0 stands for none; Read and Write refuse to run until Init
// has succeeded. Init resolves, connects and then switches the socket to non-blocking. Failed
// system calls in Read and Write close the connection, so the next call reports it as not
// initialized.
axTCP::axTCP() : address(), fd(0) {}

axTCP::~axTCP() {
	if (fd) {
		close(fd);
	}
}

void axTCP::Close() {
	if (fd) {
		close(fd);
	}
	fd = 0;
}

bool axTCP::Init(const char *host, short port) {
	sockaddr_in sadr;
	if (!StringToSockaddr(host, &sadr, true)) {
		common->Printf("Couldn't resolve server name \"%s\"\n", host);
		return false;
	}
	SockaddrToNetAdr(sadr, &address);
	address.type = NA_IP;
	// A port in the host text wins over the argument. The cast restores ports above 32767: 40000
	// arrives in a short as -25536 and becomes 40000 again.
	if (!address.port) {
		address.port = static_cast<uint16_t>(port);
		sadr.sin_port = htons(address.port);
	}
	common->Printf("\"%s\" resolved to %i.%i.%i.%i:%i\n", host, address.ip[0], address.ip[1], address.ip[2],
		address.ip[3], address.port);
	if (fd) {
		common->Warning("axTCP::Init: already initialized?\n");
	}
	fd = socket(AF_INET, SOCK_STREAM, 0);
	if (fd < 0) {
		// The -1 from socket would pass the tests for an open descriptor, so it is turned back
		// into 0.
		fd = 0;
		common->Printf("ERROR: axTCP::Init: socket: %s\n", std::strerror(errno));
		return false;
	}
	if (connect(fd, reinterpret_cast<const sockaddr *>(&sadr), sizeof(sadr)) < 0) {
		common->Printf("ERROR: axTCP::Init: connect: %s\n", std::strerror(errno));
		Close();
		return false;
	}
	// Set only after connect: on a non-blocking socket connect would normally return at once with
	// EINPROGRESS, which the test above takes for a failure.
	const int flags = fcntl(fd, F_GETFL, 0);
	if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
		common->Printf("ERROR: axTCP::Init: fcntl / O_NONBLOCK: %s\n", std::strerror(errno));
		Close();
		return false;
	}
	common->DevPrintf("Opened TCP connection\n");
	return true;
}

int axTCP::Read(void *data, int size) {
	if (!fd) {
		common->Printf("axTCP::Read: not initialized\n");
		return -1;
	}
	ssize_t got;
	do {
		got = read(fd, data, size);
	} while (got < 0 && errno == EINTR);
	if (got < 0) {
		// Nothing has arrived yet; the connection stays open and the caller may ask again.
		if (errno == EAGAIN || errno == EWOULDBLOCK) {
			return 0;
		}
		common->Printf("ERROR: axTCP::Read: %s\n", std::strerror(errno));
		Close();
		return -1;
	}
	if (got == 0) {
		common->DevPrintf("axTCP::Read: read 0 bytes - assume connection closed\n");
		return -1;
	}
	return static_cast<int>(got);
}

int axTCP::Write(const void *data, int size) {
	if (!fd) {
		common->Printf("axTCP::Write: not initialized\n");
		return -1;
	}
	ssize_t put;
	do {
		put = write(fd, data, size);
	} while (put < 0 && errno == EINTR);
	if (put < 0) {
		common->Printf("ERROR: axTCP::Write: %s\n", std::strerror(errno));
		Close();
		return -1;
	}
	return static_cast<int>(put);
}
