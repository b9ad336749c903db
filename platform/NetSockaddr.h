// The conversions between engine addresses and socket addresses.
#ifndef VORN3_PLATFORM_NETSOCKADDR_H
#define VORN3_PLATFORM_NETSOCKADDR_H

#include <netinet/in.h>

#include "platform/NetAdr.h"

// Between engine addresses and socket addresses, for the socket objects.

// Parses as Sys_StringToNetAdr does, into a socket address.
bool StringToSockaddr(const char *text, sockaddr_in *sadr, bool resolve);
// 127.0.0.1 is typed loopback, anything else IP.
void SockaddrToNetAdr(const sockaddr_in &sadr, netadr_t *address);
// A broadcast address goes to 255.255.255.255.
void NetAdrToSockaddr(const netadr_t &address, sockaddr_in *sadr);

#endif
