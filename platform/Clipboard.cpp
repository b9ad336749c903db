// The clipboard that this platform lacks: nothing read, nothing kept.
#include "platform/Clipboard.h"

#include "platform/Terminal.h"

char *Sys_GetClipboardData() {
	Sys_Printf("Sys_GetClipboardData: no clipboard on this platform\n");
	return nullptr;
}

void Sys_SetClipboardData(const char *) {
	Sys_Printf("Sys_SetClipboardData: no clipboard on this platform\n");
}
