// axSpring, a spring between points of two entities' bodies.
#ifndef VORN3_GAME_ENTITIES_SPRING_H
#define VORN3_GAME_ENTITIES_SPRING_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Force_Spring.h"

// Joins points of two entities' bodies with a spring ("ent1", "ent2"; the
// world for an empty name), drawn as a line while it works. A save keeps
// nothing of its own: a restored spring takes its points and constants from
// its spawn arguments again and links at its first think.
class axSpring : public axEntity {
	CLASS_PROTOTYPE(axSpring);

public:
	void Spawn();
	void Restore(axRestoreGame *savefile);
	void Think() override;

private:
	axEntityPtr<axEntity> ent1;
	axEntityPtr<axEntity> ent2;
	int id1 = 0;
	int id2 = 0;
	axVec3 p1 = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 p2 = axVec3(0.0f, 0.0f, 0.0f);
	axForce_Spring spring;

	// The points and the force's constants from the spawn arguments.
	void ReadSpring();
	// Where the entity's point lies in the world.
	static axVec3 WorldPoint(const axEntity *ent, const axVec3 &point);
	void Event_LinkSpring();
};

#endif
