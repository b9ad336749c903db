// The framework tests' fixture: commands and variables over files in memory.
#ifndef VORN3_TESTS_FRAMEWORK_FRAMEWORKTEST_H
#define VORN3_TESTS_FRAMEWORK_FRAMEWORKTEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/services/NetworkFront.h"
#include "framework/session/Session.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingCommon.h"

// A session that reports a network game and does nothing else.
class axNetworkGameSession : public axQuietSession {
public:
	bool IsMultiplayer() override { return true; }
};

// The command and variable systems started as start-up leaves them, over a
// file system in memory (installed while it lives); everything is shut down
// again after the test.
class axFrameworkTest : public testing::Test {
public:
	// The candidates of one completion request.
	static std::vector<std::string> &Candidates() {
		static std::vector<std::string> candidates;
		return candidates;
	}
	static void Collect(const char *candidate) { Candidates().push_back(candidate); }

protected:
	void SetUp() override {
		axLib::cvarSystem = cvarSystem;
		cmdSystem->Init();
		cvarSystem->Init();
		common->Clear();
	}
	void TearDown() override {
		cvarSystem->Shutdown();
		cmdSystem->Shutdown();
		session = engineSession;
		networkFront->DisconnectFromServer();
		axLib::cvarSystem = nullptr;
	}

	// Appends the text and runs the buffer once.
	void Run(const char *text) {
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, text);
		cmdSystem->ExecuteCommandBuffer();
	}
	// Plays a network game until the test ends.
	void StartNetworkGame() { session = &networkGame; }

	axCommonRecording common;
	axMemoryFileSystem files;
	axNetworkGameSession networkGame;
	axSession *const engineSession = session;
};

#endif
