// The story targets' fixture: the room, its targets and the local player.
#ifndef VORN3_TESTS_GAME_ENTITIES_TARGET_TARGETSTORYTEST_H
#define VORN3_TESTS_GAME_ENTITIES_TARGET_TARGETSTORYTEST_H

#include <string>

#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "game/entities/target/Target.h"
#include "game/framework/GameCVars.h"
#include "game/script/Script_Thread.h"
#include "tests/game/entities/mover/MoverTest.h"

// The room with the story's targets and placed entities, and the local
// player of slot 0 with a HUD of state keys that records its named events.
class axStoryTargetTest : public axMoverTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/story.def", ShippedSourceFile("def/story.def"));
		axMoverTest::SetUp();
	}
	void TearDown() override {
		if (player) {
			player->hud = nullptr;
		}
		axMoverTest::TearDown();
	}
	axPlayer *LocalPlayer() {
		if (!player) {
			gameLocal.localClientNum = 0;
			player = PlayerBody(0);
			player->hud = &hud;
			// Its spawn's own posted steps are over before a test begins.
			ServiceEvents();
		}
		return player;
	}
	// A target of the class whose "target" is the entity named "victim" when
	// there is one, its events of now serviced.
	template <class T = axEntity>
	T *Target(const char *classname, std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		T *ent = Spawn<T>(classname, "tgt", args);
		ServiceEvents();
		return ent;
	}
	// The game time moved on frame by frame with the events due serviced, and
	// no entity thinking: the player here has no level to live in.
	static void Step(int until) {
		while (gameLocal.time < until) {
			gameLocal.time += 16;
			ServiceEvents();
		}
	}
	static void Activate(axEntity *ent, axEntity *activator = nullptr) { ent->ProcessEvent(&EV_Activate, activator); }
	bool HudHas(const std::string &event) const {
		for (const std::string &e : hud.events) {
			if (e == event) {
				return true;
			}
		}
		return false;
	}

	axPlayer *player = nullptr;
	axStateGui hud{"guis/hud.gui"};
};

#endif
