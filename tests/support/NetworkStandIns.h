// Stand-ins for the network tests: a game, a session and a user-command generator.
#ifndef VORN3_TESTS_SUPPORT_NETWORKSTANDINS_H
#define VORN3_TESTS_SUPPORT_NETWORKSTANDINS_H

#include <string>
#include <vector>

#include "framework/UsercmdGen.h"
#include "framework/services/Game.h"
#include "lib/core/BitMsg.h"
#include "lib/core/Dict.h"
#include "lib/core/Str.h"
#include "tests/support/QuietSession.h"

// A game that admits everyone and keeps what the network told it.
class axStandInGame : public axGame {
public:
	void Init() override {}
	void Shutdown() override {}
	void SetServerInfo(const axDict &) override {}
	const axDict *SetUserInfo(int clientNum, const axDict &info, bool, bool) override {
		// Numbers outside the 32 slots are ignored, so they cannot write past userInfo. A later
		// call for the same slot replaces the whole dictionary.
		if (clientNum >= 0 && clientNum < 32) {
			userInfo[clientNum] = info;
		}
		return nullptr;
	}
	// The result is a reference, so it has to name a member that outlives the call; every client
	// gets the same dictionary.
	const axDict &GetPersistentPlayerInfo(int) override { return none; }
	void SetPersistentPlayerInfo(int, const axDict &) override {}
	void InitFromNewMap(const char *, axRenderWorld *, axSoundWorld *, bool, bool, int) override {}
	bool InitFromSaveGame(const char *, axRenderWorld *, axSoundWorld *, axFile *) override { return false; }
	void SaveGame(axFile *) override {}
	void MapShutdown() override {}
	void CacheDictionaryMedia(const axDict *) override {}
	void SpawnPlayer(int) override {}
	axGameFrameResult RunFrame(const axUsercmd *) override {
		// Only the count of calls is kept; the commands are not looked at and the result is
		// value-initialized.
		frames++;
		return {};
	}
	bool Draw(int) override { return false; }
	escReply_t HandleESC(axUserInterface **) override { return ESC_MAIN; }
	const char *HandleGuiCommands(const char *) override { return nullptr; }
	void HandleMainMenuCommands(const char *, axUserInterface *) override {}
	void GetMapLoadingGUI(char *) override {}
	void SelectTimeGroup(int) override {}
	int GetTime(int) const override { return 0; }
	void SetLocalClient(int clientNum) override { localClient = clientNum; }
	// The number indexes the array directly, so it must be from 0 to 31. The pointer leads to the
	// stored dictionary itself, and a later SetUserInfo for that slot shows through it.
	const axDict *GetUserInfo(int clientNum) override { return &userInfo[clientNum]; }
	void ThrottleUserInfo() override {}
	int ServerAllowClient(int, const char *, const char *, const char *, char reason[1024]) override {
		// The reason is terminated even though nobody is refused, so a caller can read it as a
		// string.
		reason[0] = '\0';
		return 0;
	}
	// Connects, begins, disconnects and reliable messages share one list, so a test can check
	// their order across clients as well as their text, such as "connect 3".
	void ServerClientConnect(int clientNum, const char *) override { events.push_back("connect " + Num(clientNum)); }
	void ServerClientBegin(int clientNum) override { events.push_back("begin " + Num(clientNum)); }
	void ServerClientDisconnect(int clientNum) override { events.push_back("disconnect " + Num(clientNum)); }
	void ServerWriteInitialReliableMessages(int) override {}
	// Every slot is in view.
	void ServerWriteSnapshot(int, int, axBitMsg &, unsigned char *inView, int) override {
		// Four bytes of eight bits cover 32 slots, the same number as userInfo holds. The caller's
		// array must have at least these four bytes.
		for (int i = 0; i < 4; i++) {
			inView[i] = 0xff;
		}
	}
	bool ServerApplySnapshot(int, int) override { return false; }
	void ServerProcessReliableMessage(int clientNum, const axBitMsg &msg) override {
		// Notes the client and the whole bytes still unread, without reading any: 40 bits left
		// from client 2 give "message 2 5", and 20 bits would count as 2 bytes.
		events.push_back("message " + Num(clientNum) + " " + Num(msg.GetRemainingReadBits() / 8));
	}
	void ClientReadSnapshot(int, int, int, int, int, int, const axBitMsg &) override { snapshots++; }
	bool ClientApplySnapshot(int, int) override { return false; }
	void ClientProcessReliableMessage(int, const axBitMsg &) override {}
	axGameFrameResult ClientPrediction(int, const axUsercmd *, bool) override { return {}; }
	void GetClientStats(int, char *data, int len) override {
		// With no room at all, even the terminator would be written out of bounds.
		if (len > 0) {
			data[0] = '\0';
		}
	}
	void SwitchTeam(int, int) override {}
	void GetBestGameType(const char *, const char *gameType, char buf[1024]) override {
		// Hands the requested type back unchanged, cut to fit the 1024-byte buffer.
		axStr::Copynz(buf, gameType, 1024);
	}
	// Answers downloadAnswer when it is set.
	bool DownloadRequest(const char *, const char *, const char *paks, char *urls) override {
		// The pak list is kept before the answer is chosen, so a refused request can be checked
		// too. It must not be null, and each request overwrites the one before.
		downloadPaks = paks;
		if (downloadAnswer.empty()) {
			return false;
		}
		axStr::Copynz(urls, downloadAnswer.c_str(), 1024);
		return true;
	}
	axUserInterface *StartMenu() override { return nullptr; }

	static std::string Num(int n) { return std::to_string(n); }

	axDict none;
	axDict userInfo[32];
	std::vector<std::string> events;
	std::string downloadAnswer;
	std::string downloadPaks;
	// Starts at a number no slot has, so a test can tell that SetLocalClient has not been called
	// yet.
	int localClient = -2;
	int frames = 0;
	int snapshots = 0;
};

// A session that loads nothing and counts its map changes.
class axStandInSession : public axQuietSession {
public:
	void ExecuteMapChange(bool) override { mapChanges++; }
	bool IsMultiplayer() override { return true; }
	// Keeps each box's text and answers boxAnswer.
	const char *MessageBox(msgBoxType_t, const char *message, const char *, bool, const char *, const char *,
		bool) override {
		// A std::string cannot be built from a null pointer, so a null message is kept as an empty
		// one and still counts as a box.
		boxes.push_back(message ? message : "");
		return boxAnswer;
	}
	int mapChanges = 0;
	std::vector<std::string> boxes;
	// Only the pointer is held and handed out, so the text it leads to must live as long as the
	// session may be asked. It stays null until a test sets it.
	const char *boxAnswer = nullptr;
};

// A user-command generator with nothing held: every command is empty.
class axQuietUsercmdGen : public axUsercmdGen {
public:
	void Init() override {}
	void InitForNewMap() override {}
	void Shutdown() override {}
	void Clear() override {}
	void ClearAngles() override {}
	void InhibitUsercmd(int, bool) override {}
	axUsercmd TicCmd(int) override { return {}; }
	void GenerateTicUsercmd() override {}
	int ButtonIdForCommand(const char *) override { return 0; }
	int NumUserCommands() override { return 0; }
	const char *UserCommandName(int) override { return ""; }
	// Writes through all four pointers without a check, so none of them may be null.
	void MouseState(int *x, int *y, int *button, bool *down) override {
		*x = *y = *button = 0;
		*down = false;
	}
	int ButtonState(int) override { return 0; }
	int KeyState(int) override { return 0; }
	axUsercmd BuildDirectUsercmd() override { return {}; }
};

#endif
