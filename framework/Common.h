#ifndef VORN3_FRAMEWORK_COMMON_H
#define VORN3_FRAMEWORK_COMMON_H

#include <cstdarg>

#include "lib/core/Lib.h"

// The common object: printing and errors for the whole engine.
class axCommon {
public:
	virtual ~axCommon() = default;

	// Prints to the console and the log.
	virtual void Printf(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	virtual void VPrintf(const char *fmt, va_list args) = 0;
	// Prints only in developer mode.
	virtual void DPrintf(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	virtual void Warning(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	virtual void DevWarning(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	// Abandons the current operation and returns to the main loop.
	[[noreturn]] virtual void Error(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
	// Shuts the engine down and ends the program.
	[[noreturn]] virtual void FatalError(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
};

#endif
