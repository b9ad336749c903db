// Level sources for the collision tests, with their materials, brushes and patches.
#ifndef VORN3_TESTS_SUPPORT_COLLISIONMAPS_H
#define VORN3_TESTS_SUPPORT_COLLISIONMAPS_H

#include <string>

#include "lib/geometry/Bounds.h"

class axMapEntity;
class axMapFile;

// Level sources for the collision tests, built in memory and written with
// axMapFile::Write.

// The material file the collision fixtures declare: the trace-model
// material and solid wall, water and clip materials.
extern const char *const COLLISION_MATERIALS_PATH;
extern const char *const COLLISION_MATERIALS;

// A brush of six axial sides, every side of the material.
void AddBoxBrush(axMapEntity *entity, const axBounds &bounds, const char *material);

// A flat patch of one 3 x 3 block over the square from the corner to the
// corner plus size on x and y, explicitly subdivided on both axes.
void AddFlatPatch(axMapEntity *entity, const axVec3 &corner, float size, const char *material, int subdivisions);

// An entity of the class, with the name when one is given.
axMapEntity *NewMapEntity(const char *classname, const char *name = nullptr);

// A player start at the origin, given as its spawn text.
void AddPlayerStart(axMapFile &map, const char *origin);

// A closed room: six walls of the thickness around the interior.
void AddBoxRoom(axMapEntity *entity, const axBounds &interior, float thickness, const char *material);

// The box room from -256 to 256 (64 thick walls, floor at 0 to 256 high),
// plus a func_static "pillar": a 64 cube brush standing on the floor at the
// centre, and, with withCube, a func_static "cube" of one lone brush.
void AddBoxRoomMap(axMapFile &map, bool withCube = true);

// The materials of the movement room: a ladder surface and water.
extern const char *const MOVEMENT_MATERIALS_PATH;
extern const char *const MOVEMENT_MATERIALS;

// A room for walking: interior -512..512 by -256..256, floor at 0, ceiling
// at 256, walls meeting at 90 degrees. In it: a stair of eight 16-unit
// steps 32 deep rising along +x from x 64 (y -64..64); a ledge 64 high over
// x -512..-320, y 128..256; a low ceiling at 48 over x -256..-128,
// y -256..-128; a ladder face at x 496 over y 128..192; waist-deep water,
// 48 deep, over x 320..512, y -256..-128.
void AddMovementRoomMap(axMapFile &map);

// Writes the map under the name and parses it back into out.
bool WriteAndParseMap(axMapFile &map, const char *name, axMapFile &out);

#endif
