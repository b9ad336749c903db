// The event loop: platform events dispatched, pushed, and written to or
// read from the journal.
#include "framework/EventLoop.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/KeyInput.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/session/Session.h"
#include "lib/core/Heap.h"
#include "platform/Threads.h"

static axCVar com_journal("com_journal", "0", CVAR_INIT | CVAR_SYSTEM, "1 = record journal, 2 = play back journal", 0,
	2, axCmdSystem::CompleteIntegerRange<0, 2>);

static axEventLoop eventLoopLocal;
axEventLoop *eventLoop = &eventLoopLocal;

axEventLoop::axEventLoop()
	: journalFile(nullptr), journalDataFile(nullptr), initialTimeOffset(0), journalLevel(0), pushedEventsHead(0),
	  pushedEventsTail(0), pushedEvents(), overflowWarned(false) {}

void axEventLoop::Init() {
	initialTimeOffset = static_cast<int32_t>(Sys_Milliseconds());
	common->ApplyStartupVariable("journal", false);

	// Read once: a later change of the variable must not reach a journal
	// that was never opened.
	journalLevel = com_journal.GetInteger();
	if (journalLevel == 1) {
		common->Printf("Journaling events\n");
		journalFile = fileSystem->OpenFileWrite("journal.dat");
		journalDataFile = fileSystem->OpenFileWrite("journaldata.dat");
	} else if (journalLevel == 2) {
		common->Printf("Replaying journaled events\n");
		journalFile = fileSystem->OpenFileRead("journal.dat");
		journalDataFile = fileSystem->OpenFileRead("journaldata.dat");
	}
	if (journalLevel && (!journalFile || !journalDataFile)) {
		journalLevel = 0;
		com_journal.SetInteger(0);
		Shutdown();
		common->Printf("Couldn't open journal files\n");
	}
}

void axEventLoop::Shutdown() {
	// Closing a handle that never opened does nothing.
	fileSystem->CloseFile(journalFile);
	fileSystem->CloseFile(journalDataFile);
	journalFile = nullptr;
	journalDataFile = nullptr;
	journalLevel = 0;
}

int axEventLoop::Milliseconds() const {
	return static_cast<int>(Sys_Milliseconds()) - initialTimeOffset;
}

void axEventLoop::WriteJournalEvent(const sysEvent_t &event) {
	// Field by field: the data pointer's slot holds four bytes of nothing.
	const int32_t record[5] = {event.type, event.value, event.value2, event.dataLength, 0};
	static_assert(sizeof(record) == JOURNAL_RECORD_SIZE, "a journal record is 20 bytes");
	if (journalFile->Write(record, sizeof(record)) != sizeof(record)) {
		common->FatalError("Error writing to journal file");
	}
	if (event.dataLength && journalFile->Write(event.data, event.dataLength) != event.dataLength) {
		common->FatalError("Error writing to journal file");
	}
}

sysEvent_t axEventLoop::ReadJournalEvent() {
	int32_t record[5];
	if (journalFile->Read(record, sizeof(record)) != sizeof(record)) {
		common->FatalError("Error reading from journal file");
	}
	sysEvent_t event = {record[0], record[1], record[2], record[3], nullptr};
	// The length comes from a file: it must fit in what the file still holds,
	// and a console line holds at least its end.
	if (event.dataLength < 0 || event.dataLength > journalFile->Length() - journalFile->Tell() ||
		(event.type == SE_CONSOLE && event.dataLength == 0)) {
		common->FatalError("Error reading from journal file");
	}
	// Only a console line carries data. A forged block on any other record
	// is passed over, never held: the empty event that ends a pass, or an
	// event whose handler leaves by an error, would lose it.
	if (event.type != SE_CONSOLE) {
		if (event.dataLength && journalFile->Seek(event.dataLength, FS_FROM_CURRENT) != 0) {
			common->FatalError("Error reading from journal file");
		}
		event.dataLength = 0;
		return event;
	}
	event.data = Mem_AllocZeroed(event.dataLength);
	if (journalFile->Read(event.data, event.dataLength) != event.dataLength) {
		Mem_Free(event.data);
		common->FatalError("Error reading from journal file");
	}
	// A console line is text; its end must be inside the block.
	static_cast<char *>(event.data)[event.dataLength - 1] = '\0';
	return event;
}

sysEvent_t axEventLoop::GetRealEvent() {
	if (journalLevel == 2) {
		return ReadJournalEvent();
	}
	sysEvent_t event = Sys_GetEvent();
	if (journalLevel == 1) {
		WriteJournalEvent(event);
	}
	return event;
}

void axEventLoop::PushEvent(const sysEvent_t &event) {
	if (pushedEventsHead - pushedEventsTail < MAX_PUSHED_EVENTS) {
		overflowWarned = false;
	} else {
		if (!overflowWarned) {
			overflowWarned = true;
			common->Printf("WARNING: Com_PushEvent overflow\n");
		}
		sysEvent_t &oldest = pushedEvents[pushedEventsHead & (MAX_PUSHED_EVENTS - 1)];
		Mem_Free(oldest.data);
		oldest.data = nullptr;
		pushedEventsTail++;
	}
	pushedEvents[pushedEventsHead & (MAX_PUSHED_EVENTS - 1)] = event;
	pushedEventsHead++;
}

sysEvent_t axEventLoop::NextEvent() {
	if (pushedEventsHead > pushedEventsTail) {
		return pushedEvents[pushedEventsTail++ & (MAX_PUSHED_EVENTS - 1)];
	}
	return GetRealEvent();
}

void axEventLoop::DispatchEvent(sysEvent_t &event) {
	if (event.type == SE_KEY) {
		axKeyInput::KeyEvent(event.value, event.value2 != 0);
	}
	if (event.type == SE_CONSOLE) {
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, static_cast<const char *>(event.data));
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "\n");
	} else if (session) {
		session->ProcessEvent(&event);
	}
	Mem_Free(event.data);
	event.data = nullptr;
}

void axEventLoop::RunEventLoop(bool commandExecution) {
	while (true) {
		if (commandExecution) {
			cmdSystem->ExecuteCommandBuffer();
		}
		sysEvent_t event = NextEvent();
		if (event.type == SE_NONE) {
			return;
		}
		DispatchEvent(event);
	}
}

void Com_PushEvent(const sysEvent_t &event) {
	eventLoop->PushEvent(event);
}
