#ifndef VORN3_PLATFORM_SYS_H
#define VORN3_PLATFORM_SYS_H

#include "lib/core/Lib.h"

// The platform's system services.
class axSys {
public:
	virtual ~axSys() = default;

	// Prints on the platform's debug output.
	virtual void DebugPrintf(const char *fmt, ...) AX_PRINTF_LIKE(2, 3) = 0;
};

#endif
