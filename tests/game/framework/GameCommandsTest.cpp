// The game's command table, class reports, completion and start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCommands.h"
#include "tests/game/GameTest.h"
#include "tests/support/LeastScripts.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/QuietSession.h"

namespace {

// Completion hands its results to a plain function, so they gather here. Whoever asks for
// completion clears the list first.
std::vector<std::string> collected;
void Collect(const char *text) { collected.push_back(text); }

// Returns a sorted copy, since the tests search it with binary_search and compare whole lists. The
// order of registration is lost here.
std::vector<std::string> CommandNames() {
	collected.clear();
	cmdSystem->CommandCompletion(Collect);
	std::vector<std::string> names = collected;
	std::sort(names.begin(), names.end());
	return names;
}

class GameCommandsTest : public axGameTest {
protected:
	void Run(const char *text) {
		// Executed before the call returns, so the output or the error can be checked on the next
		// line.
		cmdSystem->BufferCommandText(CMD_EXEC_NOW, text);
	}
};

TEST_F(GameCommandsTest, TheTableComesAndGoesWithTheGame) {
	// Some commands may exist without the game, so the game's own are counted as a difference.
	const std::vector<std::string> before = CommandNames();
	InitGameConsoleCommands();
	const std::vector<std::string> during = CommandNames();
	EXPECT_EQ(during.size(), before.size() + 89);
	for (const char *name : {"listTypeInfo", "game_memory", "where", "getviewpos", "addarrow", "testid", "saveParticles"}) {
		EXPECT_TRUE(std::binary_search(during.begin(), during.end(), name)) << name;
	}
	ShutdownGameConsoleCommands();
	// Equality with the first list shows that shutdown takes away just what the start added. The
	// second round shows that a restart leaves no doubles and no gaps.
	EXPECT_EQ(CommandNames(), before);
	InitGameConsoleCommands();
	EXPECT_EQ(CommandNames(), during);
	ShutdownGameConsoleCommands();
}

// A multiplayer session, for the command system's cheat refusal.
class axMultiplayerSession : public axQuietSession {
public:
	// One answer changes and the rest stays that of the quiet session.
	bool IsMultiplayer() override { return true; }
};

TEST_F(GameCommandsTest, EachCommandCarriesItsFlagsAndItsMultiplayerRefusal) {
	// cheat: flagged as a cheat, which the command system refuses in a
	// multiplayer game; gated: not flagged, but its handler asks whether
	// cheats are allowed and refuses there itself.
	struct Case { const char *name; bool cheat; bool gated; };
	// The order of the rows matters: further down they are compared one by one with the order of
	// registration. A new command belongs at its own place here, and the count of 89 has to
	// follow, in the test above too.
	const Case cases[] = {
		{ "listTypeInfo", false, false },
		{ "writeGameState", false, false },
		{ "testSaveGame", true, false },
		{ "game_memory", false, false },
		{ "listClasses", false, false },
		{ "listThreads", true, false },
		{ "listEntities", true, false },
		{ "listActiveEntities", true, false },
		{ "listMonsters", true, false },
		{ "listSpawnArgs", true, false },
		{ "say", false, false },
		{ "sayTeam", false, false },
		{ "addChatLine", false, false },
		{ "gameKick", false, false },
		{ "give", true, false },
		{ "centerview", false, false },
		{ "god", true, false },
		{ "notarget", true, false },
		{ "noclip", true, false },
		{ "kill", false, false },
		{ "where", true, false },
		{ "getviewpos", true, false },
		{ "setviewpos", true, false },
		{ "teleport", true, false },
		{ "trigger", true, false },
		{ "spawn", true, false },
		{ "damage", true, false },
		{ "remove", true, false },
		{ "killMonsters", true, false },
		{ "killMoveables", true, false },
		{ "killRagdolls", true, false },
		{ "addline", true, false },
		{ "addarrow", true, false },
		{ "removeline", true, false },
		{ "blinkline", true, false },
		{ "listLines", true, false },
		{ "playerModel", true, false },
		{ "testFx", true, false },
		{ "testBoneFx", true, false },
		{ "testLight", true, false },
		{ "testPointLight", true, false },
		{ "popLight", true, false },
		{ "testDeath", true, false },
		{ "testSave", true, false },
		{ "testModel", true, false },
		{ "testSkin", true, false },
		{ "testShaderParm", true, false },
		{ "keepTestModel", true, false },
		{ "testAnim", true, false },
		{ "testParticleStopTime", true, false },
		{ "nextAnim", true, false },
		{ "prevAnim", true, false },
		{ "nextFrame", true, false },
		{ "prevFrame", true, false },
		{ "testBlend", true, false },
		{ "reloadScript", true, false },
		{ "script", true, false },
		{ "listCollisionModels", false, true },
		{ "collisionModelInfo", false, true },
		{ "reexportmodels", true, false },
		{ "reloadanims", true, false },
		{ "listAnims", false, false },
		{ "aasStats", false, true },
		{ "testDamage", true, false },
		{ "weaponSplat", true, false },
		{ "saveSelected", true, false },
		{ "deleteSelected", true, false },
		{ "saveMoveables", true, false },
		{ "saveRagdolls", true, false },
		{ "bindRagdoll", true, false },
		{ "unbindRagdoll", true, false },
		{ "saveLights", true, false },
		{ "saveParticles", true, false },
		{ "clearLights", true, false },
		{ "gameError", true, false },
		{ "disasmScript", true, false },
		{ "recordViewNotes", true, false },
		{ "showViewNotes", true, false },
		{ "closeViewNotes", true, false },
		{ "exportmodels", true, false },
		{ "clientDropWeapon", false, false },
		{ "clientMessageMode", false, false },
		{ "clientVoiceChat", false, false },
		{ "clientVoiceChatTeam", false, false },
		{ "serverMapRestart", false, false },
		{ "serverForceReady", false, false },
		{ "serverNextMap", false, false },
		{ "nextGUI", true, false },
		{ "testid", true, false },
	};
	ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), 89u);
	InitGameConsoleCommands();
	const std::vector<std::string> all = CommandNames();
	// Registered in the table's order: the command system offers the newest first.
	collected.clear();
	cmdSystem->CommandCompletion(Collect);
	std::vector<std::string> registered;
	// Walking backwards turns newest first into the order of registration. Commands that are not
	// in the table above are passed over, and a name registered twice would push the count past
	// 89.
	for (auto name = collected.rbegin(); name != collected.rend(); ++name) {
		for (const Case &c : cases) {
			if (*name == c.name) {
				registered.push_back(*name);
			}
		}
	}
	ASSERT_EQ(registered.size(), 89u);
	for (size_t i = 0; i < registered.size(); i++) {
		EXPECT_EQ(registered[i], cases[i].name) << i;
	}
	// Taking out whatever is flagged as a cheat reveals the flag: a name missing afterwards had
	// it. Gated commands have to remain.
	cmdSystem->RemoveFlaggedCommands(CMD_FL_CHEAT);
	const std::vector<std::string> withoutCheats = CommandNames();
	// The table has lost its cheats by now, so it is taken down here and built anew before the
	// refusals are tried.
	ShutdownGameConsoleCommands();
	for (const Case &c : cases) {
		EXPECT_TRUE(std::binary_search(all.begin(), all.end(), c.name)) << c.name;
		EXPECT_EQ(std::binary_search(withoutCheats.begin(), withoutCheats.end(), c.name), !c.cheat) << c.name;
	}

	InitGameConsoleCommands();
	axMultiplayerSession multiplayer;
	axSession *savedSession = session;
	// The session and the game each hold a multiplayer state of their own, so both are switched.
	session = &multiplayer;
	gameLocal.isMultiplayer = true;
	for (const Case &c : cases) {
		// Commands without a refusal are skipped because they would really run here, "kill" and
		// "serverMapRestart" among them.
		if (!c.cheat && !c.gated) {
			continue;
		}
		common->Clear();
		Run(c.name);
		// The text tells who refused: the command system names the command, the handler does not.
		EXPECT_EQ(common->printed, c.cheat ? "Command '" + std::string(c.name) + "' not valid in multiplayer mode.\n"
										   : std::string("Not allowed in multiplayer.\n"));
	}
	// With cheats allowed the gated handlers go on to ask for a live player.
	cvarSystem->SetCVarBool("net_allowCheats", true);
	for (const char *name : { "listCollisionModels", "collisionModelInfo", "aasStats" }) {
		common->Clear();
		Run(name);
		// The new message shows that the cheat check was passed. There is no player in this test,
		// so the handlers stop at the next condition.
		EXPECT_EQ(common->printed, "You must be alive to use this command.\n") << name;
	}
	// These settings are global and would carry over into later cases. The session pointer also
	// has to leave the local object before that goes out of scope.
	cvarSystem->SetCVarBool("net_allowCheats", false);
	gameLocal.isMultiplayer = false;
	session = savedSession;
	ShutdownGameConsoleCommands();
}

TEST_F(GameCommandsTest, ClassReportsAndTheGameErrorRun) {
	InitGameConsoleCommands();
	common->Clear();
	Run("game_memory");
	// The start of the output is enough, as the figures after it depend on the classes in the
	// program.
	EXPECT_EQ(common->printed.rfind("Class memory status: ", 0), 0u);
	common->Clear();
	Run("listClasses");
	EXPECT_EQ(common->printed.rfind("Classname ", 0), 0u);
	// The command's error reaches the caller as an exception, and its text is kept by the
	// recording.
	EXPECT_THROW(Run("gameError"), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "game error");
	// Without a map, a command that needs one does nothing.
	common->Clear();
	Run("god");
	EXPECT_EQ(common->printed, "");
	ShutdownGameConsoleCommands();
}

TEST_F(GameCommandsTest, EntityNamesComplete) {
	InitGameConsoleCommands();
	// The entity is entered by hand: completion needs no more than a name and a place in the
	// entity table.
	axEntity *door = static_cast<axEntity *>(axClass::CreateInstanceByName("axItem"));
	door->name = "door_1";
	door->entityNumber = 2;
	gameLocal.entities[2] = door;
	collected.clear();
	cmdSystem->ArgCompletion("teleport d", Collect);
	// A candidate is the whole line, command included, and not just the entity's name.
	EXPECT_EQ(collected, (std::vector<std::string>{"teleport door_1"}));
	delete door;
	ShutdownGameConsoleCommands();
}

// No fixture here, as the subject is the start-up itself and the systems must still be down when
// it begins.
TEST(GameLocal, InitAndShutdownBringTheFrameworkUpAndDown) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	// The start compiles the scripts, so the least set of them has to be in place before it.
	fs.AddFile(LEAST_SCRIPT_DEFS_PATH, LEAST_SCRIPT_DEFS);
	fs.AddFile(LEAST_SCRIPT_MAIN_PATH, LEAST_SCRIPT_MAIN);
	declManager->Init();
	// Drops what the declaration manager printed, so the output begins with the game's own banner.
	common->Clear();
	game->Init();
	EXPECT_NE(gameLocal.program.FindFunction("main"), nullptr);
	EXPECT_TRUE(axClass::IsInitialized());
	EXPECT_TRUE(axEvent::IsInitialized());
	// Starting the game loads no map; the framework is up and the state says so.
	EXPECT_EQ(gameLocal.GameState(), GAMESTATE_NOMAP);
	// A reference, not a copy: it shows the recording's text as it stands at each check.
	const std::string &out = common->printed;
	EXPECT_EQ(out.rfind("----- Initializing Game -----\ngamename: baseVORN-1\ngamedate: ", 0), 0u) << out;
	EXPECT_NE(out.find("\nInitializing class hierarchy\n..."), std::string::npos) << out;
	// No "aas_types" definition: one is made without types.
	EXPECT_NE(out.find("\n...0 aas types\n"), std::string::npos) << out;
	// The count is taken from the table at run time, because the tests linked into this program
	// add definitions of their own.
	EXPECT_NE(out.find("\nInitializing event system\n..." + std::to_string(axEventDef::NumEventCommands()) +
					   " event definitions\n"),
		std::string::npos)
		<< out;
	const std::vector<std::string> names = CommandNames();
	EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "listClasses"));
	EXPECT_NE(out.find("\nInitializing scripts\nCompiled '"), std::string::npos) << out;
	// Taken down in reverse of the start: the game first, then the declarations it was built on.
	game->Shutdown();
	EXPECT_EQ(gameLocal.program.NumDefs(), 0);
	declManager->Shutdown();
	EXPECT_FALSE(axClass::IsInitialized());
	EXPECT_FALSE(axEvent::IsInitialized());
	const std::vector<std::string> after = CommandNames();
	// The commands must be gone with the game, since their handlers work on its state.
	EXPECT_FALSE(std::binary_search(after.begin(), after.end(), "listClasses"));
}

}
