// axRecordingCommon: a common object that keeps what was printed, warned and raised.
#ifndef VORN3_TESTS_SUPPORT_RECORDINGCOMMON_H
#define VORN3_TESTS_SUPPORT_RECORDINGCOMMON_H

#include <string>
#include <vector>

#include "framework/Common.h"
#include "lib/core/Exception.h"
#include "lib/core/PrintRedirect.h"

class axSession;

// Thrown by the recording common object's FatalError, so a test can see that
// the program would have ended.
class axRecordedFatalError : public axException {
public:
	using axException::axException;
};

// A common object that keeps what was printed, warned and raised. Error
// stops the session it is given, as the engine's does, then throws
// axException; FatalError throws axRecordedFatalError.
class axRecordingCommon : public axCommon {
public:
	// The engine's running does not happen in tests.
	void Init(int, const char *const *) override {}
	void Shutdown() override {}
	[[noreturn]] void Quit() override;
	bool IsInitialized() const override { return false; }
	void Frame() override {}
	void GUIFrame(bool, bool) override {}
	void Async() override {}
	void ApplyStartupVariable(const char *, bool) override {}
	// The last tool asked for, and the spawn arguments it was given.
	void StartEditorTool(int flags, const axDict *args) override {
		editorToolFlags = flags;
		editorToolArgs = args;
	}
	void SetEditorToolActive(bool) override {}
	void WriteConfigToFile(const char *) override {}
	void WriteFlaggedCVarsToFile(const char *, int32_t, const char *) override {}
	void StartOutputRedirect(char *buffer, int size, redirectFlush_t flush) override {
		redirect.Start(buffer, size, flush);
	}
	void EndOutputRedirect() override { redirect.End(); }
	void PrintWarnings() override {}
	void ClearWarnings(const char *) override {}
	const char *KeyNamesForBinding(const char *) override { return ""; }
	const char *BindingForKey(const char *) override { return nullptr; }
	int ButtonState(int) override { return 0; }
	int KeyState(int) override { return 0; }
	// The language table a test fills; empty, every key is its own text.
	const axLangDict *GetLanguageDict() override;
	bool SetCallback(int, callback_t, void *) override { return false; }
	bool GetAdditionalFunction(int, additionalFunction_t *, void **) override { return false; }

	void Printf(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void VPrintf(const char *fmt, va_list args) override;
	void DevPrintf(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void Warning(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void DevWarning(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	[[noreturn]] void Error(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	[[noreturn]] void FatalError(const char *fmt, ...) override AX_PRINTF_LIKE(2, 3);
	void SetRefreshOnPrint(bool set) override { refreshOnPrint.push_back(set); }

	void Clear();

	std::string printed;
	std::string devPrinted;
	std::vector<std::string> warnings;
	std::vector<std::string> devWarnings;
	std::vector<std::string> errors;
	std::vector<std::string> fatalErrors;
	// Every SetRefreshOnPrint value, in order.
	std::vector<bool> refreshOnPrint;
	int editorToolFlags = 0;
	const axDict *editorToolArgs = nullptr;
	// The session an Error stops before it throws, as the engine's Error
	// stops the running one: a test of code that runs in a level gives one
	// whose stop shuts the map down, so a caught error meets what a
	// player's meets. None by default; each test starts without one.
	axSession *errorSession = nullptr;
	// The table GetLanguageDict gives, for a test to fill; emptied by Clear.
	axLangDict &LanguageDict();

private:
	axLangDict *languageDict = nullptr;
	// Prints go here instead of printed while a redirection runs.
	axPrintRedirect redirect;
};

// The recording common object of the test program, installed as
// axLib::common by the test entry.
axRecordingCommon &TestCommon();

// Clears the test program's recording common object for one test and
// clears it again when the test ends, the error's session too.
class axCommonRecording {
public:
	axCommonRecording() { Reset(); }
	~axCommonRecording() { Reset(); }
	axRecordingCommon *operator->() { return &TestCommon(); }
	axRecordingCommon &operator*() { return TestCommon(); }

private:
	static void Reset() {
		TestCommon().Clear();
		TestCommon().errorSession = nullptr;
	}
};

#endif
