// The game's part of a save game: the header of the build and platform, the
// list of the objects saved, the game object's state member by member, the
// event queue, then every listed object's own record; and the restore that
// reads it back in the same order.
#include "framework/Version.h"
#include "framework/filesystem/File.h"
#include "game/GameLocal.h"
#include "game/MultiplayerGame.h"
#include "game/anim/AnimManager.h"
#include "game/entities/Camera.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/Event.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/framework/SaveVersion.h"
#include "game/script/Script_Thread.h"
#include "lib/core/Exception.h"

namespace {

// Files of older builds have no header after the build number.
const int SAVEGAME_HEADER_BUILD = 1304;
// The platform a save names. The bytes of a save are the same on every
// build, so are these.
const char *const SAVEGAME_OS = "amigaos4";
const char *const SAVEGAME_CPU = "ppc";
const short SAVEGAME_MARKER_1 = 4;
const short SAVEGAME_MARKER_2 = 1234;

void WritePVSHandle(axSaveGame &savegame, const pvsHandle_t &handle) {
	savegame.WriteInt(handle.i);
	savegame.WriteInt(static_cast<int>(handle.h));
}

// A handle names a slot of the PVS's table or none.
void ReadPVSHandle(axRestoreGame &savegame, pvsHandle_t &handle, const char *what) {
	int key;
	savegame.ReadInt(handle.i);
	savegame.ReadInt(key);
	handle.h = static_cast<unsigned int>(key);
	if (handle.i < -1 || handle.i >= axPVS::MAX_CURRENT_PVS) {
		savegame.Error("axGameLocal::InitFromSaveGame: %s handle %d", what, handle.i);
	}
}

}

// Every entity with its bind team right after its master, so that a member
// in a lower slot than its master is listed with the master; then every
// script thread.
void axGameLocal::ListSavedObjects(axSaveGame &savegame) const {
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
}

void axGameLocal::SaveGame(axFile *saveGameFile) {
	axSaveGame savegame(saveGameFile);
	if (g_flushSave.GetBool()) {
		saveGameFile->ForceFlush();
	}
	savegame.WriteBuildNumber();
	savegame.WriteInt(SAVEGAME_VERSION_INTERNAL);
	savegame.WriteString(SAVEGAME_OS);
	savegame.WriteString(SAVEGAME_CPU);
	// The engine's name, not the game's: the session's own header before this
	// one names the game, and only that one is compared on load.
	savegame.WriteString(ENGINE_VERSION);
	savegame.WriteShort(SAVEGAME_MARKER_1);
	savegame.WriteShort(SAVEGAME_MARKER_2);

	ListSavedObjects(savegame);
	savegame.WriteObjectList();
	program.Save(&savegame);

	savegame.WriteInt(g_skill.GetInteger());
	savegame.WriteDict(&serverInfo);
	savegame.WriteInt(numClients);
	for (int i = 0; i < numClients; i++) {
		savegame.WriteDict(&userInfo[i]);
		savegame.WriteUsercmd(usercmds[i]);
		savegame.WriteDict(&persistentPlayerInfo[i]);
	}
	for (int i = 0; i < MAX_GENTITIES; i++) {
		savegame.WriteObject(entities[i]);
		savegame.WriteInt(spawnIds[i]);
	}
	savegame.WriteInt(firstFreeIndex);
	savegame.WriteInt(numEntities);
	savegame.WriteObject(world);
	for (const entityList_t &list : EntityLists()) {
		savegame.WriteInt(list.head->Num());
		for (const axEntity *ent = list.head->Next(); ent; ent = (ent->*list.node).Next()) {
			savegame.WriteObject(ent);
		}
	}
	savegame.WriteInt(numEntitiesToDeactivate);
	savegame.WriteBool(sortPushers);
	savegame.WriteBool(sortTeamMasters);
	savegame.WriteDict(&persistentLevelInfo);
	for (const float parm : globalShaderParms) {
		savegame.WriteFloat(parm);
	}
	savegame.WriteInt(random.GetSeed());
	savegame.WriteObject(frameCommandThread);
	savegame.WriteString(sessionCommand.Text());

	// The objects under test are not saved: they are forgotten, not deleted.
	testModelEntity = nullptr;
	testFx = nullptr;

	savegame.WriteInt(cinematicSkipTime);
	savegame.WriteInt(cinematicStopTime);
	savegame.WriteInt(cinematicMaxSkipTime);
	savegame.WriteBool(inCinematic);
	savegame.WriteBool(skipCinematic);
	savegame.WriteBool(isMultiplayer);
	savegame.WriteInt(gameType);
	savegame.WriteInt(framenum);
	savegame.WriteInt(previousTime);
	savegame.WriteInt(time);
	savegame.WriteInt(killTotal);
	savegame.WriteInt(itemTotal);
	savegame.WriteInt(secretNumbers.Num());
	for (int i = 0; i < secretNumbers.Num(); i++) {
		savegame.WriteInt(secretNumbers[i]);
	}
	savegame.WriteInt(vacuumAreaNum);
	savegame.WriteInt(entityDefBits);
	savegame.WriteBool(isServer);
	savegame.WriteBool(isClient);
	savegame.WriteInt(localClientNum);
	savegame.WriteInt(realClientTime);
	savegame.WriteBool(isNewFrame);
	savegame.WriteFloat(clientSmoothing);
	savegame.WriteBool(mapCycleLoaded);
	savegame.WriteInt(spawnCount);
	SaveLocations(savegame);
	savegame.WriteObject(camera);
	savegame.WriteMaterial(globalMaterial);
	lastAIAlertEntity.Save(&savegame);
	savegame.WriteInt(lastAIAlertTime);
	savegame.WriteDict(&spawnArgs);
	WritePVSHandle(savegame, playerPVS);
	WritePVSHandle(savegame, playerConnectedAreas);
	savegame.WriteVec3(gravity);
	savegame.WriteBool(influenceActive);
	savegame.WriteInt(nextGibTime);

	axEvent::Save(&savegame);
	savegame.Close();
}

void axGameLocal::RestoreEntityTable(axRestoreGame &savegame) {
	for (int i = 0; i < MAX_GENTITIES; i++) {
		entities[i] = savegame.ReadObjectOf<axEntity>(axStr::FormatRotating("axGameLocal::InitFromSaveGame: slot %d", i));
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
	world = savegame.ReadObjectOf<axEntity>("axGameLocal::InitFromSaveGame: the world");
	for (const entityList_t &list : EntityLists()) {
		int num;
		savegame.ReadInt(num);
		// A list holds an entity once at most.
		if (num > MAX_GENTITIES) {
			savegame.Error("axGameLocal::InitFromSaveGame: entity list: invalid count %d", num);
		}
		savegame.CheckCount(num, 4, "axGameLocal::InitFromSaveGame: entity list");
		for (int i = 0; i < num; i++) {
			axEntity *ent = savegame.ReadObjectOf<axEntity>("axGameLocal::InitFromSaveGame: an entity list entry");
			if (ent) {
				(ent->*list.node).AddToEnd(*list.head);
			}
		}
	}
}

bool axGameLocal::ReadSavedLevel(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld,
	axRestoreGame &savegame) {
	savegame.ReadBuildNumber();
	if (savegame.GetBuildNumber() > SAVEGAME_HEADER_BUILD) {
		int version;
		savegame.ReadInt(version);
		if (version > SAVEGAME_VERSION_INTERNAL) {
			// A warning prints nothing here: the player must see why the save does not load.
			Printf("Savegame from newer palvex version, don't know how to load! (its version is %d, only up to %d "
				   "supported)\n",
				version, SAVEGAME_VERSION_INTERNAL);
			return false;
		}
		axStr os, cpu, engineVersion;
		short marker;
		savegame.ReadString(os);
		savegame.ReadString(cpu);
		savegame.ReadString(engineVersion);
		savegame.ReadShort(marker);
		savegame.ReadShort(marker);
		savegame.saveGameVersion = version;
		Printf("Savegame was created by %s on %s %s. BuildNumber was %d, savegameversion %d\n", engineVersion.Text(),
			os.Text(), cpu.Text(), savegame.GetBuildNumber(), version);
	}
	savegame.CreateObjects();
	// The level's scripts as the save knew them, before any object reads its state.
	if (!program.Restore(&savegame)) {
		return false;
	}
	LoadMap(mapName, renderWorld, soundWorld, 0);

	int skill;
	savegame.ReadInt(skill);
	// Only a new map clamps the skill.
	g_skill.SetInteger(skill);
	PrecacheSavedLevel();

	axDict info;
	savegame.ReadDict(&info);
	SetServerInfo(info);
	savegame.ReadInt(numClients);
	if (numClients < 0 || numClients > MAX_CLIENTS) {
		savegame.Error("axGameLocal::InitFromSaveGame: invalid number of clients %d", numClients);
	}
	for (int i = 0; i < numClients; i++) {
		savegame.ReadDict(&userInfo[i]);
		savegame.ReadUsercmd(usercmds[i]);
		savegame.ReadDict(&persistentPlayerInfo[i]);
	}
	RestoreEntityTable(savegame);

	savegame.ReadInt(numEntitiesToDeactivate);
	savegame.ReadBool(sortPushers);
	savegame.ReadBool(sortTeamMasters);
	savegame.ReadDict(&persistentLevelInfo);
	for (float &parm : globalShaderParms) {
		savegame.ReadFloat(parm);
	}
	// Kept until the objects are back: their restores look up animations,
	// which draw from the game's numbers, and the game must go on drawing
	// from where it was saved.
	int seed;
	savegame.ReadInt(seed);
	frameCommandThread = savegame.ReadObjectOf<axThread>("axGameLocal::InitFromSaveGame: the frame command thread");
	savegame.ReadString(sessionCommand);
	savegame.ReadInt(cinematicSkipTime);
	savegame.ReadInt(cinematicStopTime);
	savegame.ReadInt(cinematicMaxSkipTime);
	savegame.ReadBool(inCinematic);
	savegame.ReadBool(skipCinematic);
	savegame.ReadBool(isMultiplayer);
	savegame.ReadInt(gameType);
	// The clock is checked before it is kept: the shutdown of a refused
	// save runs on it.
	int savedFrame, savedPrevious, savedTime;
	savegame.ReadInt(savedFrame);
	savegame.CheckTime(savedFrame, "axGameLocal::InitFromSaveGame: frame number");
	savegame.ReadInt(savedPrevious);
	savegame.ReadInt(savedTime);
	savegame.CheckTime(savedTime, "axGameLocal::InitFromSaveGame: game time");
	framenum = savedFrame;
	previousTime = savedPrevious;
	time = savedTime;
	savegame.ReadInt(killTotal);
	savegame.ReadInt(itemTotal);

	int numSecrets;
	savegame.ReadInt(numSecrets);
	savegame.CheckCount(numSecrets, 4, "axGameLocal::InitFromSaveGame: secret numbers");
	secretNumbers.SetNum(numSecrets);
	for (int i = 0; i < numSecrets; i++) {
		savegame.ReadInt(secretNumbers[i]);
	}

	savegame.ReadInt(vacuumAreaNum);
	savegame.ReadInt(entityDefBits);
	savegame.ReadBool(isServer);
	savegame.ReadBool(isClient);
	savegame.ReadInt(localClientNum);
	savegame.ReadInt(realClientTime);
	savegame.ReadBool(isNewFrame);
	savegame.ReadFloat(clientSmoothing);
	savegame.ReadBool(mapCycleLoaded);
	savegame.ReadInt(spawnCount);
	RestoreLocations(savegame);
	camera = savegame.ReadObjectOf<axCamera>("axGameLocal::InitFromSaveGame: the camera");
	savegame.ReadMaterial(globalMaterial);
	lastAIAlertEntity.Restore(&savegame);
	savegame.ReadInt(lastAIAlertTime);
	savegame.ReadDict(&spawnArgs);
	ReadPVSHandle(savegame, playerPVS, "the players' PVS");
	ReadPVSHandle(savegame, playerConnectedAreas, "the players' connected areas");
	savegame.ReadVec3(gravity);
	savegame.ReadBool(influenceActive);
	savegame.ReadInt(nextGibTime);

	axEvent::Restore(&savegame);
	savegame.RestoreObjects();
	random.SetSeed(seed);
	// An entity's own record names its slot again: one naming another would
	// leave its slot behind when it goes.
	for (int i = 0; i < MAX_GENTITIES; i++) {
		if (entities[i] && entities[i]->entityNumber != i) {
			savegame.Error("axGameLocal::InitFromSaveGame: the entity in slot %d names slot %d", i,
				entities[i]->entityNumber);
		}
	}

	mpGame.Reset();
	mpGame.Precache();
	animManager.PurgeUnused();
	return true;
}

// The media a fresh start of the level would load: the player's, then those
// of every map entity the skill and the mode let spawn, each entity's
// definition parsed before an object needs it.
void axGameLocal::PrecacheSavedLevel() {
	FindEntityDef("player_vornmarine", false);
	for (int i = 0; i < mapFile->GetNumEntities(); i++) {
		const axDict &args = mapFile->GetEntity(i)->epairs;
		if (InhibitEntitySpawn(args)) {
			continue;
		}
		CacheDictionaryMedia(&args);
		FindEntityDef(args.GetString("classname"), false);
	}
}

bool axGameLocal::InitFromSaveGame(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld,
	axFile *saveGameFile) {
	if (mapFileName.Length()) {
		MapShutdown();
	}
	Printf("----- Game Map Init SaveGame -----\n");
	gamestate = GAMESTATE_STARTUP;
	gameRenderWorld = renderWorld;
	gameSoundWorld = soundWorld;
	// The restored speakers list themselves again.
	musicSpeakers.Clear();
	// Until the load is done what the reader made is its own. A refused save
	// raises the game error, whose map shutdown has the reader delete it
	// first; an error that shuts nothing down (an editor's) takes it on its
	// way out.
	axRestoreGame savegame(saveGameFile);
	restoring = &savegame;
	bool restored;
	try {
		restored = ReadSavedLevel(mapName, renderWorld, soundWorld, savegame);
	} catch (...) {
		savegame.DeleteObjects();
		restoring = nullptr;
		throw;
	}
	restoring = nullptr;
	if (!restored) {
		// The objects made so far go; the level's scripts start over.
		savegame.DeleteObjects();
		program.Restart();
		return false;
	}
	gamestate = GAMESTATE_ACTIVE;
	return true;
}
