// axGameLocal, the game object itself, with the network message kinds,
// snapshot and event records and the queue of entity events.
#ifndef VORN3_GAME_GAMELOCAL_H
#define VORN3_GAME_GAMELOCAL_H

#include <array>
#include <vector>
#include <memory>

#include "framework/decl/DeclManager.h"
#include "framework/UsercmdGen.h"
#include "game/EntityPtr.h"
#include "framework/services/Game.h"
#include "game/MultiplayerGame.h"
#include "game/Pvs.h"
#include "game/script/Script_Program.h"
#include "game/physics/Clip.h"
#include "game/physics/Push.h"
#include "lib/core/BitMsg.h"
#include "lib/core/BlockAlloc.h"
#include "lib/core/Dict.h"
#include "lib/core/HashIndex.h"
#include "lib/core/Lib.h"
#include "lib/core/LinkList.h"
#include "lib/math/Random.h"
#include "lib/text/MapFile.h"
#include "renderer/RenderWorld.h"

class axAAS;
class axActor;
class axBitMsg;
class axClipModel;
class axCamera;
class axClass;
class axEntitySelector;
class axSmokeParticles;
class axThread;
struct axTraceResult;
class axMaterial;
class axDeclEntityDef;
class axEntity;
class axLocationEntity;
class axSaveGame;
class axPlayer;
class axTestModel;
class axEntityFx;
class axSoundWorld;
class axCmdArgs;
class axRestoreGame;
class axTypeInfo;

const int MAX_CLIENTS = 32;
const int MAX_SPAWN_SPOTS = 4096;
// The buffer of one reliable game message.
const int GAME_MESSAGE_BYTES = 8192;
// The parameters an entity network event carries.
const int EVENT_PARAM_BYTES = 128;
// How far ahead of the server's time a client's event may be due: well
// beyond the longest prediction a client makes.
const int MAX_CLIENT_EVENT_LEAD_MSEC = 10000;
// Reliable game messages, both directions sharing the numbers.
enum gameMessage {
	GM_RESET_DECL_MAPS = 0,
	GM_DECL_INDEX,
	GM_SPAWN_PLAYER,
	GM_DELETE_ENTITY,
	GM_CHAT,
	GM_TEAM_CHAT,
	GM_SOUND_EVENT,
	GM_SOUND_INDEX,
	GM_MESSAGE_EVENT,
	GM_KILL,
	GM_DROP_WEAPON,
	GM_RESTART,
	GM_SERVER_INFO,
	GM_TOURNEY_LINE,
	GM_CALL_VOTE,
	GM_CAST_VOTE,
	GM_START_VOTE,
	GM_UPDATE_VOTE,
	GM_PORTAL_STATES,
	GM_PORTAL,
	GM_VOICE_CHAT,
	GM_START_STATE,
	GM_MENU,
	GM_WARMUP_TIME,
	GM_ENTITY_EVENT,
};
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

// A game frame: 60 a second, 16 ms each.
const int USERCMD_HZ = 60;
const int USERCMD_MSEC = 1000 / USERCMD_HZ;

enum gameState_t {
	GAMESTATE_UNINITIALIZED = 0,
	GAMESTATE_NOMAP,
	GAMESTATE_STARTUP,
	GAMESTATE_ACTIVE,
	GAMESTATE_SHUTDOWN,
};

// The game object the engine calls. It starts and stops the game framework
// (commands, class registry, event queue) and holds the entity slots and the
// game clock that the framework reads.
class axGameLocal : public axGame {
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
	int HandleESC(axUserInterface **gui) override;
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

	void Printf(const char *fmt, ...) const AX_PRINTF_LIKE(2, 3);
	void DPrintf(const char *fmt, ...) const AX_PRINTF_LIKE(2, 3);
	void Warning(const char *fmt, ...) const AX_PRINTF_LIKE(2, 3);
	void DWarning(const char *fmt, ...) const AX_PRINTF_LIKE(2, 3);
	[[noreturn]] void Error(const char *fmt, ...) const AX_PRINTF_LIKE(2, 3);

	gameState_t GameState() const { return gamestate; }
	// The local client's entity when it is a player; none without a map.
	axPlayer *GetLocalPlayer() const;
	// In a network game without net_allowCheats: refused. With developer on:
	// allowed. Otherwise allowed unless a live player is required and missing.
	bool CheatsOk(bool requirePlayer = true);
	// The entity table. Registering gives the entity being spawned its slot
	// ("spawn_entnum", else the first free one from MAX_CLIENTS on) and a
	// spawn identifier, and moves the pending spawnArgs into it.
	void RegisterEntity(axEntity *ent);
	// Whether a spawn without "spawn_entnum" would find a slot in the table.
	bool HasFreeEntitySlot() const;
	void UnregisterEntity(axEntity *ent);
	// The name table; a second entity of one name is a game error.
	void AddEntityToHash(const char *name, axEntity *ent);
	bool RemoveEntityFromHash(const char *name, axEntity *ent);
	axEntity *FindEntity(const char *name) const;
	// An entity deleted while its spawn steps run (the map shutdown of a game
	// error deletes it) is no longer the spawn's to delete.
	void ForgetSpawning(axEntity *ent);
	// Creates an entity of the class with the arguments, running its spawn steps.
	axEntity *SpawnEntityType(const axTypeInfo &classdef, const axDict *args = nullptr);
	// Spawns what an entity definition asks for: the definition the
	// "classname" names gives the defaults, its "spawnclass" the class or its
	// "spawnfunc" a script function. False, with a warning, when nothing came.
	bool SpawnEntityDef(const axDict &args, axEntity **ent = nullptr);
	// Whether a slot below the world is free for one more entity.
	bool EntityTableHasRoom() const;
	// A network game tries "<name>_mp" first.
	const axDeclEntityDef *FindEntityDef(const char *name, bool makeDefault = true) const;
	const axDict *FindEntityDefDict(const char *name, bool makeDefault = true) const;
	// Handles of the entities named by the keys beginning with the prefix;
	// the count.
	int GetTargets(const axDict &args, axList<axEntityPtr<axEntity>> &list, const char *ref) const;

	// Whether the entity's PVS areas meet what the players see this frame, or
	// the areas connected to theirs; false between frames.
	bool InPlayerPVS(axEntity *ent) const;
	bool InPlayerConnectedArea(axEntity *ent) const;
	// The actor monsters hear as the source of an alert in the next frame;
	// none once that frame has passed.
	void AlertAI(axActor *ent);
	axActor *GetAlertEntity() const;
	// The players' current PVS, formed for the frame and freed after it.
	void SetupPlayerPVS();
	void FreePlayerPVS();
	// Team masters, then pushers, think before the entities they move.
	void SortActiveEntityList();
	// Empties the table for a new map.
	void ClearEntityTable();
	// Takes the objects out of the entity table, its lists and every other
	// place the game keeps an object, without deleting them: a refused
	// restore deletes what it made itself, and neither their destructors nor
	// the map shutdown of its error may find them here. The objects' own
	// entity numbers are not trusted: a damaged save sets them.
	void ForgetObjects(const axList<axClass *> &objects);

	void SetCamera(axCamera *cam);

	// Area effects. Telefrags what overlaps the entity; catch_teleport spares
	// all but players passing a teleporter.
	void KillBox(axEntity *ent, bool catch_teleport = false);
	// The damage definition's damage around the origin, less with distance,
	// then its push.
	void RadiusDamage(const axVec3 &origin, axEntity *inflictor, axEntity *attacker, axEntity *ignoreDamage,
		axEntity *ignorePush, const char *damageDefName, float dmgPower);
	// Pushes the clip models in the radius away from the origin; quake lifts
	// players too, straight up.
	void RadiusPush(const axVec3 &origin, float radius, float push, const axEntity *inflictor,
		const axEntity *ignore, float inflictorScale, bool quake);
	void RadiusPushClipModel(const axVec3 &origin, float push, const axClipModel *clipModel);
	// A splat of size units across on the world, 64 units along the direction.
	void BloodSplat(const axVec3 &origin, const axVec3 &dir, float size, const char *material);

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
	// Materials and sound shaders after the first implicit one are announced
	// to each client once; every other type travels as it is.
	void ResetClientDeclRemap(int clientNum);
	int ServerRemapDecl(int clientNum, int declType, int index);
	void ServerSendDeclRemap(int clientNum, int declType, int index);
	int ClientRemapDecl(int declType, int index);
	// Message 1 on the client: the server's index of a declaration's name.
	void ClientReceiveDeclRemap(const axBitMsg &msg);

	// Entity network events (GameLocalNetEvents.cpp). The server keeps an
	// event for the clients that join later.
	void SaveNetEvent(const axEntity *ent, int eventNumber, const axBitMsg *params);
	void ServerRunNetEvents();
	void ClientRunNetEvents();
	void NetEventWarning(const netEvent_t *event, const char *fmt, ...) const AX_PRINTF_LIKE(3, 4);
	// Message 24 after its entity handle into the queue: the server drops
	// queued later events first. A client's may address only its player and
	// the weapon it holds.
	void ReadNetEvent(const axBitMsg &msg, eventOrder_t order, int spawnId);
	void ReadClientNetEvent(int clientNum, const axBitMsg &msg);
	// The message of an entity's event; false for parameters over
	// EVENT_PARAM_BYTES, which are not sent.
	bool WriteNetEvent(axBitMsg &out, const axEntity *ent, int eventNumber, const axBitMsg *params) const;

	// The lagometer and the snapshot view (GameLocalLagometer.cpp).
	void UpdateLagometer(int aheadOfServer, int duplicatedUsercmds);
	void DrawSnapshotDebug(int clientNum);

	// Acting as a client: set by every client-side entry of the network.
	void ActAsClient(int clientNum);
	axCamera *GetCamera() const { return camera; }

	const char *GetMapName() const { return mapFileName.Text(); }
	// The world's gravity vector.
	const axVec3 &GetGravity() const { return gravity; }
	// The horizontal and vertical fields of view of a base one for the screen's shape.
	void CalcFov(float baseFov, float &fovX, float &fovY) const;

	// An entity's handle: its slot's spawn serial above its number; 0 for none.
	int EntityHandle(const axEntity *ent) const;
	// The entity of a handle while its slot still holds it; otherwise none.
	axEntity *EntityFromHandle(int handle) const;

	// The level start: the world and every map entity the skill and the
	// game mode do not inhibit, in map order.
	void SpawnMapEntities();
	bool InhibitEntitySpawn(const axDict &args) const;
	// Stores the skill clamped into 0 to 3 in g_skill.
	void SetSkill(int value);
	// Where a player spawns: the level's first "info_player_start".
	axEntity *SelectInitialSpawnPoint(axPlayer *player);
	// A multiplayer server's deathmatch spots, the initial ones shuffled.
	void RandomizeInitialSpawns();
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
	// The map's source with its geometry, parsed again when it was dropped.
	axMapFile *GetLevelMap();
	// The client's entity; none for a number outside the clients.
	axEntity *GetClientByNum(int clientNum) const;
	// The first player whose "ui_name" is the name, ignoring case and colours.
	axPlayer *GetClientByName(const char *name) const;
	// The player the command's first argument names by number or by name;
	// prints "Player '%s' not found" when none.
	axPlayer *GetClientByCmdArgs(const axCmdArgs &args) const;
	// The next client slot after the one that holds a player, round the
	// clients; the slot itself when no other does.
	int GetNextClientNum(int clientNum) const;
	// The entity a trace hit, its bind master when bound; none for a contact
	// outside the entity table.
	axEntity *GetTraceEntity(const axTraceResult &trace) const;
	axEntity *FindEntityUsingDef(axEntity *from, const char *match) const;
	// Of the spawned entities of the class (or derived) but skip, the one
	// whose bounds grown by 16 the line from start reaches first before end.
	axEntity *FindTraceEntity(const axVec3 &start, const axVec3 &end, const axTypeInfo &c,
		const axEntity *skip) const;
	// The spawned entities whose bounds meet the cube of half size radius
	// about org, in spawn order, at most maxCount of them.
	int EntitiesWithinRadius(const axVec3 &org, float radius, axEntity **entityList, int maxCount) const;
	// Run a frame command's script function for the entity at once, in the
	// game's thread named "frameCommands".
	void RunFrameCommandFunction(axEntity *ent, const axScriptFunction *func);
	void RunObjectFrameCommand(axEntity *ent, const char *funcName);
	int NumAAS() const { return aasList.Num(); }
	// The navigation of a type when its file loaded for the level; else none.
	axAAS *GetAAS(int num) const;
	axAAS *GetAAS(const char *name) const;
	// Switches the navigation areas of the contents in the bounds off or on
	// in every loaded navigation.
	void SetAASAreaState(const axBounds &bounds, int areaContents, bool closed);
	// The obstacle in every AAS; the first one's handle, -1 without an AAS.
	int AddAASObstacle(const axBounds &bounds);
	void RemoveAASObstacle(int handle);
	void RemoveAllAASObstacles();
	// A decal of the material projected onto the world along the direction.
	void ProjectDecal(const axVec3 &origin, const axVec3 &dir, float depth, bool parallel, float size,
		const char *material, float angle = 0.0f);
	// Starts a skip of the running cinematic; true while one runs.
	bool SkipCinematic();
	// Every client's player enters or leaves the cinematic.
	void SetPlayersInCinematic(bool entering);
	// Changes of g_gravity reach the world's gravity.
	void UpdateGravity();

	// Whether the activator meets a "requires" item: an empty name passes,
	// and so does any activator but a player; a player must carry the item,
	// which is taken from him when removeItem is set.
	bool RequirementMet(axEntity *activator, const axStr &requires, int removeItem) const;

	// Locations, portal states, secrets and the view's material.
	// Each location entity names the areas its area reaches through portals
	// that let location names through; the first in spawn order wins.
	void SpreadLocations();
	// The location of the area holding the point; none outside every area
	// or before the locations were spread.
	axLocationEntity *LocationForPoint(const axVec3 &point) const;
	// Sets a portal's blocking bits, told to the clients first on a server.
	void SetPortalState(int portal, int blockingBits);
	void SetGlobalMaterial(const axMaterial *mat) { globalMaterial = mat; }
	const axMaterial *GetGlobalMaterial() const { return globalMaterial; }
	// Every secret of that number is found.
	void MarkSecretFound(int secretNum);
	// The location of every area in a save; a restore refuses an area count
	// the render world does not have.
	void SaveLocations(axSaveGame &savegame) const;
	void RestoreLocations(axRestoreGame &savegame);
	// One entry per render area while the locations are spread.
	axList<axLocationEntity *> locationEntities;

	// Completes a command's argument with the name of every existing entity.
	static void ArgCompletion_EntityName(const axCmdArgs &args, void (*callback)(const char *candidate));

	axEntity *entities[MAX_GENTITIES] = {};
	// The world entity while one is spawned.
	axEntity *world = nullptr;
	axSmokeParticles *smokeParticles = nullptr;
	// The markers and pick of g_editEntityMode; one per level.
	axEntitySelector *editEntities = nullptr;
	// One navigation object per type of "aas_types", and the type's name.
	axList<axAAS *> aasList;
	axStrList aasNames;
	// A command for the session ("map", "disconnect"), copied into every
	// frame's result while set.
	axStr sessionCommand;
	// Entities the map spawned, with the clients' slots.
	int mapSpawnCount = 0;
	int killTotal = 0;
	int itemTotal = 0;
	// When the last cinematic started plus the skip delay, 16 ms after the
	// last one ended, and the time a skip gives up.
	int cinematicSkipTime = 0;
	int cinematicStopTime = 0;
	int cinematicMaxSkipTime = 0;
	int realClientTime = 0;
	// The render area the level made airless, -1 for none.
	int vacuumAreaNum = -1;
	bool isServer = false;
	// The entity whose think runs now: it cannot be deleted under itself.
	const axEntity *thinkingEntity = nullptr;
	int spawnIds[MAX_GENTITIES] = {};
	int firstFreeIndex = MAX_CLIENTS;
	int numEntities = MAX_CLIENTS;
	axHashIndex entityHash = axHashIndex(1024, MAX_GENTITIES);
	axLinkList<axEntity> spawnedEntities;
	axLinkList<axEntity> activeEntities;
	// Entities whose think flags became 0; the frame's end unlinks them.
	int numEntitiesToDeactivate = 0;
	bool sortPushers = false;
	bool sortTeamMasters = false;
	int spawnCount = INITIAL_SPAWN_COUNT;
	// The arguments of the entity being spawned, until it registers.
	axDict spawnArgs;
	int numClients = 0;
	int localClientNum = 0;
	bool isMultiplayer = false;
	bool isClient = false;
	int framenum = 0;
	// Game time in milliseconds, and that of the frame before.
	int time = 0;
	int previousTime = 0;
	axSoundWorld *gameSoundWorld = nullptr;
	axRenderWorld *gameRenderWorld = nullptr;
	// The one compiled script program, kept for the whole run.
	axProgram program;
	axClip clip;
	// Moves what stands in a mover's way; beside the clip world.
	axPush push;
	axVec3 gravity = axVec3(0.0f, 0.0f, -1066.0f);
	axRandom random;
	// The map's deathmatch spots and, shuffled, those a player enters at
	// first; at most MAX_SPAWN_SPOTS each.
	struct spawnSpot_t {
		axEntity *ent;
		int dist;
	};
	std::vector<spawnSpot_t> spawnSpots;
	std::vector<axEntity *> initialSpots;
	int currentInitialSpot = 0;
	axDict persistentLevelInfo;
	float globalShaderParms[MAX_GLOBAL_SHADER_PARMS] = {};
	// Applied to every view; none by default.
	const axMaterial *globalMaterial = nullptr;
	// The frame runs for the first time, not again while a client predicts.
	bool isNewFrame = true;
	// No entity bursts into gibs before this game time.
	int nextGibTime = 0;
	axEntityPtr<axActor> lastAIAlertEntity;
	int lastAIAlertTime = 0;
	axPVS pvs;
	pvsHandle_t playerPVS = {-1, 0};
	pvsHandle_t playerConnectedAreas = {-1, 0};
	axCamera *camera = nullptr;
	// The model and the effect the test commands act on; none once removed,
	// kept or saved.
	axTestModel *testModelEntity = nullptr;
	axEntityFx *testFx = nullptr;
	bool inCinematic = false;
	bool skipCinematic = false;
	gameState_t gamestate = GAMESTATE_UNINITIALIZED;

	// The game type of the server info: 0 single player.
	int gameType = 0;
	// The level's distinct secret numbers.
	axList<int> secretNumbers;
	// Never set: a save writes it as false.
	bool mapCycleLoaded = false;
	// A target's influence effect is on the player.
	bool influenceActive = false;
	// The entity numbers of the speakers with "s_music": their volume follows
	// s_music_vol. Rebuilt by each speaker's spawn and restore, never saved.
	axList<int> musicSpeakers;
	// The sound files of shaking sound shaders a build run lists.
	axStrList shakeSounds;

	axDict serverInfo;
	// The corrected user info SetUserInfo hands back.
	axDict newInfo;
	axDict userInfo[MAX_CLIENTS];
	axDict persistentPlayerInfo[MAX_CLIENTS];
	axUsercmd usercmds[MAX_CLIENTS] = {};

	// The multiplayer rules.
	axMultiplayerGame mpGame;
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
	// The entityDef number's width in a snapshot, negative for signed.
	int entityDefBits = -1;
	// Per client and declaration type: on the server the indexes told, on a
	// client the local index of each server index.
	axList<int> clientDeclRemap[MAX_CLIENTS][DECL_MAX_TYPES];
	// Events received and waiting for their time, and on the server the
	// events kept for clients that join later.
	axNetEventQueue eventQueue;
	axNetEventQueue savedEventQueue;
	float clientSmoothing = 0.1f;
	unsigned char lagometer[LAGOMETER_SIZE][LAGOMETER_SIZE][4] = {};
	// The level's file name with ".map", and its source; none without a map.
	axStr mapFileName;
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

	axThread *frameCommandThread = nullptr;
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
	// The player in the client's slot; none for another entity or none.
	axPlayer *ClientPlayer(int clientNum) const;
	// Runs the object's spawn steps; an object whose spawn raised an error is
	// deleted with it unless something deleted it already.
	void CallSpawn(axClass *obj);
	// The objects whose spawn steps are running, innermost last.
	axList<axClass *> spawning;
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

extern axGameLocal gameLocal;

#endif
