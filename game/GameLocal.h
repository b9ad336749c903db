#ifndef VORN3_GAME_GAMELOCAL_H
#define VORN3_GAME_GAMELOCAL_H

#include <memory>

#include "framework/UsercmdGen.h"
#include "game/Game.h"
#include "game/script/Script_Program.h"
#include "game/physics/Clip.h"
#include "game/physics/Push.h"
#include "lib/core/Dict.h"
#include "lib/core/Lib.h"
#include "lib/math/Random.h"
#include "lib/text/MapFile.h"
#include "renderer/RenderWorld.h"

class axEntity;
class axPlayer;
class axSoundWorld;
class axCmdArgs;

const int GENTITYNUM_BITS = 12;
const int MAX_GENTITIES = 1 << GENTITYNUM_BITS;
// The world entity's slot, and the entity number of nothing hit.
const int ENTITYNUM_WORLD = MAX_GENTITIES - 2;
const int ENTITYNUM_NONE = MAX_GENTITIES - 1;
const int MAX_CLIENTS = 32;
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
	void CacheDictionaryMedia(const axDict *dict) override;
	void SetServerInfo(const axDict &serverInfo) override;
	void SetUserInfo(int clientNum, const axDict &userInfo, bool isClient, bool canModify) override;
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
	void GetMapLoadingGUI(char gui[1024]) override;
	// One time runs every group.
	void SelectTimeGroup(int) override {}
	int GetTime(int) const override { return time; }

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
	axEntity *FindEntity(const char *name) const;
	// Spawns an entity of the game class the "classname" key names into the
	// first free slot; false and none when there is no such entity class.
	bool SpawnEntityDef(const axDict &args, axEntity **ent);
	void SetCamera(axEntity *cam) { camera = cam; }
	// Damage around the origin; no entity takes damage until entities apply
	// damage definitions.
	void RadiusDamage(const axVec3 &, axEntity *, axEntity *, axEntity *, axEntity *, const char *, float) {}
	axEntity *GetCamera() const { return camera; }

	// The world's gravity vector.
	const axVec3 &GetGravity() const { return gravity; }

	// An entity's handle: its slot's spawn serial above its number; 0 for none.
	int EntityHandle(const axEntity *ent) const;
	// The entity of a handle while its slot still holds it; otherwise none.
	axEntity *EntityFromHandle(int handle) const;

	// Completes a command's argument with the name of every existing entity.
	static void ArgCompletion_EntityName(const axCmdArgs &args, void (*callback)(const char *candidate));

	axEntity *entities[MAX_GENTITIES] = {};
	int spawnIds[MAX_GENTITIES] = {};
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
	axEntity *camera = nullptr;
	gameState_t gamestate = GAMESTATE_UNINITIALIZED;

	axDict serverInfo;
	axDict userInfo[MAX_CLIENTS];
	axDict persistentPlayerInfo[MAX_CLIENTS];
	axUsercmd usercmds[MAX_CLIENTS] = {};
	// The level's file name with ".map", and its source; none without a map.
	axStr mapFileName;
	std::unique_ptr<axMapFile> mapFile;

private:
	// Loads the level source and its collision models; the common error when
	// the source cannot be read.
	void LoadMap(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld, int randomSeed);
	// The level's first map entity becomes the world entity.
	void SpawnWorld();
};

extern axGameLocal gameLocal;

#endif
