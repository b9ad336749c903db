// axDmapMapTest: level sources in memory and the map compiler's materials for its tests.
#ifndef VORN3_TESTS_TOOLS_DMAP_DMAPMAPTEST_H
#define VORN3_TESTS_TOOLS_DMAP_DMAPMAPTEST_H

#include "framework/decl/DeclManager.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/MaterialCVars.h"
#include "tools/dmap/Dmap.h"

extern axCVar decl_show;

// The compiler's materials: the collision map's trace model material, a
// solid wall with one opaque stage, a lit surface, a see-through grate, the
// lights' default material and the area portal.
inline constexpr const char *DMAP_MATERIALS_PATH = "materials/dmap.mtr";
inline constexpr const char *DMAP_MATERIALS = "_tracemodel\n{\n}\n"
											 "textures/dmap/wall\n{\n\t{\n\t\tmap textures/dmap/wall.tga\n\t}\n}\n"
											 "textures/dmap/lit\n{\n\tdiffusemap textures/dmap/lit.tga\n}\n"
											 "textures/dmap/grate\n{\n\ttranslucent\n}\n"
											 "lights/defaultPointLight\n{\n\t{\n\t\tmap lights/point.tga\n\t}\n}\n"
											 "textures/editor/areaportal\n{\n\tareaportal\n\tnoshadows\n}\n";

// Level sources written into the memory file system, the declaration
// manager over the compiler's materials, and the compile data released
// after every test.
class axDmapMapTest : public axFrameworkTest {
protected:
	void SetUp() override {
		axFrameworkTest::SetUp();
		// As the command leaves the options before it reads its own.
		dmapState.Reset();
		dmapState.shadowOptLevel = 1;
		dmapState.noLightCarve = true;
		dmapState.carve = true;
		cvarSystem->Register(&decl_show);
		RegisterMaterialCVars();
		// As the render system's start-up does; images are only named.
		axMaterial::InstallParser();
		image_preload.SetBool(false);
		imageManager->Startup();
		files.AddFile(DMAP_MATERIALS_PATH, DMAP_MATERIALS);
		declManager->Init();
		R_InitTriSurfData();
	}
	void TearDown() override {
		ReleaseDmapData();
		delete dmapState.mapFile;
		dmapState.Reset();
		R_ShutdownTriSurfData();
		declManager->Shutdown();
		imageManager->ReleaseAll();
		axFrameworkTest::TearDown();
	}

	// Writes the map as "<name>.map".
	void WriteMap(axMapFile &map, const char *name) { ASSERT_TRUE(map.Write(name, "map")); }

	// The one-room level: world walls of the material around
	// (-256 -256 0)-(256 256 256), a player start and a named light inside.
	static void AddOneRoom(axMapFile &map, const char *material = "textures/dmap/wall") {
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, axBounds(axVec3(-256, -256, 0), axVec3(256, 256, 256)), 16, material);
		map.AddEntity(world);
		axMapEntity *start = NewMapEntity("info_player_start");
		start->epairs.Set("origin", "0 0 64");
		map.AddEntity(start);
		axMapEntity *light = NewMapEntity("light", "light_1");
		light->epairs.Set("origin", "0 0 128");
		light->epairs.Set("light_radius", "200 200 200");
		map.AddEntity(light);
	}

	// Two rooms either side of x = 0 joined by a doorway that an area-portal
	// brush fills; a player start in the first room.
	static void AddTwoRooms(axMapFile &map) {
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, axBounds(axVec3(-256, -256, 0), axVec3(256, 256, 256)), 16, "textures/dmap/wall");
		AddBoxBrush(world, axBounds(axVec3(-8, -256, 0), axVec3(8, -32, 256)), "textures/dmap/wall");
		AddBoxBrush(world, axBounds(axVec3(-8, 32, 0), axVec3(8, 256, 256)), "textures/dmap/wall");
		AddBoxBrush(world, axBounds(axVec3(-8, -32, 128), axVec3(8, 32, 256)), "textures/dmap/wall");
		AddBoxBrush(world, axBounds(axVec3(-8, -32, 0), axVec3(8, 32, 128)), "textures/editor/areaportal");
		map.AddEntity(world);
		axMapEntity *start = NewMapEntity("info_player_start");
		start->epairs.Set("origin", "-128 0 64");
		map.AddEntity(start);
	}

	// Loads the map and runs every stage of the world's compile that the
	// "proc" file needs.
	void CompileWorld(const char *name) {
		axStr::Copynz(dmapState.baseName, name, sizeof(dmapState.baseName));
		ASSERT_TRUE(LoadDMapFile(name));
		dmapEntity_t *world = &dmapState.entities[0];
		world->tree = FaceBSP(CollectStructuralFaces(world->primitives));
		MakeTreePortals(world->tree);
		FilterBrushesIntoTree(world);
		ASSERT_TRUE(FloodEntities(world->tree));
		FillOutside(world);
		ClipSidesByTree(world);
		FloodAreas(world);
		PutPrimitivesInAreas(world);
	}
};

#endif
