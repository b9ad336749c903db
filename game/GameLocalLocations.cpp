// The level's location names, portal states and secrets.
#include "framework/Common.h"
#include "game/GameLocal.h"
#include "game/entities/Portal.h"
#include "game/entities/Secret.h"
#include "game/framework/SaveGame.h"
#include "lib/core/BitMsg.h"
#include "network/NetworkSystem.h"

namespace {

// A portal's blocking bits in a game message.
const int PORTAL_STATE_BITS = 3;

}

// Fills the table from area number to location entity. A location claims its own area and each
// area connected to it as far as PS_BLOCK_LOCATION is concerned; with areas 2 and 3 joined, one in
// area 2 fills both entries. It must run after the map's entities have spawned, as it walks the
// spawned list.
void axGameLocal::SpreadLocations() {
	locationEntities.Clear();
	if (!gameRenderWorld) {
		return;
	}
	const int numAreas = gameRenderWorld->NumAreas();
	locationEntities.SetNum(numAreas);
	for (int i = 0; i < numAreas; i++) {
		locationEntities[i] = nullptr;
	}
	for (axEntity *ent = spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (!ent->IsType(axLocationEntity::Type)) {
			continue;
		}
		const axVec3 point = ent->spawnArgs.GetVector("origin");
		const int areaNum = gameRenderWorld->PointInArea(point);
		if (areaNum < 0) {
			Printf("SpreadLocations: location '%s' is not in a valid area\n", ent->spawnArgs.GetString("name"));
			continue;
		}
		if (areaNum >= numAreas) {
			Error("axGameLocal::SpreadLocations: areaNum >= gameRenderWorld->NumAreas()");
		}
		// The first location in spawn order keeps the area. An earlier one's spread counts too, so
		// a second location in a connected area also ends here.
		if (locationEntities[areaNum]) {
			Warning("location entity '%s' overlaps '%s'", ent->spawnArgs.GetString("name"),
				locationEntities[areaNum]->spawnArgs.GetString("name"));
			continue;
		}
		axLocationEntity *location = static_cast<axLocationEntity *>(ent);
		locationEntities[areaNum] = location;
		for (int i = 0; i < numAreas; i++) {
			if (i != areaNum && gameRenderWorld->AreasAreConnected(areaNum, i, PS_BLOCK_LOCATION)) {
				locationEntities[i] = location;
			}
		}
	}
}

// Null means there is no table, the point lies outside the areas, or no location claimed the area.
axLocationEntity *axGameWorld::LocationForPoint(const axVec3 &point) const {
	if (!locationEntities.Num() || !gameRenderWorld) {
		return nullptr;
	}
	const int areaNum = gameRenderWorld->PointInArea(point);
	if (areaNum < 0) {
		return nullptr;
	}
	if (areaNum >= locationEntities.Num()) {
		Error("axGameLocal::LocationForPoint: areaNum >= gameRenderWorld->NumAreas()");
	}
	return locationEntities[areaNum];
}

void axGameWorld::SetPortalState(int portal, int blockingBits) {
	// A game of one player takes this path as well, so networkSystem must exist then too.
	if (!isClient) {
		unsigned char buffer[GAME_MESSAGE_BYTES];
		axBitMsg outMsg;
		outMsg.Init(buffer, sizeof(buffer));
		outMsg.BeginWriting();
		outMsg.WriteByte(GM_PORTAL);
		outMsg.WriteLong(portal);
		// Three bits carry values from 0 to 7: 5 is sent whole, while 8 would not fit.
		outMsg.WriteBits(blockingBits, PORTAL_STATE_BITS);
		networkSystem->ServerSendReliableMessage(-1, outMsg);
	}
	if (gameRenderWorld) {
		gameRenderWorld->SetPortalState(portal, blockingBits);
	}
}

// The walk goes on after a match, so all secrets sharing the number are marked.
void axGameWorld::MarkSecretFound(int secretNum) {
	for (axEntity *ent = spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (ent->IsType(axSecret::Type) && static_cast<axSecret *>(ent)->GetSecretNum() == secretNum) {
			static_cast<axSecret *>(ent)->SetFound();
		}
	}
}

void axGameLocal::SaveLocations(axSaveGame &savegame) const {
	savegame.WriteInt(locationEntities.Num());
	for (int i = 0; i < locationEntities.Num(); i++) {
		savegame.WriteObject(locationEntities[i]);
	}
}

void axGameLocal::RestoreLocations(axRestoreGame &savegame) {
	locationEntities.Clear();
	int num;
	savegame.ReadInt(num);
	if (num == 0) {
		return;
	}
	// The table is indexed by area number, so a save with another area count cannot be matched to
	// this level.
	if (!gameRenderWorld || num != gameRenderWorld->NumAreas()) {
		savegame.Error("axGameLocal::InitFromSaveGame: number of areas in map differs from save game.");
	}
	locationEntities.SetNum(num);
	for (int i = 0; i < num; i++) {
		axClass *obj;
		savegame.ReadObject(obj);
		// Checked before the cast below; null passes, as areas without a location are saved that
		// way.
		if (obj && !obj->IsType(axLocationEntity::Type)) {
			savegame.Error("axGameLocal::InitFromSaveGame: location %d is a '%s'", i, obj->GetClassname());
		}
		locationEntities[i] = static_cast<axLocationEntity *>(obj);
	}
}
