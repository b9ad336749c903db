// The effect tests' fixture: the room with effects, particles and models.
#ifndef VORN3_TESTS_GAME_ENTITIES_FXTEST_H
#define VORN3_TESTS_GAME_ENTITIES_FXTEST_H

#include <string>

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/DeclModelDef.h"
#include "tests/game/entities/entity/EntityTest.h"

// The game's room with the declaration kinds and folders that effects,
// particles and model definitions come from; declaration files the test
// adds are read again with them.
class axFxTest : public axEntityTest {
protected:
	void SetUp() override {
		axEntityTest::SetUp();
		// Delays and pauses draw from it: each test starts it alike.
		gameLocal.random.SetSeed(0);
		RegisterFolders();
	}
	void AddDecls(const std::string &path, const std::string &text) {
		decls.AddDeclFile(path, text);
		RegisterFolders();
		common->Clear();
	}
	void RegisterFolders() {
		declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
		declManager->RegisterDeclFolder("fx", ".fx", DECL_FX);
		declManager->RegisterDeclFolder("particles", ".prt", DECL_PARTICLE);
	}
	// The emitter's calls of the entity, cleared.
	std::vector<std::string> TakeSounds(axEntity *ent) {
		axRecordingEmitter *emitter = static_cast<axRecordingEmitter *>(ent->GetSoundEmitter());
		if (!emitter) {
			return {};
		}
		std::vector<std::string> calls;
		calls.swap(emitter->calls);
		return calls;
	}
};

#endif
