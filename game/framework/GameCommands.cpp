// The game's console command table: map and server commands, collision and
// script tools, anims, and the registration of them all at start.
#include "game/framework/GameCommands.h"

#include <cstdlib>

#include "collision/CollisionModelManager.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "game/GameLocal.h"
#include "game/aas/AAS.h"
#include "game/ai/AI.h"
#include "game/anim/AnimManager.h"
#include "game/anim/Animator.h"
#include "game/anim/ModelExport.h"
#include "game/anim/TestModel.h"
#include "game/entities/DragTool.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/ChatCommands.h"
#include "game/framework/DebugLines.h"
#include "game/framework/DiagnosticCommands.h"
#include "game/framework/EntityCommands.h"
#include "game/framework/GameCVars.h"
#include "game/framework/LightCommands.h"
#include "game/framework/MapWriteBack.h"
#include "game/framework/PlayerCommands.h"
#include "game/framework/TypeInfo.h"
#include "game/framework/ViewNotes.h"
#include "game/framework/Class.h"
#include "game/script/Script_Thread.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"

// Handlers for console commands, and the table that ties each of them to a typed name.
// InitGameConsoleCommands passes the handlers to cmdSystem, which then calls them with the parsed
// arguments; they act on global objects such as gameLocal, collisionModelManager and animManager,
// and report through gameLocal.Printf. Cheat protection comes from two places, the CMD_FL_CHEAT
// flag at registration and CheatsOk calls inside handlers, and a command may use either or both.
// The one piece of state kept here is the counter that names functions compiled by the "script"
// command. ShutdownGameConsoleCommands undoes the registration by flag.
static void Cmd_ServerMapRestart_f(const axCmdArgs &) {
	// Single player and a network client both end here; only the machine that hosts a multiplayer
	// game gets past this test.
	if (!gameLocal.isMultiplayer || gameLocal.isClient) {
		gameLocal.Printf("server is not running - use spawnServer\n");
		// Appended to the command buffer rather than run from inside this handler. The newline
		// ends the command, so that text buffered after it is not read as part of the same line.
		cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "spawnServer\n");
		return;
	}
	gameLocalObject.ServerMapRestart();
}

// Has the same host test as Cmd_ServerMapRestart_f, but only reports the refusal and starts no
// server.
static void Cmd_ServerNextMap_f(const axCmdArgs &) {
	if (!gameLocal.isMultiplayer || gameLocal.isClient) {
		gameLocal.Printf("server is not running\n");
		return;
	}
	// The cycle has to run before the restart, which then works with whatever the cycle has set.
	// The restart follows in every case, as no result of the cycle is looked at here.
	gameLocalObject.RunMapCycle();
	gameLocalObject.ServerMapRestart();
}

static void Cmd_AASStats_f(const axCmdArgs &) {
	// aasStats is registered without the cheat flag, so this call is what guards it.
	if (!gameLocal.CheatsOk(true)) {
		return;
	}
	// The number comes from the aas_test cvar and not from an argument: to see another AAS, set
	// the cvar and run the command again.
	const int aasNum = aas_test.GetInteger();
	const axAAS *aas = gameLocal.GetAAS(aasNum);
	// A number with no AAS behind it gives null, and the message repeats the number so that a
	// wrong cvar value shows.
	if (!aas) {
		gameLocal.Printf("No aas #%d loaded\n", aasNum);
		return;
	}
	aas->Stats();
}

// The monsters of the level with their script state.
static void Cmd_ListMonsters_f(const axCmdArgs &) {
	gameLocal.Printf("%-4s  %-20s %s\n", " Num", "EntityDef", "Name");
	gameLocal.Printf("------------------------------------------------\n");
	int count = 0;
	// Walks the whole slot table and not a list of live entities, so free slots turn up as null
	// and must be skipped. The first number printed is the slot, which is why gaps in the
	// numbering are normal.
	for (int i = 0; i < MAX_GENTITIES; i++) {
		const axEntity *ent = gameLocal.entities[i];
		// The null test has to come first, and the type test is what makes the static_cast below
		// valid.
		if (!ent || !ent->IsType(axAI::Type)) {
			continue;
		}
		const axAI *ai = static_cast<const axAI *>(ent);
		// A monster may have no state, and a null pointer for %s is undefined, hence the "NULL
		// state" text. The last value is 1 when AllowsMove() holds and 0 otherwise.
		gameLocal.Printf("%4i: %-20s %-20s %s  move: %d\n", i, ai->GetEntityDefName(), ai->GetName(),
			ai->GetState() ? ai->GetState()->Name() : "NULL state", ai->AllowsMove() ? 1 : 0);
		count++;
	}
	gameLocal.Printf("...%d monsters\n", count);
}

static void Cmd_GameError_f(const axCmdArgs &) {
	gameLocal.Error("game error");
}

// Numbers the functions the "script" command compiles.
static int consoleFunctionCount = 0;

static void Cmd_ListCollisionModels_f(const axCmdArgs &) {
	// The registration of listCollisionModels has no cheat flag, so the check is made here;
	// collisionModelInfo does the same.
	if (!gameLocal.CheatsOk(true)) {
		return;
	}
	collisionModelManager->ListModels();
}

static void Cmd_CollisionModelInfo_f(const axCmdArgs &args) {
	if (!gameLocal.CheatsOk(true)) {
		return;
	}
	// Argc counts the command's own name, so a value below 2 means that no model was given.
	if (args.Argc() < 2) {
		gameLocal.Printf("usage: collisionModelInfo <modelNum>\n"
						 "use 'all' instead of the model number for accumulated info\n");
		return;
	}
	const char *value = args.Argv(1);
	// -1 asks for the accumulated figures, and "all" is matched in any letter case. Other text
	// goes through atoi: "12" gives 12, and a word that is not a number gives 0 and so asks for
	// model 0.
	collisionModelManager->ModelInfo(!axStr::CompareNoCase(value, "all") ? -1 : atoi(value));
}

// Runs one line of script as the body of a function of its own, in a thread
// that is started at once and left to the script system.
static void Cmd_Script_f(const axCmdArgs &args) {
	if (!gameLocal.CheatsOk()) {
		return;
	}
	// A restored game holds the functions of the lines typed before its save.
	axStr funcname;
	// The counter starts at 0 in every run of the program, while a restored game may already
	// define some of these names. Each try uses up a number: if ConsoleFunction_0 and
	// ConsoleFunction_1 exist, the line becomes ConsoleFunction_2 and the counter is left at 3.
	do {
		axStr::Format(funcname, "ConsoleFunction_%d", consoleFunctionCount++);
	} while (gameLocal.program.GetDefList(funcname.Text()));
	// The added semicolon lets the user leave out the last one: typing foo() gives "void
	// ConsoleFunction_0() {foo();}". A line that already ends in one just gains an empty
	// statement.
	const axStr script = axStr::FormatRotating("void %s() {%s;}\n", funcname.Text(), args.Args());
	// A line that fails to compile stops here, before a thread exists. Its number stays used, so
	// the next line gets a new name.
	if (!gameLocal.program.CompileText(SCRIPT_CONSOLE_SOURCE, script.Text(), true)) {
		return;
	}
	// The function is fetched by its generated name, which is why that name had to be unused: a
	// second definition would make this lookup ambiguous.
	const axScriptFunction *func = gameLocal.program.FindFunction(funcname.Text());
	if (!func) {
		return;
	}
	// Gives the program the name and pointer of every entity in the table. It must happen before
	// the thread starts, because the typed line may name an entity and would run at once with that
	// name unbound.
	for (const axEntity *ent : gameLocal.entities) {
		if (ent) {
			gameLocal.program.SetEntity(ent->GetName(), ent);
		}
	}
	// The thread is not deleted here, and the pointer is not used after Execute.
	axThread *thread = new axThread(func);
	thread->Execute();
}

// Takes no argument and works on the whole program, so functions compiled by the "script" command
// are part of what it covers.
static void Cmd_DisasmScript_f(const axCmdArgs &) {
	gameLocal.program.DisassembleStatements();
}

// The animation cache and what the entities' animators hold; with an entity
// definition, the anims its model names.
static void Cmd_ListAnims_f(const axCmdArgs &args) {
	// Without an argument the command reports on memory in use and returns; the rest of the
	// function serves the form with an entity definition.
	if (args.Argc() < 2) {
		animManager.ListAnims();
		size_t size = 0;
		int num = 0;
		for (axEntity *ent : gameLocal.entities) {
			// Null both for a free slot and for an entity that has no animator, so neither is
			// counted in the total below.
			const axAnimator *animator = ent ? ent->GetAnimator() : nullptr;
			if (animator) {
				size += animator->Allocated();
				num++;
			}
		}
		gameLocal.Printf("%zd memory used in %d entity animators\n", size, num);
		return;
	}
	// The result can be null for an unknown name and is tested below. The static_cast relies on
	// DECL_ENTITYDEF being the type asked for; changing one means changing the other.
	const axDeclEntityDef *def =
		static_cast<const axDeclEntityDef *>(declManager->FindType(DECL_ENTITYDEF, args.Argv(1), false));
	if (!def) {
		gameLocal.Printf("Entitydef '%s' not found\n", args.Argv(1));
		return;
	}
	// A temporary animator, given the definition's model only so that its anims can be read. No
	// entity in the level is touched, and it is destroyed on return.
	axAnimator animator;
	animator.SetModel(def->dict.GetString("model"));
	gameLocal.Printf("----------------\n");
	const int num = animator.NumAnims();
	for (int i = 0; i < num; i++) {
		gameLocal.Printf("%s\n", animator.AnimFullName(i));
	}
	gameLocal.Printf("%d anims\n", num);
}

// Refused for a local player without cheats; a game without one reloads.
static void Cmd_ReloadAnims_f(const axCmdArgs &) {
	if (gameLocal.GetLocalPlayer() && !gameLocal.CheatsOk(false)) {
		return;
	}
	// Works on the same manager whose cache listAnims prints, so that command shows the state
	// after a reload.
	animManager.ReloadAll();
}

// Argument completion shared by reexportmodels and exportmodels: it offers the .def files under
// def/.
static void ArgCompletion_DefFile(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "def/", true, ".def", nullptr);
}

// Each entry carries CMD_FL_GAME, and removal depends on it: a command added without the flag
// would stay registered after ShutdownGameConsoleCommands, still pointing at its handler.
// CMD_FL_CHEAT is added per entry. The optional last argument is the callback that completes what
// the user types after the name.
void InitGameConsoleCommands() {
	cmdSystem->AddCommand("listTypeInfo", Cmd_ListTypeInfo_f, CMD_FL_GAME, "list type info");
	cmdSystem->AddCommand("writeGameState", Cmd_WriteGameState_f, CMD_FL_GAME, "write game state");
	// The handler runs map, saveGame and loadGame at once and then quit, so a completed test ends
	// the program.
	cmdSystem->AddCommand("testSaveGame", Cmd_TestSaveGame_f, CMD_FL_GAME | CMD_FL_CHEAT, "test a save game for a level");
	cmdSystem->AddCommand("game_memory", axClass::DisplayInfo_f, CMD_FL_GAME, "displays game class info");
	cmdSystem->AddCommand("listClasses", axClass::ListClasses_f, CMD_FL_GAME, "lists game classes");
	cmdSystem->AddCommand("listThreads", axThread::ListThreads, CMD_FL_GAME | CMD_FL_CHEAT, "lists script threads");
	cmdSystem->AddCommand("listEntities", Cmd_ListEntities_f, CMD_FL_GAME | CMD_FL_CHEAT, "lists game entities");
	cmdSystem->AddCommand("listActiveEntities", Cmd_ListActiveEntities_f, CMD_FL_GAME | CMD_FL_CHEAT, "lists active game entities");
	// Cmd_ListMonsters_f has no cheat check of its own, so the flag given here is what restricts
	// it.
	cmdSystem->AddCommand("listMonsters", Cmd_ListMonsters_f, CMD_FL_GAME | CMD_FL_CHEAT, "lists monsters");
	cmdSystem->AddCommand("listSpawnArgs", Cmd_ListSpawnArgs_f, CMD_FL_GAME | CMD_FL_CHEAT, "list the spawn args of an entity", axGameLocal::ArgCompletion_EntityName);
	cmdSystem->AddCommand("say", Cmd_Say_f, CMD_FL_GAME, "text chat");
	cmdSystem->AddCommand("sayTeam", Cmd_SayTeam_f, CMD_FL_GAME, "team text chat");
	cmdSystem->AddCommand("addChatLine", Cmd_AddChatLine_f, CMD_FL_GAME, "internal use - core to game chat lines");
	cmdSystem->AddCommand("gameKick", Cmd_GameKick_f, CMD_FL_GAME, "same as kick, but recognizes player names");
	cmdSystem->AddCommand("give", Cmd_Give_f, CMD_FL_GAME | CMD_FL_CHEAT, "gives one or more items");
	cmdSystem->AddCommand("centerview", Cmd_CenterView_f, CMD_FL_GAME, "centers the view");
	cmdSystem->AddCommand("god", Cmd_God_f, CMD_FL_GAME | CMD_FL_CHEAT, "enables god mode");
	cmdSystem->AddCommand("notarget", Cmd_Notarget_f, CMD_FL_GAME | CMD_FL_CHEAT, "disables the player as a target");
	cmdSystem->AddCommand("noclip", Cmd_Noclip_f, CMD_FL_GAME | CMD_FL_CHEAT, "disables collision detection for the player");
	cmdSystem->AddCommand("kill", Cmd_Kill_f, CMD_FL_GAME, "kills the player");
	// "where" and "getviewpos" are two names for one handler; a change to it affects both.
	cmdSystem->AddCommand("where", Cmd_GetViewpos_f, CMD_FL_GAME | CMD_FL_CHEAT, "prints the current view position");
	cmdSystem->AddCommand("getviewpos", Cmd_GetViewpos_f, CMD_FL_GAME | CMD_FL_CHEAT, "prints the current view position");
	cmdSystem->AddCommand("setviewpos", Cmd_SetViewpos_f, CMD_FL_GAME | CMD_FL_CHEAT, "sets the current view position");
	cmdSystem->AddCommand("teleport", Cmd_Teleport_f, CMD_FL_GAME | CMD_FL_CHEAT, "teleports the player to an entity location", axGameLocal::ArgCompletion_EntityName);
	cmdSystem->AddCommand("trigger", Cmd_Trigger_f, CMD_FL_GAME | CMD_FL_CHEAT, "triggers an entity", axGameLocal::ArgCompletion_EntityName);
	// Completes declaration names and not entity names, because spawn creates an entity from a
	// definition, while commands such as trigger and remove act on one already in the level. The
	// declaration type is a template argument, which gives each type a plain callback of its own.
	cmdSystem->AddCommand("spawn", Cmd_Spawn_f, CMD_FL_GAME | CMD_FL_CHEAT, "spawns a game entity", axCmdSystem::CompleteDeclName<DECL_ENTITYDEF>);
	cmdSystem->AddCommand("damage", Cmd_Damage_f, CMD_FL_GAME | CMD_FL_CHEAT, "apply damage to an entity", axGameLocal::ArgCompletion_EntityName);
	cmdSystem->AddCommand("remove", Cmd_Remove_f, CMD_FL_GAME | CMD_FL_CHEAT, "removes an entity", axGameLocal::ArgCompletion_EntityName);
	cmdSystem->AddCommand("killMonsters", Cmd_KillMonsters_f, CMD_FL_GAME | CMD_FL_CHEAT, "removes all monsters");
	cmdSystem->AddCommand("killMoveables", Cmd_KillMoveables_f, CMD_FL_GAME | CMD_FL_CHEAT, "removes all moveables");
	cmdSystem->AddCommand("killRagdolls", Cmd_KillRagdolls_f, CMD_FL_GAME | CMD_FL_CHEAT, "removes all ragdolls");
	// addline and addarrow share a handler that receives nothing but the arguments, so the typed
	// command name is the only thing that can tell it which of the two was meant.
	cmdSystem->AddCommand("addline", Cmd_AddDebugLine_f, CMD_FL_GAME | CMD_FL_CHEAT, "adds a debug line");
	cmdSystem->AddCommand("addarrow", Cmd_AddDebugLine_f, CMD_FL_GAME | CMD_FL_CHEAT, "adds a debug arrow");
	cmdSystem->AddCommand("removeline", Cmd_RemoveDebugLine_f, CMD_FL_GAME | CMD_FL_CHEAT, "removes a debug line");
	cmdSystem->AddCommand("blinkline", Cmd_BlinkDebugLine_f, CMD_FL_GAME | CMD_FL_CHEAT, "blinks a debug line");
	cmdSystem->AddCommand("listLines", Cmd_ListDebugLines_f, CMD_FL_GAME | CMD_FL_CHEAT, "lists all debug lines");
	cmdSystem->AddCommand("playerModel", Cmd_PlayerModel_f, CMD_FL_GAME | CMD_FL_CHEAT, "sets the given model on the player", axCmdSystem::CompleteDeclName<DECL_MODELDEF>);
	cmdSystem->AddCommand("testFx", Cmd_TestFx_f, CMD_FL_GAME | CMD_FL_CHEAT, "tests an FX system", axCmdSystem::CompleteDeclName<DECL_FX>);
	cmdSystem->AddCommand("testBoneFx", Cmd_TestBoneFx_f, CMD_FL_GAME | CMD_FL_CHEAT, "tests an FX system bound to a joint", axCmdSystem::CompleteDeclName<DECL_FX>);
	cmdSystem->AddCommand("testLight", Cmd_TestLight_f, CMD_FL_GAME | CMD_FL_CHEAT, "tests a light");
	cmdSystem->AddCommand("testPointLight", Cmd_TestPointLight_f, CMD_FL_GAME | CMD_FL_CHEAT, "tests a point light");
	cmdSystem->AddCommand("popLight", Cmd_PopLight_f, CMD_FL_GAME | CMD_FL_CHEAT, "removes the last created light");
	cmdSystem->AddCommand("testDeath", Cmd_TestDeath_f, CMD_FL_GAME | CMD_FL_CHEAT, "tests death");
	cmdSystem->AddCommand("testSave", Cmd_TestSave_f, CMD_FL_GAME | CMD_FL_CHEAT, "writes out a test savegame");
	cmdSystem->AddCommand("testModel", axTestModel::TestModel_f, CMD_FL_GAME | CMD_FL_CHEAT, "tests a model", axTestModel::ArgCompletion_TestModel);
	cmdSystem->AddCommand("testSkin", axTestModel::TestSkin_f, CMD_FL_GAME | CMD_FL_CHEAT, "tests a skin on an existing testModel", axCmdSystem::CompleteDeclName<DECL_SKIN>);
	cmdSystem->AddCommand("testShaderParm", axTestModel::TestShaderParm_f, CMD_FL_GAME | CMD_FL_CHEAT, "sets a shaderParm on an existing testModel");
	cmdSystem->AddCommand("keepTestModel", axTestModel::KeepTestModel_f, CMD_FL_GAME | CMD_FL_CHEAT, "keeps the last test model in the game");
	// OnActive_f takes a member function as its template argument, so one template supplies a
	// plain handler for each such method of axTestModel. A new test model command of this kind
	// needs only the method and an entry here.
	cmdSystem->AddCommand("testAnim", axTestModel::OnActive_f<&axTestModel::TestAnim>, CMD_FL_GAME | CMD_FL_CHEAT, "tests an animation",
		axTestModel::ArgCompletion_TestAnim);
	cmdSystem->AddCommand("testParticleStopTime", axTestModel::TestParticleStopTime_f, CMD_FL_GAME | CMD_FL_CHEAT, "tests particle stop time on a test model");
	cmdSystem->AddCommand("nextAnim", axTestModel::OnActive_f<&axTestModel::NextAnim>, CMD_FL_GAME | CMD_FL_CHEAT, "shows next animation on test model");
	cmdSystem->AddCommand("prevAnim", axTestModel::OnActive_f<&axTestModel::PrevAnim>, CMD_FL_GAME | CMD_FL_CHEAT, "shows previous animation on test model");
	cmdSystem->AddCommand("nextFrame", axTestModel::OnActive_f<&axTestModel::NextFrame>, CMD_FL_GAME | CMD_FL_CHEAT, "shows next animation frame on test model");
	cmdSystem->AddCommand("prevFrame", axTestModel::OnActive_f<&axTestModel::PrevFrame>, CMD_FL_GAME | CMD_FL_CHEAT, "shows previous animation frame on test model");
	cmdSystem->AddCommand("testBlend", axTestModel::OnActive_f<&axTestModel::TestBlend>, CMD_FL_GAME | CMD_FL_CHEAT, "tests animation blending");
	cmdSystem->AddCommand("reloadScript", Cmd_ReloadScript_f, CMD_FL_GAME | CMD_FL_CHEAT, "reloads scripts");
	cmdSystem->AddCommand("script", Cmd_Script_f, CMD_FL_GAME | CMD_FL_CHEAT, "executes a line of script");
	// This command and collisionModelInfo have no cheat flag because their handlers call
	// CheatsOk(true) themselves; aasStats below works the same way.
	cmdSystem->AddCommand("listCollisionModels", Cmd_ListCollisionModels_f, CMD_FL_GAME, "lists collision models");
	cmdSystem->AddCommand("collisionModelInfo", Cmd_CollisionModelInfo_f, CMD_FL_GAME, "shows collision model info");
	cmdSystem->AddCommand("reexportmodels", Cmd_ReexportModels_f, CMD_FL_GAME | CMD_FL_CHEAT, "reexports models", ArgCompletion_DefFile);
	cmdSystem->AddCommand("reloadanims", Cmd_ReloadAnims_f, CMD_FL_GAME | CMD_FL_CHEAT, "reloads animations");
	cmdSystem->AddCommand("listAnims", Cmd_ListAnims_f, CMD_FL_GAME, "lists all animations");
	cmdSystem->AddCommand("aasStats", Cmd_AASStats_f, CMD_FL_GAME, "shows AAS stats");
	cmdSystem->AddCommand("testDamage", Cmd_TestDamage_f, CMD_FL_GAME | CMD_FL_CHEAT, "tests a damage def", axCmdSystem::CompleteDeclName<DECL_ENTITYDEF>);
	cmdSystem->AddCommand("weaponSplat", Cmd_WeaponSplat_f, CMD_FL_GAME | CMD_FL_CHEAT, "projects a blood splat on the player weapon");
	cmdSystem->AddCommand("saveSelected", Cmd_SaveSelected_f, CMD_FL_GAME | CMD_FL_CHEAT, "saves the selected entity to the .map file");
	cmdSystem->AddCommand("deleteSelected", Cmd_DeleteSelected_f, CMD_FL_GAME | CMD_FL_CHEAT, "deletes selected entity");
	cmdSystem->AddCommand("saveMoveables", Cmd_SaveMoveables_f, CMD_FL_GAME | CMD_FL_CHEAT, "save all moveables to the .map file");
	cmdSystem->AddCommand("saveRagdolls", Cmd_SaveRagdolls_f, CMD_FL_GAME | CMD_FL_CHEAT, "save all ragdoll poses to the .map file");
	cmdSystem->AddCommand("bindRagdoll", Cmd_BindRagdoll_f, CMD_FL_GAME | CMD_FL_CHEAT, "binds ragdoll at the current drag position");
	cmdSystem->AddCommand("unbindRagdoll", Cmd_UnbindRagdoll_f, CMD_FL_GAME | CMD_FL_CHEAT, "unbinds the selected ragdoll");
	cmdSystem->AddCommand("saveLights", Cmd_SaveLights_f, CMD_FL_GAME | CMD_FL_CHEAT, "saves all lights to the .map file");
	cmdSystem->AddCommand("saveParticles", Cmd_SaveParticles_f, CMD_FL_GAME | CMD_FL_CHEAT, "saves all particle emitters to the .map file");
	// The handlers of clearLights, gameError and disasmScript make no CheatsOk call, so dropping
	// the flag from these entries would open them to everyone.
	cmdSystem->AddCommand("clearLights", Cmd_ClearLights_f, CMD_FL_GAME | CMD_FL_CHEAT, "clears all lights");
	cmdSystem->AddCommand("gameError", Cmd_GameError_f, CMD_FL_GAME | CMD_FL_CHEAT, "causes a game error");
	cmdSystem->AddCommand("disasmScript", Cmd_DisasmScript_f, CMD_FL_GAME | CMD_FL_CHEAT, "disassembles script");
	cmdSystem->AddCommand("recordViewNotes", Cmd_RecordViewNotes_f, CMD_FL_GAME | CMD_FL_CHEAT, "record the current view position with notes");
	cmdSystem->AddCommand("showViewNotes", Cmd_ShowViewNotes_f, CMD_FL_GAME | CMD_FL_CHEAT, "show any view notes for the current map, successive calls will cycle to the next note");
	cmdSystem->AddCommand("closeViewNotes", Cmd_CloseViewNotes_f, CMD_FL_GAME | CMD_FL_CHEAT, "close the view showing any notes for this map");
	cmdSystem->AddCommand("exportmodels", Cmd_ExportModels_f, CMD_FL_GAME | CMD_FL_CHEAT, "exports models", ArgCompletion_DefFile);
	cmdSystem->AddCommand("clientDropWeapon", axMultiplayerGame::DropWeapon_f, CMD_FL_GAME, "drop current weapon");
	cmdSystem->AddCommand("clientMessageMode", axMultiplayerGame::MessageMode_f, CMD_FL_GAME, "ingame gui message mode");
	cmdSystem->AddCommand("clientVoiceChat", Cmd_VoiceChat_f, CMD_FL_GAME, "voice chats: clientVoiceChat <sound shader>");
	cmdSystem->AddCommand("clientVoiceChatTeam", Cmd_VoiceChatTeam_f, CMD_FL_GAME, "team voice chats: clientVoiceChat <sound shader>");
	// The flags do not limit this command or serverNextMap to the host; their handlers test for
	// that.
	cmdSystem->AddCommand("serverMapRestart", Cmd_ServerMapRestart_f, CMD_FL_GAME, "restart the current game");
	cmdSystem->AddCommand("serverForceReady", axMultiplayerGame::ForceReady_f, CMD_FL_GAME, "force all players ready");
	cmdSystem->AddCommand("serverNextMap", Cmd_ServerNextMap_f, CMD_FL_GAME, "change to the next map");
	cmdSystem->AddCommand("nextGUI", Cmd_NextGUI_f, CMD_FL_GAME | CMD_FL_CHEAT, "teleport the player to the next func_static with a gui");
	cmdSystem->AddCommand("testid", Cmd_TestId_f, CMD_FL_GAME | CMD_FL_CHEAT, "output the string for the specified id.");
}

// Goes by flag and not by name, so an entry added to the table needs no matching line here.
// cmdSystem must still exist when this is called.
void ShutdownGameConsoleCommands() {
	cmdSystem->RemoveFlaggedCommands(CMD_FL_GAME);
}
