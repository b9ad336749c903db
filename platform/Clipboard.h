#ifndef VORN3_PLATFORM_CLIPBOARD_H
#define VORN3_PLATFORM_CLIPBOARD_H

// The system clipboard; this platform has none: reads give null, writes are dropped.
char *Sys_GetClipboardData();
void Sys_SetClipboardData(const char *text);

#endif
