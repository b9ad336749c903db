// The entities' part of a game frame: the players' PVS, the order of the
// active list and the think loop.
#include "game/GameLocal.h"
#include "game/entities/Camera.h"
#include "game/entities/Player.h"
#include "game/physics/Physics_Actor.h"
#include "game/physics/Physics_Parametric.h"

bool axGameLocal::InPlayerPVS(axEntity *ent) const {
	if (playerPVS.i == -1) {
		return false;
	}
	return pvs.InCurrentPVS(playerPVS, ent->GetPVSAreas(), ent->GetNumPVSAreas());
}

bool axGameLocal::InPlayerConnectedArea(axEntity *ent) const {
	if (playerConnectedAreas.i == -1) {
		return false;
	}
	return pvs.InCurrentPVS(playerConnectedAreas, ent->GetPVSAreas(), ent->GetNumPVSAreas());
}

pvsHandle_t axGameLocal::GetClientPVS(axPlayer *player, axPVSType type) {
	(void)type;
	axEntity *source = camera ? static_cast<axEntity *>(camera) : player;
	return pvs.SetupCurrentPVS(source->GetPVSAreas(), source->GetNumPVSAreas(), PVS_STATIC_CONNECTED);
}

void axGameLocal::SetupPlayerPVS() {
	playerPVS.i = -1;
	playerConnectedAreas.i = -1;
	for (int i = 0; i < numClients; i++) {
		axEntity *ent = entities[i];
		if (!ent || !ent->IsType(axPlayer::Type)) {
			continue;
		}
		axPlayer *player = static_cast<axPlayer *>(ent);
		// Each set is merged with the next player's into a new one.
		pvsHandle_t *sets[2] = {&playerPVS, &playerConnectedAreas};
		for (pvsHandle_t *set : sets) {
			const pvsHandle_t own = GetClientPVS(player, PVS_STATIC_CONNECTED);
			if (set->i == -1) {
				*set = own;
				continue;
			}
			const pvsHandle_t merged = pvs.MergeCurrentPVS(*set, own);
			pvs.FreeCurrentPVS(*set);
			pvs.FreeCurrentPVS(own);
			*set = merged;
		}
	}
}

void axGameLocal::FreePlayerPVS() {
	pvsHandle_t *sets[2] = {&playerPVS, &playerConnectedAreas};
	for (pvsHandle_t *set : sets) {
		if (set->i != -1) {
			pvs.FreeCurrentPVS(*set);
			set->i = -1;
		}
	}
}

namespace {

// Whether a team the entity masters has a member whose physics is of the kind.
bool TeamHasPhysics(const axEntity *master, const axTypeInfo &kind) {
	for (const axEntity *part = master; part; part = part->GetTeamChain()) {
		if (part->GetPhysics() && part->GetPhysics()->IsType(kind)) {
			return true;
		}
	}
	return false;
}

// Moves the matching entities to the front, each before the ones moved earlier.
template <class Match> void MoveToFront(axLinkList<axEntity> &list, const Match &match) {
	axEntity *next;
	for (axEntity *ent = list.Next(); ent; ent = next) {
		next = ent->activeListNode.Next();
		if (match(ent)) {
			ent->activeListNode.AddToFront(list);
		}
	}
}

}

void axGameLocal::SortActiveEntityList() {
	if (sortTeamMasters) {
		MoveToFront(activeEntities, [](const axEntity *ent) { return ent->GetTeamMaster() == ent; });
	}
	if (sortPushers) {
		const axTypeInfo *kinds[2] = {&axPhysics_Actor::Type, &axPhysics_Parametric::Type};
		for (const axTypeInfo *kind : kinds) {
			MoveToFront(activeEntities, [kind](const axEntity *ent) {
				const axEntity *master = ent->GetTeamMaster();
				return (!master || master == ent) && TeamHasPhysics(ent, *kind);
			});
		}
	}
	sortTeamMasters = false;
	sortPushers = false;
}

void axGameLocal::RunEntityThinks() {
	axEntity *next;
	for (axEntity *ent = activeEntities.Next(); ent; ent = next) {
		ent->Think();
		next = ent->activeListNode.Next();
	}
	if (numEntitiesToDeactivate) {
		for (axEntity *ent = activeEntities.Next(); ent; ent = next) {
			next = ent->activeListNode.Next();
			if (!ent->thinkFlags) {
				ent->activeListNode.Remove();
			}
		}
		numEntitiesToDeactivate = 0;
	}
}

void axGameLocal::SetCamera(axCamera *cam) {
	camera = cam;
	inCinematic = cam != nullptr;
}
