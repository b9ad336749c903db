#include "tests/renderer/models/ModelTest.h"

#include "renderer/trisurf/TriSurf.h"

namespace {

class ModelEnvironment : public testing::Environment {
public:
	void SetUp() override {
		cmdSystem->Init();
		cvarSystem->Init();
		axLib::cvarSystem = cvarSystem;
		axCVar::RegisterPending();
	}
	void TearDown() override {
		cvarSystem->Shutdown();
		cmdSystem->Shutdown();
		axLib::cvarSystem = nullptr;
	}
};
testing::Environment *const environment = testing::AddGlobalTestEnvironment(new ModelEnvironment);

}

void ModelTest::SetUp() {
	savedSession = session;
	session = &quietSession;
	declManager->Init();
	R_InitTriSurfData();
	renderModelManager->Init();
	common->Clear();
}

void ModelTest::TearDown() {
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
