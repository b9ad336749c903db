#ifndef VORN3_TESTS_SUPPORT_RECORDINGSYS_H
#define VORN3_TESTS_SUPPORT_RECORDINGSYS_H

#include <string>

#include "platform/Sys.h"

// A system object that keeps its debug output.
class axRecordingSys : public axSys {
public:
	void DebugPrintf(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);

	std::string debugPrinted;
};

axRecordingSys &TestSys();

#endif
