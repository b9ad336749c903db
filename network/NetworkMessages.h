// The sizes and message identifiers both sides of a network game share.
#ifndef VORN3_NETWORK_NETWORKMESSAGES_H
#define VORN3_NETWORK_NETWORKMESSAGES_H

#include <cstdint>

// The numbers both sides of a network game share: sizes of their tables and
// the identifiers of every message they exchange.

// Protocol 1.42: the major version in the upper 16 bits.
constexpr int NETWORK_PROTOCOL_VERSION = 0x1002A;
constexpr int NETWORK_PROTOCOL_MAJOR = NETWORK_PROTOCOL_VERSION >> 16;
constexpr int NETWORK_PROTOCOL_MINOR = NETWORK_PROTOCOL_VERSION & 0xffff;

constexpr int MAX_ASYNC_CLIENTS = 32;
constexpr int GAME_TIC_MSEC = 16;
// Frames of user commands kept: frame f lives in row f modulo 256.
constexpr int USERCMD_BACKUP = 256;
// Most commands of one client in a snapshot, and most earlier commands resent.
constexpr int MAX_USERCMD_RELAY = 10;
// The first port a server tries, and the one an address without one names.
constexpr int PORT_SERVER = 27666;
constexpr int NUM_SERVER_PORTS = 4;
// The game instance a client reports while it loads a map.
constexpr int AX_MAP_LOAD = -2;
// Connectionless command names are read into buffers of this size.
constexpr int MAX_CONNECTIONLESS_STRING = 2048;

// Frames, times and sequences from the wire may be anything: sums and
// differences with them wrap as 32-bit numbers do.
inline int32_t Net_Add(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Net_Sub(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The unreliable messages of a client, after its header.
enum {
	CLIENT_UNRELIABLE_EMPTY = 0,
	CLIENT_UNRELIABLE_PINGREPLY = 1,
	CLIENT_UNRELIABLE_USERCMDS = 2,
};

// The reliable messages of a client.
enum {
	CLIENT_RELIABLE_PURE = 0,
	CLIENT_RELIABLE_USERINFO = 1,
	CLIENT_RELIABLE_PRINT = 2,
	CLIENT_RELIABLE_DISCONNECT = 3,
	CLIENT_RELIABLE_GAME = 4,
};

// The unreliable messages of the server.
enum {
	SERVER_UNRELIABLE_EMPTY = 0,
	SERVER_UNRELIABLE_PING = 1,
	SERVER_UNRELIABLE_GAMEINIT = 2,
	SERVER_UNRELIABLE_SNAPSHOT = 3,
};

// The reliable messages of the server.
enum {
	SERVER_RELIABLE_PURE = 0,
	SERVER_RELIABLE_RELOAD = 1,
	SERVER_RELIABLE_CLIENTINFO = 2,
	SERVER_RELIABLE_SYNCEDCVARS = 3,
	SERVER_RELIABLE_PRINT = 4,
	SERVER_RELIABLE_DISCONNECT = 5,
	SERVER_RELIABLE_APPLYSNAPSHOT = 6,
	SERVER_RELIABLE_GAME = 7,
	SERVER_RELIABLE_ENTERGAME = 8,
};

// The operations of a "downloadInfo" answer, and the kinds of its list's entries.
enum {
	DL_REDIRECT = 1,
	DL_LIST = 2,
	DL_NONE = 3,
};
enum {
	DL_PAK_NO = 0,
	DL_PAK_YES = 1,
	DL_PAK_END = 2,
};

// What a connectionless "print" of the server carries.
enum {
	PRINT_MISC = 0,
	PRINT_BADPROTOCOL = 1,
	PRINT_RCON = 2,
	PRINT_GAMEDENY = 3,
	PRINT_BADCHALLENGE = 4,
};

#endif
