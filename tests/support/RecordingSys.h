#ifndef VORN3_TESTS_SUPPORT_RECORDINGSYS_H
#define VORN3_TESTS_SUPPORT_RECORDINGSYS_H

#include <string>

#include "platform/Sys.h"

// A system object that keeps its debug output.
class axRecordingSys : public axSys {
public:
	void DebugPrintf(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void DebugVPrintf(const char *fmt, va_list args) override;
	uint32_t GetMilliseconds() override { return 0; }
	void OpenURL(const char *, bool) override {}
	void StartProcess(const char *, bool) override {}

	std::string debugPrinted;
};

axRecordingSys &TestSys();

#endif
