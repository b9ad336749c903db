// axEventDef, the named events game objects answer, and axEvent, the
// record of one queued call.
#ifndef VORN3_GAME_FRAMEWORK_EVENT_H
#define VORN3_GAME_FRAMEWORK_EVENT_H

#include "game/framework/EventArgs.h"
#include "lib/core/LinkList.h"

class axClass;
class axTypeInfo;
class axSaveGame;
class axRestoreGame;

const int MAX_EVENTS = 4096;
const int MAX_EVENTSPERFRAME = 4096;
// Longest string argument, its terminator included.
const int MAX_STRING_LEN = 128;

// A named call that any game object may answer, with its argument format and
// result type. Definitions are static objects numbered in construction
// order; an error in one is kept and raised when the event system starts.
class axEventDef {
public:
	axEventDef(const char *command, const char *formatspec = nullptr, char returnType = 0);

	const char *GetName() const { return name; }
	const char *GetArgFormat() const { return formatspec; }
	unsigned int GetFormatspecIndex() const { return formatspecIndex; }
	char GetReturnType() const { return returnType; }
	int GetNumArgs() const { return numargs; }
	int GetArgSize() const { return argsize; }
	int GetArgOffset(int arg) const { return argOffset[arg]; }
	int GetEventNum() const { return eventnum; }

	static int NumEventCommands();
	static const axEventDef *GetEventCommand(int eventnum);
	static const axEventDef *FindEvent(const char *name);
	// The message of the last definition error; null when every definition is sound.
	static const char *DefinitionError();

	// Bytes an argument of the format character takes in a data block; 0 for
	// a character that is no format.
	static int ArgSize(char format);

private:
	static void SetError(const char *fmt, ...);

	const char *name;
	const char *formatspec;
	unsigned int formatspecIndex = 0;
	int returnType;
	int numargs = 0;
	int argsize = 0;
	int argOffset[D_EVENT_MAXARGS] = {};
	int eventnum = 0;

	friend class axEvent;
};

// A call queued for a later game time: the event, a private copy of its
// arguments, the target and the due time. Records come from a fixed pool and
// argument blocks from a block pool, so posting allocates nothing.
class axEvent {
public:
	axEvent();

	static axEvent *Alloc(const axEventDef *evdef, int numargs, const axEventArg **args);
	// Checks the records against the format and copies their values into words.
	static void CopyArgs(const axEventDef *evdef, int numargs, const axEventArg **args, eventWord_t data[D_EVENT_MAXARGS]);

	void Free();
	void Schedule(axClass *obj, const axTypeInfo *type, int time);
	unsigned char *GetData() { return data; }

	static void CancelEvents(const axClass *obj, const axEventDef *evdef = nullptr);
	static void ClearEventList();
	static void ServiceEvents();
	static void Init();
	static void Shutdown();
	static bool IsInitialized();
	// Number of queued events, for reports and tests.
	static int NumQueuedEvents();

	static void Save(axSaveGame *savefile);
	static void Restore(axRestoreGame *savefile);

private:
	static axLinkList<axEvent> &QueueHead();
	// The first free record, out of the free list; null when none is left.
	static axEvent *TakeFree();
	static unsigned char *AllocData(int size);
	void ReadFrom(axRestoreGame *savefile);

	const axEventDef *eventdef = nullptr;
	unsigned char *data = nullptr;
	int time = 0;
	axClass *object = nullptr;
	const axTypeInfo *typeinfo = nullptr;
	axLinkList<axEvent> eventNode;
};

#endif
