// axPort's socket: binding to net_ip and a port, receiving with or without
// waiting, and sending.
#include "platform/Port.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Str.h"
#include "platform/NetSockaddr.h"

// Not cheats: a server resets those when it spawns, and would then bind
// elsewhere after an engine reload.
static axCVar net_ip("net_ip", "localhost", CVAR_SYSTEM | CVAR_STATIC | CVAR_NOCHEAT, "local IP address");
static axCVar net_port("net_port", "0", CVAR_SYSTEM | CVAR_STATIC | CVAR_INTEGER | CVAR_NOCHEAT,
	"local IP port number");

// A netSocket of 0 means closed throughout this class.
axPort::axPort() : bound_to(), netSocket(0) {}

axPort::~axPort() {
	Close();
}

// May be called repeatedly. Clearing bound_to is what makes GetPort return 0 afterwards.
void axPort::Close() {
	if (netSocket) {
		close(netSocket);
	}
	netSocket = 0;
	std::memset(&bound_to, 0, sizeof(bound_to));
}

bool axPort::InitForPort(int portNumber) {
	const char *ip = net_ip.GetString();
	if (ip[0]) {
		common->Printf("Opening IP socket: %s:%i\n", ip, portNumber);
	} else {
		common->Printf("Opening IP socket: localhost:%i\n", portNumber);
	}
	// The old socket goes first, so that the same port can be bound again. Every failure below
	// then leaves the port closed, as netSocket is set only after the last step has succeeded.
	Close();
	// A port is 16 bits; a larger number would bind a truncated one.
	if (portNumber < -1 || portNumber > 65535) {
		common->Printf("ERROR: IPSocket: bad port %i\n", portNumber);
		return false;
	}

	const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
	if (fd < 0) {
		common->Printf("ERROR: IPSocket: socket: %s", std::strerror(errno));
		return false;
	}
	// The error text is taken before close, which could change errno.
	auto fail = [fd](const char *format) {
		common->Printf(format, std::strerror(errno));
		close(fd);
		return false;
	};
	int on = 1;
	// Receive relies on this: recvfrom returns at once when nothing is waiting.
	if (ioctl(fd, FIONBIO, &on) < 0) {
		return fail("ERROR: IPSocket: ioctl FIONBIO:%s\n");
	}
	// Without this option the system refuses sends to a broadcast address.
	if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) < 0) {
		return fail("ERROR: IPSocket: setsockopt SO_BROADCAST:%s\n");
	}
	sockaddr_in address;
	// An empty net_ip, "localhost" or a text that does not parse binds to all interfaces through
	// the zero address. The memset also wipes whatever a failed parse left behind.
	if (!ip[0] || !axStr::CompareNoCase(ip, "localhost") || !StringToSockaddr(ip, &address, true)) {
		std::memset(&address, 0, sizeof(address));
		address.sin_family = AF_INET;
	}
	// Replaces any port that net_ip itself carried. Port 0 asks the system for a free one.
	address.sin_port = htons(static_cast<uint16_t>(portNumber == -1 ? 0 : portNumber));
	if (bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) < 0) {
		return fail("ERROR: IPSocket: bind: %s\n");
	}
	socklen_t length = sizeof(address);
	// Reads back the real address, since with -1 the port is known only after the bind.
	if (getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) < 0) {
		return fail("ERROR: IPSocket: getsockname: %s\n");
	}
	// Descriptor 0 is a valid one, but stored in netSocket it would read as closed, so it is given
	// up.
	if (fd == 0) {
		close(fd);
		return false;
	}
	SockaddrToNetAdr(address, &bound_to);
	netSocket = fd;
	return true;
}

// Writes from and size only on success. An empty datagram is a success with size 0, and one longer
// than maxSize is cut to fit.
bool axPort::Receive(netadr_t &from, void *data, int &size, int maxSize, const char *errorFormat) {
	sockaddr_in address;
	socklen_t length = sizeof(address);
	const ssize_t got = recvfrom(netSocket, data, maxSize, 0, reinterpret_cast<sockaddr *>(&address), &length);
	if (got < 0) {
		// An empty queue is the normal case and a refused connection is passed over too; other
		// errors go to the developer print. All of them return false.
		if (errno != EWOULDBLOCK && errno != EAGAIN && errno != ECONNREFUSED) {
			common->DevPrintf(errorFormat, std::strerror(errno));
		}
		return false;
	}
	SockaddrToNetAdr(address, &from);
	size = static_cast<int>(got);
	return true;
}

bool axPort::GetPacket(netadr_t &from, void *data, int &size, int maxSize) {
	if (!netSocket) {
		return false;
	}
	return Receive(from, data, size, maxSize, "axPort::GetPacket recvfrom(): %s\n");
}

bool axPort::GetPacketBlocking(netadr_t &from, void *data, int &size, int maxSize, int timeout) {
	if (!netSocket) {
		return false;
	}
	if (timeout < 0) {
		return GetPacket(from, data, size, maxSize);
	}
	// Milliseconds become microseconds: 5 waits up to 5000. A timeout of 0 also comes here and
	// makes select return at once.
	return WaitAndReceive(from, data, size, maxSize, timeout * 1000);
}

bool axPort::GetPacketWithin(netadr_t &from, void *data, int &size, int maxSize, int microseconds) {
	if (!netSocket) {
		return false;
	}
	if (microseconds < 0) {
		return GetPacket(from, data, size, maxSize);
	}
	return WaitAndReceive(from, data, size, maxSize, microseconds);
}

bool axPort::WaitAndReceive(netadr_t &from, void *data, int &size, int maxSize, int microseconds) {
	// A datagram already waiting needs no wait.
	if (Receive(from, data, size, maxSize, "axPort::GetPacketBlocking: %s\n")) {
		return true;
	}
	fd_set readable;
	FD_ZERO(&readable);
	FD_SET(netSocket, &readable);
	timeval wait;
	// tv_usec must stay below one million, so 1500000 splits into 1 second and 500000
	// microseconds.
	wait.tv_sec = microseconds / 1000000;
	wait.tv_usec = microseconds % 1000000;
	// select wants the highest descriptor plus one, and it sleeps only until a datagram arrives or
	// the time is up.
	const int ready = select(netSocket + 1, &readable, nullptr, nullptr, &wait);
	if (ready < 0) {
		// A signal ended the wait early. The caller sees the same false as for no datagram,
		// possibly before the full time has passed.
		if (errno == EINTR) {
			common->DevPrintf("axPort::GetPacketBlocking: select EINTR\n");
			return false;
		}
		common->Error("axPort::GetPacketBlocking: select failed: %s\n", std::strerror(errno));
	}
	if (ready == 0) {
		return false;
	}
	// Can still return false, as a readable socket does not guarantee a datagram; being
	// non-blocking, it does not stall here.
	return Receive(from, data, size, maxSize, "axPort::GetPacketBlocking: %s\n");
}

void axPort::SendPacket(const netadr_t to, const void *data, int size) {
	// Tested before the closed check, so a bad address is reported even when no socket is open.
	if (to.type == NA_BAD) {
		common->Warning("axPort::SendPacket: bad address type NA_BAD - ignored");
		return;
	}
	if (!netSocket) {
		return;
	}
	sockaddr_in address;
	NetAdrToSockaddr(to, &address);
	if (sendto(netSocket, data, size, 0, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) < 0) {
		// errno is saved first because formatting the address could change it. A failed send is
		// only printed; the caller is not told.
		const int error = errno;
		common->Printf("axPort::SendPacket ERROR: to %s: %s\n", Sys_NetAdrToString(to), std::strerror(error));
	}
}
