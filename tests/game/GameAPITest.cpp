// The game module's entry: the services it takes and the objects it gives.
#include <gtest/gtest.h>

#include "collision/CollisionModelManager.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "game/GameAPI.h"
#include "framework/services/GameEdit.h"
#include "game/GameLocal.h"
#include "framework/aas/AASFileManager.h"
#include "framework/services/UserInterface.h"
#include "lib/core/Lib.h"
#include "network/NetworkSystem.h"
#include "platform/Sys.h"
#include "framework/services/ModelManager.h"
#include "framework/services/RenderSystem.h"
#include "framework/services/SoundSystem.h"

namespace {

// The pointers the entry writes, put back as they were.
struct savedPointers_t {
	axSys *sys = ::sys, *libSys = axLib::sys;
	axCommon *common = ::common, *libCommon = axLib::common;
	axCVarSystem *libCVars = axLib::cvarSystem;
	axFileSystem *libFiles = axLib::fileSystem;
	axDeclManager *decls = declManager;
	~savedPointers_t() {
		::sys = sys;
		axLib::sys = libSys;
		::common = common;
		axLib::common = libCommon;
		axLib::cvarSystem = libCVars;
		axLib::fileSystem = libFiles;
		declManager = decls;
	}
};

// An import of the module's version hands it the engine's services, one of
// another version leaves its pointers; the export names the game and the
// game-edit objects either way.
TEST(GameAPITest, AnImportOfItsVersionHandsOverTheServices) {
	const savedPointers_t saved;
	char otherManager;
	axDeclManager *const engineDecls = reinterpret_cast<axDeclManager *>(&otherManager);
	const struct {
		int version;
		axDeclManager *declsAfter;
	} cases[] = {
		{ GAME_API_VERSION - 1, saved.decls },
		{ GAME_API_VERSION, engineDecls },
	};
	for (const auto &c : cases) {
		declManager = saved.decls;
		const gameImport_t import = { c.version, axLib::sys, axLib::common, cmdSystem, axLib::cvarSystem,
			axLib::fileSystem, networkSystem, renderSystem, soundSystem, renderModelManager, uiManager, engineDecls,
			aasFileManager, collisionModelManager };
		const gameExport_t *exported = Game_GetAPI(&import);
		EXPECT_EQ(declManager, c.declsAfter) << c.version;
		declManager = saved.decls;
		ASSERT_NE(exported, nullptr);
		EXPECT_EQ(exported->version, GAME_API_VERSION);
		EXPECT_EQ(exported->game, &gameLocalObject);
		EXPECT_EQ(exported->gameEdit, gameEdit);
	}
}

}  // namespace
