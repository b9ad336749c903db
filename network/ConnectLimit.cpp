// The table of recent connecters and the connects each may still make.
#include "network/ConnectLimit.h"

#include <cstring>

axConnectLimit::axConnectLimit() {
	Clear();
}

void axConnectLimit::Clear() {
	std::memset(static_cast<void *>(sources), 0, sizeof(sources));
	numSources = 0;
	shared = {};
}

axConnectLimit::source_t &axConnectLimit::Counting(const netadr_t &address, int time) {
	source_t *expired = nullptr;
	for (int i = 0; i < numSources; i++) {
		if (Sys_CompareNetAdrBase(sources[i].address, address)) {
			return sources[i];
		}
		// Differences, not stamps, so a clock that wraps does not hold for good.
		if (!expired && time - sources[i].first >= WINDOW_MSEC) {
			expired = &sources[i];
		}
	}
	source_t *source = numSources < MAX_SOURCES ? &sources[numSources++] : expired;
	if (!source) {
		return shared;
	}
	*source = {};
	source->address = address;
	source->first = time;
	return *source;
}

bool axConnectLimit::Allow(const netadr_t &address, int time) {
	source_t &source = Counting(address, time);
	if (time - source.first >= WINDOW_MSEC) {
		source.first = time;
		source.count = 0;
	}
	if (source.count >= LIMIT) {
		return false;
	}
	source.count++;
	return true;
}
