// The level's life in the game: start from the level source or from a save,
// the frames that run it, and its end.
#include <array>

#include "collision/CollisionModelManager.h"
#include "framework/Common.h"
#include "game/GameLocal.h"
#include "game/entities/Camera.h"
#include "game/entities/Worldspawn.h"
#include "game/framework/Event.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "lib/core/Exception.h"

namespace {

// A client number the session passes, kept inside the client slots.
bool ValidClient(int clientNum) {
	return clientNum >= 0 && clientNum < MAX_CLIENTS;
}

}

void axGameLocal::SetServerInfo(const axDict &info) {
	serverInfo = info;
}

void axGameLocal::SetUserInfo(int clientNum, const axDict &info, bool, bool) {
	if (ValidClient(clientNum)) {
		userInfo[clientNum] = info;
	}
}

// Until players exist a client keeps the health it came with, full when none.
const axDict &axGameLocal::GetPersistentPlayerInfo(int clientNum) {
	static const axDict none;
	if (!ValidClient(clientNum)) {
		return none;
	}
	axDict &info = persistentPlayerInfo[clientNum];
	if (!info.FindKey("health")) {
		info.SetInt("health", 100);
	}
	return info;
}

void axGameLocal::SetPersistentPlayerInfo(int clientNum, const axDict &playerInfo) {
	if (ValidClient(clientNum)) {
		persistentPlayerInfo[clientNum] = playerInfo;
	}
}

void axGameLocal::LoadMap(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld, int randomSeed) {
	gamestate = GAMESTATE_STARTUP;
	gameRenderWorld = renderWorld;
	gameSoundWorld = soundWorld;
	mapFileName = mapName;
	mapFile = std::make_unique<axMapFile>();
	if (!mapFile->Parse(mapName)) {
		mapFile.reset();
		MapShutdown();
		Error("Couldn't load %s", mapName);
	}
	collisionModelManager->LoadMap(mapFile.get());
	clip.Init();
	ClearEntityTable();
	pvs.Init();
	gravity.Set(0.0f, 0.0f, -g_gravity.GetFloat());
	random.SetSeed(randomSeed);
	time = 0;
	previousTime = 0;
	framenum = 0;
	for (axUsercmd &cmd : usercmds) {
		cmd = axUsercmd{};
	}
}

void axGameLocal::InitFromNewMap(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld,
	bool isServer, bool isClient, int randomSeed) {
	if (gamestate == GAMESTATE_ACTIVE) {
		MapShutdown();
	}
	isMultiplayer = isServer || isClient;
	this->isClient = isClient;
	LoadMap(mapName, renderWorld, soundWorld, randomSeed);
	SpawnWorld();
	gamestate = GAMESTATE_ACTIVE;
}

void axGameLocal::SpawnWorld() {
	if (mapFile->GetNumEntities() == 0) {
		Error("...no entities");
	}
	axDict args = mapFile->GetEntity(0)->epairs;
	args.SetInt("spawn_entnum", ENTITYNUM_WORLD);
	// Until entity definitions name the classes, "worldspawn" is the world's.
	const axTypeInfo *cls = axClass::FindType(args.GetString("spawnclass", "axWorldspawn"));
	if (!cls || !cls->IsType(axWorldspawn::Type) || !SpawnEntityType(*cls, &args) || !entities[ENTITYNUM_WORLD]) {
		Error("Problem spawning world entity");
	}
}

std::array<axGameLocal::entityList_t, 2> axGameLocal::EntityLists() {
	return {{{&spawnedEntities, &axEntity::spawnedListNode}, {&activeEntities, &axEntity::activeListNode}}};
}

// The game's part of a save: the build number, the object list (every
// entity, each team after its master, then every script thread), the script
// program, the clock, the entity table and lists, the event queue, then the
// objects' own state.
void axGameLocal::SaveGame(axFile *saveGameFile) {
	axSaveGame savegame(saveGameFile);
	savegame.WriteBuildNumber();
	for (const axEntity *ent : entities) {
		if (!ent || (ent->GetTeamMaster() && ent->GetTeamMaster() != ent)) {
			continue;
		}
		for (const axEntity *part = ent; part; part = part->GetTeamChain()) {
			savegame.AddObject(part);
		}
	}
	const axList<axThread *> threads = axThread::GetThreads();
	for (int i = 0; i < threads.Num(); i++) {
		savegame.AddObject(threads[i]);
	}
	savegame.WriteObjectList();
	program.Save(&savegame);
	savegame.WriteString(mapFileName.Text());
	savegame.WriteInt(time);
	savegame.WriteInt(framenum);
	savegame.WriteInt(random.GetSeed());
	for (int i = 0; i < MAX_GENTITIES; i++) {
		savegame.WriteObject(entities[i]);
		savegame.WriteInt(spawnIds[i]);
	}
	savegame.WriteInt(firstFreeIndex);
	savegame.WriteInt(numEntities);
	for (const entityList_t &list : EntityLists()) {
		savegame.WriteInt(list.head->Num());
		for (const axEntity *ent = list.head->Next(); ent; ent = (ent->*list.node).Next()) {
			savegame.WriteObject(ent);
		}
	}
	savegame.WriteInt(numEntitiesToDeactivate);
	savegame.WriteBool(sortPushers);
	savegame.WriteBool(sortTeamMasters);
	savegame.WriteInt(spawnCount);
	savegame.WriteObject(camera);
	axEvent::Save(&savegame);
	savegame.Close();
}

void axGameLocal::RestoreEntityTable(axRestoreGame &savegame) {
	for (int i = 0; i < MAX_GENTITIES; i++) {
		axClass *obj;
		savegame.ReadObject(obj);
		if (obj && !obj->IsType(axEntity::Type)) {
			savegame.Error("axGameLocal::InitFromSaveGame: slot %d holds a '%s'", i, obj->GetClassname());
		}
		entities[i] = static_cast<axEntity *>(obj);
		if (entities[i]) {
			entities[i]->entityNumber = i;
		}
		savegame.ReadInt(spawnIds[i]);
	}
	savegame.ReadInt(firstFreeIndex);
	savegame.ReadInt(numEntities);
	if (firstFreeIndex < 0 || firstFreeIndex > MAX_GENTITIES || numEntities < 0 || numEntities > MAX_GENTITIES) {
		savegame.Error("axGameLocal::InitFromSaveGame: invalid entity table");
	}
	for (const entityList_t &list : EntityLists()) {
		int num;
		savegame.ReadInt(num);
		savegame.CheckCount(num, 4, "axGameLocal::InitFromSaveGame: entity list");
		for (int i = 0; i < num; i++) {
			axClass *obj;
			savegame.ReadObject(obj);
			if (obj && !obj->IsType(axEntity::Type)) {
				savegame.Error("axGameLocal::InitFromSaveGame: an entity list holds a '%s'", obj->GetClassname());
			}
			if (obj) {
				(static_cast<axEntity *>(obj)->*list.node).AddToEnd(*list.head);
			}
		}
	}
	savegame.ReadInt(numEntitiesToDeactivate);
	savegame.ReadBool(sortPushers);
	savegame.ReadBool(sortTeamMasters);
	savegame.ReadInt(spawnCount);
	axClass *obj;
	savegame.ReadObject(obj);
	if (obj && !obj->IsType(axCamera::Type)) {
		savegame.Error("axGameLocal::InitFromSaveGame: the camera is a '%s'", obj->GetClassname());
	}
	SetCamera(static_cast<axCamera *>(obj));
}

bool axGameLocal::InitFromSaveGame(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld,
	axFile *saveGameFile) {
	if (gamestate == GAMESTATE_ACTIVE) {
		MapShutdown();
	}
	isMultiplayer = false;
	isClient = false;
	try {
		axRestoreGame savegame(saveGameFile);
		savegame.ReadBuildNumber();
		savegame.CreateObjects();
		// The level's scripts as the save knew them, before any object reads its state.
		if (!program.Restore(&savegame)) {
			savegame.DeleteObjects();
			MapShutdown();
			return false;
		}
		axStr savedMap;
		savegame.ReadString(savedMap);
		if (savedMap.CompareNoCase(mapName) != 0) {
			savegame.Error("axGameLocal::InitFromSaveGame: the save is of %s, not %s", savedMap.Text(), mapName);
		}
		int savedTime, savedFrame, seed;
		savegame.ReadInt(savedTime);
		savegame.ReadInt(savedFrame);
		savegame.ReadInt(seed);
		LoadMap(mapName, renderWorld, soundWorld, seed);
		time = savedTime;
		previousTime = savedTime - USERCMD_MSEC;
		framenum = savedFrame;
		RestoreEntityTable(savegame);
		axEvent::Restore(&savegame);
		savegame.RestoreObjects();
	} catch (axException &) {
		// The session starts the level afresh instead.
		MapShutdown();
		return false;
	}
	gamestate = GAMESTATE_ACTIVE;
	return true;
}

void axGameLocal::MapShutdown() {
	if (gamestate == GAMESTATE_ACTIVE || gamestate == GAMESTATE_STARTUP) {
		gamestate = GAMESTATE_SHUTDOWN;
		axEvent::ClearEventList();
		// The entities' clip models leave the clip world before it goes.
		for (axEntity *&ent : entities) {
			delete ent;
			ent = nullptr;
		}
		ClearEntityTable();
		pvs.Shutdown();
		collisionModelManager->FreeMap();
	}
	// Every thread ends and the level's scripts go, so that the next level
	// or a restore starts from the start-up scripts.
	program.Restart();
	// Also the box a script traced without a level gives its cache entry back.
	clip.Shutdown();
	axClipModel::ClearTraceModelCache();
	mapFile.reset();
	mapFileName.Empty();
	gameRenderWorld = nullptr;
	gameSoundWorld = nullptr;
	if (gamestate != GAMESTATE_UNINITIALIZED) {
		gamestate = GAMESTATE_NOMAP;
	}
}

// No player entity exists yet: the client keeps its persistent info.
void axGameLocal::SpawnPlayer(int clientNum) {
	GetPersistentPlayerInfo(clientNum);
}

axGameFrameResult axGameLocal::RunFrame(const axUsercmd *clientCmds) {
	axGameFrameResult result = {};
	if (clientCmds) {
		for (int i = 0; i < MAX_CLIENTS; i++) {
			usercmds[i] = clientCmds[i];
		}
	}
	if (gamestate != GAMESTATE_ACTIVE) {
		return result;
	}
	framenum++;
	previousTime = time;
	time += USERCMD_MSEC;
	SetupPlayerPVS();
	SortActiveEntityList();
	RunEntityThinks();
	axEvent::ServiceEvents();
	FreePlayerPVS();
	result.health = GetPersistentPlayerInfo(localClientNum).GetInt("health");
	return result;
}

// Without a player there is no view to draw.
bool axGameLocal::Draw(int) {
	return false;
}

// Without a game GUI escape opens the main menu.
int axGameLocal::HandleESC(axUserInterface **) {
	return 1;
}

// No game GUI takes commands: the one in front closes.
const char *axGameLocal::HandleGuiCommands(const char *) {
	return nullptr;
}

void axGameLocal::GetMapLoadingGUI(char[1024]) {}
