// Network addresses: parsing and printing them, comparing, the LAN test
// and the socket addresses behind them.
#include "platform/NetAdr.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "lib/core/Str.h"
#include "platform/NetSockaddr.h"

namespace {

// Converts IPv4 addresses between text, socket addresses and netadr_t, and decides whether an
// address is local. Text goes through StringToSockaddr and then SockaddrToNetAdr, while sending
// takes the reverse path through NetAdrToSockaddr. InitNetworking fills the interface table that
// Sys_IsLANAddress searches, so until it has run only loopback addresses count as LAN. Printing
// shares one static text buffer.
constexpr int MAX_INTERFACES = 32;

// Both values are in host byte order, like the number Sys_IsLANAddress builds from the address
// bytes.
struct netInterface_t {
	uint32_t ip;
	uint32_t mask;
};
netInterface_t netInterfaces[MAX_INTERFACES];
int numInterfaces = 0;

// Each formatted address replaces the last, so two Sys_NetAdrToString results in one print call
// would show the same text.
char addressText[64];

// Cuts ":port" off the host; false when there is no colon or the port is not
// a number from 0 to 65535. The host buffer holds the text either way.
bool ExtractPort(const char *text, char *host, int hostSize, int *port) {
	axStr::Copynz(host, text, hostSize);
	char *colon = std::strchr(host, ':');
	if (!colon || !colon[1]) {
		return false;
	}
	long value = 0;
	// Testing the limit after each digit also keeps the value from overflowing on a long digit
	// string: it never gets past 655359.
	for (const char *c = colon + 1; *c; c++) {
		if (*c < '0' || *c > '9') {
			return false;
		}
		value = value * 10 + (*c - '0');
		// A port is 16 bits: a larger number would be stored truncated.
		if (value > 65535) {
			return false;
		}
	}
	*colon = '\0';
	*port = static_cast<int>(value);
	return true;
}

}

bool StringToSockaddr(const char *text, sockaddr_in *sadr, bool resolve) {
	std::memset(sadr, 0, sizeof(*sadr));
	sadr->sin_family = AF_INET;
	sadr->sin_port = 0;

	char host[256];
	int port = 0;
	if (text[0] >= '0' && text[0] <= '9') {
		if (inet_aton(text, &sadr->sin_addr)) {
			return true;
		}
		if (!ExtractPort(text, host, sizeof(host), &port) || !inet_aton(host, &sadr->sin_addr)) {
			return false;
		}
		sadr->sin_port = htons(static_cast<uint16_t>(port));
		return true;
	}
	// The port is not read on this path either: "host:27650" gives port 0.
	if (!resolve) {
		return true;
	}
	// ExtractPort also fails when there is no port at all. A colon still in host tells the cases
	// apart: "server" goes on with port 0, "server:abc" is refused.
	if (ExtractPort(text, host, sizeof(host), &port)) {
		sadr->sin_port = htons(static_cast<uint16_t>(port));
	} else if (std::strchr(host, ':')) {
		// A port was given but is not one.
		return false;
	}
	addrinfo hints = {};
	// Restricting the lookup to IPv4 is what makes the sockaddr_in cast below valid.
	hints.ai_family = AF_INET;
	addrinfo *found = nullptr;
	if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) {
		return false;
	}
	// The first address found is used, and copied out before the list is freed.
	sadr->sin_addr = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr;
	freeaddrinfo(found);
	return true;
}

void SockaddrToNetAdr(const sockaddr_in &sadr, netadr_t *address) {
	const uint32_t ip = ntohl(sadr.sin_addr.s_addr);
	address->ip[0] = static_cast<unsigned char>(ip >> 24);
	address->ip[1] = static_cast<unsigned char>(ip >> 16);
	address->ip[2] = static_cast<unsigned char>(ip >> 8);
	address->ip[3] = static_cast<unsigned char>(ip);
	address->port = ntohs(sadr.sin_port);
	address->type = ip == INADDR_LOOPBACK ? NA_LOOPBACK : NA_IP;
}

namespace {
// A port bound to a loopback address broadcasts on the loopback network,
// which Linux delivers on lo: a scan from 127.0.0.1 stays on the machine.
uint32_t BroadcastAddress() {
	in_addr bound;
	// inet_pton takes only a full dotted address, so "localhost" or an empty net_ip falls through
	// to the general broadcast address.
	if (cvarSystem && inet_pton(AF_INET, cvarSystem->GetCVarString("net_ip"), &bound) == 1 &&
		(ntohl(bound.s_addr) >> 24) == 127) {
		return 0x7FFFFFFFu;
	}
	return INADDR_BROADCAST;
}
}

void NetAdrToSockaddr(const netadr_t &address, sockaddr_in *sadr) {
	std::memset(sadr, 0, sizeof(*sadr));
	sadr->sin_family = AF_INET;
	sadr->sin_port = htons(address.port);
	if (address.type == NA_BROADCAST) {
		sadr->sin_addr.s_addr = htonl(BroadcastAddress());
	} else {
		// The casts come before the shifts because a byte of 128 or more, promoted to int, would
		// not fit when shifted by 24. A loopback address also takes this branch, so its ip bytes
		// must be filled in.
		sadr->sin_addr.s_addr = htonl(static_cast<uint32_t>(address.ip[0]) << 24 |
			static_cast<uint32_t>(address.ip[1]) << 16 | static_cast<uint32_t>(address.ip[2]) << 8 | address.ip[3]);
	}
}

// On failure the address is left untouched.
bool Sys_StringToNetAdr(const char *text, netadr_t *address, bool resolve) {
	sockaddr_in sadr;
	if (!StringToSockaddr(text, &sadr, resolve)) {
		return false;
	}
	SockaddrToNetAdr(sadr, address);
	return true;
}

const char *Sys_NetAdrToString(const netadr_t address) {
	if (address.type == NA_LOOPBACK) {
		if (address.port) {
			axStr::snPrintf(addressText, sizeof(addressText), "localhost:%i", address.port);
		} else {
			axStr::snPrintf(addressText, sizeof(addressText), "localhost");
		}
	} else if (address.type == NA_IP) {
		axStr::snPrintf(addressText, sizeof(addressText), "%i.%i.%i.%i:%i", address.ip[0], address.ip[1],
			address.ip[2], address.ip[3], address.port);
	}
	return addressText;
}

bool Sys_CompareNetAdrBase(const netadr_t a, const netadr_t b) {
	if (a.type != b.type) {
		return false;
	}
	// Loopback addresses match without looking at their ip bytes.
	if (a.type == NA_LOOPBACK) {
		return true;
	}
	if (a.type == NA_IP) {
		return std::memcmp(a.ip, b.ip, sizeof(a.ip)) == 0;
	}
	// Reached when both have the same type but neither loopback nor IP, so two broadcast addresses
	// compare unequal.
	axLib::common->Printf("Sys_CompareNetAdrBase: bad address type\n");
	return false;
}

bool Sys_CompareNetAdr(const netadr_t a, const netadr_t b) {
	return Sys_CompareNetAdrBase(a, b) && a.port == b.port;
}

bool Sys_IsLANAddress(const netadr_t address) {
	if (address.type == NA_LOOPBACK) {
		return true;
	}
	if (address.type != NA_IP) {
		return false;
	}
	const uint32_t ip = static_cast<uint32_t>(address.ip[0]) << 24 | static_cast<uint32_t>(address.ip[1]) << 16 |
		static_cast<uint32_t>(address.ip[2]) << 8 | address.ip[3];
	for (int i = 0; i < numInterfaces; i++) {
		if (((ip ^ netInterfaces[i].ip) & netInterfaces[i].mask) == 0) {
			return true;
		}
	}
	return false;
}

void InitNetworking() {
	// Starting from zero lets a repeated call rebuild the table instead of adding to it.
	numInterfaces = 0;
	ifaddrs *list = nullptr;
	if (getifaddrs(&list) != 0) {
		axLib::common->FatalError("InitNetworking: getifaddrs error - %s\n", std::strerror(errno));
	}
	for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
		axLib::common->Printf("interface '%s' - ", entry->ifa_name);
		// An interface may have no address, so the pointer is tested before the family.
		if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) {
			axLib::common->Printf("not AF_INET\n");
			continue;
		}
		const uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in *>(entry->ifa_addr)->sin_addr.s_addr);
		const bool loopback = ip == INADDR_LOOPBACK;
		if (loopback) {
			axLib::common->Printf("loopback\n");
		} else {
			axLib::common->Printf("%d.%d.%d.%d", ip >> 24, (ip >> 16) & 0xff, (ip >> 8) & 0xff, ip & 0xff);
		}
		if (!entry->ifa_netmask) {
			axLib::common->Printf(" no netmask\n");
			continue;
		}
		const uint32_t mask = ntohl(reinterpret_cast<const sockaddr_in *>(entry->ifa_netmask)->sin_addr.s_addr);
		if (!loopback) {
			axLib::common->Printf("/%d.%d.%d.%d\n", mask >> 24, (mask >> 16) & 0xff, (mask >> 8) & 0xff, mask & 0xff);
		}
		// Interfaces past the table's end are still printed but not recorded.
		if (numInterfaces < MAX_INTERFACES) {
			netInterfaces[numInterfaces++] = {ip, mask};
		}
	}
	freeifaddrs(list);
}
