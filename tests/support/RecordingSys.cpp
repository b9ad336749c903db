#include "tests/support/RecordingSys.h"

#include <cstdarg>
#include <cstdio>

void axRecordingSys::DebugPrintf(const char *fmt, ...) {
	char text[4096];
	va_list args;
	va_start(args, fmt);
	std::vsnprintf(text, sizeof(text), fmt, args);
	va_end(args);
	debugPrinted += text;
	std::fputs(text, stderr);
}

axRecordingSys &TestSys() {
	static axRecordingSys sys;
	return sys;
}
