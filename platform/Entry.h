// The platform's part of the program entry.
#ifndef VORN3_PLATFORM_ENTRY_H
#define VORN3_PLATFORM_ENTRY_H

// Before anything else the program does: Xlib made thread-safe, the
// executable's path kept and the C locale set in the environment.
void Sys_EnterProgram(int argc, char **argv);

#endif
