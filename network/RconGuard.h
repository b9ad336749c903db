// axRconGuard, which slows the guessing of remote-console passwords.
#ifndef VORN3_NETWORK_RCONGUARD_H
#define VORN3_NETWORK_RCONGUARD_H

#include <cstdint>

#include "platform/NetAdr.h"

// Wrong remote-console passwords per source address (its port aside), over
// a bounded table of recent guessers. The password travels in the clear and
// the wire must stay as it is, so guessing is slowed instead: after
// WRONG_LIMIT wrong ones within WRONG_WINDOW_MSEC an address gets no answer
// at all for SILENCE_MSEC. Other addresses are not affected. An entry gives
// way only once its window and its silence are over, so rotating sources
// lift no one's limit; while the table is full, the addresses without an
// entry share one, and together guess no more than one address may. That
// one is silenced for SHARED_SILENCE_MSEC only. The table holds far more
// addresses than a crowd of guessers keeps silenced: while it has room, an
// administrator arriving from a new address is answered at once whatever
// the others guess, and each address still guesses WRONG_LIMIT times a
// window at most.
class axRconGuard {
public:
	static constexpr int MAX_SOURCES = 1024;
	static constexpr int WRONG_LIMIT = 5;
	static constexpr int WRONG_WINDOW_MSEC = 60000;
	static constexpr int SILENCE_MSEC = 60000;
	static constexpr int SHARED_SILENCE_MSEC = 5000;

	axRconGuard();
	void Clear();
	// Whether a request from the address at time (ms) is looked at.
	bool Allowed(const netadr_t &address, int time) const;
	// Counts a wrong password; the silence it starts in ms, 0 for none.
	int Wrong(const netadr_t &address, int time);

private:
	struct source_t {
		netadr_t address;
		int32_t firstWrong;
		int32_t wrong;
		int32_t silentSince;
		int32_t silence;
		bool silent;
	};
	// The address's entry, -1 when it has none.
	int IndexOf(const netadr_t &address) const;
	// An entry whose window and silence are over, -1 when none.
	int Expired(int time) const;
	// The entry that counts for the address: its own, a new or expired one,
	// or the shared one while the table is full.
	const source_t &Counting(const netadr_t &address, int time) const;
	static bool Silenced(const source_t &source, int time);
	source_t sources[MAX_SOURCES];
	int numSources;
	source_t shared;
};

#endif
