// axCompiledCaptureTest: a level built by the map compiler, opened under the virtual X server.
#ifndef VORN3_TESTS_RENDERER_VIEW_COMPILEDCAPTURE_H
#define VORN3_TESTS_RENDERER_VIEW_COMPILEDCAPTURE_H

#include <string>

#include "framework/CVarSystem.h"
#include "framework/Session.h"
#include "platform/Threads.h"
#include "renderer/RenderWorld.h"
#include "tests/renderer/view/LevelCapture.h"
#include "tests/support/QuietSession.h"
#include "tests/support/SdlTimer.h"
#include "tests/tools/dmap/DmapMapTest.h"

// A level compiled by the map compiler and opened under the virtual X
// server, the renderer's settings at their defaults as start-up leaves them.
class axCompiledCaptureTest : public axDmapMapTest {
protected:
	static void SetUpTestSuite() {
		StartSdlTimer();
		Sys_InitThreads();
	}
	void SetUp() override {
		axDmapMapTest::SetUp();
		axCVar::RegisterPending();
		savedSession = session;
		session = &quietSession;
		cvarSystem->SetCVarString("r_clear", "0 0 1");
	}
	void TearDown() override {
		// The compile's lights hold triangle surfaces, which the renderer's
		// shutdown would free under them.
		ReleaseDmapData();
		CloseLevelWindow(world);
		cvarSystem->SetCVarString("r_clear", "2");
		session = savedSession;
		axDmapMapTest::TearDown();
	}

	// Compiles the map as "<name>.map" and loads its world.
	void CompileAndOpen(axMapFile &map, const std::string &name) {
		WriteMap(map, name.c_str());
		CompileWorld(name.c_str());
		WriteOutputFile();
		ASSERT_NO_FATAL_FAILURE(OpenLevelWindow((name + ".map").c_str(), world));
	}

	axQuietSession quietSession;
	axSession *savedSession = nullptr;
	axRenderWorld *world = nullptr;
};

#endif
