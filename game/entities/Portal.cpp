// Entities that switch the level's space: area portals, navigation areas,
// location names and vacuum.
#include "game/entities/Portal.h"

#include "game/GameWorld.h"
#include "framework/aas/AASFile.h"
#include "game/entities/mover/Mover.h"
#include "game/framework/SaveGame.h"

// Drives the states of the level's area portals and navigation areas, which live in the game and
// render worlds rather than in these entities. Each switch finds its target from its bounds or
// origin at spawn, pushes a state to gameLocal, and pushes it again on restore and activation. The
// navigation switches share one implementation and differ just in the contents AreaContents names.
// The location and vacuum separators block a portal at spawn, and only the vacuum one reacts to
// activation. The vacuum entity sets a level-wide area number instead of a portal.
CLASS_DECLARATION(axEntity, axFuncPortal)
	EVENT(EV_Activate, axFuncPortal::Event_Activate)
END_CLASS

CLASS_DECLARATION(axEntity, axFuncAASPortal)
	EVENT(EV_Activate, axFuncAASPortal::Event_Activate)
END_CLASS

CLASS_DECLARATION(axFuncAASPortal, axFuncAASObstacle)
END_CLASS

CLASS_DECLARATION(axEntity, axLocationEntity)
END_CLASS

CLASS_DECLARATION(axEntity, axLocationSeparatorEntity)
END_CLASS

CLASS_DECLARATION(axEntity, axVacuumEntity)
END_CLASS

CLASS_DECLARATION(axEntity, axVacuumSeparatorEntity)
	EVENT(EV_Activate, axVacuumSeparatorEntity::Event_Activate)
END_CLASS

namespace {

// The portal touching the bounds enlarged by the margin; 0 without a render world.
int PortalInBounds(const axBounds &bounds, float margin) {
	const axVec3 grow(margin, margin, margin);
	return gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->FindPortal(axBounds(bounds[0] - grow, bounds[1] + grow))
									 : 0;
}

// The portal touching the "origin" point enlarged by 16.
int PortalAtOrigin(const axEntity *ent) {
	// The origin is a box of no size, so the search covers a cube 32 units on a side.
	return PortalInBounds(axBounds(ent->spawnArgs.GetVector("origin")), 16.0f);
}

// Gives 0 when no portal was touched, so a separator without one can still be saved.
int PortalStateOf(int portal) {
	return portal && gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->GetPortalState(portal) : 0;
}

}

void axFuncPortal::Spawn() {
	portal = PortalInBounds(GetPhysics()->GetAbsBounds(), 32.0f);
	// Without a portal the entity stays inert, as Event_Activate makes the same test. A true state
	// means closed: "start_on" 1 blocks everything, 0 opens the portal.
	if (portal > 0) {
		state = spawnArgs.GetBool("start_on", "0");
		gameLocal.SetPortalState(portal, state ? PS_BLOCK_ALL : PS_BLOCK_NONE);
	}
}

void axFuncPortal::Save(axSaveGame *savefile) const {
	savefile->WriteInt(portal);
	savefile->WriteBool(state);
}

void axFuncPortal::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(portal);
	CheckRestoredPortal(savefile, portal, "axFuncPortal::Restore");
	savefile->ReadBool(state);
	gameLocal.SetPortalState(portal, state ? PS_BLOCK_ALL : PS_BLOCK_NONE);
}

void axFuncPortal::Event_Activate(axEntity *) {
	if (portal > 0) {
		state = !state;
		gameLocal.SetPortalState(portal, state ? PS_BLOCK_ALL : PS_BLOCK_NONE);
	}
}

// Spawn, Restore and Event_Activate ask for the contents through this virtual call, so a subclass
// changes which areas are switched by overriding it alone.
int axFuncAASPortal::AreaContents() const {
	return AREACONTENTS_CLUSTERPORTAL;
}

int axFuncAASObstacle::AreaContents() const {
	return AREACONTENTS_OBSTACLE;
}

void axFuncAASPortal::Spawn() {
	state = spawnArgs.GetBool("start_on", "0");
	gameLocal.SetAASAreaState(GetPhysics()->GetAbsBounds(), AreaContents(), state);
}

void axFuncAASPortal::Save(axSaveGame *savefile) const {
	savefile->WriteBool(state);
}

void axFuncAASPortal::Restore(axRestoreGame *savefile) {
	savefile->ReadBool(state);
	// The areas aren't saved but found again from the bounds, so the physics must have its place
	// by now.
	gameLocal.SetAASAreaState(GetPhysics()->GetAbsBounds(), AreaContents(), state);
}

void axFuncAASPortal::Event_Activate(axEntity *) {
	state = !state;
	gameLocal.SetAASAreaState(GetPhysics()->GetAbsBounds(), AreaContents(), state);
}

void axLocationEntity::Spawn() {
	// GetLocation reads this key, so a location without one shows its entity name.
	if (!spawnArgs.FindKey("location")) {
		spawnArgs.Set("location", name.Text());
	}
}

void axLocationSeparatorEntity::Spawn() {
	const int portal = PortalAtOrigin(this);
	if (!portal) {
		gameLocal.Warning("LocationSeparator '%s' didn't contact a portal", spawnArgs.GetString("name"));
	}
	gameLocal.SetPortalState(portal, PS_BLOCK_LOCATION);
}

void axVacuumEntity::Spawn() {
	// The value -1 means no vacuum area yet. The first entity to find an area keeps it, and later
	// ones just warn.
	if (gameLocal.vacuumAreaNum != -1) {
		gameLocal.Warning("axVacuumEntity::Spawn: multiple axVacuumEntity in level");
		return;
	}
	const axVec3 org = spawnArgs.GetVector("origin");
	gameLocal.vacuumAreaNum = gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->PointInArea(org) : -1;
}

void axVacuumSeparatorEntity::Spawn() {
	portal = PortalAtOrigin(this);
	if (!portal) {
		gameLocal.Warning("VacuumSeparator '%s' didn't contact a portal", spawnArgs.GetString("name"));
		return;
	}
	gameLocal.SetPortalState(portal, PS_BLOCK_AIR | PS_BLOCK_LOCATION);
}

void axVacuumSeparatorEntity::Save(axSaveGame *savefile) const {
	savefile->WriteInt(portal);
	// The class keeps no flag of its own, so the state is asked of the render world, which knows
	// whether an activation has opened the portal.
	savefile->WriteInt(PortalStateOf(portal));
}

void axVacuumSeparatorEntity::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(portal);
	CheckRestoredPortal(savefile, portal, "axVacuumSeparatorEntity::Restore");
	int state;
	savefile->ReadInt(state);
	gameLocal.SetPortalState(portal, state);
}

// This is no toggle: it lifts the air and the location block together, and further activations
// leave the portal open.
void axVacuumSeparatorEntity::Event_Activate(axEntity *) {
	if (portal) {
		gameLocal.SetPortalState(portal, PS_BLOCK_NONE);
	}
}
