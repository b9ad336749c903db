// The figure entity tests' fixture: the vorn's model, figure and ragdoll.
#ifndef VORN3_TESTS_GAME_ENTITIES_AF_AFENTITYTEST_H
#define VORN3_TESTS_GAME_ENTITIES_AF_AFENTITYTEST_H

#include <string>
#include <utility>
#include <vector>

#include "game/GameWorld.h"
#include "game/anim/DeclModelDef.h"
#include "game/entities/af/AFEntity.h"
#include "tests/game/SaveStreams.h"
#include "tests/game/entities/entity/EntityTest.h"
#include "tests/support/ShippedData.h"
#include "tests/support/VornFigure.h"

// A stand always on the ground, as a walking actor's physics is.
class axGroundedPhysics : public axPhysics_Static {
public:
	bool HasGroundContacts() const override { return true; }
};

// The vorn's model, its shipped figure and ragdoll definition in the
// entity room; "vorn_nopose" is the same mesh without its "af_pose".
class axAFEntityTest : public axEntityTest {
protected:
	void SetUp() override {
		axEntityTest::SetUp();
		const axSkeletalFigure figure = VornFigure();
		const std::string folder = "models/md5/monsters/vorn/";
		decls.AddFile(folder + "vorn.md5mesh", WriteMd5Mesh(figure.ToMd5()));
		for (const axVornFigure::anim_t &anim : axVornFigure::Anims(figure)) {
			decls.AddFile(folder + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
		}
		decls.AddFile("def/monster_vorn.def", ShippedSourceFile("def/monster_vorn.def"));
		// The claw its melee anim strikes with.
		decls.AddFile("def/damage.def", ShippedSourceFile("def/damage.def"));
		decls.AddFile("def/vorn_ragdoll.def", ShippedSourceFile("def/vorn_ragdoll.def"));
		decls.AddFile("af/vorn.af", ShippedSourceFile("af/vorn.af"));
		AddDecls("def/af_test.def", "model vorn_nopose { mesh " + folder + "vorn.md5mesh anim idle " +
												 folder + "idle.md5anim }\n"
												 "entityDef damage_test { \"damage\" \"0\" }\n"
												 "entityDef vorn_animated { \"spawnclass\" \"axAnimatedEntity\" \"model\" \"monster_vorn\" }\n");
		// The room's materials went with the files read again.
		gameLocal.clip.Shutdown();
		collisionModelManager->FreeMap();
		LoadRoom();
		gameLocal.nextGibTime = 0;
		// As a level's load seeds it: the figures' random forces start alike
		// whatever an earlier test drew.
		gameLocal.random.SetSeed(0);
	}
	// The entities, and other objects they refer to, through a save, as the
	// game restores them: the spawn ids first, then the objects, the
	// entities put back into their slots. The originals are deleted, the
	// others with their owners; a refused restore throws.
	std::vector<axEntity *> SaveAndRestore(const std::vector<axEntity *> &ents,
		const std::vector<axClass *> &others = {}) {
		std::vector<axClass *> objects(ents.begin(), ents.end());
		objects.insert(objects.end(), others.begin(), others.end());
		const std::string bytes = SaveObjects(objects);
		std::vector<std::pair<int, int>> slots;
		for (axEntity *ent : ents) {
			slots.emplace_back(ent->entityNumber, gameLocal.spawnIds[ent->entityNumber]);
		}
		for (axEntity *ent : ents) {
			delete ent;
		}
		for (const auto &slot : slots) {
			gameLocal.spawnIds[slot.first] = slot.second;
		}
		const std::vector<axClass *> loaded = LoadObjects(bytes);
		std::vector<axEntity *> restored;
		for (size_t i = 0; i < ents.size() && i < loaded.size(); i++) {
			axEntity *ent = static_cast<axEntity *>(loaded[i]);
			gameLocal.entities[ent->entityNumber] = ent;
			restored.push_back(ent);
		}
		return restored;
	}
	// A prop's mesh and pose as the data generator writes them, under
	// models/md5/props/.
	void AddPropFigure(const std::string &name, const axSkeletalFigure &figure) {
		decls.AddFile("models/md5/props/" + name + ".md5mesh", WriteMd5Mesh(figure.ToMd5()));
		decls.AddFile("models/md5/props/" + name + "_pose.md5anim", WriteMd5Anim(figure.ToMd5Anim()));
	}
	// Adds a declaration file and reads all files again.
	void AddDecls(const std::string &path, const std::string &text) {
		decls.AddDeclFile(path, text);
		// Reading the files again forgets the kinds the game adds.
		declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
		declManager->RegisterDeclFolder("af", ".af", DECL_AF);
	}
	// A ragdoll spawned from the shipped definition with the keys.
	axAFEntity_Generic *SpawnRagdoll(const char *name,
		std::initializer_list<std::pair<const char *, const char *>> args = {}) {
		axDict dict;
		dict.Set("classname", "vorn_ragdoll");
		dict.Set("name", name);
		dict.Set("origin", "0 0 1");
		for (const auto &kv : args) {
			dict.Set(kv.first, kv.second);
		}
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent)) << name;
		return static_cast<axAFEntity_Generic *>(ent);
	}
};

#endif
