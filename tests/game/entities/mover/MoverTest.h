// The mover tests' fixture: the room with movers of the world's classes.
#ifndef VORN3_TESTS_GAME_ENTITIES_MOVER_MOVERTEST_H
#define VORN3_TESTS_GAME_ENTITIES_MOVER_MOVERTEST_H

#include <initializer_list>
#include <string>
#include <utility>

#include "game/GameWorld.h"
#include "game/entities/mover/MoverBinary.h"
#include "game/entities/player/Player.h"
#include "game/framework/Event.h"
#include "lib/core/Exception.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/support/ShippedData.h"

// The game's room with the world's entity classes, a binary mover class of
// its own and the crush damage; mover sounds play the test's tone.
class axMoverTest : public axEntityTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/world.def", ShippedSourceFile("def/world.def"));
		decls.AddDeclFile("def/damage.def", ShippedSourceFile("def/damage.def"));
		decls.AddDeclFile("def/movertest.def", "entityDef test_binary { \"spawnclass\" \"axMover_Binary\" }\n"
															"entityDef test_secret { \"spawnclass\" \"axSecret\" }\n");
		axEntityTest::SetUp();
	}
	// A player in the slot with the body its spawn gives it, so that it can
	// run its frame; the movers only need it to touch them.
	axPlayer *PlayerBody(int slot) {
		axPlayer *player = axEntityTest::Spawn<axPlayer>(slot, "player");
		player->physicsObject.SetSelf(player);
		player->BuildBodyClipModel();
		player->SetPhysics(&player->physicsObject);
		return player;
	}
	// An entity of the class and name, a 16-unit box unless the arguments
	// that follow give a size.
	template <class T>
	T *Spawn(const char *classname, const char *entName,
		std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axDict dict;
		dict.Set("classname", classname);
		dict.Set("name", entName);
		dict.Set("size", "16 16 16");
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent)) << entName;
		return static_cast<T *>(ent);
	}
	// Runs the events posted for now (spawn steps posted with 0 ms).
	static void ServiceEvents() { axEvent::ServiceEvents(); }
	// The game error the call raises; "" when it returns.
	template <class F> static std::string GameError(F call) {
		try {
			call();
		} catch (const axException &err) {
			return err.GetError();
		}
		return "";
	}
	// Restores a save of one entity into its slot, back in the game's
	// active list as the level's entity table puts it.
	template <class T> T *RestoreInto(const std::string &bytes, int slot, int spawnId) {
		gameLocal.spawnIds[slot] = spawnId;
		const std::vector<axClass *> restored = LoadObjects(bytes);
		EXPECT_EQ(restored.size(), 1u);
		T *again = static_cast<T *>(restored[0]);
		gameLocal.entities[slot] = again;
		if (again->thinkFlags) {
			again->BecomeActive(again->thinkFlags);
		}
		return again;
	}
	// Saves the entity, restores it into its slot and returns it with the
	// bytes its save gave.
	template <class T> T *RoundTrip(T *ent, std::string &bytes) {
		bytes = SaveObjects({ent});
		const int slot = ent->entityNumber;
		const int spawnId = gameLocal.spawnIds[slot];
		const int modelDef = ent->GetModelDefHandle();
		DeleteEntities();
		// A restored level's new render world hands the model the same handle.
		if (modelDef >= 0) {
			renderWorld.nextHandle = modelDef;
		}
		return RestoreInto<T>(bytes, slot, spawnId);
	}
	static float X(const axEntity *ent) { return ent->GetPhysics()->GetOrigin().x; }
	static float Z(const axEntity *ent) { return ent->GetPhysics()->GetOrigin().z; }
};

#endif
