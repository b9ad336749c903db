// The records by which the engine and the game module hand each other their
// interfaces, and the game module's entry that takes and gives them.
#ifndef VORN3_GAME_GAMEAPI_H
#define VORN3_GAME_GAMEAPI_H

class axAASFileManager;
class axCVarSystem;
class axCmdSystem;
class axCollisionModelManager;
class axCommon;
class axDeclManager;
class axFileSystem;
class axGame;
class axGameEdit;
class axNetworkSystem;
class axRenderModelManager;
class axRenderSystem;
class axSoundSystem;
class axSys;
class axUserInterfaceManager;

constexpr int GAME_API_VERSION = 9;

// The engine's services, as the game module is to reach them.
struct gameImport_t {
	int version;
	axSys *sys;
	axCommon *common;
	axCmdSystem *cmdSystem;
	axCVarSystem *cvarSystem;
	axFileSystem *fileSystem;
	axNetworkSystem *networkSystem;
	axRenderSystem *renderSystem;
	axSoundSystem *soundSystem;
	axRenderModelManager *renderModelManager;
	axUserInterfaceManager *uiManager;
	axDeclManager *declManager;
	axAASFileManager *AASFileManager;
	axCollisionModelManager *collisionModelManager;
};

// The game module's own interfaces.
struct gameExport_t {
	int version;
	axGame *game;
	axGameEdit *gameEdit;
};

// With an import of this version the module's pointers take the engine's
// services; of another version they stay. Either way the export is returned,
// for the engine to check its version.
gameExport_t *Game_GetAPI(const gameImport_t *import);
// Fills the export and hands the base library the services it reports,
// reads settings and files through.
void Game_PublishAPI();

#endif
