// axSys, the platform's system services, and the processor-feature flags.
#ifndef VORN3_PLATFORM_SYS_H
#define VORN3_PLATFORM_SYS_H

#include <cstdarg>
#include <cstdint>

#include "lib/core/Lib.h"
#include "platform/Input.h"

// Processor-feature flags of GetProcessorId.
enum axCPUFlags : int32_t {
	CPUFLAG_GENERIC = 0x2,
	CPUFLAG_MMX = 0x10,
	CPUFLAG_3DNOW = 0x20,
	CPUFLAG_SSE = 0x40,
	CPUFLAG_SSE2 = 0x80,
	CPUFLAG_SSE3 = 0x100,
	CPUFLAG_ALTIVEC = 0x200,
};

// The platform's system services, reached through the global sys. The
// slots keep their order; many have nothing to do on this platform.
class axSys {
public:
	virtual ~axSys() = default;

	// Prints on the platform's debug output.
	virtual void DebugPrintf(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	virtual void DebugVPrintf(const char *fmt, va_list args) = 0;
	virtual uint32_t GetMilliseconds() = 0;
	// CPUFLAG_GENERIC and the features the processor reports; CPUFLAG_SSE3
	// is never reported, CPUFLAG_ALTIVEC also whenever vectorUnitPresent is set.
	virtual int32_t GetProcessorId() = 0;
	virtual const char *GetProcessorString() = 0;
	// Processor options set when SSE is present; they change nothing on this platform.
	virtual void SetOptionFlagA(bool set) = 0;
	virtual void SetOptionFlagB(bool set) = 0;
	virtual const char *GetStateText() = 0;
	virtual bool IsStateClear() = 0;
	virtual bool AcquireMemoryRange(void *ptr, int size) = 0;
	virtual bool ReleaseMemoryRange(void *ptr, int size) = 0;

	// Code modules cannot be loaded here: the handle is always 0 and no symbol is found.
	virtual intptr_t DLL_Load(const char *path) = 0;
	virtual void *DLL_GetProcAddress(intptr_t handle, const char *symbol) = 0;
	virtual void DLL_Unload(intptr_t handle) = 0;
	// The module file name of a base name, cut to the buffer.
	virtual void DLL_GetFileName(const char *baseName, char *out, int maxLength) = 0;

	// Synthesised input: button 1 is the key MOUSE1.
	virtual sysEvent_t MakeMouseButtonEvent(int button, bool down) = 0;
	virtual sysEvent_t MakeMouseMoveEvent(int dx, int dy) = 0;
	virtual sysEvent_t MakeJoystickAxisEvent(int axis, int value) = 0;

	// Opens a web address through the "openurl.sh" script; with doExit the
	// script runs at the exit and a quit is asked for.
	virtual void OpenURL(const char *url, bool doExit) = 0;
	virtual void StartProcess(const char *commandLine, bool doExit) = 0;
	// A processor clock of fine ticks for stopwatches: only differences of
	// two readings mean anything.
	virtual uint64_t GetClockTicks() = 0;
};

extern axSys *sys;

// The platform's hook into start-up, before the processor selection; this
// platform has nothing to do there.
void Sys_InitPlatformHook();

// The time stamp (seconds since the epoch) as the save-game lists show it,
// in local time and the order of sys_lang; the buffer is shared by every call.
const char *Sys_TimeStampToStr(int64_t timeStamp);

#endif
