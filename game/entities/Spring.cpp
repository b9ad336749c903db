// axSpring: linking its two end points and pulling them together each
// think while both entities are there.
#include "game/entities/Spring.h"

#include "game/GameWorld.h"
#include "renderer/RenderWorld.h"

// Keeps a spring force between two body points. Spawn reads the constants at once but leaves the
// linking to a posted event, and Think evaluates the force from then on. A restored spring comes
// to the same linking code through Think instead.
CLASS_DECLARATION(axEntity, axSpring)
	EVENT(EV_PostSpawn, axSpring::Event_LinkSpring)
END_CLASS

void axSpring::Spawn() {
	ReadSpring();
	// Linking waits for the event queue, so that entities spawned after this one can be found by
	// name.
	PostEventMS(&EV_PostSpawn, 0);
}

void axSpring::Restore(axRestoreGame *) {
	// The entity links stay empty here, which is what Think looks for.
	ReadSpring();
}

void axSpring::ReadSpring() {
	id1 = spawnArgs.GetInt("id1", "0");
	id2 = spawnArgs.GetInt("id2", "0");
	p1 = spawnArgs.GetVector("point1", "0 0 0");
	p2 = spawnArgs.GetVector("point2", "0 0 0");
	spring.InitSpring(spawnArgs.GetFloat("constant", "100.0f"), 0.0f, spawnArgs.GetFloat("damping", "10.0f"),
		spawnArgs.GetFloat("restlength", "0.0f"));
}

void axSpring::Event_LinkSpring() {
	const char *name1 = spawnArgs.GetString("ent1");
	const char *name2 = spawnArgs.GetString("ent2");
	axEntity *first = name1[0] ? gameLocal.FindEntity(name1) : gameLocal.world;
	if (!first) {
		gameLocal.Error("axSpring '%s' at (%s): cannot find first entity '%s'", GetName(),
			GetPhysics()->GetOrigin().ToString(0), name1);
	}
	axEntity *second = name2[0] ? gameLocal.FindEntity(name2) : gameLocal.world;
	if (!second) {
		gameLocal.Error("axSpring '%s' at (%s): cannot find second entity '%s'", GetName(),
			GetPhysics()->GetOrigin().ToString(0), name2);
	}
	ent1 = first;
	ent2 = second;
	// This hands the bodies and points to the force, which ReadSpring alone does not do, so
	// linking must come before the first Evaluate.
	spring.SetPosition(first->GetPhysics(), id1, p1, second->GetPhysics(), id2, p2);
	BecomeActive(THINK_RUN);
}

axVec3 axSpring::WorldPoint(const axEntity *ent, const axVec3 &point) {
	const axPhysics *phys = ent->GetPhysics();
	// The point is turned by the body's axis, then moved by its origin: (0 0 5) on an unrotated
	// body at (10 0 0) gives (10 0 5). Without physics the point is taken as a world position.
	return phys ? phys->GetOrigin() + point * phys->GetAxis() : point;
}

void axSpring::Think() {
	RunPhysics();
	if (thinkFlags & THINK_RUN) {
		// A save keeps no links: a restored spring makes them again.
		if (!ent1.GetSpawnId()) {
			Event_LinkSpring();
		}
		// The spring works only while both ends are still there.
		const axEntity *first = ent1.GetEntity();
		const axEntity *second = ent2.GetEntity();
		if (first && second) {
			spring.Evaluate(gameLocal.time);
			if (gameLocal.gameRenderWorld) {
				gameLocal.gameRenderWorld->DebugLine(axVec4(1.0f, 1.0f, 0.0f, 1.0f), WorldPoint(first, p1),
					WorldPoint(second, p2), 0, true);
			}
		}
	}
	Present();
}
