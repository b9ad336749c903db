#ifndef VORN3_TESTS_SUPPORT_RECORDINGSYS_H
#define VORN3_TESTS_SUPPORT_RECORDINGSYS_H

#include <string>
#include <vector>

#include "platform/Sys.h"

// A system object that keeps its debug output, reports the processor flags
// a test sets and keeps the processor options it was given.
class axRecordingSys : public axSys {
public:
	void DebugPrintf(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void DebugVPrintf(const char *fmt, va_list args) override;
	uint32_t GetMilliseconds() override { return 0; }
	void OpenURL(const char *, bool) override {}
	void StartProcess(const char *, bool) override {}
	int32_t GetProcessorId() override { return processorId; }
	void SetOptionFlagA(bool set) override { optionFlagA.push_back(set); }
	void SetOptionFlagB(bool set) override { optionFlagB.push_back(set); }

	std::string debugPrinted;
	int32_t processorId = CPUFLAG_GENERIC;
	std::vector<bool> optionFlagA;
	std::vector<bool> optionFlagB;
};

axRecordingSys &TestSys();

#endif
