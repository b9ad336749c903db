// axTimer, a stopwatch's accumulated time.
#ifndef VORN3_LIB_CORE_TIMER_H
#define VORN3_LIB_CORE_TIMER_H

#include <cstdint>

// A stopwatch's accumulated time in milliseconds. Starting and stopping it
// takes the platform's clock, which the base library does not reach; what it
// holds is added up by the timing report.
class axTimer {
public:
	enum state_t { TS_STARTED = 0, TS_STOPPED = 1 };

	axTimer() : state(TS_STOPPED), start(0), milliseconds(0) {}
	explicit axTimer(uint32_t ms) : state(TS_STOPPED), start(0), milliseconds(ms) {}

	uint32_t Milliseconds() const { return milliseconds; }
	void Clear() { milliseconds = 0; }
	axTimer &operator+=(const axTimer &other) {
		milliseconds += other.milliseconds;
		return *this;
	}

private:
	int32_t state;
	int32_t start;
	uint32_t milliseconds;
};

#endif
