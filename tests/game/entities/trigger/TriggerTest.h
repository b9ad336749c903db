// The trigger tests' fixture: levels of triggers, targets and logging entities.
#ifndef VORN3_TESTS_GAME_ENTITIES_TRIGGER_TRIGGERTEST_H
#define VORN3_TESTS_GAME_ENTITIES_TRIGGER_TRIGGERTEST_H

#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/framework/Event.h"
#include "tests/game/LevelTest.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/support/ShippedData.h"

// An emitter that counts as playing from a start until a stop, and a sound
// world of them.
class axPlayingEmitter : public axRecordingEmitter {
public:
	using axRecordingEmitter::axRecordingEmitter;
	bool CurrentlyPlaying() const override { return !calls.empty() && calls.back().rfind("start", 0) == 0; }
};

class axPlayingSoundWorld : public axRecordingSoundWorld {
public:
	axSoundEmitter *AllocSoundEmitter() override {
		emitters.push_back(std::make_unique<axPlayingEmitter>(static_cast<int>(emitters.size()) + 1));
		return emitters.back().get();
	}
};

// Levels of triggers, targets and speakers from the shipped world classes,
// with test entities that log what reaches them ("activated by trig") and
// can be moved into volumes to touch them.
class axWorldEntityTest : public axLevelTest {
protected:
	void SetUp() override {
		fs.AddFile("def/world.def", ShippedSourceFile("def/world.def"));
		fs.AddFile("def/test_world.def", "entityDef test_entity { \"spawnclass\" \"axTestEntity\" }\n"
										 "entityDef damage_painTrigger { \"damage\" \"7\" }\n"
										 "entityDef damage_generic { \"damage\" \"3\" }\n");
		fs.AddFile("sound/test.sndshd", "tone { sound/tone.wav }\n");
		axLevelTest::SetUp();
		// The game's own script events, for the level scripts.
		fs.AddFile(LEAST_SCRIPT_DEFS_PATH, ShippedSourceFile("script/vorn_defs.script"));
	}
	// Starts the level of the world entity, a logger "log" and the entities
	// given, with a level script when one is given.
	void StartLevel(const std::string &entities, const std::string &script = "") {
		if (!script.empty()) {
			fs.AddFile("maps/test.script", script);
		}
		Start(MapEntity("\"classname\" \"worldspawn\"") +
				  MapEntity("\"classname\" \"test_entity\" \"name\" \"log\" \"origin\" \"0 0 -500\"") + entities,
			&soundWorld);
	}
	// The game's warnings, without the one of a test level that has no render geometry.
	std::vector<std::string> Warnings() {
		std::vector<std::string> out;
		for (const std::string &w : common->warnings) {
			if (w.find("couldn't load maps/test.proc") == std::string::npos) {
				out.push_back(w);
			}
		}
		return out;
	}
	template <class T = axEntity> T *Find(const char *name) { return static_cast<T *>(gameLocal.FindEntity(name)); }
	std::vector<std::string> &Log() { return Find<axTestEntity>("log")->log; }
	static void Activate(axEntity *ent, axEntity *activator = nullptr) { ent->ProcessEvent(&EV_Activate, activator); }
	// Moves the entity to the point and lets it touch the triggers there.
	static void TouchAt(axEntity *ent, const axVec3 &point) {
		ent->SetOrigin(point);
		ent->TouchTriggers();
	}
	// The level as a save, and restored from one with the recording sound world.
	bool LoadWithSound(const std::string &bytes) {
		axMemoryFile load("test.save", bytes);
		return game->InitFromSaveGame("maps/test.map", nullptr, &soundWorld, &load);
	}

	axPlayingSoundWorld soundWorld;
};

#endif
