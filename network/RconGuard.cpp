// The table of wrong remote-console passwords and the pause it imposes.
#include "network/RconGuard.h"

#include <cstring>

axRconGuard::axRconGuard() {
	Clear();
}

void axRconGuard::Clear() {
	std::memset(static_cast<void *>(sources), 0, sizeof(sources));
	numSources = 0;
}

int axRconGuard::IndexOf(const netadr_t &address) const {
	for (int i = 0; i < numSources; i++) {
		if (Sys_CompareNetAdrBase(sources[i].address, address)) {
			return i;
		}
	}
	return -1;
}

bool axRconGuard::Allowed(const netadr_t &address, int time) const {
	const int index = IndexOf(address);
	const source_t *source = index < 0 ? nullptr : &sources[index];
	// Differences, not stamps, so a clock that wraps does not lock for good.
	return !source || !source->silent || time - source->silentSince >= SILENCE_MSEC;
}

bool axRconGuard::Wrong(const netadr_t &address, int time) {
	const int index = IndexOf(address);
	source_t *source = index < 0 ? nullptr : &sources[index];
	if (!source) {
		if (numSources < MAX_SOURCES) {
			source = &sources[numSources++];
		} else {
			// The guesser heard from least recently gives way.
			source = &sources[0];
			for (int i = 1; i < MAX_SOURCES; i++) {
				if (time - sources[i].lastWrong > time - source->lastWrong) {
					source = &sources[i];
				}
			}
		}
		*source = {};
		source->address = address;
		source->firstWrong = time;
	}
	if (source->silent && time - source->silentSince >= SILENCE_MSEC) {
		source->silent = false;
		source->wrong = 0;
	}
	if (source->wrong && time - source->firstWrong >= WRONG_WINDOW_MSEC) {
		source->wrong = 0;
	}
	if (!source->wrong) {
		source->firstWrong = time;
	}
	source->lastWrong = time;
	if (++source->wrong < WRONG_LIMIT) {
		return false;
	}
	source->wrong = 0;
	source->silent = true;
	source->silentSince = time;
	return true;
}
