// The recording timer, console and game-port services, on the test's clock
// and joystick states.
#include "port/system/record/RecordState.h"

namespace aos::record {

namespace {

uint32_t joyPorts[4];

void GetSysTime(timeVal_t *time) {
	Note("GetSysTime");
	TimeOfDay(time);
}

uint32_t ReadEClock(eClockVal_t *value) {
	// The factor is 1, so a tick is a microsecond; the integer division is exact only for whole
	// megahertz. The count is split into 32-bit halves: 5000000000 gives high 1 and low 705032704.
	const uint64_t ticks = ClockMicros() * (ECLOCK_FREQUENCY / 1000000);
	value->high = static_cast<uint32_t>(ticks >> 32);
	value->low = static_cast<uint32_t>(ticks);
	Note("ReadEClock", {value->high, value->low});
	return ECLOCK_FREQUENCY;
}

int32_t RawKeyConvert(const inputEvent_t *event, char *buffer, int32_t size, const keyMap_t *map) {
	// The key map is noted only as given (1) or not (0); the conversion does not receive it.
	Note("RawKeyConvert", {event->inputClass, event->code, event->qualifier, size, map ? 1 : 0});
	return ConvertRawKey(event, buffer, size);
}

uint32_t ReadJoyPort(uint32_t port) {
	// Ports from 4 up read as 0, and SetJoyPort ignores them, so neither goes past the array.
	const uint32_t state = port < 4 ? joyPorts[port] : 0;
	Note("ReadJoyPort", {port, state});
	return state;
}

}

timerIFace_t timerInterface = AOS_INTERFACE(timerIFace_t, AOS_TIMER_ENTRIES);

consoleIFace_t consoleInterface = AOS_INTERFACE(consoleIFace_t, AOS_CONSOLE_ENTRIES);

lowLevelIFace_t lowLevelInterface = AOS_INTERFACE(lowLevelIFace_t, AOS_LOWLEVEL_ENTRIES);

void SetJoyPort(uint32_t port, uint32_t state) {
	if (port < 4) {
		joyPorts[port] = state;
	}
}

void ResetJoyPorts() {
	for (uint32_t &state : joyPorts) {
		state = 0;
	}
}

}
