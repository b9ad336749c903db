// The actor tests' fixture: the shipped vorn character in the entity room.
#ifndef VORN3_TESTS_GAME_ENTITIES_ACTOR_ACTORTEST_H
#define VORN3_TESTS_GAME_ENTITIES_ACTOR_ACTORTEST_H

#include <string>
#include <utility>
#include <vector>

#include "game/GameLocal.h"
#include "game/entities/actor/Actor.h"
#include "game/script/Script_Thread.h"
#include "tests/game/entities/af/AFEntityTest.h"

// The shipped vorn character in the entity room, with its script object,
// its sounds and the test's own script text; "vorn_actor" is the vorn as a
// plain actor, without the monster's navigation and think.
class axActorTest : public axAFEntityTest {
protected:
	void SetUp() override {
		axAFEntityTest::SetUp();
		decls.AddFile("script/ai_vorn.script", ShippedSourceFile("script/ai_vorn.script"));
		AddDecls("sound/vorn.sndshd", ShippedSourceFile("sound/vorn.sndshd"));
		AddDecls("def/vorn_actor.def",
			"entityDef vorn_actor { \"inherit\" \"monster_vorn\" \"spawnclass\" \"axActor\" }\n");
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		LoadRoom();
	}
	// The vorn's script object and the test's text after it.
	void CompileActorScripts(const std::string &text = "") {
		Compile("#include \"script/ai_vorn.script\"\n" + text);
		// The model's own warnings come with its first use.
		declManager->FindType(DECL_MODELDEF, "monster_vorn");
		common->Clear();
	}
	// A character from the definition with the keys; null when the spawn failed.
	axActor *SpawnActor(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {},
		const char *classname = "vorn_actor") {
		axDict dict;
		dict.Set("classname", classname);
		dict.Set("name", name);
		dict.Set("origin", "0 0 1");
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		const std::string error = SpawnError(dict, &ent);
		EXPECT_EQ(error, "") << name;
		return static_cast<axActor *>(ent);
	}
	// One game frame, then the actor's script, animation states and blink,
	// as the player and the monsters drive them from their think.
	void Frame(axActor *actor) {
		gameLocalObject.RunFrame(nullptr);
		actor->UpdateScript();
		actor->UpdateAnimState();
		actor->CheckBlink();
	}
	void Frames(axActor *actor, int count) {
		for (int i = 0; i < count; i++) {
			Frame(actor);
		}
	}
	// The entities, with the threads the actors among them own, through a
	// save; the originals are deleted and the restored ones take their slots.
	std::vector<axEntity *> SaveAndRestoreEntities(const std::vector<axEntity *> &ents) {
		std::vector<axClass *> threads;
		for (axEntity *ent : ents) {
			if (!ent->IsType(axActor::Type)) {
				continue;
			}
			axActor *actor = static_cast<axActor *>(ent);
			for (axThread *thread : {actor->GetScriptThread(), actor->AnimStateFor(ANIMCHANNEL_HEAD).GetThread(),
					 actor->AnimStateFor(ANIMCHANNEL_TORSO).GetThread(),
					 actor->AnimStateFor(ANIMCHANNEL_LEGS).GetThread()}) {
				if (thread) {
					threads.push_back(thread);
				}
			}
		}
		return SaveAndRestore(ents, threads);
	}
	axActor *SaveAndRestoreActor(axActor *actor) {
		return static_cast<axActor *>(SaveAndRestoreEntities({actor})[0]);
	}
	// What the script thread warned, its position stripped.
	std::vector<std::string> ThreadWarnings() {
		std::vector<std::string> out;
		for (const std::string &w : common->warnings) {
			const size_t at = w.find(": ", w.find("Thread '"));
			out.push_back(at == std::string::npos ? w : w.substr(at + 2));
		}
		return out;
	}
};

#endif
