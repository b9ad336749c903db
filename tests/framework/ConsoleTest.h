// The console tests' fixture: the key table, files and a recording renderer.
#ifndef VORN3_TESTS_FRAMEWORK_CONSOLETEST_H
#define VORN3_TESTS_FRAMEWORK_CONSOLETEST_H

#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "framework/services/RenderSystem.h"
#include "tests/framework/InputTest.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingRenderSystem.h"

// The key table up, files in memory and a renderer that records what is
// drawn, installed in place of the engine's while a console test runs.
class axConsoleTest : public axInputTest {
protected:
	void SetUp() override {
		axInputTest::SetUp();
		engineFiles = fileSystem;
		fileSystem = &files;
		engineRenderer = renderSystem;
		renderSystem = &renderer;
		// The console finds its materials through the declaration manager.
		declManager->Init();
	}
	void TearDown() override {
		declManager->Shutdown();
		renderSystem = engineRenderer;
		fileSystem = engineFiles;
		axInputTest::TearDown();
	}

	axMemoryFileSystem files;
	axFileSystem *engineFiles = nullptr;
	axRecordingRenderSystem renderer;
	axRenderSystem *engineRenderer = nullptr;
};

#endif
