// The level's life in the game: start from the level source or from a save,
// the frames that run it, and its end.
#include <array>
#include <utility>

#include "collision/CollisionModelManager.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/SmokeParticles.h"
#include "game/aas/AAS.h"
#include "game/anim/AnimManager.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/Camera.h"
#include "game/entities/entity/EntitySelector.h"
#include "game/entities/Worldspawn.h"
#include "game/framework/Event.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Exception.h"
#include "lib/text/LangDict.h"
#include "network/NetworkSystem.h"

// Runs a level from its load to its end. InitFromNewMap shuts down the level before, loads the
// map, starts the scripts, spawns the entities and only then makes the game active; until that
// point RunFrame does nothing. MapRestart spawns the same level again while keeping the players,
// and MapShutdown takes the level down. The server information in serverInfo decides the game
// type, and comparing it with the current cvars tells whether a restart is enough or the map has
// to change. A filled mapFileName is the sign that a level is loaded.
void axGameLocal::SetServerInfo(const axDict &info) {
	serverInfo = info;
	// Must come before the message: for Last Man it may change si_warmup and si_fragLimit, and the
	// message carries the changed values.
	SetGameType();
	if (!isClient) {
		unsigned char buffer[GAME_MESSAGE_BYTES];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteByte(GM_SERVER_INFO);
		msg.WriteDeltaDict(serverInfo, nullptr);
		networkSystem->ServerSendReliableMessage(-1, msg);
	}
}

void axGameLocal::SetGameType() {
	gameType = GAMETYPE_SINGLE;
	const char *type = serverInfo.GetString("si_gameType");
	if (!axStr::CompareNoCase(type, "deathmatch") || !axStr::CompareNoCase(type, "braskDM")) {
		gameType = GAMETYPE_DEATHMATCH;
	} else if (!axStr::CompareNoCase(type, "Tourney")) {
		gameType = GAMETYPE_TOURNEY;
	} else if (!axStr::CompareNoCase(type, "Team DM")) {
		gameType = GAMETYPE_TEAM_DM;
	} else if (!axStr::CompareNoCase(type, "Last Man")) {
		gameType = GAMETYPE_LAST_MAN;
		if (serverInfo.GetInt("si_warmup") == 0) {
			axLib::common->Warning("Last Man Standing - forcing warmup on");
			serverInfo.SetInt("si_warmup", 1);
		}
		// A limit of 0 or below becomes 1, while 5 stays as it is. The change is made in
		// serverInfo, not in the cvar.
		if (serverInfo.GetInt("si_fragLimit") <= 0) {
			axLib::common->Warning("Last Man Standing - setting fraglimit 1");
			serverInfo.SetInt("si_fragLimit", 1);
		}
	}
}

bool axGameLocal::NeedMapChange() {
	const axDict *current = cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO);
	for (int i = 0; i < current->GetNumKeyVals(); i++) {
		const axKeyValue *kv = current->GetKeyVal(i);
		const axKeyValue *known = serverInfo.FindKey(kv->GetKey().Text());
		if (!known) {
			return true;
		}
		const bool differs = known->GetValue().Compare(kv->GetValue().Text()) != 0;
		// Among known keys, only a new pure setting or map forces a map change. A frag limit going
		// from 10 to 20 gives false, and an ordinary restart is enough.
		if (differs && (!kv->GetKey().CompareNoCase("si_pure") || !kv->GetKey().CompareNoCase("si_map"))) {
			return true;
		}
	}
	return false;
}

void axGameLocal::ServerMapRestart() {
	if (isClient) {
		MapRestart();
		return;
	}
	// Asked before rescanSI runs, so that the cvars are compared with the server information as it
	// stood when the restart was requested.
	const bool change = NeedMapChange();
	cmdSystem->BufferCommandText(CMD_EXEC_NOW, "rescanSI");
	if (change) {
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "nextMap\n");
		return;
	}
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	msg.WriteByte(GM_RESTART);
	msg.WriteBits(1, 1);
	msg.WriteDeltaDict(serverInfo, nullptr);
	networkSystem->ServerSendReliableMessage(-1, msg);
	MapRestart();
	mpGame.MapRestart();
}

// Runs the map cycle script and returns true when a server cvar is then new or differs from
// serverInfo. False also covers the failures: no script named, file not found or no
// mapcycle::cycle in it.
bool axGameLocal::RunMapCycle() {
	if (!g_mapCycle.GetString()[0]) {
		Printf("%s", axLib::common->GetLanguageDict()->GetString("#str_04294"));
		return false;
	}
	if (axLib::fileSystem->ReadFile(g_mapCycle.GetString(), nullptr) < 0) {
		const axStr withExtension = axStr::FormatRotating("%s.scriptcfg", g_mapCycle.GetString());
		if (axLib::fileSystem->ReadFile(withExtension.Text(), nullptr) < 0) {
			Printf("map cycle script '%s': not found\n", g_mapCycle.GetString());
			return false;
		}
		// The name with the extension is kept, so the compile below and later calls use the file
		// that was found.
		g_mapCycle.SetString(withExtension.Text());
	}
	Printf("map cycle script: '%s'\n", g_mapCycle.GetString());
	const axScriptFunction *cycle = program.FindFunction("mapcycle::cycle");
	if (!cycle) {
		program.CompileFile(g_mapCycle.GetString());
		cycle = program.FindFunction("mapcycle::cycle");
	}
	if (!cycle) {
		Printf("Couldn't find mapcycle::cycle\n");
		return false;
	}
	axThread *thread = new axThread(cycle);
	thread->ExecuteNow();
	// Deleted whatever ExecuteNow returned, so the script has this one run to set its cvars.
	delete thread;
	axDict current;
	current = *cvarSystem->MoveCVarsToDict(CVAR_SERVERINFO);
	for (int i = 0; i < current.GetNumKeyVals(); i++) {
		const axKeyValue *kv = current.GetKeyVal(i);
		const axKeyValue *known = serverInfo.FindKey(kv->GetKey().Text());
		if (!known || known->GetValue().Compare(kv->GetValue().Text()) != 0) {
			return true;
		}
	}
	return false;
}

void axGameLocal::LoadMap(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld, int randomSeed) {
	gameRenderWorld = renderWorld;
	gameSoundWorld = soundWorld;
	if (gameSoundWorld) {
		gameSoundWorld->ClearAllSoundEmitters();
	}
	// The parsed source of the same map is used again while it is current.
	const bool sameMap = mapFile && mapFileName.CompareNoCase(mapName) == 0;
	if (!sameMap || mapFile->NeedsReload()) {
		mapFile = std::make_unique<axMapFile>();
		if (!mapFile->Parse(mapName)) {
			mapFile.reset();
			// The level is shut down before Error, which does not come back here. mapFileName is
			// set only after a good parse, so a failed map never looks loaded.
			MapShutdown();
			Error("Couldn't load %s", mapName);
		}
	}
	mapFileName = mapName;
	collisionModelManager->LoadMap(mapFile.get());

	ClearEntityTable();
	ResetNetworkState();
	ClearLevelState();
	s_music_vol.SetModified();
	// A game of one player starts each load with the same random sequence; a network game takes
	// the seed it is given.
	random.SetSeed(isMultiplayer ? randomSeed : 0);
	gravity.Set(0.0f, 0.0f, -g_gravity.GetFloat());

	clip.Init();
	pvs.Init();
	// -1 means no set, so InPlayerPVS and InPlayerConnectedArea answer false until a frame sets
	// them up.
	playerPVS.i = -1;
	playerConnectedAreas.i = -1;
	for (int i = 0; i < aasList.Num(); i++) {
		// aasNames runs parallel to aasList and supplies the extension: map maps/a with name aas1
		// gives maps/a.aas1.
		const axStr file = axStr::FormatRotating("%s.%s", mapFile->GetName(), aasNames[i].Text());
		aasList[i]->Init(file.Text(), mapFile->GetGeometryCRC());
	}
	smokeParticles->Init();
	if (!editEntities) {
		editEntities = new axEntitySelector;
	}
	// Parsing the extras' definition precaches what it names.
	if (isMultiplayer) {
		FindEntityDef("preCacheExtras_mp", false);
	}
	FindEntityDef("preCacheExtras", false);
}

void axGameLocal::ClearLevelState() {
	numClients = 0;
	for (axUsercmd &cmd : usercmds) {
		cmd = axUsercmd{};
	}
	secretNumbers.Clear();
	spawnSpots.clear();
	initialSpots.clear();
	currentInitialSpot = 0;
	killTotal = 0;
	itemTotal = 0;
	globalMaterial = nullptr;
	for (float &parm : globalShaderParms) {
		parm = 0.0f;
	}
	world = nullptr;
	previousTime = 0;
	time = 0;
	framenum = 0;
	nextGibTime = 0;
	influenceActive = false;
	// GetAlertEntity passes its time test when both times are 0, so the null entity is what stands
	// for no alert here.
	lastAIAlertEntity = nullptr;
	lastAIAlertTime = 0;
	sessionCommand.Empty();
	vacuumAreaNum = -1;
	cinematicSkipTime = 0;
	cinematicStopTime = 0;
	cinematicMaxSkipTime = 0;
}

// Returns the level source with its primitives, parsing it again when they are not held. Null
// means that no level name is known or the parse failed. mapFile owns the result, and a new parse
// ends earlier pointers.
axMapFile *axGameLocal::GetLevelMap() {
	if (mapFile && mapFile->HasPrimitiveData()) {
		return mapFile.get();
	}
	if (mapFileName.Length() == 0) {
		return nullptr;
	}
	mapFile = std::make_unique<axMapFile>();
	if (!mapFile->Parse(mapFileName.Text())) {
		mapFile.reset();
	}
	return mapFile.get();
}

void axGameLocal::InitScriptForMap() {
	frameCommandThread = new axThread();
	// The game keeps this thread for CallFrameCommand and deletes it itself in MapClear.
	frameCommandThread->ManualDelete();
	frameCommandThread->SetThreadName("frameCommands");
	if (const axScriptFunction *func = program.FindFunction("vorn_main")) {
		axThread *thread = new axThread(func);
		// A script that has not finished yet keeps its thread.
		if (thread->ExecuteNow()) {
			delete thread;
		}
	}
}

void axGameLocal::RandomizeSpawnsIfServer() {
	if (isMultiplayer && !isClient) {
		RandomizeInitialSpawns();
	}
}

void axGameLocal::RandomizeInitialSpawns() {
	spawnSpots.clear();
	initialSpots.clear();
	for (axEntity *ent = spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (axStr::CompareNoCase(ent->GetEntityDefName(), "info_player_deathmatch")) {
			continue;
		}
		if (spawnSpots.size() < MAX_SPAWN_SPOTS) {
			spawnSpots.push_back({ent, 0});
		}
		if (ent->spawnArgs.GetInt("initial") && initialSpots.size() < MAX_SPAWN_SPOTS) {
			initialSpots.push_back(ent);
		}
	}
	if (spawnSpots.empty()) {
		axLib::common->Printf("no info_player_deathmatch in map\n");
		return;
	}
	axLib::common->Printf("%d spawns (%d initials)\n", static_cast<int>(spawnSpots.size()),
		static_cast<int>(initialSpots.size()));
	if (initialSpots.empty()) {
		axLib::common->Printf("no info_player_deathmatch entities marked initial in map\n");
		// With no spot marked initial, every collected spot counts as one, which also keeps count
		// above zero for the modulo below.
		for (const spawnSpot_t &spot : spawnSpots) {
			initialSpots.push_back(spot.ent);
		}
	}
	const int count = static_cast<int>(initialSpots.size());
	for (int i = 0; i < count; i++) {
		// With 4 spots and a random value of 10, spot i trades places with spot 2.
		std::swap(initialSpots[i], initialSpots[random.RandomInt() % count]);
	}
	currentInitialSpot = 0;
}

void axGameLocal::PopulateLevel() {
	if (isMultiplayer) {
		cvarSystem->SetCVarBool("r_skipSpecular", false);
	}
	SpawnMapEntities();
	// Taken before the events below can spawn more. If spawnCount were 500 and MAX_CLIENTS 32, the
	// mark would be 531.
	mapSpawnCount = spawnCount + MAX_CLIENTS - 1;
	SpreadLocations();
	RandomizeSpawnsIfServer();
	Printf("==== Processing events ====\n");
	axEvent::ServiceEvents();
}

void axGameLocal::InitFromNewMap(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld,
	bool isServer, bool isClient, int randomSeed) {
	this->isServer = isServer;
	this->isClient = isClient;
	isMultiplayer = isServer || isClient;
	if (mapFileName.Length()) {
		MapShutdown();
	}
	Printf("----- Game Map Init -----\n");
	gamestate = GAMESTATE_STARTUP;
	// The level's speakers of music list themselves as they spawn.
	musicSpeakers.Clear();
	// The animations no definition holds any more go with the old level.
	animManager.PurgeUnused();
	LoadMap(mapName, renderWorld, soundWorld, randomSeed);
	InitScriptForMap();
	// LoadMap zeroed both already; this second time comes after the start-up script and before the
	// map's entities spawn.
	killTotal = 0;
	itemTotal = 0;
	mpGame.Reset();
	PopulateLevel();
	mpGame.Precache();
	gamestate = GAMESTATE_ACTIVE;
}

void axGameLocal::MapRestart() {
	Printf("----- Game Map Restart -----\n");
	gamestate = GAMESTATE_SHUTDOWN;
	for (int i = 0; i < MAX_CLIENTS; i++) {
		if (entities[i] && entities[i]->IsType(axPlayer::Type)) {
			static_cast<axPlayer *>(entities[i])->PrepareForRestart();
		}
	}
	MapClear(false);
	// The events of the first load name its entities.
	eventQueue.Shutdown();
	savedEventQueue.Shutdown();
	smokeParticles->Init();
	if (gameSoundWorld) {
		gameSoundWorld->ClearAllSoundEmitters();
	}
	gamestate = GAMESTATE_STARTUP;
	// The map's entities take the handles of the first load; what spawns
	// after the restart takes new ones.
	const int latchSpawnCount = spawnCount;
	spawnCount = INITIAL_SPAWN_COUNT;
	program.Restart();
	// Must follow program.Restart, which would end the threads started here.
	InitScriptForMap();
	PopulateLevel();
	// If the count stood at 900 before the restart, the next entity to spawn gets 900, whatever
	// numbers the map's entities have just taken.
	spawnCount = latchSpawnCount;
	// Every player's script comes back before any takes a spawn point: one
	// placed on another kills it, which runs that one's script.
	for (int pass = 0; pass < 2; pass++) {
		for (int i = 0; i < MAX_CLIENTS; i++) {
			if (entities[i] && entities[i]->IsType(axPlayer::Type)) {
				axPlayer *player = static_cast<axPlayer *>(entities[i]);
				if (pass == 0) {
					// Named through axActor, so the actor's version runs even if the player
					// overrides it.
					player->axActor::SetupScriptObject();
				} else {
					player->RestartAtSpawnPoint();
				}
			}
		}
	}
	gamestate = GAMESTATE_ACTIVE;
}

// Deletes the entities, with or without those in the client slots, and drops the tables that refer
// to them. Resetting the spawn count is left to ClearEntityTable or the caller.
void axGameLocal::MapClear(bool clearClients) {
	for (int i = clearClients ? 0 : MAX_CLIENTS; i < MAX_GENTITIES; i++) {
		delete entities[i];
		entities[i] = nullptr;
		spawnIds[i] = -1;
	}
	entityHash.Clear(1024, MAX_GENTITIES);
	if (!clearClients) {
		for (int i = 0; i < MAX_CLIENTS; i++) {
			if (entities[i]) {
				// The whole name table was emptied, so the kept players have to be entered again,
				// or FindEntity would miss them.
				entityHash.Add(entityHash.GenerateKey(entities[i]->GetName(), true), i);
			}
		}
	}
	delete frameCommandThread;
	frameCommandThread = nullptr;
	locationEntities.Clear();
	// The spots were entities of the level just deleted.
	spawnSpots.clear();
	initialSpots.clear();
	currentInitialSpot = 0;
}

std::array<axGameLocal::entityList_t, 2> axGameLocal::EntityLists() {
	return {{{&spawnedEntities, &axEntity::spawnedListNode}, {&activeEntities, &axEntity::activeListNode}}};
}

void axGameLocal::MapShutdown() {
	Printf("----- Game Map Shutdown -----\n");
	gamestate = GAMESTATE_SHUTDOWN;
	if (gameRenderWorld) {
		gameRenderWorld->DebugClearLines(0);
		gameRenderWorld->DebugClearPolygons(0);
	}
	if (inCinematic) {
		camera = nullptr;
		inCinematic = false;
	}
	// Cleared before the entities go, so that no pending event is left naming a deleted one.
	axEvent::ClearEventList();
	if (restoring) {
		restoring->DeleteObjects();
	}
	// The entities' clip models leave the clip world before it goes.
	MapClear(true);
	ClearEntityTable();
	delete editEntities;
	editEntities = nullptr;
	ShutdownNetworkState();
	world = nullptr;
	// Every thread ends and the level's scripts go, so that the next level
	// or a restore starts from the start-up scripts.
	program.Restart();
	if (smokeParticles) {
		smokeParticles->Shutdown();
	}
	pvs.Shutdown();
	// Also the box a script traced without a level gives its cache entry back.
	clip.Shutdown();
	axClipModel::ClearTraceModelCache();
	collisionModelManager->FreeMap();
	// An empty name tells InitFromNewMap that there is no level to shut down.
	mapFileName.Empty();
	gameRenderWorld = nullptr;
	gameSoundWorld = nullptr;
	gamestate = gamestate == GAMESTATE_UNINITIALIZED ? GAMESTATE_UNINITIALIZED : GAMESTATE_NOMAP;
}

// Only the network game's menus take commands; in a game of one player
// the GUI in front closes.
const char *axGameLocal::HandleGuiCommands(const char *menuCommand) {
	return isMultiplayer ? mpGame.HandleGuiCommands(menuCommand) : nullptr;
}

// Writes nothing, so the caller's buffer keeps its contents.
void axGameLocal::GetMapLoadingGUI(char[1024]) {}
