#ifndef VORN3_TESTS_GAME_VORNLEVELTEST_H
#define VORN3_TESTS_GAME_VORNLEVELTEST_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/AASFile.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "renderer/ModelManager.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/game/LevelTest.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/Md5MeshWriter.h"
#include "tests/support/ShippedData.h"
#include "tests/support/VornFigure.h"
#include "tools/aas/AASBuild.h"

// One entity of a level the test draws: class, name, origin, yaw and more
// key/value pairs; a "worldspawn" gives its pairs to the room's world.
struct vornLevelEntity_t {
	const char *classname, *name, *origin, *angle;
	std::vector<std::pair<const char *, const char *>> pairs = {};
};

// The shipped vorn, its figure, ragdoll, spit and scripts, in levels of the
// box room (-256..256, floor at 0) with the player's start at -200 -150.
class axVornLevelTest : public axLevelTest {
protected:
	void AddGameFiles() override {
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
	}
	void SetUp() override {
		axLevelTest::SetUp();
		R_InitTriSurfData();
		renderModelManager->Init();
	}
	void TearDown() override {
		axLevelTest::TearDown();
		renderModelManager->Shutdown();
		R_ShutdownTriSurfData();
	}
	// Writes the level of the room and the entities; with navigation,
	// compiles its human-sized navigation too, the text passing through the
	// edit before the level loads it.
	void WriteLevel(const std::vector<vornLevelEntity_t> &ents, bool navigation = false,
		const std::function<void(std::string &)> &edit = nullptr) {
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
		ASSERT_TRUE(WriteAndParseMap(source, level.c_str(), parsed));
		if (!navigation) {
			return;
		}
		axAASSettings settings;
		ASSERT_TRUE(settings.FromDict("aas48", gameLocal.FindEntityDefDict("aas48")));
		ASSERT_TRUE(axAASBuild().Build(level.c_str(), &settings));
		if (edit) {
			void *buffer = nullptr;
			const int length = fs.ReadFile((level + ".aas48").c_str(), &buffer);
			ASSERT_GT(length, 0);
			std::string text(static_cast<const char *>(buffer), static_cast<size_t>(length));
			fs.FreeFile(buffer);
			edit(text);
			fs.AddFile(level + ".aas48", text);
		}
	}
	void StartLevel() { game->InitFromNewMap((level + ".map").c_str(), nullptr, nullptr, false, false, 0); }

	// The level's name: a navigation file of a name the game has loaded is
	// kept for a level of the same name and geometry.
	std::string level = "maps/test";
};

#endif
