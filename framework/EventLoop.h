// The event loop and its journal.
#ifndef VORN3_FRAMEWORK_EVENTLOOP_H
#define VORN3_FRAMEWORK_EVENTLOOP_H

#include <cstdint>

#include "platform/Input.h"

class axFile;

// The one place where platform events enter the engine; it can record them
// into a journal and replay a journal in place of the platform.
class axEventLoop {
public:
	static constexpr int MAX_PUSHED_EVENTS = 64;
	// One journal record: the event's four numbers and a pointer-sized slot
	// written as four bytes, whatever the host's pointer size.
	static constexpr int JOURNAL_RECORD_SIZE = 20;

	axEventLoop();

	void Init();
	void Shutdown();

	// Runs queued commands and dispatches events until none is left.
	void RunEventLoop(bool commandExecution = true);
	// The ring takes ownership of the event's data.
	void PushEvent(const sysEvent_t &event);
	sysEvent_t NextEvent();
	sysEvent_t GetRealEvent();
	void DispatchEvent(sysEvent_t &event);

	// Platform milliseconds since Init.
	int Milliseconds() const;
	// 0 off, 1 recording, 2 replaying; fixed by Init.
	int JournalLevel() const { return journalLevel; }
	// The file that holds the configuration files while journaling, or null.
	axFile *JournalDataFile() const { return journalDataFile; }

private:
	void WriteJournalEvent(const sysEvent_t &event);
	sysEvent_t ReadJournalEvent();

	axFile *journalFile;
	axFile *journalDataFile;
	int32_t initialTimeOffset;
	int32_t journalLevel;
	int32_t pushedEventsHead;
	int32_t pushedEventsTail;
	sysEvent_t pushedEvents[MAX_PUSHED_EVENTS];
	bool overflowWarned;
};

extern axEventLoop *eventLoop;

// The event loop's push, under the name the rest of the engine uses.
void Com_PushEvent(const sysEvent_t &event);

#endif
