// axGameWorld, the face of the game object the entities see: the clock,
// random numbers, printing, the render and sound worlds, the clip world, the
// entity table with finding and spawning, the local player and the client's
// and multiplayer state; with the message kinds an entity writes.
#ifndef VORN3_GAME_GAMEWORLD_H
#define VORN3_GAME_GAMEWORLD_H

#include "framework/decl/DeclManager.h"
#include "framework/UsercmdGen.h"
#include "game/EntityPtr.h"
#include "game/MultiplayerGame.h"
#include "game/Pvs.h"
#include "game/script/Script_Program.h"
#include "game/physics/Clip.h"
#include "game/physics/Push.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Dict.h"
#include "lib/core/HashIndex.h"
#include "lib/core/Lib.h"
#include "lib/core/LinkList.h"
#include "lib/math/Random.h"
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
class axPlayer;
class axTestModel;
class axEntityFx;
class axSoundWorld;
class axCmdArgs;
class axTypeInfo;
class axMapFile;

const int MAX_CLIENTS = 32;
// The buffer of one reliable game message.
const int GAME_MESSAGE_BYTES = 8192;
// The parameters an entity network event carries.
const int EVENT_PARAM_BYTES = 128;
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

// What of the game object the entities, the physics, the monsters and the
// game's commands reach, through gameLocal. The map load, the save, the
// snapshots and the multiplayer internals are the game object's own
// (game/GameLocal.h); the few calls here that need them are virtual.
class axGameWorld {
public:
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

	virtual void SetCamera(axCamera *cam) = 0;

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

	// Declaration indexes as the clients know them (GameLocalDeclRemap.cpp).
	// Materials and sound shaders after the first implicit one are announced
	// to each client once; every other type travels as it is.
	virtual int ServerRemapDecl(int clientNum, int declType, int index) = 0;
	virtual int ClientRemapDecl(int declType, int index) = 0;

	// Entity network events (GameLocalNetEvents.cpp). The server keeps an
	// event for the clients that join later.
	virtual void SaveNetEvent(const axEntity *ent, int eventNumber, const axBitMsg *params) = 0;
	// The message of an entity's event; false for parameters over
	// EVENT_PARAM_BYTES, which are not sent.
	bool WriteNetEvent(axBitMsg &out, const axEntity *ent, int eventNumber, const axBitMsg *params) const;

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

	// Where a player spawns: the level's first "info_player_start".
	virtual axEntity *SelectInitialSpawnPoint(axPlayer *player) = 0;
	// The map's source with its geometry, parsed again when it was dropped.
	virtual axMapFile *GetLevelMap() = 0;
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
	// The spawned entities whose bounds meet the cube of half size radius
	// about org, in spawn order, at most maxCount of them.
	int EntitiesWithinRadius(const axVec3 &org, float radius, axEntity **entityList, int maxCount) const;
	// Run a frame command's script function for the entity at once, in the
	// game's thread named "frameCommands".
	void CallFrameCommand(axEntity *ent, const axScriptFunction *func);
	void CallObjectFrameCommand(axEntity *ent, const char *funcName);
	int NumAAS() const { return aasList.Num(); }
	// The navigation of a type when its file loaded for the level; else none.
	axAAS *GetAAS(int num) const;
	axAAS *GetAAS(const char *name) const;
	// Switches the navigation areas of the contents in the bounds off or on
	// in every loaded navigation.
	void SetAASAreaState(const axBounds &bounds, int areaContents, bool closed);
	// A decal of the material projected onto the world along the direction.
	void ProjectDecal(const axVec3 &origin, const axVec3 &dir, float depth, bool parallel, float size,
		const char *material, float angle = 0.0f);
	// Starts a skip of the running cinematic; true while one runs.
	virtual bool SkipCinematic() = 0;

	// Whether the activator meets a "requires" item: an empty name passes,
	// and so does any activator but a player; a player must carry the item,
	// which is taken from him when removeItem is set.
	bool RequirementMet(axEntity *activator, const axStr &requires, int removeItem) const;

	// The location of the area holding the point; none outside every area
	// or before the locations were spread.
	axLocationEntity *LocationForPoint(const axVec3 &point) const;
	// Sets a portal's blocking bits, told to the clients first on a server.
	void SetPortalState(int portal, int blockingBits);
	void SetGlobalMaterial(const axMaterial *mat) { globalMaterial = mat; }
	const axMaterial *GetGlobalMaterial() const { return globalMaterial; }
	// Every secret of that number is found.
	void MarkSecretFound(int secretNum);
	// One entry per render area while the locations are spread.
	axList<axLocationEntity *> locationEntities;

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
	int killTotal = 0;
	int itemTotal = 0;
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
	// The entity numbers of the speakers with "s_music": their volume follows
	// s_music_vol. Rebuilt by each speaker's spawn and restore, never saved.
	axList<int> musicSpeakers;

	axDict serverInfo;
	axDict userInfo[MAX_CLIENTS];
	axDict persistentPlayerInfo[MAX_CLIENTS];
	axUsercmd usercmds[MAX_CLIENTS] = {};

	// The multiplayer rules.
	axMultiplayerGame mpGame;
	// The entityDef number's width in a snapshot, negative for signed.
	int entityDefBits = -1;
	float clientSmoothing = 0.1f;
	// The level's file name with ".map"; none without a map.
	axStr mapFileName;

protected:
	// Never deleted through the face.
	~axGameWorld() = default;

	// The player in the client's slot; none for another entity or none.
	axPlayer *ClientPlayer(int clientNum) const;
	// Runs the object's spawn steps; an object whose spawn raised an error is
	// deleted with it unless something deleted it already.
	void CallSpawn(axClass *obj);
	// The objects whose spawn steps are running, innermost last.
	axList<axClass *> spawning;
	axThread *frameCommandThread = nullptr;
};

// The one game object, as the entities see it.
extern axGameWorld &gameLocal;

#endif
