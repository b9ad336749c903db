// The library's clocks.
#ifndef VORN3_PORT_VITREO_LIBCLOCK_H
#define VORN3_PORT_VITREO_LIBCLOCK_H

#include <cstdint>

// The library's clocks. Times of day come from a monotonic clock in 64
// bits, so neither a clock change nor a large count of seconds disturbs
// timers, sleeps or frame deltas.

namespace vitreo {

int64_t wallClockMillis();
uint64_t wallClockMicros();
double wallClockSeconds();
// The E-clock counter in seconds; 0 without the timer device.
double elapsedEClockSeconds();
// 700: the milliseconds of the time of day, cut to 32 bits; else 0.
int32_t queryTimeMs(int32_t what);

}

#endif
