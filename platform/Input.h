#ifndef VORN3_PLATFORM_INPUT_H
#define VORN3_PLATFORM_INPUT_H

#include <cstdint>

// Platform events and the turning of the media library's events into them.

enum sysEventType_t {
	SE_NONE = 0,
	SE_KEY = 1,
	SE_CHAR = 2,
	SE_MOUSE = 3,
	SE_JOYSTICK_AXIS = 5,
	SE_CONSOLE = 7,
};

// The data block, when there is one, comes from the engine heap and belongs
// to whoever holds the event.
struct sysEvent_t {
	int32_t type;
	int32_t value;
	int32_t value2;
	int32_t dataLength;
	void *data;
};

// Once a frame: the terminal's finished line becomes a queued console
// event, and the media library's events are pumped.
void Sys_GenerateEvents();
// The next event; type SE_NONE when there are no more.
sysEvent_t Sys_GetEvent();
void Sys_ClearEvents();
// Queues a console command as an event that comes back from Sys_GetEvent.
void Sys_QueueConsoleCommand(const char *text);
void Sys_InitScanTable();

#endif
