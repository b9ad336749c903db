// System memory as the machine classification sees it.
#ifndef VORN3_PLATFORM_MEMORY_H
#define VORN3_PLATFORM_MEMORY_H

// System memory as the machine classification sees it.
int Sys_SystemRamMB();
void Sys_SetPhysicalWorkMemory(int minBytes, int maxBytes);

#endif
