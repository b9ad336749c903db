// Which setting group a "cvar read" or "cvar write" event is for.
#include "gui/CvarGroupEvent.h"

#include <cstring>

cvarGroupEvent_t GUI_CvarGroupEvent(const char *eventName, const char *group) {
	static const char readPrefix[] = "cvar read ";
	static const char writePrefix[] = "cvar write ";
	if (!strncmp(eventName, readPrefix, sizeof(readPrefix) - 1)) {
		return strcmp(eventName + sizeof(readPrefix) - 1, group) ? CVAR_EVENT_NONE : CVAR_EVENT_READ;
	}
	if (!strncmp(eventName, writePrefix, sizeof(writePrefix) - 1)) {
		return strcmp(eventName + sizeof(writePrefix) - 1, group) ? CVAR_EVENT_NONE : CVAR_EVENT_WRITE;
	}
	return CVAR_EVENT_NONE;
}
