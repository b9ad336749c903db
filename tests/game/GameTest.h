#ifndef VORN3_TESTS_GAME_GAMETEST_H
#define VORN3_TESTS_GAME_GAMETEST_H

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/DeclManager.h"
#include "game/GameLocal.h"
#include "game/framework/Class.h"
#include "renderer/Material.h"
#include "tests/support/RecordingCommon.h"

// A material that is only its name.
class axTestMaterial : public axMaterial {
public:
	explicit axTestMaterial(std::string name) : name(std::move(name)) {}
	const char *GetName() const override { return name.c_str(); }
	std::string name;
};

// A declaration manager that knows materials by name and makes a default
// one for any other name, as the real one does.
class axTestDeclManager : public axDeclManager {
public:
	axTestDeclManager() : previous(declManager) { declManager = this; }
	~axTestDeclManager() override { declManager = previous; }
	void Init() override {}
	void Shutdown() override {}
	const axMaterial *FindMaterial(const char *name, bool) override {
		std::unique_ptr<axTestMaterial> &material = materials[name];
		if (!material) {
			material = std::make_unique<axTestMaterial>(name);
		}
		return material.get();
	}
	int GetNumDecls(axDeclType) override { return 0; }
	const axDecl *DeclByIndex(axDeclType, int, bool) override { return nullptr; }

	std::map<std::string, std::unique_ptr<axTestMaterial>> materials;

private:
	axDeclManager *previous;
};

// The game framework brought up as the game's Init does, with a clean game
// clock and no entities, and shut down again after the test. The command and
// variable systems run for the whole program, with every declared variable
// registered (GameTest.cpp).
class axGameTest : public testing::Test {
protected:
	void SetUp() override {
		gameLocal.time = 0;
		gameLocal.framenum = 0;
		gameLocal.isClient = false;
		gameLocal.isMultiplayer = false;
		gameLocal.gamestate = GAMESTATE_NOMAP;
		axClass::InitClasses();
		axEvent::Init();
		common->Clear();
	}
	void TearDown() override {
		axEvent::Shutdown();
		axClass::ShutdownClasses();
		for (axEntity *&ent : gameLocal.entities) {
			ent = nullptr;
		}
	}

	axCommonRecording common;
	axTestDeclManager decls;
};

#endif
