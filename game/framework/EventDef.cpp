// axEventDef's construction and checks: argument sizes by format, the
// numbered list of events, lookup by name and the deferred error.
#include <cstdarg>

#include "game/framework/Event.h"

// Sizes of the packed arguments. A trace is a presence byte, the 108-byte
// trace record of the 32-bit layout and the 128-byte material name slot.
const int EVENT_TRACE_RECORD_SIZE = 108;
const int EVENT_TRACE_SIZE = 1 + EVENT_TRACE_RECORD_SIZE + MAX_STRING_LEN;
static_assert(EVENT_TRACE_SIZE == 237, "a trace argument takes 237 bytes");

static const axEventDef *eventDefList[MAX_EVENTS];
static int numEventDefs;

// Definition errors wait here until axEvent::Init raises them.
static bool eventError;
static char eventErrorMsg[128];

int axEventDef::ArgSize(char format) {
	switch (format) {
	case D_EVENT_INTEGER:
	case D_EVENT_FLOAT:
	case D_EVENT_ENTITY:
	case D_EVENT_ENTITY_NULL:
		return 4;
	case D_EVENT_VECTOR:
		return 12;
	case D_EVENT_STRING:
		return MAX_STRING_LEN;
	case D_EVENT_TRACE:
		return EVENT_TRACE_SIZE;
	default:
		return 0;
	}
}

void axEventDef::SetError(const char *fmt, ...) {
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(eventErrorMsg, sizeof(eventErrorMsg), fmt, args);
	va_end(args);
	eventError = true;
}

axEventDef::axEventDef(const char *command, const char *format, char returnType)
	: name(command), formatspec(format ? format : ""), returnType(returnType) {
	numargs = static_cast<int>(strlen(formatspec));
	if (numargs > D_EVENT_MAXARGS) {
		SetError("axEventDef::axEventDef : Too many args for '%s' event.", name);
		return;
	}

	unsigned int floatBits = 0;
	for (int i = 0; i < numargs; i++) {
		argOffset[i] = argsize;
		const int size = ArgSize(formatspec[i]);
		if (size == 0) {
			SetError("axEventDef::axEventDef : Invalid arg format '%s' string for '%s' event.", formatspec, name);
			return;
		}
		if (formatspec[i] == D_EVENT_FLOAT) {
			floatBits |= 1u << i;
		}
		argsize += size;
	}
	formatspecIndex = (1u << (8 + numargs)) | floatBits;

	// A name defined twice stands for one event when both agree.
	eventnum = numEventDefs;
	for (int i = 0; i < numEventDefs; i++) {
		const axEventDef *other = eventDefList[i];
		if (axStr::Compare(name, other->name) != 0) {
			continue;
		}
		if (axStr::Compare(formatspec, other->formatspec) != 0) {
			SetError("axEvent '%s' defined twice with same name but differing format strings ('%s'!='%s').", name,
				formatspec, other->formatspec);
			return;
		}
		if (returnType != other->returnType) {
			SetError("axEvent '%s' defined twice with same name but differing return types ('%c'!='%c').", name,
				returnType, other->returnType);
			return;
		}
		eventnum = other->eventnum;
		return;
	}

	if (numEventDefs >= MAX_EVENTS) {
		SetError("numEventDefs >= MAX_EVENTS");
		return;
	}
	eventDefList[numEventDefs++] = this;
}

int axEventDef::NumEventCommands() {
	return numEventDefs;
}

const axEventDef *axEventDef::GetEventCommand(int eventnum) {
	return eventDefList[eventnum];
}

const axEventDef *axEventDef::FindEvent(const char *name) {
	for (int i = 0; i < numEventDefs; i++) {
		if (axStr::Compare(eventDefList[i]->name, name) == 0) {
			return eventDefList[i];
		}
	}
	return nullptr;
}

const char *axEventDef::DefinitionError() {
	return eventError ? eventErrorMsg : nullptr;
}
