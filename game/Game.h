#ifndef VORN3_GAME_GAME_H
#define VORN3_GAME_GAME_H

#include <cstdint>

class axDict;
class axFile;
class axRenderWorld;
class axSoundWorld;
class axUserInterface;
class axUsercmd;

// What one game frame tells the session.
struct axGameFrameResult {
	// A session command ("map", "devmap", "died", "disconnect", "endOfDemo"); empty for none.
	char sessionCommand[1024];
	int32_t consistencyHash;
	int32_t health;
	int32_t heartRate;
	int32_t stamina;
	int32_t combat;
	// The next frame runs exactly one tic.
	bool runAgain;
};

// The game module's entry: the engine reaches the game only through it.
class axGame {
public:
	virtual ~axGame() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	virtual void SetServerInfo(const axDict &serverInfo) = 0;
	// With canModify the game may change the info (a unique name); it then
	// returns the changed copy, else null.
	virtual const axDict *SetUserInfo(int clientNum, const axDict &userInfo, bool isClient, bool canModify) = 0;
	// Refreshed from the player; its "health" is the player's health.
	virtual const axDict &GetPersistentPlayerInfo(int clientNum) = 0;
	virtual void SetPersistentPlayerInfo(int clientNum, const axDict &playerInfo) = 0;
	virtual void InitFromNewMap(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld,
		bool isServer, bool isClient, int randomSeed) = 0;
	// Restores a level from the game's part of a save; false when it cannot.
	virtual bool InitFromSaveGame(const char *mapName, axRenderWorld *renderWorld, axSoundWorld *soundWorld,
		axFile *saveGameFile) = 0;
	// Writes the game's part of a save after the session's header.
	virtual void SaveGame(axFile *saveGameFile) = 0;
	virtual void MapShutdown() = 0;
	virtual void CacheDictionaryMedia(const axDict *dict) = 0;
	virtual void SpawnPlayer(int clientNum) = 0;
	virtual axGameFrameResult RunFrame(const axUsercmd *clientCmds) = 0;
	// True when it drew the client's view.
	virtual bool Draw(int clientNum) = 0;
	// 0: the game took escape; 2: show the GUI it put into gui; else the main menu.
	virtual int HandleESC(axUserInterface **gui) = 0;
	// Null closes the game's GUI, "main" asks for the main menu.
	virtual const char *HandleGuiCommands(const char *menuCommand) = 0;
	// Each word of the main menu's commands, told to the game first.
	virtual void HandleMainMenuCommands(const char *menuCommand, axUserInterface *gui) = 0;
	// May replace the loading screen's name (1024 characters).
	virtual void GetMapLoadingGUI(char gui[1024]) = 0;
	// The renderer says which time group it draws next.
	virtual void SelectTimeGroup(int timeGroup) = 0;
	// The game time of the group in milliseconds.
	virtual int GetTime(int timeGroup) const = 0;
};

// The game object.
extern axGame *game;

#endif
