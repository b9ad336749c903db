// The table of wrong remote-console passwords and the pause it imposes.
#include "network/RconGuard.h"

#include <cstring>

// Keeps a table of addresses that sent wrong passwords, plus one shared entry for when it is full.
// Allowed tells whether a request is looked at and changes nothing; Wrong takes entries, counts
// and starts silences. Both must be given times from the same clock.
axRconGuard::axRconGuard() {
	Clear();
}

void axRconGuard::Clear() {
	std::memset(static_cast<void *>(sources), 0, sizeof(sources));
	numSources = 0;
	shared = {};
}

int axRconGuard::IndexOf(const netadr_t &address) const {
	for (int i = 0; i < numSources; i++) {
		if (Sys_CompareNetAdrBase(sources[i].address, address)) {
			return i;
		}
	}
	return -1;
}

bool axRconGuard::Silenced(const source_t &source, int time) {
	// Differences, not stamps, so a clock that wraps does not lock for good.
	return source.silent && time - source.silentSince < source.silence;
}

int axRconGuard::Expired(int time) const {
	for (int i = 0; i < numSources; i++) {
		const source_t &source = sources[i];
		// Wrong zeroes the count when a silence starts, so such an entry is free as soon as the
		// silence ends.
		if (!Silenced(source, time) && (!source.wrong || time - source.firstWrong >= WRONG_WINDOW_MSEC)) {
			return i;
		}
	}
	return -1;
}

// Mirrors the choice of entry in Wrong without taking one: fresh stands for the entry Wrong would
// fill. The two must change together, or Allowed would judge by another entry than the one
// counted.
const axRconGuard::source_t &axRconGuard::Counting(const netadr_t &address, int time) const {
	static const source_t fresh = {};
	const int index = IndexOf(address);
	if (index >= 0) {
		return sources[index];
	}
	return numSources < MAX_SOURCES || Expired(time) >= 0 ? fresh : shared;
}

bool axRconGuard::Allowed(const netadr_t &address, int time) const {
	return !Silenced(Counting(address, time), time);
}

int axRconGuard::Wrong(const netadr_t &address, int time) {
	int index = IndexOf(address);
	if (index < 0 && numSources < MAX_SOURCES) {
		index = numSources++;
	} else if (index < 0) {
		index = Expired(time);
	}
	source_t *source = &shared;
	if (index >= 0) {
		source = &sources[index];
		// An entry taken over from another address is wiped; the address's own entry keeps its
		// count.
		if (!Sys_CompareNetAdrBase(source->address, address)) {
			*source = {};
			source->address = address;
		}
	}
	if (source->silent && !Silenced(*source, time)) {
		source->silent = false;
		source->wrong = 0;
	}
	// The window runs from the first wrong password, not the latest: after one at 0 ms, another at
	// 60000 starts a new count.
	if (source->wrong && time - source->firstWrong >= WRONG_WINDOW_MSEC) {
		source->wrong = 0;
	}
	if (!source->wrong) {
		source->firstWrong = time;
	}
	// The first four in a window return 0; the fifth starts the silence.
	if (++source->wrong < WRONG_LIMIT) {
		return 0;
	}
	source->wrong = 0;
	source->silent = true;
	source->silentSince = time;
	source->silence = source == &shared ? SHARED_SILENCE_MSEC : SILENCE_MSEC;
	return source->silence;
}
