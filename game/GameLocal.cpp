// axGameLocal's start-up and shutdown, its printing and error paths, field
// of view and the entity handle look-ups every other game file shares.
#include "game/GameLocal.h"

#include <cmath>
#include <cstdint>
#include <cstdarg>

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "game/GameServicesLocal.h"
#include "game/SmokeParticles.h"
#include "game/aas/AAS.h"
#include "game/ai/AI.h"
#include "game/anim/ModelExport.h"
#include "game/anim/AnimManager.h"
#include "game/anim/DeclModelDef.h"
#include "game/entities/Camera.h"
#include "game/entities/player/Player.h"
#include "game/framework/Class.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Force.h"
#include "game/framework/GameCommands.h"
#include "game/script/Script_Thread.h"
#include "lib/text/CmdArgs.h"
#include "renderer/GLConfig.h"

namespace {

void ListModelDefs_f(const axCmdArgs &args) {
	declManager->ListType(args, DECL_MODELDEF);
}

void PrintModelDefs_f(const axCmdArgs &args) {
	declManager->PrintType(args, DECL_MODELDEF);
}

}

axGameLocal gameLocalObject;
// Bound to the object's address: set before any other file's start-up runs.
axGameWorld &gameLocal = gameLocalObject;
// The same object as gameLocal, seen through the interface the engine calls.
axGame &gameService = gameLocalObject;

void axGameLocal::Init() {
	Printf("----- Initializing Game -----\n");
	Printf("gamename: %s\n", "baseVORN-1");
	// The date is that of this source's compilation, not of the whole program's build.
	Printf("gamedate: %s\n", __DATE__);
	// The declaration types and folders that only the game reads.
	declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
	declManager->RegisterDeclType("export", DECL_MODELEXPORT, axDeclAllocatorOf<axDecl>);
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	declManager->RegisterDeclFolder("fx", ".fx", DECL_FX);
	declManager->RegisterDeclFolder("particles", ".prt", DECL_PARTICLE);
	declManager->RegisterDeclFolder("af", ".af", DECL_AF);
	declManager->RegisterDeclFolder("newpdas", ".pda", DECL_PDA);
	cmdSystem->AddCommand("listModelDefs", ListModelDefs_f, CMD_FL_SYSTEM | CMD_FL_GAME, "lists model defs");
	cmdSystem->AddCommand("printModelDefs", PrintModelDefs_f, CMD_FL_SYSTEM | CMD_FL_GAME, "prints a model def",
		axCmdSystem::CompleteDeclName<DECL_MODELDEF>);

	InitGameConsoleCommands();
	axClass::InitClasses();
	axEvent::Init();
	// A configuration from before the last-man-standing bindings takes the
	// default bindings once.
	if (!g_lms_bind_run_once.GetBool()) {
		// Both lines are appended, so the defaults run before the flag is set, and the buffer is
		// executed at once instead of waiting for a later frame. The flag is archived by "seta",
		// so the next start leaves the player's own bindings alone.
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "exec default.cfg\n");
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "seta g_lms_bind_run_once 1\n");
		cmdSystem->ExecuteCommandBuffer();
	}
	program.Startup("script/vorn_main.script");
	smokeParticles = new axSmokeParticles;

	// One navigation object per traveller type.
	const axDict *types = FindEntityDefDict("aas_types");
	// Error does not return, so the loop below can rely on the dictionary.
	if (!types) {
		Error("Unable to find entityDef for 'aas_types'");
	}
	// Passing the previous hit continues the search after it, so every key beginning with "type"
	// gives one object. Both lists grow together: the name at an index belongs to the navigation
	// object at the same index.
	for (const axKeyValue *kv = types->MatchPrefix("type"); kv; kv = types->MatchPrefix("type", kv)) {
		aasList.Append(axAAS::Alloc());
		aasNames.Append(kv->GetValue());
	}
	gamestate = GAMESTATE_NOMAP;
	Printf("...%d aas types\n", aasList.Num());
}

void axGameLocal::Shutdown() {
	// Printing goes through the common object, so without it even the first message below would
	// fail.
	if (!axLib::common) {
		return;
	}
	Printf("----- Game Shutdown -----\n");
	// The map goes first, while the navigation objects, scripts, events and classes that its
	// entities may use still exist.
	MapShutdown();
	for (int i = 0; i < aasList.Num(); i++) {
		delete aasList[i];
	}
	aasList.Clear();
	aasNames.Clear();
	axAI::FreeObstacleAvoidanceNodes();
	delete smokeParticles;
	smokeParticles = nullptr;
	axModelExport::ShutdownImportLibrary();
	mapFile.reset();
	// The string pools go with the library, before the game object.
	serverInfo.Clear();
	newInfo.Clear();
	persistentLevelInfo.Clear();
	spawnArgs.Clear();
	for (int i = 0; i < MAX_CLIENTS; i++) {
		userInfo[i].Clear();
		persistentPlayerInfo[i].Clear();
	}
	// Threads outlive no game: their functions are freed next.
	axThread::Restart();
	program.FreeData();
	axForce::ClearForceList();
	animManager.Shutdown();
	axEvent::Shutdown();
	axClass::ShutdownClasses();
	ShutdownGameConsoleCommands();
	gamestate = GAMESTATE_UNINITIALIZED;
}

// Game messages are formatted into 1024 characters, longer ones cut.
#define FORMAT_GAME_TEXT(text, fmt)                                                                                \
	char text[1024];                                                                                               \
	va_list args;                                                                                                  \
	va_start(args, fmt);                                                                                           \
	axStr::vsnPrintf(text, sizeof(text), fmt, args);                                                               \
	va_end(args)

void axGameWorld::Printf(const char *fmt, ...) const {
	FORMAT_GAME_TEXT(text, fmt);
	// The finished text is passed as an argument, not as the format, so a percent sign in it is
	// not interpreted a second time.
	axLib::common->Printf("%s", text);
}

void axGameWorld::DPrintf(const char *fmt, ...) const {
	if (!developer.GetBool()) {
		return;
	}
	FORMAT_GAME_TEXT(text, fmt);
	axLib::common->Printf("%s", text);
}

// While a script thread runs, warnings and errors name its file, line and
// thread.
void axGameWorld::Warning(const char *fmt, ...) const {
	FORMAT_GAME_TEXT(text, fmt);
	if (const axThread *thread = axThread::CurrentThread()) {
		thread->Warning("%s", text);
		return;
	}
	axLib::common->Warning("%s", text);
}

void axGameWorld::DWarning(const char *fmt, ...) const {
	// The setting is tested before formatting, so a silent call costs little. Inside a script
	// thread the warning goes out as an ordinary thread warning, otherwise as a developer warning.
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

void axGameWorld::Error(const char *fmt, ...) const {
	FORMAT_GAME_TEXT(text, fmt);
	if (const axThread *thread = axThread::CurrentThread()) {
		thread->Error("%s", text);
	}
	axLib::common->Error("%s", text);
	// Callers use what they have checked right after an Error call, so this must not return. The
	// compiler is told that this point is never reached; an error handler that came back here
	// would make the behaviour undefined.
	__builtin_unreachable();
}

void axGameWorld::CalcFov(float baseFov, float &fovX, float &fovY) const {
	// Angles are full angles in degrees, and PI / 360 turns one into half its size in radians. The
	// base angle is the horizontal one of a 640 by 480 view: 90 gives x = 640 and a vertical angle
	// of 2 * atan(480 / 640), about 73.74 degrees.
	const float x = 640.0f / axMath::Tan(baseFov * axMath::PI / 360.0f);
	fovY = std::atan2(480.0f, x) * 360.0f / axMath::PI;
	if (fovY <= 0.0f) {
		Error("axGameLocal::CalcFov: bad result, fov_y == %f, base_fov == %f", static_cast<double>(fovY),
			static_cast<double>(baseFov));
	}
	float width, height;
	switch (r_aspectRatio.GetInteger()) {
	// Setting 0 is the 4:3 view, for which both angles are already right.
	case 0:
		fovX = baseFov;
		return;
	case 1:
		width = 16.0f;
		height = 9.0f;
		break;
	case 2:
		width = 16.0f;
		height = 10.0f;
		break;
	default:
		// The render system's screen, read where it keeps it: the game links without a window.
		width = static_cast<float>(glConfig.windowWidth);
		height = static_cast<float>(glConfig.windowHeight);
		// Without a window size there is no shape to fit, so the 4:3 angles stand.
		if (width <= 0.0f || height <= 0.0f) {
			fovX = baseFov;
			return;
		}
		break;
	}
	// The 4:3 view's vertical angle is kept and the horizontal one widened;
	// a screen narrower than 4:3 keeps the horizontal angle instead.
	const float y = height / axMath::Tan(fovY * axMath::PI / 360.0f);
	// With a base of 90 at 16:9, y is 9 / 0.75 = 12, and the horizontal angle becomes 2 * atan(16
	// / 12), about 106.26 degrees.
	fovX = std::atan2(width, y) * 360.0f / axMath::PI;
	// A square window with a base of 90 would come out at about 73.74 degrees across; it gets 90
	// back, and the vertical angle grows from 73.74 to 90.
	if (fovX < baseFov) {
		fovX = baseFov;
		fovY = std::atan2(height, width / axMath::Tan(baseFov * axMath::PI / 360.0f)) * 360.0f / axMath::PI;
	}
	if (fovX <= 0.0f || fovY <= 0.0f) {
		Error("axGameLocal::CalcFov: bad result");
	}
}

axPlayer *axGameWorld::GetLocalPlayer() const {
	// The client number is also the index of the player's entity slot, so it is checked before the
	// table is read. The slot may be empty or hold something other than a player; both give null.
	if (localClientNum < 0 || localClientNum >= MAX_CLIENTS) {
		return nullptr;
	}
	axEntity *ent = entities[localClientNum];
	return ent && ent->IsType(axPlayer::Type) ? static_cast<axPlayer *>(ent) : nullptr;
}

bool axGameWorld::CheatsOk(bool requirePlayer) {
	// The multiplayer test comes first, so developer mode does not lift it. In single player,
	// developer mode skips the demand for a living player.
	if (isMultiplayer && !axLib::cvarSystem->GetCVarBool("net_allowCheats")) {
		Printf("Not allowed in multiplayer.\n");
		return false;
	}
	if (developer.GetBool()) {
		return true;
	}
	const axPlayer *player = GetLocalPlayer();
	if (requirePlayer && (!player || player->health <= 0)) {
		Printf("You must be alive to use this command.\n");
		return false;
	}
	return true;
}

// The handle packs the slot's serial above the entity number: serial 3 in slot 5 gives 3 *
// MAX_GENTITIES + 5. Zero stands for no entity.
int axGameWorld::EntityHandle(const axEntity *ent) const {
	if (!ent) {
		return 0;
	}
	// The serial fills the bits above the number, the top one too.
	return static_cast<int>(static_cast<uint32_t>(spawnIds[ent->entityNumber]) << GENTITYNUM_BITS |
		static_cast<uint32_t>(ent->entityNumber));
}

axEntity *axGameWorld::EntityFromHandle(int handle) const {
	if (handle == 0) {
		return nullptr;
	}
	// The mask keeps the index inside the table whatever the handle holds, which needs
	// MAX_GENTITIES to be a power of two.
	const int entityNum = handle & (MAX_GENTITIES - 1);
	// The shift is unsigned, so a serial using the top bit comes back without sign extension. It
	// is compared with the full stored serial, which therefore has to fit in the bits above the
	// number.
	const int serial = static_cast<int>(static_cast<uint32_t>(handle) >> GENTITYNUM_BITS);
	// A slot given to another entity under a new serial no longer matches, so an old handle gives
	// null instead of the newcomer.
	if (entities[entityNum] && spawnIds[entityNum] == serial) {
		return entities[entityNum];
	}
	return nullptr;
}

void axGameLocal::ArgCompletion_EntityName(const axCmdArgs &args, void (*callback)(const char *candidate)) {
	for (const axEntity *ent : gameLocal.entities) {
		if (ent) {
			// Each candidate is the whole command line, the command's own name followed by the
			// entity's, and not the argument alone.
			callback(axStr::FormatRotating("%s %s", args.Argv(0), ent->GetName()));
		}
	}
}
