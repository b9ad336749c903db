#include "game/GameLocal.h"

#include <cstdarg>

#include "framework/Common.h"
#include "game/Entity.h"
#include "game/framework/Class.h"
#include "game/framework/GameCVars.h"
#include "game/framework/GameCommands.h"
#include "lib/text/CmdArgs.h"

axGameLocal gameLocal;

void axGameLocal::Init() {
	InitGameConsoleCommands();
	axClass::InitClasses();
	axEvent::Init();
	gamestate = GAMESTATE_NOMAP;
}

void axGameLocal::Shutdown() {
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

// No script thread runs before the script interpreter comes, so warnings and
// errors always go to the engine.
void axGameLocal::Warning(const char *fmt, ...) const {
	FORMAT_GAME_TEXT(text, fmt);
	axLib::common->Warning("%s", text);
}

void axGameLocal::Error(const char *fmt, ...) const {
	FORMAT_GAME_TEXT(text, fmt);
	axLib::common->Error("%s", text);
	__builtin_unreachable();
}

axPlayer *axGameLocal::GetLocalPlayer() const {
	return nullptr;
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
