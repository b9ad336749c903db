// The stand-in's timer.device: the system time and the E-clock.
#ifndef VORN3_PORT_SYSTEM_TIMER_H
#define VORN3_PORT_SYSTEM_TIMER_H

#include "port/system/Exec.h"
#include "port/system/Runtime.h"

// timer.device: the system time and the E-clock counter.

namespace aos {

constexpr int32_t TIMER_UNIT_ECLOCK = 2;

struct eClockVal_t {
	uint32_t high;
	uint32_t low;
};

struct timerIFace_t : interface_t {
	void (*GetSysTime)(timeVal_t *time);
	// Fills the counter and returns its ticks per second.
	uint32_t (*ReadEClock)(eClockVal_t *value);
};

// The entries, for a back end filling a record with its functions of the
// same names (AOS_INTERFACE).
#define AOS_TIMER_ENTRIES(ENTRY) ENTRY(GetSysTime) ENTRY(ReadEClock)


}

#endif
