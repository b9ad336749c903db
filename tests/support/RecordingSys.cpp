// The recording system object's debug output, and the one every test program installs.
#include "tests/support/RecordingSys.h"

#include <cstdarg>
#include <cstdio>

void axRecordingSys::DebugPrintf(const char *fmt, ...) {
	va_list args;
	va_start(args, fmt);
	DebugVPrintf(fmt, args);
	va_end(args);
}

void axRecordingSys::DebugVPrintf(const char *fmt, va_list args) {
	char text[4096];
	std::vsnprintf(text, sizeof(text), fmt, args);
	debugPrinted += text;
	std::fputs(text, stderr);
}

axRecordingSys &TestSys() {
	static axRecordingSys sys;
	return sys;
}
