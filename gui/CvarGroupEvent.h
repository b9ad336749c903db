// The events that make a group of setting windows read or write at once.
#ifndef VORN3_GUI_CVARGROUPEVENT_H
#define VORN3_GUI_CVARGROUPEVENT_H

// The named events "cvar read " and "cvar write " followed by a group name
// make the setting windows of that group read or write their console
// variables at once.
enum cvarGroupEvent_t { CVAR_EVENT_NONE, CVAR_EVENT_READ, CVAR_EVENT_WRITE };

// Which of the two the event is for the group (compared with case).
cvarGroupEvent_t GUI_CvarGroupEvent(const char *eventName, const char *group);

#endif
