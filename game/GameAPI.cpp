// The game module's entry: it takes the engine's services and gives the game
// and game-edit objects.
#include "game/GameAPI.h"

#include "collision/CollisionModelManager.h"
#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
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

// Takes the engine's service pointers into the module's globals and answers with one static record
// that points at the game objects. Game_GetAPI copies the import and then calls Game_PublishAPI,
// which fills this record and passes four of those globals on to axLib. The copying has to come
// first, because axLib receives the pointer values held at that moment.
gameExport_t gameExport;

}  // namespace

gameExport_t *Game_GetAPI(const gameImport_t *import) {
	if (import && import->version == GAME_API_VERSION) {
		sys = import->sys;
		common = import->common;
		cmdSystem = import->cmdSystem;
		cvarSystem = import->cvarSystem;
		fileSystem = import->fileSystem;
		networkSystem = import->networkSystem;
		renderSystem = import->renderSystem;
		soundSystem = import->soundSystem;
		renderModelManager = import->renderModelManager;
		uiManager = import->uiManager;
		declManager = import->declManager;
		aasFileManager = import->AASFileManager;
		collisionModelManager = import->collisionModelManager;
	}
	// Runs for a refused import too, so the caller still gets a filled record whose version it can
	// compare.
	Game_PublishAPI();
	// The record has static storage: the caller must not free it, and a later call rewrites the
	// same one.
	return &gameExport;
}

void Game_PublishAPI() {
	gameExport.version = GAME_API_VERSION;
	gameExport.game = &gameLocalObject;
	gameExport.gameEdit = gameEdit;
	axLib::sys = sys;
	axLib::common = common;
	axLib::cvarSystem = cvarSystem;
	axLib::fileSystem = fileSystem;
}
