// axGame, the interface the engine drives the game through, and the
// per-frame result a session reads back from it.
#ifndef VORN3_FRAMEWORK_SERVICES_GAME_H
#define VORN3_FRAMEWORK_SERVICES_GAME_H

#include <cstdint>

class axBitMsg;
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

// The game's answer to the escape key.
enum escReply_t {
	ESC_IGNORE = 0, // the game took the key
	ESC_MAIN,		// the session opens its main menu
	ESC_GUI			// the session shows the GUI the game gave back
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
	virtual escReply_t HandleESC(axUserInterface **gui) = 0;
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

	// ---- a network game
	// The host's own player on a listen server; -1 for none.
	virtual void SetLocalClient(int clientNum) = 0;
	// The user info of a client whose slot holds a player, or null.
	virtual const axDict *GetUserInfo(int clientNum) = 0;
	// Puts back user-info settings changed too often.
	virtual void ThrottleUserInfo() = 0;

	// The server's side. ADMIT_YES admits a connecting client; another value
	// is a refusal whose reason (1024 bytes) goes to the client.
	enum clientAdmission { ADMIT_YES = 0, ADMIT_BAD_PASSWORD = 1, ADMIT_NOT_YET = 2 };
	virtual int ServerAllowClient(int numClients, const char *address, const char *guid, const char *password,
		char reason[1024]) = 0;
	virtual void ServerClientConnect(int clientNum, const char *guid) = 0;
	// The client enters the game: its player spawns.
	virtual void ServerClientBegin(int clientNum) = 0;
	virtual void ServerClientDisconnect(int clientNum) = 0;
	// Queues what a newly entered client needs to know of the game.
	virtual void ServerWriteInitialReliableMessages(int clientNum) = 0;
	// Appends the client's snapshot; sets bit i (bit i % 8 of byte i / 8) of
	// clientsInView for every client whose user commands the client needs.
	virtual void ServerWriteSnapshot(int clientNum, int sequence, axBitMsg &msg, unsigned char *clientsInView,
		int numClients) = 0;
	// Frees the client's snapshots older than the sequence; true when it held
	// that one and applied it.
	virtual bool ServerApplySnapshot(int clientNum, int sequence) = 0;
	virtual void ServerProcessReliableMessage(int clientNum, const axBitMsg &msg) = 0;

	// The client's side.
	virtual void ClientReadSnapshot(int clientNum, int sequence, int gameFrame, int gameTime, int duplicatedUsercmds,
		int aheadOfServer, const axBitMsg &msg) = 0;
	virtual bool ClientApplySnapshot(int clientNum, int sequence) = 0;
	virtual void ClientProcessReliableMessage(int clientNum, const axBitMsg &msg) = 0;
	// One predicted frame with the 32 clients' commands.
	virtual axGameFrameResult ClientPrediction(int clientNum, const axUsercmd *clientCmds, bool lastPredictFrame) = 0;

	// A client's line for a server browser's details: "team=%d score=%d
	// tks=%d", empty without a player in the slot.
	virtual void GetClientStats(int clientNum, char *data, int len) = 0;
	// Team -1 makes the client a spectator; a bad client number does nothing.
	virtual void SwitchTeam(int clientNum, int team) = 0;
	// The game type to play the map with (1024 characters).
	virtual void GetBestGameType(const char *map, const char *gameType, char buf[1024]) = 0;
	// False for no downloads; else the answer (1024 bytes) names where the paks are.
	virtual bool DownloadRequest(const char *address, const char *guid, const char *paks, char urls[1024]) = 0;
	// The game's start menu.
	virtual axUserInterface *StartMenu() = 0;
};

// The game object.
extern axGame *game;

#endif
