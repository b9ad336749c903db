#include "game/GameLocal.h"

#include <cstdarg>

#include "framework/Common.h"
#include "framework/DeclManager.h"
#include "game/DeclModelDef.h"
#include "game/entities/Player.h"
#include "game/framework/Class.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Force.h"
#include "game/framework/GameCommands.h"
#include "game/script/Script_Thread.h"
#include "lib/text/CmdArgs.h"

axGameLocal gameLocal;

void axGameLocal::Init() {
	// The declaration types and folders that only the game reads.
	declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
	declManager->RegisterDeclType("export", DECL_MODELEXPORT, axDeclAllocatorOf<axDecl>);
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	declManager->RegisterDeclFolder("fx", ".fx", DECL_FX);
	declManager->RegisterDeclFolder("particles", ".prt", DECL_PARTICLE);
	declManager->RegisterDeclFolder("af", ".af", DECL_AF);
	declManager->RegisterDeclFolder("newpdas", ".pda", DECL_PDA);

	InitGameConsoleCommands();
	axClass::InitClasses();
	axEvent::Init();
	program.Startup("script/vorn_main.script");
	gamestate = GAMESTATE_NOMAP;
}

void axGameLocal::Shutdown() {
	MapShutdown();
	// The string pools go with the library, before the game object.
	serverInfo.Clear();
	for (int i = 0; i < MAX_CLIENTS; i++) {
		userInfo[i].Clear();
		persistentPlayerInfo[i].Clear();
	}
	// Threads outlive no game: their functions are freed next.
	axThread::Restart();
	program.FreeData();
	axForce::ClearForceList();
	axEvent::Shutdown();
	axClass::ShutdownClasses();
	ShutdownGameConsoleCommands();
	gamestate = GAMESTATE_UNINITIALIZED;
}

// No entity media exist to cache before the entity classes come.
void axGameLocal::CacheDictionaryMedia(const axDict *) {}

// Game messages are formatted into 1024 characters, longer ones cut.
#define FORMAT_GAME_TEXT(text, fmt)                                                                                \
	char text[1024];                                                                                               \
	va_list args;                                                                                                  \
	va_start(args, fmt);                                                                                           \
	axStr::vsnPrintf(text, sizeof(text), fmt, args);                                                               \
	va_end(args)

void axGameLocal::Printf(const char *fmt, ...) const {
	FORMAT_GAME_TEXT(text, fmt);
	axLib::common->Printf("%s", text);
}

void axGameLocal::DPrintf(const char *fmt, ...) const {
	if (!developer.GetBool()) {
		return;
	}
	FORMAT_GAME_TEXT(text, fmt);
	axLib::common->Printf("%s", text);
}

// While a script thread runs, warnings and errors name its file, line and
// thread.
void axGameLocal::Warning(const char *fmt, ...) const {
	FORMAT_GAME_TEXT(text, fmt);
	if (const axThread *thread = axThread::CurrentThread()) {
		thread->Warning("%s", text);
		return;
	}
	axLib::common->Warning("%s", text);
}

void axGameLocal::DWarning(const char *fmt, ...) const {
	if (!developer.GetBool()) {
		return;
	}
	FORMAT_GAME_TEXT(text, fmt);
	if (const axThread *thread = axThread::CurrentThread()) {
		thread->Warning("%s", text);
		return;
	}
	axLib::common->DevWarning("%s", text);
}

void axGameLocal::Error(const char *fmt, ...) const {
	FORMAT_GAME_TEXT(text, fmt);
	if (const axThread *thread = axThread::CurrentThread()) {
		thread->Error("%s", text);
	}
	axLib::common->Error("%s", text);
	__builtin_unreachable();
}

bool axGameLocal::SpawnEntityDef(const axDict &args, axEntity **ent) {
	*ent = nullptr;
	const char *classname = args.GetString("classname");
	axTypeInfo *cls = axClass::FindType(args.GetString("spawnclass", classname));
	if (!cls || !cls->IsType(axEntity::Type)) {
		Warning("Could not spawn '%s'.  Class is not an entity class.", classname);
		return false;
	}
	// "spawn_entnum" places the world and the clients; the rest take the
	// first free slot below the world's.
	int slot = 0;
	if (args.FindKey("spawn_entnum")) {
		slot = args.GetInt("spawn_entnum");
		if (slot < 0 || slot >= ENTITYNUM_NONE || entities[slot]) {
			Warning("entity slot %d is not free", slot);
			return false;
		}
	} else {
		while (slot < ENTITYNUM_WORLD && entities[slot]) {
			slot++;
		}
		if (slot >= ENTITYNUM_WORLD) {
			Warning("no free entities");
			return false;
		}
	}
	axEntity *spawned = static_cast<axEntity *>(cls->CreateInstance());
	spawned->entityNumber = slot;
	spawned->spawnArgs = args;
	spawned->name = args.GetString("name", axStr::FormatRotating("%s_%d", classname, slot));
	entities[slot] = spawned;
	spawnIds[slot]++;
	*ent = spawned;
	return true;
}

axPlayer *axGameLocal::GetLocalPlayer() const {
	if (localClientNum < 0 || localClientNum >= MAX_CLIENTS) {
		return nullptr;
	}
	axEntity *ent = entities[localClientNum];
	return ent && ent->IsType(axPlayer::Type) ? static_cast<axPlayer *>(ent) : nullptr;
}

bool axGameLocal::CheatsOk(bool requirePlayer) {
	if (isMultiplayer && !axLib::cvarSystem->GetCVarBool("net_allowCheats")) {
		Printf("Not allowed in multiplayer.\n");
		return false;
	}
	if (developer.GetBool()) {
		return true;
	}
	if (requirePlayer && !GetLocalPlayer()) {
		Printf("You must be alive to use this command.\n");
		return false;
	}
	return true;
}

axEntity *axGameLocal::FindEntity(const char *name) const {
	for (axEntity *ent : entities) {
		if (ent && axStr::Compare(ent->GetName(), name) == 0) {
			return ent;
		}
	}
	return nullptr;
}

int axGameLocal::EntityHandle(const axEntity *ent) const {
	if (!ent) {
		return 0;
	}
	return (spawnIds[ent->entityNumber] << GENTITYNUM_BITS) | ent->entityNumber;
}

axEntity *axGameLocal::EntityFromHandle(int handle) const {
	if (handle == 0) {
		return nullptr;
	}
	const int entityNum = handle & (MAX_GENTITIES - 1);
	const int serial = handle >> GENTITYNUM_BITS;
	if (entities[entityNum] && spawnIds[entityNum] == serial) {
		return entities[entityNum];
	}
	return nullptr;
}

void axGameLocal::ArgCompletion_EntityName(const axCmdArgs &args, void (*callback)(const char *candidate)) {
	for (const axEntity *ent : gameLocal.entities) {
		if (ent) {
			callback(axStr::FormatRotating("%s %s", args.Argv(0), ent->GetName()));
		}
	}
}
