// The live timer, console and game-port services: the monotonic clock, raw
// keys to characters and SDL's joysticks.
#include <SDL.h>

#include "port/system/live/LiveState.h"

namespace aos::live {

namespace {

// One tick is one microsecond of MonotonicMicros, so this number has to change with that clock's
// unit.
constexpr uint32_t ECLOCK_FREQUENCY = 1000000;

// This is time on the monotonic clock: good for measuring intervals, but not a calendar date.
void GetSysTime(timeVal_t *time) {
	TimeOfDay(time);
}

uint32_t ReadEClock(eClockVal_t *value) {
	const uint64_t ticks = MonotonicMicros();
	// The low word alone wraps after 2^32 microseconds, about 71 minutes. A count of 4294967301
	// gives high 1 and low 5.
	value->high = static_cast<uint32_t>(ticks >> 32);
	value->low = static_cast<uint32_t>(ticks);
	return ECLOCK_FREQUENCY;
}

int32_t RawKeyConvert(const inputEvent_t *event, char *buffer, int32_t size, const keyMap_t *) {
	return ConvertRawKey(event, buffer, size);
}

// SDL's joysticks as the game ports: axes and hats give the directions,
// the first seven buttons red, blue, green, yellow, play, reverse, forward.
SDL_Joystick *joysticks[4];

uint32_t ReadJoyPort(uint32_t port) {
	// Keeps the index inside the four slots of joysticks. A port with nothing to read also gives
	// 0.
	if (port >= 4) {
		return 0;
	}
	if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
		return 0;
	}
	if (static_cast<int>(port) >= SDL_NumJoysticks()) {
		return 0;
	}
	// A joystick is opened at its first reading and then kept. A failed open leaves the slot null,
	// so the next call tries again.
	if (!joysticks[port]) {
		joysticks[port] = SDL_JoystickOpen(static_cast<int>(port));
		if (!joysticks[port]) {
			return 0;
		}
	}
	// The states below are only as new as the last update; calling it here spares the program an
	// SDL event loop.
	SDL_JoystickUpdate();
	SDL_Joystick *joystick = joysticks[port];
	// The type is judged by the buttons alone: five or more make a game controller, four or fewer
	// a joystick.
	uint32_t state = SDL_JoystickNumButtons(joystick) > 4 ? PORT_TYPE_GAME_CONTROLLER : PORT_TYPE_JOYSTICK;
	// Half of an axis's travel. A reading of 16384 still counts as centred, 16385 as a direction.
	constexpr Sint16 DEAD_ZONE = 16384;
	if (SDL_JoystickNumAxes(joystick) >= 2) {
		const Sint16 x = SDL_JoystickGetAxis(joystick, 0), y = SDL_JoystickGetAxis(joystick, 1);
		state |= x < -DEAD_ZONE ? PORT_LEFT : x > DEAD_ZONE ? PORT_RIGHT : 0;
		// SDL's vertical axis grows downwards, so negative values mean up.
		state |= y < -DEAD_ZONE ? PORT_UP : y > DEAD_ZONE ? PORT_DOWN : 0;
	}
	if (SDL_JoystickNumHats(joystick) >= 1) {
		const Uint8 hat = SDL_JoystickGetHat(joystick, 0);
		// The hat's bits are added to those of the axes. A diagonal sets two of them, so up and
		// right come together.
		state |= (hat & SDL_HAT_UP ? PORT_UP : 0) | (hat & SDL_HAT_DOWN ? PORT_DOWN : 0) |
			(hat & SDL_HAT_LEFT ? PORT_LEFT : 0) | (hat & SDL_HAT_RIGHT ? PORT_RIGHT : 0);
	}
	static const uint32_t buttons[] = {PORT_RED, PORT_BLUE, PORT_GREEN, PORT_YELLOW, PORT_PLAY, PORT_REVERSE,
		PORT_FORWARD};
	// Stops at the end of the table or of the joystick's own buttons, whichever comes first.
	for (int b = 0; b < 7 && b < SDL_JoystickNumButtons(joystick); b++) {
		state |= SDL_JoystickGetButton(joystick, b) ? buttons[b] : 0;
	}
	return state;
}

}

timerIFace_t timerInterface = AOS_INTERFACE(timerIFace_t, AOS_TIMER_ENTRIES);

consoleIFace_t consoleInterface = AOS_INTERFACE(consoleIFace_t, AOS_CONSOLE_ENTRIES);

lowLevelIFace_t lowLevelInterface = AOS_INTERFACE(lowLevelIFace_t, AOS_LOWLEVEL_ENTRIES);

}
