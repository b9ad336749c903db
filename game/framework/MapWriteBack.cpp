// What a designer arranged in the running level written back into its level
// source: positions of moveables, poses of figures, lights and particle
// emitters go into the game's copy of the ".map" file, which is then written
// (below the save path unless a development path is set).
#include "game/framework/MapWriteBack.h"

#include "game/GameWorld.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/entity/Entity.h"
#include "game/entities/Light.h"
#include "game/entities/moveable/Moveable.h"
#include "game/entities/player/Player.h"
#include "game/physics/Physics.h"
#include "lib/core/Dict.h"
#include "lib/core/SafePath.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "lib/text/MapEntity.h"
#include "lib/text/MapFile.h"

namespace {

constexpr int MAX_NEW_NAMES = 9998;

bool IsFigure(const axEntity *ent) {
	return ent->IsType(axAFEntity_Generic::Type) || ent->IsType(axAFEntity_WithAttachedHead::Type);
}

// An entity that another one made in code (a camera's spotlight) has no
// entity definition: the source could only name it "*unknown*", which no
// load spawns. It comes back with its maker instead.
bool HasDefinition(const axEntity *ent) { return ent->entityDefNumber >= 0; }

// Writes the level source: its own name, or "maps/" and the argument. A name
// that would leave the game's folders writes nothing.
void WriteLevelMap(axMapFile *mapFile, const axCmdArgs &args) {
	axStr name = mapFile->GetName();
	if (args.Argc() > 1) {
		name = axStr("maps/") + args.Argv(1);
		if (!IsSafeRelativePath(name.Text())) {
			gameLocal.Printf("%s: '%s' is not a map name below the game folder\n", args.Argv(0), args.Argv(1));
			return;
		}
	}
	mapFile->Write(name.Text(), ".map");
}

// The saved keys into the entity's level-source entity. The keys were saved
// under the name the entity had; a new level-source entity renamed it.
void CopyState(axMapFile *mapFile, axEntity *ent, const axDict &state) {
	axMapEntity *mapEnt = MapEntityFor(mapFile, ent);
	mapEnt->epairs.Copy(state);
	mapEnt->epairs.Set("name", ent->GetName());
}

}

axMapEntity *MapEntityFor(axMapFile *mapFile, axEntity *ent) {
	if (axMapEntity *found = mapFile->FindEntity(ent->GetName())) {
		return found;
	}
	axMapEntity *mapEnt = new axMapEntity;
	mapFile->AddEntity(mapEnt);
	axStr name;
	for (int n = 0; n <= MAX_NEW_NAMES; n++) {
		axStr::Format(name, "%s_%d", ent->GetEntityDefName(), n);
		if (!gameLocal.FindEntity(name.Text())) {
			break;
		}
	}
	ent->SetName(name.Text());
	mapEnt->epairs.Set("classname", ent->GetEntityDefName());
	mapEnt->epairs.Set("name", name.Text());
	return mapEnt;
}

void WriteEntityBack(axMapFile *mapFile, axEntity *ent) {
	if (ent->IsType(axMoveable::Type)) {
		axMapEntity *mapEnt = MapEntityFor(mapFile, ent);
		mapEnt->epairs.Set("origin", ent->GetPhysics()->GetOrigin().ToString(8));
		mapEnt->epairs.Set("rotation", ent->GetPhysics()->GetAxis().ToString(8));
	} else if (IsFigure(ent)) {
		axDict state;
		static_cast<const axAFEntity_Base *>(ent)->SaveState(state);
		CopyState(mapFile, ent, state);
	} else {
		MapEntityFor(mapFile, ent);
	}
}

void Cmd_SaveSelected_f(const axCmdArgs &args) {
	axMapFile *mapFile = gameLocal.GetLevelMap();
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!mapFile || !player || !gameLocal.CheatsOk()) {
		return;
	}
	axEntity *selected = player->dragEntity.GetSelectedEntity();
	if (!selected) {
		gameLocal.Printf("no entity selected, set g_dragShowSelection 1 to show the current selection\n");
		return;
	}
	if (!HasDefinition(selected)) {
		gameLocal.Printf("saveSelected: '%s' has no entity definition to write\n", selected->GetName());
		return;
	}
	WriteEntityBack(mapFile, selected);
	WriteLevelMap(mapFile, args);
}

void Cmd_SaveMoveables_f(const axCmdArgs &args) {
	axMapFile *mapFile = gameLocal.GetLevelMap();
	if (!mapFile || !gameLocal.CheatsOk()) {
		return;
	}
	for (axEntity *ent : gameLocal.entities) {
		if (ent && ent->IsType(axMoveable::Type) && !ent->IsBound() && !ent->IsAtRest()) {
			gameLocal.Printf("map not saved because the moveable entity %s is not at rest\n", ent->GetName());
			return;
		}
	}
	for (axEntity *ent : gameLocal.entities) {
		if (ent && ent->IsType(axMoveable::Type) && !ent->IsBound() && HasDefinition(ent)) {
			WriteEntityBack(mapFile, ent);
		}
	}
	WriteLevelMap(mapFile, args);
}

void Cmd_SaveRagdolls_f(const axCmdArgs &args) {
	axMapFile *mapFile = gameLocal.GetLevelMap();
	if (!mapFile || !gameLocal.CheatsOk()) {
		return;
	}
	for (axEntity *ent : gameLocal.entities) {
		if (!ent || !IsFigure(ent) || ent->IsBound() || !HasDefinition(ent)) {
			continue;
		}
		if (!ent->IsAtRest()) {
			gameLocal.Printf("the articulated figure for entity %s is not at rest\n", ent->GetName());
		}
		WriteEntityBack(mapFile, ent);
	}
	WriteLevelMap(mapFile, args);
}

void Cmd_SaveLights_f(const axCmdArgs &args) {
	axMapFile *mapFile = gameLocal.GetLevelMap();
	if (!mapFile || !gameLocal.CheatsOk()) {
		return;
	}
	for (axEntity *ent : gameLocal.entities) {
		if (!ent || !ent->IsType(axLight::Type) || !HasDefinition(ent)) {
			continue;
		}
		axDict state;
		static_cast<const axLight *>(ent)->SaveState(&state);
		CopyState(mapFile, ent, state);
	}
	WriteLevelMap(mapFile, args);
}

void Cmd_SaveParticles_f(const axCmdArgs &args) {
	axMapFile *mapFile = gameLocal.GetLevelMap();
	if (!mapFile || !gameLocal.CheatsOk()) {
		return;
	}
	for (axEntity *ent : gameLocal.entities) {
		if (!ent) {
			continue;
		}
		const axStr model = ent->spawnArgs.GetString("model");
		if (model.Length() <= 1 || axStr::FindText(model.Text() + 1, ".prt") < 0) {
			continue;
		}
		axMapEntity *mapEnt = mapFile->FindEntity(ent->GetName());
		if (!mapEnt) {
			continue;
		}
		mapEnt->epairs.Set("model", model.Text());
		mapEnt->epairs.Set("origin", ent->GetPhysics()->GetOrigin().ToString(2));
	}
	WriteLevelMap(mapFile, args);
}
