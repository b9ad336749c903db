// Giving back every slot of the space shooter's pools before and after a test.
#ifndef VORN3_TESTS_SUPPORT_SSDSLOTS_H
#define VORN3_TESTS_SUPPORT_SSDSLOTS_H

#include "gui/arcade/SSDPools.h"

// The space shooter's pools outlive every window: tests and benchmarks give
// every slot back before and after their own.
template <class Pool> void ReleaseSSDPool(Pool &pool) {
	for (auto &entry : pool.entries) {
		entry.allocated = false;
	}
}

inline void ReleaseAllSSDSlots() {
	ReleaseSSDPool(ssdAsteroids);
	ReleaseSSDPool(ssdAstronauts);
	ReleaseSSDPool(ssdExplosions);
	ReleaseSSDPool(ssdPoints);
	ReleaseSSDPool(ssdProjectiles);
	ReleaseSSDPool(ssdPowerups);
}

#endif
