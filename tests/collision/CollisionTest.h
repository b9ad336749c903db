// The collision tests' fixture: the declarations and a map loaded from text.
#ifndef VORN3_TESTS_COLLISION_COLLISIONTEST_H
#define VORN3_TESTS_COLLISION_COLLISIONTEST_H

#include <string>

#include "collision/CollisionModelManagerLocal.h"
#include "framework/decl/DeclManager.h"
#include "lib/text/MapFile.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/CollisionMaps.h"

extern axCVar decl_show;

// The declaration manager over the collision materials; the manager's map
// is freed after every test.
class axCollisionTest : public axFrameworkTest {
protected:
	void SetUp() override {
		axFrameworkTest::SetUp();
		cvarSystem->Register(&decl_show);
		files.AddFile(COLLISION_MATERIALS_PATH, COLLISION_MATERIALS);
		declManager->Init();
	}
	void TearDown() override {
		cm.FreeMap();
		declManager->Shutdown();
		axFrameworkTest::TearDown();
	}

	// Writes the map, parses it back and loads it.
	void LoadMap(axMapFile &source, const char *name = "maps/room") {
		ASSERT_TRUE(WriteAndParseMap(source, name, map));
		cm.LoadMap(&map);
	}

	bool HasFile(const std::string &path) const { return files.files.count(path) != 0; }

	axCollisionModelManagerLocal &cm = collisionModelManagerLocal;
	axMapFile map;
};

#endif
