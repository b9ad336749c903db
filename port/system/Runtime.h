// The C runtime's clock and sleep, usable before any library is opened.
#ifndef VORN3_PORT_SYSTEM_RUNTIME_H
#define VORN3_PORT_SYSTEM_RUNTIME_H

#include <cstdint>

// The C runtime's clock and sleep, which the target's runtime builds on
// timer.device; usable before any library is opened.

namespace aos {

struct timeVal_t {
	uint32_t seconds;
	uint32_t micros;
};

// A clock that never goes back.
void TimeOfDay(timeVal_t *time);
void MicroSleep(uint64_t micros);

}

#endif
