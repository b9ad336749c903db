// The model tests' start-up and teardown, printed commands, listings and warnings.
#include "tests/renderer/models/ModelTest.h"

#include "renderer/trisurf/TriSurf.h"
#include "tests/support/DeclaredVariables.h"

namespace {
// Only the registration matters, not the pointer. It happens during static initialisation, before
// the tests run, and the test library then owns the environment.
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new axDeclaredVariablesEnvironment);
}

void ModelTest::SetUp() {
	savedSession = session;
	session = &quietSession;
	// Must come before the declaration manager starts, so that it finds the files. The recorded
	// output is cleared last, leaving each test only its own messages.
	AddDeclFiles();
	declManager->Init();
	R_InitTriSurfData();
	renderModelManager->Init();
	common->Clear();
}

void ModelTest::TearDown() {
	// Stops things in the reverse order of SetUp, so the models go while the triangle data and
	// declarations still exist.
	renderModelManager->Shutdown();
	R_ShutdownTriSurfData();
	declManager->Shutdown();
	session = savedSession;
}

std::string ModelTest::Printed(const char *command) {
	common->printed.clear();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, command);
	return common->printed;
}

std::string ModelTest::Listed(const axRenderModel *model) {
	common->printed.clear();
	model->List();
	return common->printed;
}

bool ModelTest::Warned(const std::string &part) const {
	for (const std::string &warning : TestCommon().warnings) {
		if (warning.find(part) != std::string::npos) {
			return true;
		}
	}
	return false;
}
