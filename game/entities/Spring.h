#ifndef VORN3_GAME_ENTITIES_SPRING_H
#define VORN3_GAME_ENTITIES_SPRING_H

#include "game/entities/Entity.h"
#include "game/physics/Force_Spring.h"

// Joins points of two entities' bodies with a spring ("ent1", "ent2"; the
// world for an empty name), drawn as a line while it works. A restored
// spring links again at its first think.
class axSpring : public axEntity {
	CLASS_PROTOTYPE(axSpring);

public:
	void Spawn();
	void Think() override;

private:
	axEntityPtr<axEntity> ent1;
	axEntityPtr<axEntity> ent2;
	int id1 = 0;
	int id2 = 0;
	axVec3 p1 = axVec3(0.0f, 0.0f, 0.0f);
	axVec3 p2 = axVec3(0.0f, 0.0f, 0.0f);
	axForce_Spring spring;

	// Where the entity's point lies in the world.
	static axVec3 WorldPoint(const axEntity *ent, const axVec3 &point);
	void Event_LinkSpring();
};

#endif
