// axGameLocal, the game object itself over its face to the entities: the
// engine's calls, the map load, the save, the snapshots and the multiplayer
// internals, with the snapshot and event records and the queue of entity
// events.
#ifndef VORN3_GAME_GAMELOCAL_H
#define VORN3_GAME_GAMELOCAL_H

#include <array>
#include <vector>
#include <memory>

#include "framework/services/Game.h"
#include "game/GameWorld.h"
#include "lib/core/BlockAlloc.h"
#include "lib/text/MapFile.h"

class axSaveGame;
class axRestoreGame;

const int MAX_SPAWN_SPOTS = 4096;
// How far ahead of the server's time a client's event may be due: well
// beyond the longest prediction a client makes.
const int MAX_CLIENT_EVENT_LEAD_MSEC = 10000;
// A snapshot: an entity's delta base, the words of its set of visible
// entities, and how far back stored snapshots are kept.
const int ENTITY_STATE_BYTES = 512;
const int SNAPSHOT_PVS_WORDS = MAX_GENTITIES / 32;
const int MAX_PENDING_SNAPSHOTS = 64;
// The remap lists of declaration indexes grow no further: far above any
// declaration count, far below what a list could take.
const int MAX_REMAP_DECL_INDEX = 65536;
// The lagometer: its square image, and the rows it draws.
const int LAGOMETER_SIZE = 64;
const int LAGOMETER_ROWS = 44;

// One entity's coded state in a snapshot, and the base of the next.
struct entityNetState_t {
	entityNetState_t() { state.Init(stateBuf, sizeof(stateBuf)); }
	int entityNumber = 0;
	axBitMsg state;
	unsigned char stateBuf[ENTITY_STATE_BYTES];
	entityNetState_t *next = nullptr;
};

// A snapshot written or read and not yet applied: its entity states, newest
// first, and the entities in its set of visible ones.
struct clientSnapshot_t {
	int sequence = 0;
	entityNetState_t *firstEntityState = nullptr;
	int pvs[SNAPSHOT_PVS_WORDS] = {};
	clientSnapshot_t *next = nullptr;
};

// An entity network event waiting for its time.
struct netEvent_t {
	int spawnId = 0;
	int event = 0;
	int time = 0;
	int paramsSize = 0;
	unsigned char paramsBuf[EVENT_PARAM_BYTES] = {};
	netEvent_t *next = nullptr;
	netEvent_t *prev = nullptr;
};

// What queuing does with an event older than those queued.
enum eventOrder_t {
	EVENT_APPEND,
	EVENT_DROP_LATER,
};

// Events in order, from a pool that grows by 32 and keeps what it grew.
class axNetEventQueue {
public:
	netEvent_t *Alloc();
	void Free(netEvent_t *event);
	void Enqueue(netEvent_t *event, eventOrder_t order);
	netEvent_t *Dequeue();
	netEvent_t *RemoveLast();
	netEvent_t *Start() const { return start; }
	// Empties the list; the pool keeps its events.
	void Init();
	// Gives every block of the pool back, with the events still listed.
	void Shutdown();
	int GetAllocCount() const { return eventAllocator.GetAllocCount(); }

private:
	axBlockAlloc<netEvent_t, 32> eventAllocator;
	netEvent_t *start = nullptr;
	netEvent_t *end = nullptr;
};

// The game object the engine calls. It starts and stops the game framework
// (commands, class registry, event queue) and holds the entity slots and the
// game clock that the framework reads. The engine's interface comes first:
// behind the large face its table would lie too far from the object's start
// for the sanitizer's check of virtual calls.
class axGameLocal : public axGame, public axGameWorld {
public:
	void Init() override;
	void Shutdown() override;
	// The media the dictionary names, loaded ahead; without a dictionary a
	// build run writes its sound listing (GameLocalPrecache.cpp).
	void CacheDictionaryMedia(const axDict *dict) override;
	// A build run lists the files of the dictionary's shaking sound.
	void AddShakeSounds(const axDict *dict);
	// "makeogg.bat": the shaking and weapon sounds with their sizes, the
	// commands that turn every other sound into Ogg Vorbis.
	void WriteSoundListing();
	void SetServerInfo(const axDict &serverInfo) override;
	const axDict *SetUserInfo(int clientNum, const axDict &userInfo, bool isClient, bool canModify) override;
	const axDict &GetPersistentPlayerInfo(int clientNum) override;
	void SetPersistentPlayerInfo(int clientNum, const axDict &playerInfo) override;
	void InitFromNewMap(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld, bool isServer,
		bool isClient, int randomSeed) override;
	bool InitFromSaveGame(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld,
		axFile *saveGameFile) override;
	void SaveGame(axFile *saveGameFile) override;
	void MapShutdown() override;
	void SpawnPlayer(int clientNum) override;
	axGameFrameResult RunFrame(const axUsercmd *clientCmds) override;
	bool Draw(int clientNum) override;
	escReply_t HandleESC(axUserInterface **gui) override;
	const char *HandleGuiCommands(const char *menuCommand) override;
	// The main menu's words are the session's.
	void HandleMainMenuCommands(const char *, axUserInterface *) override {}
	void GetMapLoadingGUI(char gui[1024]) override;
	// One time runs every group.
	void SelectTimeGroup(int) override {}
	int GetTime(int) const override { return time; }

	// A network game: admission and the clients' lives (GameLocalClientConnect.cpp),
	// snapshots (GameLocalSnapshot.cpp), reliable game messages
	// (GameLocalMessages.cpp) and the client's prediction
	// (GameLocalPredict.cpp).
	void SetLocalClient(int clientNum) override;
	// The user info of a client whose slot holds a player; else none
	// (GameLocalClients.cpp).
	const axDict *GetUserInfo(int clientNum) override;
	void ThrottleUserInfo() override;
	int ServerAllowClient(int numClients, const char *address, const char *guid, const char *password,
		char reason[1024]) override;
	void ServerClientConnect(int clientNum, const char *guid) override;
	void ServerClientBegin(int clientNum) override;
	void ServerClientDisconnect(int clientNum) override;
	void ServerWriteInitialReliableMessages(int clientNum) override;
	void ServerWriteSnapshot(int clientNum, int sequence, axBitMsg &msg, unsigned char *clientsInView,
		int numClients) override;
	bool ServerApplySnapshot(int clientNum, int sequence) override;
	void ServerProcessReliableMessage(int clientNum, const axBitMsg &msg) override;
	void ClientReadSnapshot(int clientNum, int sequence, int gameFrame, int gameTime, int duplicatedUsercmds,
		int aheadOfServer, const axBitMsg &msg) override;
	bool ClientApplySnapshot(int clientNum, int sequence) override;
	void ClientProcessReliableMessage(int clientNum, const axBitMsg &msg) override;
	axGameFrameResult ClientPrediction(int clientNum, const axUsercmd *clientCmds, bool lastPredictFrame) override;
	void GetClientStats(int clientNum, char *data, int len) override;
	void SwitchTeam(int clientNum, int team) override;
	void GetBestGameType(const char *map, const char *gameType, char buf[1024]) override;
	bool DownloadRequest(const char *address, const char *guid, const char *paks, char urls[1024]) override;
	// Appends the items of text split at ';', lower-cased; an empty text is one empty item.
	static void SplitSemicolonList(axStrList &list, const char *text);
	axUserInterface *StartMenu() override;

	// The players' current PVS, formed for the frame and freed after it.
	void SetupPlayerPVS();
	void FreePlayerPVS();
	// Team masters, then pushers, think before the entities they move.
	void SortActiveEntityList();
	// Empties the table for a new map.
	void ClearEntityTable();
	// The clock, the clients' commands, the level's counts, spots and
	// passing states as a new map starts them.
	void ClearLevelState();
	// Takes the objects out of the entity table, its lists and every other
	// place the game keeps an object, without deleting them: a refused
	// restore deletes what it made itself, and neither their destructors nor
	// the map shutdown of its error may find them here. The objects' own
	// entity numbers are not trusted: a damaged save sets them.
	void ForgetObjects(const axList<axClass *> &objects);

	void SetCamera(axCamera *cam) override;

	// Snapshots (GameLocalSnapshot.cpp). Applying makes the stored snapshot
	// of that sequence the client's base; false when none is stored. The
	// server's and the client's slots both come here.
	bool ApplySnapshot(int clientNum, int sequence);
	void FreeSnapshotsOlderThan(int clientNum, int sequence);
	// Map load clears every network record; map shutdown gives the pools back.
	void ResetNetworkState();
	void ShutdownNetworkState();
	// A client's stored snapshots and bases, released when it leaves.
	void FreeClientNetworkState(int clientNum);

	// Reliable game messages (GameLocalMessages.cpp): a chat line to one
	// client or, with -1, to all.
	void SendChatMessage(int to, const char *name, const char *text);

	// Declaration indexes as the clients know them (GameLocalDeclRemap.cpp).
	void ResetClientDeclRemap(int clientNum);
	int ServerRemapDecl(int clientNum, int declType, int index) override;
	void ServerSendDeclRemap(int clientNum, int declType, int index);
	int ClientRemapDecl(int declType, int index) override;
	// Message 1 on the client: the server's index of a declaration's name.
	void ClientReceiveDeclRemap(const axBitMsg &msg);

	// Entity network events (GameLocalNetEvents.cpp).
	void SaveNetEvent(const axEntity *ent, int eventNumber, const axBitMsg *params) override;
	void ServerRunNetEvents();
	void ClientRunNetEvents();
	void NetEventWarning(const netEvent_t *event, const char *fmt, ...) const AX_PRINTF_LIKE(3, 4);
	// Message 24 after its entity handle into the queue: the server drops
	// queued later events first. A client's may address only its player and
	// the weapon it holds.
	void ReadNetEvent(const axBitMsg &msg, eventOrder_t order, int spawnId);
	void ReadClientNetEvent(int clientNum, const axBitMsg &msg);

	// The lagometer and the snapshot view (GameLocalLagometer.cpp).
	void UpdateLagometer(int aheadOfServer, int duplicatedUsercmds);
	void DrawSnapshotDebug(int clientNum);

	// Acting as a client: set by every client-side entry of the network.
	void ActAsClient(int clientNum);

	// The level start: the world and every map entity the skill and the
	// game mode do not inhibit, in map order.
	void SpawnMapEntities();
	bool InhibitEntitySpawn(const axDict &args) const;
	// Stores the skill clamped into 0 to 3 in g_skill.
	void SetSkill(int value);
	axEntity *SelectInitialSpawnPoint(axPlayer *player) override;
	// A multiplayer server's deathmatch spots, the initial ones shuffled.
	void RandomizeInitialSpawns();
	// The initial spots dealt anew, on a multiplayer server only.
	void RandomizeSpawnsIfServer();
	// Restarts the loaded map in place: the clients' players stay, the map's
	// entities spawn again with the handles of the first load.
	void MapRestart();
	// A network server's restart: in place while the map and purity stay,
	// else the next map; on a client a plain restart.
	void ServerMapRestart();
	// The current server settings need another map.
	bool NeedMapChange();
	// Runs the map-cycle script; true when it changed a server-info setting.
	bool RunMapCycle();
	// The game type of the server info's "si_gameType".
	void SetGameType();
	axMapFile *GetLevelMap() override;
	axEntity *FindEntityUsingDef(axEntity *from, const char *match) const;
	// Of the spawned entities of the class (or derived) but skip, the one
	// whose bounds grown by 16 the line from start reaches first before end.
	axEntity *FindTraceEntity(const axVec3 &start, const axVec3 &end, const axTypeInfo &c,
		const axEntity *skip) const;
	// The obstacle in every AAS; the first one's handle, -1 without an AAS.
	int AddAASObstacle(const axBounds &bounds);
	void RemoveAASObstacle(int handle);
	void RemoveAllAASObstacles();
	bool SkipCinematic() override;
	// Every client's player enters or leaves the cinematic.
	void SetPlayersInCinematic(bool entering);
	// Changes of g_gravity reach the world's gravity.
	void UpdateGravity();

	// Each location entity names the areas its area reaches through portals
	// that let location names through; the first in spawn order wins.
	void SpreadLocations();
	// The location of every area in a save; a restore refuses an area count
	// the render world does not have.
	void SaveLocations(axSaveGame &savegame) const;
	void RestoreLocations(axRestoreGame &savegame);

	// Completes a command's argument with the name of every existing entity.
	static void ArgCompletion_EntityName(const axCmdArgs &args, void (*callback)(const char *candidate));

	// Entities the map spawned, with the clients' slots.
	int mapSpawnCount = 0;
	// When the last cinematic started plus the skip delay, 16 ms after the
	// last one ended, and the time a skip gives up.
	int cinematicSkipTime = 0;
	int cinematicStopTime = 0;
	int cinematicMaxSkipTime = 0;
	// The map's deathmatch spots and, shuffled, those a player enters at
	// first; at most MAX_SPAWN_SPOTS each.
	struct spawnSpot_t {
		axEntity *ent;
		int dist;
	};
	std::vector<spawnSpot_t> spawnSpots;
	std::vector<axEntity *> initialSpots;
	int currentInitialSpot = 0;

	// Never set: a save writes it as false.
	bool mapCycleLoaded = false;
	// A target's influence effect is on the player.
	bool influenceActive = false;
	// The sound files of shaking sound shaders a build run lists.
	axStrList shakeSounds;

	// The corrected user info SetUserInfo hands back.
	axDict newInfo;

	// Network records: each client's confirmed base of every entity (and of
	// the player state under ENTITYNUM_NONE), its confirmed set of visible
	// entities, and the snapshots written or read but not yet applied.
	entityNetState_t *clientEntityStates[MAX_CLIENTS][MAX_GENTITIES] = {};
	int clientPVS[MAX_CLIENTS][SNAPSHOT_PVS_WORDS] = {};
	clientSnapshot_t *clientSnapshots[MAX_CLIENTS] = {};
	// Per client, the entity at which its last snapshot ran out of room, or
	// -1: the next one begins there, so that every entity gets its turn.
	int snapshotResume[MAX_CLIENTS] = {};
	axBlockAlloc<entityNetState_t, 256> entityStateAllocator;
	axBlockAlloc<clientSnapshot_t, 64> snapshotAllocator;
	// The entities of the last snapshot read, in reading order.
	axLinkList<axEntity> snapshotEntities;
	// Per client and declaration type: on the server the indexes told, on a
	// client the local index of each server index.
	axList<int> clientDeclRemap[MAX_CLIENTS][DECL_MAX_TYPES];
	// Events received and waiting for their time, and on the server the
	// events kept for clients that join later.
	axNetEventQueue eventQueue;
	axNetEventQueue savedEventQueue;
	unsigned char lagometer[LAGOMETER_SIZE][LAGOMETER_SIZE][4] = {};
	// The level's source; none without a map.
	std::unique_ptr<axMapFile> mapFile;
private:
	// Loads the level source and its collision models; the common error when
	// the source cannot be read.
	void LoadMap(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld, int randomSeed);
	// The frame command thread and the level's main script thread.
	void InitScriptForMap();
	// The map's entities spawn and the events their spawns posted run.
	void PopulateLevel();
	// Deletes the map's entities, from the first slot after the clients'
	// unless the clients go too.
	void MapClear(bool clearClients);
	// One game frame of the clocks, the thinks and the events.
	void RunGameFrame(axPlayer *player);
	// What the debug settings draw around the local player, at the end of
	// the frame (GameLocalDebug.cpp); nothing without one.
	void RunDebugInfo();
	// The spawned entities near the player with their targets.
	void ShowTargets();
	// What the frame left of the game: entity places and health, for the
	// command demos' check that a replay plays the same.
	int32_t ConsistencyHash() const;
	// How much fighting the player has seen lately, for the statistics log.
	int32_t CombatLevel(const axPlayer &player) const;

	// Snapshot writing and reading, and one entity's record of either.
	void ServerWriteEntity(axEntity *ent, int clientNum, axBitMsg &msg, clientSnapshot_t *snapshot);
	// The entity records of a client's snapshot, as many as its message holds.
	void ServerWriteEntities(int clientNum, pvsHandle_t pvsHandle, axBitMsg &msg, clientSnapshot_t *snapshot);
	void ClientReadEntity(int number, int clientNum, int sequence, const axBitMsg &msg, clientSnapshot_t *snapshot);
	void ClientRestoreFromBase(axEntity *ent, int clientNum, int sequence);
	void ClientHideStale(const clientSnapshot_t *snapshot, int sequence, pvsHandle_t pvsHandle);
	entityNetState_t *NewEntityState(int number, clientSnapshot_t *snapshot);
	// A stored snapshot of the client, newest of its list, without entities.
	clientSnapshot_t *NewSnapshot(int clientNum, int sequence);
	void FreeSnapshot(clientSnapshot_t *snapshot);
	// The viewer of a client's snapshot: its player, or the client it follows.
	axPlayer *SnapshotViewer(int clientNum) const;
	pvsHandle_t SnapshotPVS(const axPlayer *viewer);
	// The reader of the restore under way: until it is done, what it made is
	// its own, and a map shutdown (that of any error) has it delete them.
	axRestoreGame *restoring = nullptr;
	// The objects a save lists: every entity with its bind team after its
	// master, then every script thread.
	void ListSavedObjects(axSaveGame &savegame) const;
	// The table and its lists as a save holds them.
	void RestoreEntityTable(axRestoreGame &savegame);
	// The level of a save, read in the order it was written; false for a save
	// of a newer layout or of other scripts.
	bool ReadSavedLevel(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld,
		axRestoreGame &savegame);
	// The media and definitions a fresh start of the loaded map would load.
	void PrecacheSavedLevel();
	// The lists of entities a save keeps, with each entity's node in them.
	struct entityList_t {
		axLinkList<axEntity> *head;
		axLinkList<axEntity> axEntity::*node;
	};
	std::array<entityList_t, 2> EntityLists();
	// The PVS a player sees: through the active camera while there is one.
	pvsHandle_t GetClientPVS(axPlayer *player, axPVSType type);
	// Runs every active entity's think, then unlinks those that stopped;
	// the number that thought.
	int RunEntityThinks();
};

// The game object itself, as its own files, the multiplayer rules and the
// engine's side reach it; the entities reach it as gameLocal.
extern axGameLocal gameLocalObject;

#endif
