// Writing the room levels: rows of rooms joined by doorways, with lights and a player start.
#include "tests/support/RoomMaps.h"

#include <cmath>
#include <string>

#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"
#include "tests/support/CollisionMaps.h"

const char *const ROOM_MATERIALS_PATH = "materials/rooms.mtr";
const char *const ROOM_MATERIALS = "_tracemodel\n{\n}\n"
								   "textures/bench/wall\n{\n\t{\n\t\tmap textures/bench/wall.tga\n\t}\n}\n"
								   "lights/defaultPointLight\n{\n\t{\n\t\tmap lights/point.tga\n\t}\n}\n"
								   "textures/editor/areaportal\n{\n\tareaportal\n\tnoshadows\n}\n";

namespace {

const char *const WALL = "textures/bench/wall";
constexpr float ROOM = 256.0f;
constexpr float HEIGHT = 128.0f;
constexpr float THICK = 16.0f;
constexpr float PITCH = ROOM + THICK;

// The wall between two cells: solid, or a 64-wide doorway that an area
// portal fills when asked. axis 0: a wall across x at `at`; axis 1: across y.
void AddWall(axMapEntity *world, int axis, float at, float from, bool doorway, bool portal) {
	auto box = [&](float a0, float a1, float z0, float z1, const char *material) {
		axVec3 lo, hi;
		lo[axis] = at;
		hi[axis] = at + THICK;
		lo[1 - axis] = a0;
		hi[1 - axis] = a1;
		lo.z = z0;
		hi.z = z1;
		AddBoxBrush(world, axBounds(lo, hi), material);
	};
	if (!doorway) {
		box(from - THICK, from + ROOM + THICK, 0, HEIGHT, WALL);
		return;
	}
	const float mid = from + ROOM * 0.5f;
	box(from - THICK, mid - 32, 0, HEIGHT, WALL);
	box(mid + 32, from + ROOM + THICK, 0, HEIGHT, WALL);
	box(mid - 32, mid + 32, 96, HEIGHT, WALL);
	if (portal) {
		box(mid - 32, mid + 32, 0, 96, "textures/editor/areaportal");
	}
}

} // namespace

// N rooms in rows of ceil(sqrt(N)): each row a corridor of doorways, the
// rows joined through their first rooms; a light in every room.
void AddRooms(axMapFile &map, int rooms, bool portals) {
	const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms))));
	auto exists = [rooms, cols](int i, int j) { return i >= 0 && j >= 0 && i < cols && j * cols + i < rooms; };
	axMapEntity *world = NewMapEntity("worldspawn");
	for (int n = 0; n < rooms; n++) {
		const int i = n % cols;
		const int j = n / cols;
		const float x = i * PITCH;
		const float y = j * PITCH;
		// Floor and ceiling each in two halves that share a face: brushes the
		// compilers merge again, one room at a time.
		const float half = x + ROOM * 0.5f;
		for (const float z : {-THICK, HEIGHT}) {
			AddBoxBrush(world, axBounds(axVec3(x - THICK, y - THICK, z), axVec3(half, y + ROOM + THICK, z + THICK)), WALL);
			AddBoxBrush(world, axBounds(axVec3(half, y - THICK, z), axVec3(x + ROOM + THICK, y + ROOM + THICK, z + THICK)),
				WALL);
		}
		if (i == 0) {
			AddWall(world, 0, x - THICK, y, false, portals);
		}
		if (j == 0) {
			AddWall(world, 1, y - THICK, x, false, portals);
		}
		AddWall(world, 0, x + ROOM, y, exists(i + 1, j), portals);
		AddWall(world, 1, y + ROOM, x, exists(i, j + 1) && i == 0, portals);
	}
	map.AddEntity(world);
	axMapEntity *start = NewMapEntity("info_player_start");
	start->epairs.Set("origin", "128 128 32");
	map.AddEntity(start);
	for (int n = 0; n < rooms; n++) {
		const std::string name = "light_" + std::to_string(n + 1);
		axMapEntity *light = NewMapEntity("light", name.c_str());
		light->epairs.Set("origin", axStr::FormatRotating("%g %g 96", (n % cols) * PITCH + 128, (n / cols) * PITCH + 128));
		light->epairs.Set("light_radius", "200 200 150");
		map.AddEntity(light);
	}
}


void AddRoomBlocks(axMapFile &map, int rooms) {
	const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms))));
	axMapEntity *world = map.GetEntity(0);
	const float heights[] = {8.0f, 24.0f, 40.0f};
	for (int n = 0; n < rooms; n++) {
		const float x = (n % cols) * PITCH;
		const float y = (n / cols) * PITCH;
		AddBoxBrush(world, axBounds(axVec3(x + 160, y + 24, 0), axVec3(x + 232, y + 80, heights[n % 3])), WALL);
	}
}
