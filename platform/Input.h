// Platform events, the key and mouse services and the polled input lists.
#ifndef VORN3_PLATFORM_INPUT_H
#define VORN3_PLATFORM_INPUT_H

#include <cstdint>

// Platform events and the turning of the media library's events into them,
// with the polled input lists that the user-command generator reads.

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

// Actions of the polled mouse list: buttons 1 to 8 (value 1 pressed, 0
// released), relative motion, and wheel notches (+1 up, -1 down).
enum sysMouseAction_t {
	M_ACTION1 = 0,
	M_ACTION8 = 7,
	M_DELTAX = 8,
	M_DELTAY = 9,
	M_DELTAZ = 10,
};

// Joystick axes the polled joystick list keeps.
constexpr int MAX_JOYSTICK_AXES = 4;

// Once the window is open: keyboard modes of the media library and the
// growth of the polled lists; the shutdown frees the lists.
void Sys_InitInput();
void Sys_ShutdownInput();

// Once a frame: the terminal's finished line becomes a queued console
// event, and the media library's events are pumped.
void Sys_GenerateEvents();
// The next event; type SE_NONE when there are no more.
sysEvent_t Sys_GetEvent();
// Drops every queued event but the console lines, which keep their order,
// and empties the polled lists.
void Sys_ClearEvents();
// Queues a console command as an event that comes back from Sys_GetEvent.
void Sys_QueueConsoleCommand(const char *text);

// The character that opens the console in the chosen keyboard layout, 0
// when in_ignoreConsoleKey is set.
unsigned char Sys_GetConsoleKey(bool shifted);
unsigned char Sys_GetConsoleKeyForLayout(bool shifted);
// Grabs the mouse and hides its cursor, or releases it.
void Sys_GrabMouseCursor(bool grab);
// Grabs the mouse unless it is grabbed already or the window lacks the input
// focus: a grab would take the pointer from the window the user works in.
void Sys_HoldMouseCursor();
unsigned char Sys_MapCharForKey(int key);
void Sys_InitScanTable();
// Names of the scan-code keys 256 to 307; null or -1 for anything else.
const char *Sys_ScanCodeKeyName(int key);
int Sys_ScanCodeKeyForName(const char *name);

// The polled lists: entries stay until the reader ends the list. Each
// Return gives false when n is past the last entry. The appends and these
// reads are kept apart by critical section 0: the reader holds it.
int Sys_PollKeyboardInputEvents();
bool Sys_ReturnKeyboardInputEvent(int n, int &key, bool &down);
void Sys_EndKeyboardInputEvents();
int Sys_PollMouseInputEvents();
bool Sys_ReturnMouseInputEvent(int n, int &action, int &value);
void Sys_EndMouseInputEvents();
int Sys_PollJoystickAxisEvents();
bool Sys_ReturnJoystickAxisEvent(int n, int &axis, int &value);
void Sys_EndJoystickAxisEvents();

#endif
