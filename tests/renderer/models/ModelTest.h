// ModelTest: the renderer's model side as start-up leaves it, over a file system in memory.
#ifndef VORN3_TESTS_RENDERER_MODELS_MODELTEST_H
#define VORN3_TESTS_RENDERER_MODELS_MODELTEST_H

#include <gtest/gtest.h>

#include <string>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/session/Session.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"
#include "tests/support/RecordingCommon.h"

// The renderer's model side as start-up leaves it: declarations, triangle
// surfaces and the model manager over a file system in memory. The variable
// system stays up for the whole program (the declared variables point into
// it); everything else starts and stops around each test.
class ModelTest : public testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;
	// Files the declarations are registered from.
	virtual void AddDeclFiles() {}

	// Runs a console command at once and gives back what it printed.
	std::string Printed(const char *command);
	// The model's line of the model list.
	std::string Listed(const axRenderModel *model);
	bool Warned(const std::string &part) const;

	axCommonRecording common;
	axMemoryFileSystem files;
	axQuietSession quietSession;
	axSession *savedSession = nullptr;
};

#endif
