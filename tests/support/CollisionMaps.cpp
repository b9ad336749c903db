// The collision tests' level sources, their brushes and patches built in memory.
#include "tests/support/CollisionMaps.h"

#include "lib/text/MapBrush.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "lib/text/MapPatch.h"

// Builds levels as map entities in memory and can send them through the .map text format and back.
// The builders rest on one another: AddBoxRoom makes its walls with AddBoxBrush, and the map
// builders fill a worldspawn entity with such rooms before handing it to the map. Entities,
// brushes and patches are allocated here and passed on by pointer, with no delete in this code.
const char *const COLLISION_MATERIALS_PATH = "materials/collision.mtr";
const char *const COLLISION_MATERIALS = "_tracemodel\n{\n}\n"
										"textures/wall\n{\n}\n"
										"textures/trim\n{\n}\n";

const char *const MOVEMENT_MATERIALS_PATH = "materials/movement.mtr";
// These hold just the ladder and the water; the movement room's walls use textures/wall, which
// COLLISION_MATERIALS declares.
const char *const MOVEMENT_MATERIALS = "textures/ladder\n{\n\tladder\n}\n"
									   "textures/water\n{\n\twater\n}\n";

void AddBoxBrush(axMapEntity *entity, const axBounds &bounds, const char *material) {
	axMapBrush *brush = new axMapBrush();
	for (int axis = 0; axis < 3; axis++) {
		for (int side = 0; side < 2; side++) {
			axVec3 normal(0.0f, 0.0f, 0.0f);
			normal[axis] = side ? 1.0f : -1.0f;
			// The lower side faces down its axis, so its distance changes sign too: a lower bound
			// of -32 gives normal -1 and distance 32, the plane at -32.
			const float dist = side ? bounds[1][axis] : -bounds[0][axis];
			axMapBrushSide *brushSide = new axMapBrushSide();
			brushSide->SetPlane(axPlane(normal, dist));
			brushSide->SetMaterial(material);
			const axVec3 texMat[2] = { axVec3(0.0078125f, 0.0f, 0.0f), axVec3(0.0f, 0.0078125f, 0.0f) };
			brushSide->SetTextureMatrix(texMat);
			brush->AddSide(brushSide);
		}
	}
	entity->AddPrimitive(brush);
}

void AddFlatPatch(axMapEntity *entity, const axVec3 &corner, float size, const char *material, int subdivisions) {
	axMapPatch *patch = new axMapPatch(3, 3);
	patch->SetSize(3, 3);
	for (int row = 0; row < 3; row++) {
		for (int column = 0; column < 3; column++) {
			axDrawVert &v = (*patch)[row * 3 + column];
			// Half steps put the middle control points halfway along, so a size of 64 gives
			// offsets 0, 32 and 64, all at the corner's height.
			v.xyz = corner + axVec3(column * size * 0.5f, row * size * 0.5f, 0.0f);
			v.st.Set(column * 0.5f, row * 0.5f);
		}
	}
	patch->SetMaterial(material);
	patch->SetHorzSubdivisions(subdivisions);
	patch->SetVertSubdivisions(subdivisions);
	patch->SetExplicitlySubdivided(true);
	entity->AddPrimitive(patch);
}

axMapEntity *NewMapEntity(const char *classname, const char *name) {
	axMapEntity *entity = new axMapEntity();
	entity->epairs.Set("classname", classname);
	if (name) {
		entity->epairs.Set("name", name);
	}
	return entity;
}

void AddPlayerStart(axMapFile &map, const char *origin) {
	axMapEntity *start = NewMapEntity("info_player_start");
	start->epairs.Set("origin", origin);
	map.AddEntity(start);
}

// The floor and ceiling reach past the interior by the thickness on x and y, the two x walls run
// the full y length between them, and the y walls fill what is left. The six boxes therefore meet
// without overlapping and leave no gap at the edges or corners.
void AddBoxRoom(axMapEntity *entity, const axBounds &interior, float thickness, const char *material) {
	const axVec3 &lo = interior[0];
	const axVec3 &hi = interior[1];
	const float t = thickness;
	AddBoxBrush(entity, axBounds(axVec3(lo.x - t, lo.y - t, lo.z - t), axVec3(hi.x + t, hi.y + t, lo.z)), material);
	AddBoxBrush(entity, axBounds(axVec3(lo.x - t, lo.y - t, hi.z), axVec3(hi.x + t, hi.y + t, hi.z + t)), material);
	AddBoxBrush(entity, axBounds(axVec3(lo.x - t, lo.y - t, lo.z), axVec3(lo.x, hi.y + t, hi.z)), material);
	AddBoxBrush(entity, axBounds(axVec3(hi.x, lo.y - t, lo.z), axVec3(hi.x + t, hi.y + t, hi.z)), material);
	AddBoxBrush(entity, axBounds(axVec3(lo.x, lo.y - t, lo.z), axVec3(hi.x, lo.y, hi.z)), material);
	AddBoxBrush(entity, axBounds(axVec3(lo.x, hi.y, lo.z), axVec3(hi.x, hi.y + t, hi.z)), material);
}

void AddBoxRoomMap(axMapFile &map, bool withCube) {
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxRoom(world, axBounds(axVec3(-256.0f, -256.0f, 0.0f), axVec3(256.0f, 256.0f, 256.0f)), 64.0f,
			   "textures/wall");
	map.AddEntity(world);
	axMapEntity *pillar = NewMapEntity("func_static", "pillar");
	AddBoxBrush(pillar, axBounds(axVec3(-32.0f, -32.0f, 0.0f), axVec3(32.0f, 32.0f, 64.0f)), "textures/trim");
	map.AddEntity(pillar);
	if (withCube) {
		axMapEntity *cube = NewMapEntity("func_static", "cube");
		AddBoxBrush(cube, axBounds(axVec3(100.0f, 100.0f, 0.0f), axVec3(132.0f, 132.0f, 32.0f)), "textures/wall");
		map.AddEntity(cube);
	}
}

bool WriteAndParseMap(axMapFile &map, const char *name, axMapFile &out) {
	// Write gets the extension apart from the name, while Parse needs the full file name. A failed
	// write skips the parse, so out is then left as it was.
	return map.Write(name, "map") && out.Parse((std::string(name) + ".map").c_str());
}

void AddMovementRoomMap(axMapFile &map) {
	axMapEntity *world = NewMapEntity("worldspawn");
	AddBoxRoom(world, axBounds(axVec3(-512.0f, -256.0f, 0.0f), axVec3(512.0f, 256.0f, 256.0f)), 64.0f, "textures/wall");
	for (int step = 0; step < 8; step++) {
		// Solid columns from the floor up, each 16 higher than the last: step 0 covers x 64 to 96
		// at height 16, step 7 covers x 288 to 320 at height 128.
		const float x = 64.0f + 32.0f * step;
		AddBoxBrush(world, axBounds(axVec3(x, -64.0f, 0.0f), axVec3(x + 32.0f, 64.0f, 16.0f * (step + 1))),
					"textures/wall");
	}
	AddBoxBrush(world, axBounds(axVec3(-512.0f, 128.0f, 0.0f), axVec3(-320.0f, 256.0f, 64.0f)), "textures/wall");
	// This block hangs from the ceiling at 256 down to 48, which leaves a 48 high gap above the
	// floor.
	AddBoxBrush(world, axBounds(axVec3(-256.0f, -256.0f, 48.0f), axVec3(-128.0f, -128.0f, 256.0f)), "textures/wall");
	AddBoxBrush(world, axBounds(axVec3(496.0f, 128.0f, 0.0f), axVec3(512.0f, 192.0f, 256.0f)), "textures/ladder");
	AddBoxBrush(world, axBounds(axVec3(320.0f, -256.0f, 0.0f), axVec3(512.0f, -128.0f, 48.0f)), "textures/water");
	map.AddEntity(world);
}
