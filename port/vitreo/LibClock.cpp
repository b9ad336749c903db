// The library's wall clock, E-clock seconds and millisecond query.
#include "port/vitreo/LibClock.h"

#include "port/vitreo/LibState.h"

namespace vitreo {

// Reads the system's time of day in several units, and the E-clock as a separate source that needs
// the timer device.
uint64_t wallClockMicros() {
	aos::timeVal_t now;
	aos::TimeOfDay(&now);
	// Widened before multiplying: 5000 seconds are already 5000000000 microseconds, more than 32
	// bits hold.
	return uint64_t(now.seconds) * 1000000 + now.micros;
}

int64_t wallClockMillis() {
	return static_cast<int64_t>(wallClockMicros() / 1000);
}

double wallClockSeconds() {
	aos::timeVal_t now;
	aos::TimeOfDay(&now);
	return now.seconds + now.micros * 0.000001;
}

double elapsedEClockSeconds() {
	if (!ITimer) {
		return 0.0;
	}
	aos::eClockVal_t value;
	const uint32_t frequency = ITimer->ReadEClock(&value);
	if (frequency == 0) {
		return 0.0;
	}
	return (value.high * 4294967295.0 + value.low) / frequency;
}

int32_t queryTimeMs(int32_t what) {
	// The cut value wraps about every 49.7 days.
	return what == 700 ? static_cast<int32_t>(static_cast<uint32_t>(wallClockMillis())) : 0;
}

}
