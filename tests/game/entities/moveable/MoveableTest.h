// The props tests' fixture: the mover room with props of a box model.
#ifndef VORN3_TESTS_GAME_ENTITIES_MOVEABLE_MOVEABLETEST_H
#define VORN3_TESTS_GAME_ENTITIES_MOVEABLE_MOVEABLETEST_H

#include <cmath>
#include <string>
#include <vector>

#include "game/entities/moveable/Moveable.h"
#include "tests/game/entities/mover/MoverTest.h"
#include "tests/support/MeshFileWriters.h"

// The mover room with props of a 32-unit box model; their bounce sound is
// the test's tone and "test_damage" deals 5.
class axMoveableTest : public axMoverTest {
protected:
	void SetUp() override {
		decls.AddDeclFile("def/moveabletest.def",
			"entityDef test_moveable { \"spawnclass\" \"axMoveable\" \"model\" \"models/test/box.obj\" "
			"\"snd_bounce\" \"tone\" }\n"
			"entityDef test_barrel { \"spawnclass\" \"axBarrel\" \"model\" \"models/test/box.obj\" }\n"
			"entityDef test_explodingbarrel { \"spawnclass\" \"axExplodingBarrel\" \"model\" \"models/test/box.obj\" "
			"\"snd_explode\" \"tone\" }\n"
			"entityDef test_damage { \"damage\" \"5\" }\n"
			"entityDef test_splash { \"damage\" \"5\" \"radius\" \"64\" }\n");
		axMoverTest::SetUp();
		decls.AddFile("models/test/box.obj", WriteOBJ(CubeMesh()));
		decls.AddFile("models/test/broken.obj", WriteOBJ(CubeMesh()));
	}
	template <class T = axMoveable>
	T *Prop(const char *name, std::initializer_list<std::pair<const char *, const char *>> args = {},
		const char *classname = "test_moveable") {
		T *ent = Spawn<T>(classname, name, args);
		ServiceEvents();
		return ent;
	}
	// The sound starts of the tone on the entity's emitter.
	int ToneStarts(const axEntity *ent) {
		if (!ent->GetSoundEmitter()) {
			return 0;
		}
		int starts = 0;
		for (const std::string &call : soundWorld.Emitter(ent->GetSoundEmitter()->Index())->calls) {
			starts += call.rfind("start tone", 0) == 0;
		}
		return starts;
	}
	// A hit of the prop on the entity's floor at the speed straight down.
	static axTraceResult FloorHit(int entityNum) {
		axTraceResult trace = {};
		trace.c.normal.Set(0.0f, 0.0f, 1.0f);
		trace.c.entityNum = entityNum;
		return trace;
	}
};

#endif
