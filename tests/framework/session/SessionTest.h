// The session tests' fixture: the engine's services over a box room in memory.
#ifndef VORN3_TESTS_FRAMEWORK_SESSION_SESSIONTEST_H
#define VORN3_TESTS_FRAMEWORK_SESSION_SESSIONTEST_H

#include <cstring>
#include <string>
#include <vector>

#include "framework/CommonLocal.h"
#include "framework/ConsoleLocal.h"
#include "framework/EventLoop.h"
#include "framework/session/SessionCVars.h"
#include "framework/session/SessionLocal.h"
#include "game/GameLocal.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Exception.h"
#include "lib/text/MapFile.h"
#include "framework/services/SoundSystem.h"
#include "tests/framework/ConsoleTest.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/RecordingCommon.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/SessionServices.h"

// Files in memory whose writes of one name stop half way, as on a full disk.
class axRefusingFileSystem : public axMemoryFileSystem {
public:
	int WriteFile(const char *relativePath, const void *buffer, int size, const char *basePath) override {
		if (!refused.empty() && std::strstr(relativePath, refused.c_str())) {
			return axMemoryFileSystem::WriteFile(relativePath, buffer, size / 2, basePath);
		}
		return axMemoryFileSystem::WriteFile(relativePath, buffer, size, basePath);
	}
	// A file of the name kept as the real file system keeps a read-only one.
	axFile *OpenFileWrite(const char *relativePath, const char *basePath) override {
		if (!readOnly.empty() && readOnly == relativePath) {
			common->Printf("Failed to write %s: it is read-only\n", relativePath);
			return nullptr;
		}
		return axMemoryFileSystem::OpenFileWrite(relativePath, basePath);
	}
	// A set with a file of that name stops as a full disk stops it.
	bool CloseFiles(axFile *const *files, int count) override {
		bool refusing = false;
		for (int i = 0; i < count; i++) {
			refusing |= files[i] && !refused.empty() && std::strstr(files[i]->GetName(), refused.c_str());
		}
		const bool failing = failCloses;
		failCloses |= refusing;
		const bool whole = axMemoryFileSystem::CloseFiles(files, count);
		failCloses = failing;
		return whole;
	}
	// Where the save path lies on disk when a test sets it: the paths of
	// written files are then real ones, as a link among them is.
	const char *RelativePathToOSPath(const char *relativePath, const char *basePath) override {
		if (saveRoot.empty()) {
			return axMemoryFileSystem::RelativePathToOSPath(relativePath, basePath);
		}
		osSavePath = saveRoot + "/" + relativePath;
		return osSavePath.c_str();
	}
	std::string refused;
	std::string readOnly;
	std::string saveRoot;

private:
	std::string osSavePath;
};

// The session over the engine's console, declarations, game and collision
// manager, a renderer and sounds that record, and files in memory holding
// a box room "maps/room" with its "proc" header.
class SessionTest : public axConsoleTest {
protected:
	void SetUp() override {
		axConsoleTest::SetUp();
		fileSystem = &refusing;
		renderSystem = &worlds;
		engineSound = soundSystem;
		soundSystem = &sounds;
		engineSession = session;
		session = sessionLocal;
		consoleLocal.Init();
		consoleLocal.LoadGraphics();
		refusing.AddFile(LEAST_SCRIPT_DEFS_PATH, LEAST_SCRIPT_DEFS);
		refusing.AddFile(LEAST_SCRIPT_MAIN_PATH, LEAST_SCRIPT_MAIN);
		refusing.AddFile(LEAST_ENTITY_DEFS_PATH, LEAST_ENTITY_DEFS);
		refusing.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
		refusing.AddFile("guis/msg.gui", "windowDef Desktop { rect 0, 0, 640, 480 menugui 1 }");
		axMapFile map;
		AddBoxRoomMap(map);
		axMapEntity *start = new axMapEntity();
		start->epairs.Set("classname", "info_player_start");
		start->epairs.Set("origin", "0 -128 0");
		map.AddEntity(start);
		ASSERT_TRUE(map.Write("maps/room", "map"));
		refusing.AddFile("maps/room.proc", "mapProcFile003\n");
		// The declarations come from these files.
		declManager->Shutdown();
		declManager->Init();
		gameLocalObject.Init();
		com_ticNumber = 0;
		cvarSystem->SetCVarString("com_wipeSeconds", "0");
		sessLocal.Init();
	}
	void TearDown() override {
		sessLocal.Shutdown();
		gameLocalObject.Shutdown();
		uiManager->Shutdown();
		// The variable system outlives the string pools: its copy goes now.
		cvarSystem->MoveCVarsToDict(0);
		consoleLocal.Shutdown();
		com_ticNumber = 0;
		session = engineSession;
		soundSystem = engineSound;
		fileSystem = &files;
		axConsoleTest::TearDown();
	}

	// Runs the console line and returns what it printed.
	std::string Run(const char *line) {
		return Captured([line] {
			try {
				cmdSystem->BufferCommandText(CMD_EXEC_NOW, line);
			} catch (axException &) {
				common->Printf("<raised>\n");
			}
		});
	}
	// One session frame at the tic count, without waiting.
	void FrameAt(int tic) {
		com_ticNumber = tic;
		sessLocal.Frame();
	}
	// Back to tic 0, where a map change skips the loading screen's second of
	// real tics (no tic timer runs here).
	void RestartClock() {
		com_ticNumber = 0;
		sessLocal.frameTicNumber = 0;
	}
	axProcWorld &World() { return *static_cast<axProcWorld *>(sessLocal.renderWorld); }
	std::string SaveBytes(const char *name) {
		void *buffer = nullptr;
		const int length = fileSystem->ReadFile(name, &buffer);
		if (length < 0) {
			return "<none>";
		}
		std::string bytes(static_cast<const char *>(buffer), static_cast<size_t>(length));
		fileSystem->FreeFile(buffer);
		return bytes;
	}

	axRefusingFileSystem refusing;
	axWorldRenderSystem worlds;
	axMutingSoundSystem sounds;
	axSoundSystem *engineSound = nullptr;
	axSession *engineSession = nullptr;
};

#endif
