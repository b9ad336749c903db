// The game tests' fixture: the framework over declarations in memory.
#ifndef VORN3_TESTS_GAME_GAMETEST_H
#define VORN3_TESTS_GAME_GAMETEST_H

#include <gtest/gtest.h>

#include <string>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/anim/AnimManager.h"
#include "game/framework/Class.h"
#include "renderer/material/Material.h"
#include "tests/game/LevelSession.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

// The engine's declaration manager over an empty file system in memory: a
// material of any name is made defaulted, as in the engine.
class axTestDeclManager {
public:
	axTestDeclManager() { declManager->Init(); }
	~axTestDeclManager() { declManager->Shutdown(); }
	const axMaterial *FindMaterial(const char *name, bool makeDefault) {
		return declManager->FindMaterial(name, makeDefault);
	}
	// Adds a declaration file and reads the declarations again.
	void AddDeclFile(const std::string &path, const std::string &text) {
		files.AddFile(path, text);
		declManager->Shutdown();
		declManager->Init();
	}
	// Adds a file that holds no declarations.
	void AddFile(const std::string &path, const std::string &text) { files.AddFile(path, text); }

private:
	axMemoryFileSystem files;
};

// The game framework brought up as the game's Init does, with a clean game
// clock and no entities, and shut down again after the test with every
// variable at its default and the animation cache empty. The command and
// variable systems run for the whole program, with every declared variable
// registered (GameTest.cpp). A game error shuts the level down before it
// throws, as in the engine.
class axGameTest : public testing::Test {
protected:
	void SetUp() override {
		gameLocal.time = 0;
		gameLocal.framenum = 0;
		gameLocal.isClient = false;
		gameLocal.isMultiplayer = false;
		gameLocal.gamestate = GAMESTATE_NOMAP;
		gameLocalObject.ClearEntityTable();
		axClass::InitClasses();
		axEvent::Init();
		common->Clear();
		common->errorSession = &levelSession;
		levelSession.levelOwned = nullptr;
	}
	void TearDown() override {
		axEvent::Shutdown();
		axClass::ShutdownClasses();
		gameLocalObject.ClearEntityTable();
		// In the engine's order: the declarations, which hold references to
		// the animations their models read, go before the animation cache.
		declManager->Shutdown();
		animManager.Shutdown();
		// A level's world sets game variables (its gravity) that would
		// outlive it into the next test, which starts as a new program does;
		// the game declares variables of other subsystems too (r_aspectRatio).
		cvarSystem->ResetFlaggedVariables(CVAR_ALL);
	}

	// A game error drops the level, as the engine's does: the test's world
	// is made again from the start, and what the test held of the old one
	// is gone.
	void StartAgain() {
		TearDown();
		declManager->Init();
		SetUp();
	}

	axCommonRecording common;
	axTestDeclManager decls;
	axLevelSession levelSession;
};

#endif
