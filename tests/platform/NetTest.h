// axNetTest: the socket code's tests with the recording common object and variable system.
#ifndef VORN3_TESTS_PLATFORM_NETTEST_H
#define VORN3_TESTS_PLATFORM_NETTEST_H

#include <gtest/gtest.h>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "tests/support/RecordingCommon.h"

// The socket code's prints and errors go to the recording common object;
// the variable system is up for net_ip.
class axNetTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		if (!cvarSystem->IsInitialized()) {
			cmdSystem->Init();
			cvarSystem->Init();
			axCVar::RegisterPending();
		}
	}
	void SetUp() override {
		engineCommon = common;
		common = &*recording;
	}
	void TearDown() override {
		common = engineCommon;
		cvarSystem->SetCVarString("net_ip", "localhost");
	}

	axCommonRecording recording;
	axCommon *engineCommon = nullptr;
};

#endif
