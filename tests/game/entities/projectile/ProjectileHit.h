// A collision record for the projectile tests that strike an entity.
#ifndef VORN3_TESTS_GAME_ENTITIES_PROJECTILE_PROJECTILEHIT_H
#define VORN3_TESTS_GAME_ENTITIES_PROJECTILE_PROJECTILEHIT_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "game/GameWorld.h"

// A projectile of the definition with the keys, created for the owner and
// launched from the start along +x.
template <class T>
T *Launched(const char *classname, axEntity *owner, const axVec3 &start,
	std::initializer_list<std::pair<const char *, const char *>> keys = {}) {
	axDict dict;
	dict.Set("classname", classname);
	for (const auto &kv : keys) {
		dict.Set(kv.first, kv.second);
	}
	axEntity *ent = nullptr;
	EXPECT_TRUE(gameLocal.SpawnEntityDef(dict, &ent)) << classname;
	T *projectile = static_cast<T *>(ent);
	projectile->Create(owner, start, axVec3(1, 0, 0));
	projectile->Launch(start, axVec3(1, 0, 0), axVec3(0, 0, 0));
	return projectile;
}

// A collision at the projectile's origin, facing back along +x, with the
// entity (none for the world).
inline axTraceResult HitOn(const axEntity *projectile, const axEntity *ent) {
	axTraceResult trace = {};
	trace.endpos = projectile->GetPhysics()->GetOrigin();
	trace.endAxis = axMat3::identity;
	trace.c.normal.Set(-1.0f, 0.0f, 0.0f);
	trace.c.entityNum = ent ? ent->entityNumber : ENTITYNUM_WORLD;
	return trace;
}

#endif
