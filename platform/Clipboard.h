// Sys_GetClipboardData and Sys_SetClipboardData.
#ifndef VORN3_PLATFORM_CLIPBOARD_H
#define VORN3_PLATFORM_CLIPBOARD_H

// The system clipboard; this platform has none: reads give null, writes are
// dropped. A text read comes from the engine heap and goes back with Mem_Free.
char *Sys_GetClipboardData();
void Sys_SetClipboardData(const char *text);

#endif
