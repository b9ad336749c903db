// The polled keyboard, mouse and joystick lists the user-command generator
// reads each tic.
#include "platform/InputPoll.h"

#include "lib/core/List.h"
#include "platform/Input.h"
#include "platform/Threads.h"

namespace {

// Keeps three append-only lists of input entries: platform code adds to them, and the user-command
// generator reads them by index and then ends them. One template backs all three, and its count,
// not the storage size, says how many entries are current. Appending, clearing, freeing and
// setting the growth step take the critical section here. The Poll, Return and End functions take
// no lock, so the reader must hold it from Poll through End, or an entry added after its last read
// would be dropped unseen.
struct sysKeyPoll_t {
	int32_t key;
	bool down;
};

struct sysAxisPoll_t {
	int32_t action;
	int32_t value;
};

// Ending a list only drops its count: the storage stays for the next tic.
template <class T> class axPollList {
public:
	explicit axPollList(int granularity) : entries(granularity) {}

	int Num() const { return count; }
	const T &operator[](int index) const { return entries[index]; }
	// Slots left from earlier tics are overwritten before the list grows. After a tic of 3 entries
	// and End, the next three Adds reuse slots 0 to 2 and the fourth appends. The count therefore
	// never exceeds entries.Num().
	void Add(const T &entry) {
		if (count < entries.Num()) {
			entries[count] = entry;
		} else {
			entries.Append(entry);
		}
		count++;
	}
	void End() { count = 0; }
	void Free() {
		// The count must fall with the storage, or reads would index an empty list.
		entries.Clear();
		count = 0;
	}
	void SetGranularity(int granularity) { entries.SetGranularity(granularity); }

private:
	axList<T> entries;
	int count = 0;
};

axPollList<sysKeyPoll_t> keyboardPolls(16);
axPollList<sysAxisPoll_t> mousePolls(16);
axPollList<sysAxisPoll_t> joystickPolls(16);

}

void Sys_AddKeyboardPoll(int key, bool down) {
	axCriticalSectionLock lock;
	keyboardPolls.Add({key, down});
}

void Sys_AddMousePoll(int action, int value) {
	axCriticalSectionLock lock;
	mousePolls.Add({action, value});
}

void Sys_AddJoystickPoll(int axis, int value) {
	axCriticalSectionLock lock;
	joystickPolls.Add({axis, value});
}

void Sys_SetPollGranularity(int keyboard, int mouse, int joystick) {
	axCriticalSectionLock lock;
	keyboardPolls.SetGranularity(keyboard);
	mousePolls.SetGranularity(mouse);
	joystickPolls.SetGranularity(joystick);
}

// Drops unread entries but keeps the storage, unlike Sys_FreePolls.
void Sys_ClearPolls() {
	axCriticalSectionLock lock;
	keyboardPolls.End();
	mousePolls.End();
	joystickPolls.End();
}

void Sys_FreePolls() {
	axCriticalSectionLock lock;
	keyboardPolls.Free();
	mousePolls.Free();
}

int Sys_PollKeyboardInputEvents() {
	return keyboardPolls.Num();
}

bool Sys_ReturnKeyboardInputEvent(int n, int &key, bool &down) {
	// On false, the output arguments keep their old values.
	if (n < 0 || n >= keyboardPolls.Num()) {
		return false;
	}
	key = keyboardPolls[n].key;
	down = keyboardPolls[n].down;
	return true;
}

void Sys_EndKeyboardInputEvents() {
	keyboardPolls.End();
}

int Sys_PollMouseInputEvents() {
	return mousePolls.Num();
}

bool Sys_ReturnMouseInputEvent(int n, int &action, int &value) {
	if (n < 0 || n >= mousePolls.Num()) {
		return false;
	}
	action = mousePolls[n].action;
	value = mousePolls[n].value;
	return true;
}

void Sys_EndMouseInputEvents() {
	mousePolls.End();
}

int Sys_PollJoystickAxisEvents() {
	return joystickPolls.Num();
}

bool Sys_ReturnJoystickAxisEvent(int n, int &axis, int &value) {
	if (n < 0 || n >= joystickPolls.Num()) {
		return false;
	}
	// Joystick entries share the mouse entry type, so the axis number travels in the action field.
	axis = joystickPolls[n].action;
	value = joystickPolls[n].value;
	return true;
}

void Sys_EndJoystickAxisEvents() {
	joystickPolls.End();
}
