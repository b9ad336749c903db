// axRecordingSys: a system object keeping its debug output, with processor flags and a clock.
#ifndef VORN3_TESTS_SUPPORT_RECORDINGSYS_H
#define VORN3_TESTS_SUPPORT_RECORDINGSYS_H

#include <string>
#include <vector>

#include "platform/Sys.h"

// A system object that keeps its debug output, reports the processor flags
// and the time a test sets and keeps the processor options it was given.
class axRecordingSys : public axSys {
public:
	void DebugPrintf(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void DebugVPrintf(const char *fmt, va_list args) override;
	uint32_t GetMilliseconds() override { return milliseconds; }
	// Advances by clockStep at every reading.
	uint64_t GetClockTicks() override { return clockTicks += clockStep; }
	int32_t GetProcessorId() override { return processorId; }
	const char *GetProcessorString() override { return "generic"; }
	void SetOptionFlagA(bool set) override { optionFlagA.push_back(set); }
	void SetOptionFlagB(bool set) override { optionFlagB.push_back(set); }
	const char *GetStateText() override { return ""; }
	bool IsStateClear() override { return true; }
	bool AcquireMemoryRange(void *, int) override { return true; }
	bool ReleaseMemoryRange(void *, int) override { return true; }
	intptr_t DLL_Load(const char *) override { return 0; }
	void *DLL_GetProcAddress(intptr_t, const char *) override { return nullptr; }
	void DLL_Unload(intptr_t) override {}
	void DLL_GetFileName(const char *, char *out, int maxLength) override {
		if (maxLength > 0) {
			out[0] = '\0';
		}
	}
	// Mouse button 1 is the key K_MOUSE1 (187), as on the platform.
	sysEvent_t MakeMouseButtonEvent(int button, bool down) override { return {SE_KEY, button + 186, down, 0, nullptr}; }
	sysEvent_t MakeMouseMoveEvent(int, int) override { return {}; }
	sysEvent_t MakeJoystickAxisEvent(int, int) override { return {}; }
	void OpenURL(const char *, bool) override {}
	void StartProcess(const char *, bool) override {}

	std::string debugPrinted;
	// The clock a test sets.
	uint32_t milliseconds = 0;
	uint64_t clockTicks = 0;
	uint64_t clockStep = 0;
	int32_t processorId = CPUFLAG_GENERIC;
	std::vector<bool> optionFlagA;
	std::vector<bool> optionFlagB;
};

axRecordingSys &TestSys();

#endif
