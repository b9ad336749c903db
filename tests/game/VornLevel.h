// Levels of the shipped vorn in a box room of their own.
#ifndef VORN3_TESTS_GAME_VORNLEVEL_H
#define VORN3_TESTS_GAME_VORNLEVEL_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/GameWorld.h"
#include "game/aas/AAS.h"
#include "framework/aas/AASFile.h"
#include "game/ai/AI.h"
#include "game/entities/mover/Door.h"
#include "game/entities/player/Player.h"
#include "game/entities/projectile/Projectile.h"
#include "game/entities/trigger/Trigger.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/ShippedData.h"
#include "tests/support/VornFigure.h"
#include "tools/aas/AASBuild.h"

// Levels of the shipped vorn in a room of their own: its figure, ragdoll,
// spit, navigation types and scripts beside a test's level files, the box
// room from -256 to 256 with its floor at 0 and the player's start at
// -200 -150.

inline void AddVornFiles(axMemoryFileSystem &fs) {
	const axSkeletalFigure figure = VornFigure();
	const std::string folder = "models/md5/monsters/vorn/";
	fs.AddFile(folder + "vorn.md5mesh", WriteMd5Mesh(figure.ToMd5()));
	for (const axVornFigure::anim_t &anim : axVornFigure::Anims(figure)) {
		fs.AddFile(folder + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
	}
	for (const char *file : {"def/monster_vorn.def", "def/damage.def", "def/projectile.def", "def/vorn_ragdoll.def",
			 "def/aas.def", "af/vorn.af", "sound/vorn.sndshd", "script/ai_vorn.script", "script/vorn_defs.script"}) {
		fs.AddFile(file, ShippedSourceFile(file));
	}
	fs.AddFile(LEAST_SCRIPT_MAIN_PATH, "#include \"script/ai_vorn.script\"\nvoid vorn_main() {}\n");
	fs.AddFile("def/fight.def", "entityDef damage_fight_kill { \"damage\" \"1000\" }\n"
								"entityDef func_door { \"spawnclass\" \"axDoor\" }\n"
								"entityDef trigger_multiple { \"spawnclass\" \"axTrigger_Multi\" }\n");
}

// One entity of a level: class, name, origin, yaw and more key/value pairs;
// a "worldspawn" gives its pairs to the room's world.
struct vornLevelEntity_t {
	const char *classname, *name, *origin, *angle;
	std::vector<std::pair<const char *, const char *>> pairs = {};
};

// Writes the level of the room and the entities under the name ("maps/x");
// with navigation, compiles its human-sized navigation too, the text going
// through the edit before the level reads it. False when it could not.
inline bool WriteVornLevel(axMemoryFileSystem &fs, const std::string &level, const std::vector<vornLevelEntity_t> &ents,
	bool navigation = false, const std::function<void(std::string &)> &edit = nullptr) {
	axMapFile source;
	AddBoxRoomMap(source, false);
	AddPlayerStart(source, "-200 -150 0");
	for (const vornLevelEntity_t &e : ents) {
		if (std::string(e.classname) == "worldspawn") {
			for (const auto &pair : e.pairs) {
				source.GetEntity(0)->epairs.Set(pair.first, pair.second);
			}
			continue;
		}
		axMapEntity *ent = NewMapEntity(e.classname, e.name);
		ent->epairs.Set("origin", e.origin);
		ent->epairs.Set("angle", e.angle);
		// The room has no areas to see the player through.
		ent->epairs.Set("neverDormant", "1");
		for (const auto &pair : e.pairs) {
			ent->epairs.Set(pair.first, pair.second);
		}
		source.AddEntity(ent);
	}
	axMapFile parsed;
	if (!WriteAndParseMap(source, level.c_str(), parsed)) {
		return false;
	}
	if (!navigation) {
		return true;
	}
	axAASSettings settings;
	if (!settings.FromDict("aas48", gameLocal.FindEntityDefDict("aas48")) ||
		!axAASBuild().Build(level.c_str(), &settings)) {
		return false;
	}
	if (edit) {
		void *buffer = nullptr;
		const int length = fs.ReadFile((level + ".aas48").c_str(), &buffer);
		if (length <= 0) {
			return false;
		}
		std::string text(static_cast<const char *>(buffer), static_cast<size_t>(length));
		fs.FreeFile(buffer);
		edit(text);
		fs.AddFile(level + ".aas48", text);
	}
	return true;
}

// The monster's projectile in flight; none when there is none.
inline axProjectile *FlyingSpit() {
	for (axEntity *ent : gameLocal.entities) {
		if (ent && ent->IsType(axProjectile::Type) &&
			static_cast<axProjectile *>(ent)->GetProjectileState() == LAUNCHED) {
			return static_cast<axProjectile *>(ent);
		}
	}
	return nullptr;
}

// The fight's gate on its way up, and its plate fired and not ready again.
inline bool GateOnItsWay() {
	const axDoor *gate = static_cast<const axDoor *>(gameLocal.FindEntity("gate"));
	return gate && gate->GetMoverState() == BINARY_1TO2;
}
inline bool PlateWaiting() {
	const axTrigger_Multi *plate = static_cast<const axTrigger_Multi *>(gameLocal.FindEntity("plate"));
	return plate && plate->ReadyTime() > gameLocal.time;
}

// The fight of maps/test: vorn1 in the middle of a spit at the player with
// the spit in flight, vorn2 killed and falling as a ragdoll, a ragdoll's
// corpse on the floor, and the plate under the player's start waiting out
// its "wait" after it sent the gate on its slow way up. False when it did
// not come to that.
inline bool StartVornFight(axMemoryFileSystem &fs) {
	if (!WriteVornLevel(fs, "maps/test",
			{{"monster_vorn", "vorn1", "100 -150 0", "180"}, {"monster_vorn", "vorn2", "100 150 0", "180"},
				{"vorn_ragdoll", "corpse", "-100 150 0", "0"},
				{"func_door", "gate", "-200 0 0", "-1",
					{{"size", "16 64 128"}, {"speed", "20"}, {"no_touch", "1"}}},
				{"trigger_multiple", "plate", "-200 -150 0", "0",
					{{"size", "64 64 64"}, {"target", "gate"}, {"wait", "60"}}}})) {
		return false;
	}
	game->InitFromNewMap("maps/test.map", nullptr, nullptr, false, false, 0);
	game->SpawnPlayer(0);
	const auto frames = [](int count) {
		for (int i = 0; i < count; i++) {
			game->RunFrame(nullptr);
		}
	};
	frames(6);
	axAI *vorn1 = static_cast<axAI *>(gameLocal.FindEntity("vorn1"));
	axAI *vorn2 = static_cast<axAI *>(gameLocal.FindEntity("vorn2"));
	if (!vorn1 || !vorn2) {
		return false;
	}
	vorn2->Damage(nullptr, nullptr, axVec3(1, 0, 0), "damage_fight_kill", 1.0f, -1);
	vorn1->SetEnemy(gameLocal.GetLocalPlayer());
	vorn1->ProcessEvent(axEventDef::FindEvent("animState"), ANIMCHANNEL_TORSO, "Torso_RangeAttack", 4);
	// The spit leaves the hand at the attack's tenth frame.
	for (int i = 0; i < 120 && !FlyingSpit(); i++) {
		frames(1);
	}
	frames(3);
	return FlyingSpit() && vorn1->InAnimState(ANIMCHANNEL_TORSO, "Torso_RangeAttack") && vorn2->IsActiveAF() &&
		GateOnItsWay() && PlateWaiting();
}

#endif
