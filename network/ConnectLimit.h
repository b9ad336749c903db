// axConnectLimit, the pace at which one address may take slots.
#ifndef VORN3_NETWORK_CONNECTLIMIT_H
#define VORN3_NETWORK_CONNECTLIMIT_H

#include <cstdint>

#include "platform/NetAdr.h"

// Connects with a valid challenge per source address (its port aside),
// over a bounded table of recent connecters: a client connects a few times
// (once more after a pure exchange, again after a map change), and the
// clients behind one address as many times each, while one guessing
// another client's identifier from a port of its own would connect again
// and again. At most LIMIT connects within WINDOW_MSEC are let through
// from an address: every slot of the server may fill from one within it. An entry gives way once its window is
// over; while the table is full, the addresses without an entry share one.
class axConnectLimit {
public:
	static constexpr int MAX_SOURCES = 64;
	static constexpr int LIMIT = 40;
	static constexpr int WINDOW_MSEC = 10000;

	axConnectLimit();
	void Clear();
	// Whether one more connect from the address at time (ms) is let through.
	bool Allow(const netadr_t &address, int time);

private:
	struct source_t {
		netadr_t address;
		int32_t first;
		int32_t count;
	};
	source_t &Counting(const netadr_t &address, int time);
	source_t sources[MAX_SOURCES];
	int numSources;
	source_t shared;
};

#endif
