// The entities' part of a game frame: the players' PVS, the order of the
// active list and the think loop.
#include <cstring>

#include "framework/Common.h"
#include "game/GameLocal.h"
#include "game/framework/DebugLines.h"
#include "game/SmokeParticles.h"
#include "game/framework/Event.h"
#include "game/framework/GameCVars.h"
#include "platform/Sys.h"
#include "framework/services/SoundSystem.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/Camera.h"
#include "game/entities/player/Player.h"
#include "game/physics/Physics_Actor.h"
#include "game/physics/Physics_Parametric.h"

bool axGameWorld::InPlayerPVS(axEntity *ent) const {
	if (playerPVS.i == -1) {
		return false;
	}
	return pvs.InCurrentPVS(playerPVS, ent->GetPVSAreas(), ent->GetNumPVSAreas());
}

bool axGameWorld::InPlayerConnectedArea(axEntity *ent) const {
	if (playerConnectedAreas.i == -1) {
		return false;
	}
	return pvs.InCurrentPVS(playerConnectedAreas, ent->GetPVSAreas(), ent->GetNumPVSAreas());
}

void axGameWorld::AlertAI(axActor *ent) {
	if (ent) {
		lastAIAlertEntity = ent;
		lastAIAlertTime = time + 1;
	}
}

axActor *axGameWorld::GetAlertEntity() const {
	return lastAIAlertTime >= time ? lastAIAlertEntity.GetEntity() : nullptr;
}

pvsHandle_t axGameLocal::GetClientPVS(axPlayer *player, axPVSType type) {
	(void)type;
	// A camera the player looks through of his own outranks the cinematic one.
	axEntity *source = player;
	if (player->GetPrivateCameraView()) {
		source = player->GetPrivateCameraView();
	} else if (camera) {
		source = camera;
	}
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

namespace {

uint32_t Milliseconds() {
	return axLib::sys ? axLib::sys->GetMilliseconds() : 0;
}

}

void axGameLocal::UpdateGravity() {
	if (!g_gravity.IsModified()) {
		return;
	}
	if (g_gravity.GetFloat() == 0.0f) {
		g_gravity.SetFloat(1.0f);
	}
	// Loose figures fall the new way at once; other entities read the new
	// gravity when they next need it.
	gravity.Set(0.0f, 0.0f, -g_gravity.GetFloat());
	for (axEntity *ent = spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (ent->IsType(axAFEntity_Generic::Type)) {
			ent->GetPhysics()->SetGravity(gravity);
		}
	}
	g_gravity.ClearModified();
}

axGameFrameResult axGameLocal::RunFrame(const axUsercmd *clientCmds) {
	axGameFrameResult result = {};
	if (gamestate != GAMESTATE_ACTIVE) {
		return result;
	}
	axPlayer *player = GetLocalPlayer();
	if (!isMultiplayer && g_stopTime.GetBool()) {
		// Time stands: only the player moves.
		if (gameRenderWorld) {
			gameRenderWorld->DebugClearLines(time + 1);
		}
		for (int i = 0; i < numClients; i++) {
			usercmds[i] = clientCmds ? clientCmds[i] : axUsercmd{};
		}
		if (player) {
			player->Think();
		}
	} else {
		for (;;) {
			for (int i = 0; i < numClients; i++) {
				usercmds[i] = clientCmds ? clientCmds[i] : axUsercmd{};
			}
			RunGameFrame(player);
			if (!isMultiplayer && player) {
				result.health = player->health;
				result.heartRate = player->heartRate;
				result.stamina = static_cast<int32_t>(player->stamina);
				result.combat = CombatLevel(*player);
			}
			if (sessionCommand.Length()) {
				axStr::Copynz(result.sessionCommand, sessionCommand.Text(), sizeof(result.sessionCommand));
				break;
			}
			if (!skipCinematic) {
				break;
			}
			if (time > cinematicMaxSkipTime) {
				Warning("Exceeded maximum cinematic skip length.  Cinematic may be looping infinitely.");
				skipCinematic = false;
				break;
			}
			if (!inCinematic && time >= cinematicStopTime) {
				break;
			}
		}
	}
	if (!isMultiplayer) {
		result.consistencyHash = ConsistencyHash();
	}
	result.runAgain = skipCinematic;
	if (skipCinematic) {
		if (axLib::common && soundSystem) {
			soundSystem->SetMute(false);
		}
		skipCinematic = false;
	}
	return result;
}

int32_t axGameLocal::CombatLevel(const axPlayer &player) const {
	// Rises toward 49 over the ten seconds after the player was hurt or
	// hit an enemy, then drops back to nothing.
	const int window = 9999;
	float combat = 0.0f;
	if (player.lastDamageTime > 0 && time <= player.lastDamageTime + window) {
		combat = static_cast<float>(static_cast<int>(0.005f * static_cast<float>(time - player.lastDamageTime)));
	}
	if (player.lastHitTime > 0 && time <= player.lastHitTime + window) {
		combat = static_cast<float>(static_cast<int>(0.005f * static_cast<float>(time - player.lastHitTime) + combat));
	}
	return static_cast<int32_t>(combat);
}

void axGameLocal::RunGameFrame(axPlayer *player) {
	previousTime = time;
	time += USERCMD_MSEC;
	realClientTime = time;
	framenum++;
	random.RandomInt();
	if (player && !isMultiplayer) {
		// The time the statistics screen and the HUD show for this level.
		player->inventory.levelTime += USERCMD_MSEC;
	}
	if (player && gameRenderWorld) {
		if (const renderView_t *view = player->GetRenderView()) {
			gameRenderWorld->SetRenderView(view);
		}
	}
	if (gameRenderWorld) {
		gameRenderWorld->DebugClearLines(time);
		gameRenderWorld->DebugClearPolygons(time);
	}
	if (smokeParticles) {
		smokeParticles->FreeExpiredSmokes();
	}
	if (isServer) {
		ServerRunNetEvents();
	}
	UpdateGravity();
	SetupPlayerPVS();
	SortActiveEntityList();

	const uint32_t thinkStart = Milliseconds();
	const int thought = RunEntityThinks();
	const uint32_t thinkEnd = Milliseconds();
	axEvent::ServiceEvents();
	const uint32_t eventEnd = Milliseconds();
	RunDebugInfo();
	DrawDebugLines();
	FreePlayerPVS();
	if (isMultiplayer) {
		mpGame.Run();
	}

	if (g_frametime.GetBool()) {
		const uint32_t think = thinkEnd - thinkStart;
		const uint32_t events = eventEnd - thinkEnd;
		Printf("game %d: all:%u th:%u ev:%u %d ents \n", time, think + events, think, events, thought);
	}
}

int axGameLocal::RunEntityThinks() {
	// Cinematics freeze what is not marked for them.
	const bool cinematicOnly = g_cinematic.GetBool() && inCinematic;
	const float timeEntities = g_timeEntities.GetFloat();
	int thought = 0;
	axEntity *next;
	for (axEntity *ent = activeEntities.Next(); ent; ent = next) {
		// Handles taken before the think tell afterwards whether the entity
		// or the one after it was removed meanwhile.
		const int self = EntityHandle(ent);
		const int following = EntityHandle(ent->activeListNode.Next());
		if (cinematicOnly && !ent->cinematic) {
			ent->GetPhysics()->UpdateTime(time);
		} else if (timeEntities != 0.0f) {
			const uint32_t start = Milliseconds();
			thinkingEntity = ent;
			ent->Think();
			const float ms = static_cast<float>(Milliseconds() - start);
			if (ms >= timeEntities) {
				Printf("%d: entity '%s': %.1f ms\n", time, ent->GetName(), static_cast<double>(ms));
			}
			thought++;
		} else {
			thinkingEntity = ent;
			ent->Think();
			thought++;
		}
		thinkingEntity = nullptr;
		if (EntityFromHandle(self) == ent) {
			// Read after the think, so that an entity activated behind it thinks too.
			next = ent->activeListNode.Next();
		} else {
			next = EntityFromHandle(following);
			if (next && !next->activeListNode.InList()) {
				next = nullptr;
			}
		}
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
	return thought;
}

int32_t axGameLocal::ConsistencyHash() const {
	// FNV-1a over the values' bytes from the lowest up, the same on both
	// byte orders.
	uint32_t hash = 2166136261u;
	const auto mix = [&hash](uint32_t value) {
		for (int i = 0; i < 4; i++) {
			hash = (hash ^ ((value >> (8 * i)) & 0xff)) * 16777619u;
		}
	};
	mix(static_cast<uint32_t>(time));
	for (axEntity *ent = spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		mix(static_cast<uint32_t>(ent->entityNumber));
		mix(static_cast<uint32_t>(ent->health));
		const axVec3 &origin = ent->GetPhysics()->GetOrigin();
		for (int i = 0; i < 3; i++) {
			const float value = origin[i];
			uint32_t bits;
			std::memcpy(&bits, &value, sizeof(bits));
			mix(bits);
		}
	}
	return static_cast<int32_t>(hash);
}
