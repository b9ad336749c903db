// The declaration tests' fixture: the manager over the files a test adds.
#ifndef VORN3_TESTS_FRAMEWORK_DECL_DECLTEST_H
#define VORN3_TESTS_FRAMEWORK_DECL_DECLTEST_H

#include <string>

#include "framework/decl/DeclManagerLocal.h"
#include "framework/services/Game.h"
#include "game/framework/GameCVars.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/LeastScripts.h"

// The declaration manager started as start-up and the game start it, over
// the files the test adds first; shut down again after the test.
class axDeclTest : public axFrameworkTest {
protected:
	// The variable system of the test starts empty: the manager's variable
	// joins it as at start-up.
	void SetUp() override {
		axFrameworkTest::SetUp();
		cvarSystem->Register(&decl_show);
		// Read by the game's script compile and its report when the game starts,
		// and by its start for the configuration's default bindings.
		cvarSystem->Register(&g_disasm);
		cvarSystem->Register(&g_lms_bind_run_once);
		cvarSystem->Register(&developer);
	}
	void TearDown() override {
		declManager->Shutdown();
		axFrameworkTest::TearDown();
	}

	void StartDecls() {
		files.AddFile(LEAST_SCRIPT_DEFS_PATH, LEAST_SCRIPT_DEFS);
		files.AddFile(LEAST_SCRIPT_MAIN_PATH, LEAST_SCRIPT_MAIN);
		declManager->Init();
		game->Init();
	}

	// The declaration of the given kind; null when there is none.
	template <class T> const T *Find(axDeclType type, const char *name) {
		return static_cast<const T *>(declManager->FindType(type, name, false));
	}

	// What the command printed.
	std::string Printed(const char *command) {
		common->printed.clear();
		Run(command);
		return common->printed;
	}

	bool Warned(const std::string &part) const {
		for (const std::string &warning : TestCommon().warnings) {
			if (warning.find(part) != std::string::npos) {
				return true;
			}
		}
		return false;
	}
};

#endif
