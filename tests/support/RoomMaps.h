// Levels of N rooms in rows joined by doorways with area portals, and their materials.
#ifndef VORN3_TESTS_SUPPORT_ROOMMAPS_H
#define VORN3_TESTS_SUPPORT_ROOMMAPS_H

class axMapFile;

// The materials the room levels use: a wall with one stage, the lights'
// default material and the area portal.
extern const char *const ROOM_MATERIALS_PATH;
extern const char *const ROOM_MATERIALS;

// N rooms of 256 x 256 x 128 in rows of ceil(sqrt(N)), walls 16 thick: each
// row a corridor of 64-wide doorways that area portals fill, the rows joined
// through their first rooms; a player start in the first room and a light
// in every room. Each floor and ceiling is two brushes sharing a face.
// Without portals the doorways stay open and the level is one area.
void AddRooms(axMapFile &map, int rooms, bool portals = true);
// A block in a corner of every room of AddRooms, away from the doorways, 8,
// 24 or 40 high in turn: a step, a barrier and a drop for the navigation
// compiler.
void AddRoomBlocks(axMapFile &map, int rooms);

#endif
