// Conversions of the network address to and from text and sockets.
#ifndef VORN3_PLATFORM_NETADR_H
#define VORN3_PLATFORM_NETADR_H

#include "lib/core/NetAdr.h"

// A dotted address, optionally with ":port", or with resolve a host name;
// 127.0.0.1 becomes a loopback address, anything else IP. Without resolve a
// host name gives 0.0.0.0. False when the text does not parse, or its port
// is not a number from 0 to 65535.
bool Sys_StringToNetAdr(const char *text, netadr_t *address, bool resolve);
// "localhost[:port]" or "a.b.c.d:port", in a buffer that the next call
// overwrites; other types give the buffer as it was.
const char *Sys_NetAdrToString(const netadr_t address);
// Equal addresses, ports ignored.
bool Sys_CompareNetAdrBase(const netadr_t a, const netadr_t b);
// Equal addresses on equal ports: the one sender a socket talks to.
bool Sys_CompareNetAdr(const netadr_t a, const netadr_t b);
// Loopback, or an IP address on the network of a recorded local interface.
bool Sys_IsLANAddress(const netadr_t address);

// Records the local interfaces with their netmasks (at most 32), printing them.
void InitNetworking();

#endif
