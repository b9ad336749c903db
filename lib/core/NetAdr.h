// netadr_t, the network address record: its kind, IPv4 bytes and port.
#ifndef VORN3_LIB_CORE_NETADR_H
#define VORN3_LIB_CORE_NETADR_H

#include <cstdint>

enum netadrtype_t : int32_t {
	NA_BAD = 0,
	NA_LOOPBACK = 1,
	NA_BROADCAST = 2,
	NA_IP = 3
};

// A network address: the IPv4 bytes most significant first and the port as
// a plain number (sockets carry it in network byte order).
struct netadr_t {
	netadrtype_t type;
	unsigned char ip[4];
	uint16_t port;
};
static_assert(sizeof(netadr_t) == 12, "netadr_t is a 32-bit type, four address bytes and a 16-bit port");

#endif
