#ifndef VORN3_GAME_MULTIPLAYERGAME_H
#define VORN3_GAME_MULTIPLAYERGAME_H

#include "lib/core/Str.h"

class axBitMsg;
class axBitMsgDelta;
class axCmdArgs;
class axPlayer;
class axUserInterface;

// The multiplayer rules. So far they keep the match state that every
// snapshot carries, admit clients as soon as the server runs its frames,
// let a player who enters the game spawn, and pass chat lines on; a map
// start (a new map or a saved game) already runs their per-map set-up.
class axMultiplayerGame {
public:
	static const int MAX_VOTE_CLIENTS = 32;
	enum gameState_t {
		INACTIVE = 0,
		WARMUP,
		COUNTDOWN,
		GAMEON,
		SUDDENDEATH,
		GAMEREVIEW,
		NEXTGAME,
		STATE_COUNT
	};
	static const char *const matchStateNames[STATE_COUNT];

	// Per map: a clean match.
	void Reset();
	// The server's frame of the rules.
	void Run();
	bool IsPureReady() const { return true; }
	// The client takes part in the game; in single player nothing follows.
	void JoinGame(int) {}
	// In a network game, the player's definition and every valid skin,
	// looked up before play needs them.
	void Precache();

	// A client's life: connected, entering the game, gone.
	void ServerClientConnect(int clientNum);
	void EnterGame(int clientNum);
	void DisconnectClient(int clientNum);

	// The rules' block of every snapshot.
	void WriteSnapshotState(axBitMsgDelta &msg) const;
	void ReadSnapshotState(const axBitMsgDelta &msg);

	int matchState = INACTIVE;

	// ---- chat, voice chat, throttling and votes (MultiplayerChat.cpp,
	// MultiplayerVote.cpp)
	enum gameType_t { GAME_SP = 0, GAME_DM, GAME_TOURNEY, GAME_TDM, GAME_LASTMAN };
	enum voteKind_t {
		VOTE_RESTART = 0,
		VOTE_TIMELIMIT,
		VOTE_FRAGLIMIT,
		VOTE_GAMETYPE,
		VOTE_KICK,
		VOTE_MAP,
		VOTE_SPECTATORS,
		VOTE_NEXTMAP,
		VOTE_COUNT,
		VOTE_NONE = 9
	};
	enum playerVote_t { PLAYER_VOTE_NONE = 0, PLAYER_VOTE_NO, PLAYER_VOTE_YES, PLAYER_VOTE_WAIT };
	enum voteStatus_t { VOTE_UPDATE = 0, VOTE_FAILED, VOTE_PASSED, VOTE_ABORTED, VOTE_RESET };
	static const int NUM_CHAT_LINES = 5;
	static const int CHAT_FADE_START = 6;
	static const int VOTE_TIME = 20000;
	static const int VOTE_EXECUTE_DELAY = 2000;
	// User-info texts a client sends are kept to these lengths.
	static const int MAX_NAME_LENGTH = 40;
	static const int MAX_SKIN_LENGTH = 64;
	static const int MAX_TEAM_LENGTH = 8;

	struct mpChatLine_t {
		axStr line;
		short fade = 0;
	};

	// Formats a line into the chat ring and prints it; text from players
	// goes in as an argument of "%s", never as the format.
	void AddChatLine(const char *fmt, ...);
	void UpdateChatGui();
	// Server: delivers a line of the client (-1: none, to all) to everyone,
	// the spectators or the sender's team, with the sound when given.
	void RouteChat(int clientNum, bool team, const char *name, const char *text, const char *sound);
	// A client's GM_CHAT or GM_TEAM_CHAT: spoken under its own name, never
	// the one the message carries.
	void ReceiveClientChat(int clientNum, bool team, const axBitMsg &msg);
	void VoiceChatCommand(const axCmdArgs &args, bool team);
	void ProcessVoiceChat(int clientNum, bool team, int index);
	// The "snd_voc_" keys of the player's definition in its dictionary's
	// order; the key of that number or none.
	static const char *VoicePhraseKey(int index);
	void ThrottleUserInfo();
	// Server: the announcer event, or the named sound shader, sent to a client (-1: all).
	void SendAnnouncerSound(int to, int event, const char *shader);
	void ClearChat();

	void RequestVote(int kind, const char *argument);
	void HandleVoteCall(int clientNum, const axBitMsg &msg);
	// The checks and the start of a vote of the kind; false when refused.
	bool CallVote(int clientNum, int kind, const char *argument);
	void OpenVote(int clientNum, const char *text);
	void CastVote(int clientNum, bool yes);
	void ReportVote(int status, int yes, int no);
	void TallyVotes();
	void CarryOutVote();
	void ClientStartVote(const axBitMsg &msg);
	void ClientUpdateVote(const axBitMsg &msg);
	void ClearVote();

	mpChatLine_t chatLines[NUM_CHAT_LINES];
	int chatNext = 0;
	int chatCount = 0;
	bool chatChanged = true;
	int lastChatTime = 0;
	axUserInterface *chatGui = nullptr;
	int voiceThrottle = 0;
	// "ui_spectate", "ui_ready", "ui_team".
	int userInfoThrottle[3] = {};

	int voteKind = VOTE_NONE;
	int voteDeadline = 0;
	int voteExecuteTime = 0;
	int yesVotes = 0;
	int noVotes = 0;
	axStr voteArgument;
	axStr voteText;
	bool localVoted = false;
	int voteStates[MAX_VOTE_CLIENTS] = {};
};

#endif
