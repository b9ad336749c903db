// axMultiplayerGame: game types, votes, per-client match records and the
// match state machine that the multiplayer files implement between them.
#ifndef VORN3_GAME_MULTIPLAYERGAME_H
#define VORN3_GAME_MULTIPLAYERGAME_H

#include "lib/core/Str.h"

class axBitMsg;
class axBitMsgDelta;
class axCmdArgs;
class axDict;
class axListGUI;
class axPlayer;
class axUserInterface;

// Game types, the value of axGameLocal::gameType (from "si_gameType").
enum gameType_t {
	GAMETYPE_SINGLE = 0,
	GAMETYPE_DEATHMATCH,
	GAMETYPE_TOURNEY,
	GAMETYPE_TEAM_DM,
	GAMETYPE_LAST_MAN
};

// A client's answer to the running vote.
enum playerVote_t {
	PLAYER_VOTE_NONE = 0, // not a voter
	PLAYER_VOTE_NO,
	PLAYER_VOTE_YES,
	PLAYER_VOTE_WAIT // may still vote
};

// One client slot's part of the match.
struct mpPlayerRecord_t {
	int ping;
	// The score; in last man the lives left.
	int frags;
	// In team deathmatch the team's score, equal in every member's record.
	int teamFrags;
	int wins;
	int voteState;
	bool scoreboardShown;
	bool inGame;
};

// The multiplayer rules, the one member mpGame of axGameLocal. On the
// server they run the match; on a client they hold the copy that snapshots
// and reliable messages bring, and draw the HUD, scoreboard, chat and
// menus. The operations are spread over files by job:
//   MultiplayerGame.cpp      state machine, limits, scoring, ranking
//   MultiplayerRules.cpp     who plays, spectates, sits or is out
//   MultiplayerMessages.cpp  events, announcer, snapshot block, start state
//   MultiplayerVote.cpp      votes
//   MultiplayerChat.cpp      chat lines, routing, voice chat, throttles
//   MultiplayerHud.cpp       HUD, scoreboard, spectator texts
//   MultiplayerMenu.cpp      menus, menu commands, the three toggles
class axMultiplayerGame {
public:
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

	// Announcer sounds by number; SND_SHADER plays a sound shader by name.
	enum soundEvent_t {
		SND_YOUWIN = 0,
		SND_YOULOSE,
		SND_FIGHT,
		SND_VOTE,
		SND_VOTE_PASSED,
		SND_VOTE_FAILED,
		SND_THREE,
		SND_TWO,
		SND_ONE,
		SND_SUDDENDEATH,
		SND_SHADER,
		SND_COUNT = SND_SHADER
	};
	static const char *const announcerSounds[SND_COUNT];

	// Message events, each printed as a chat line everywhere.
	enum messageEvent_t {
		MSG_SUICIDE = 0,
		MSG_KILLED,
		MSG_KILLEDTEAM,
		MSG_DIED,
		MSG_NOTICE_4,
		MSG_UNKNOWN_5,
		MSG_UNKNOWN_6,
		MSG_SUDDENDEATH,
		MSG_FORCEREADY,
		MSG_NOTICE_9,
		MSG_TIMELIMIT,
		MSG_FRAGLIMIT,
		MSG_TELEFRAGGED,
		MSG_JOINTEAM,
		MSG_LEADLOST,
		MSG_COUNT
	};

	// Vote kinds (bit n of "g_voteFlags" forbids kind n); VOTE_NONE when none runs.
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
	// The status byte of GM_UPDATE_VOTE.
	enum voteStatus_t {
		VOTE_UPDATE = 0,
		VOTE_FAILED,
		VOTE_PASSED,
		VOTE_ABORTED,
		VOTE_RESET
	};

	static constexpr int CHAT_LINES = 5;
	// The chat GUI's slots hold a line this long; names and texts from
	// the wire keep 127 characters.
	static constexpr int CHAT_FIELD_BYTES = 128;
	// Last-man frags of a player out of lives.
	static constexpr int LASTMAN_OUT_FRAGS = -20;
	// Throttled user settings: "ui_spectate", "ui_ready", "ui_team".
	enum { THROTTLE_SPECTATE = 0, THROTTLE_READY, THROTTLE_TEAM, THROTTLE_COUNT };

	axMultiplayerGame();
	axMultiplayerGame(const axMultiplayerGame &) = delete;
	axMultiplayerGame &operator=(const axMultiplayerGame &) = delete;

	// --- The match (MultiplayerGame.cpp) ---
	void Clear();
	void Shutdown() { Clear(); }
	// Per map (a new one or a saved game): Clear, then the GUIs.
	void Reset();
	void Precache();
	// The server's rules frame.
	void Run();
	// The only way the server changes matchState.
	void EnterState(int newState, axPlayer *winner);
	bool ReadyToStart();
	// teamCounts, when given, receives the two teams' counts.
	int CountPlaying(bool countSpectators, int *teamCounts) const;
	axPlayer *FindFragLeader();
	axPlayer *CheckFragLimit();
	void RecordWinner(axPlayer *winner);
	void PlayerKilled(axPlayer *dead, axPlayer *killer, bool telefrag);
	void RankPlayers();
	void MapRestart();
	void ClientStatsLine(int clientNum, char *buffer, int size) const;
	bool IsPureReady() const { return pureReady; }
	// The player at that client number, or none.
	static axPlayer *PlayerAt(int clientNum);
	// The client's "ui_name", empty when it has none.
	static const char *PlayerName(int clientNum);
	static const char *StateName(int state);
	// A language text with its "%s" places filled in order by the
	// arguments (player input among them); nothing else of it is a format.
	static void FormatLangText(axStr &out, const char *key, const char *arg1 = "", const char *arg2 = "");

	// --- Participation (MultiplayerRules.cpp) ---
	void ClientConnected(int clientNum);
	void JoinGame(int clientNum);
	void ClientLeft(int clientNum);
	void SpawnPlayer(int clientNum);
	void ChangeTeam(int clientNum, int oldTeam, int newTeam);
	void ApplyRespawnRules(axPlayer *player);
	void CheckMatchAbort();
	void FillTourneySeats();
	void RotateTourney();
	void SendTourneyLines();
	void GrantLastManReplay();
	void KillRequest(int clientNum);
	void DropClientWeapon(int clientNum);
	void ForceAllReady();
	// The console commands "clientDropWeapon" and "serverForceReady".
	static void DropWeapon_f(const axCmdArgs &args);
	static void ForceReady_f(const axCmdArgs &args);

	// --- Announcements and network state (MultiplayerMessages.cpp) ---
	void PrintMessageEvent(int to, int event, int parm1, int parm2);
	void PlayAnnouncerSound(int to, int event, const char *shader);
	void SendAnnouncerSound(int to, int event, const char *shader);
	void WriteSnapshotState(axBitMsgDelta &msg) const;
	void ReadSnapshotState(const axBitMsgDelta &msg);
	void WriteInitialMessages(int clientNum);
	void ReadStartState(const axBitMsg &msg);
	void ReadCountdownEnd(const axBitMsg &msg);
	void ReadTourneyLine(const axBitMsg &msg);
	// Client: a message event or an announcer sound from the server.
	void ReadMessageEvent(const axBitMsg &msg);
	void ReadSoundEvent(const axBitMsg &msg);
	void ReadSoundIndex(const axBitMsg &msg);

	// --- Votes (MultiplayerVote.cpp) ---
	void RequestVote(int kind, const char *argument);
	void HandleVoteCall(int clientNum, const axBitMsg &msg);
	void OpenVote(int clientNum, const char *text);
	void CastVote(int clientNum, bool yes);
	void ReportVote(int status, int yes, int no);
	void TallyVotes();
	void CarryOutVote();
	// Client: GM_START_VOTE and GM_UPDATE_VOTE.
	void ReadStartVote(const axBitMsg &msg);
	void ReadUpdateVote(const axBitMsg &msg);
	// Server: GM_CAST_VOTE of that client.
	void ReadCastVote(int clientNum, const axBitMsg &msg);

	// --- Chat, voice chat and throttles (MultiplayerChat.cpp) ---
	// Text built from player input goes in as an argument, never as fmt.
	void AddChatLine(const char *fmt, ...);
	void UpdateChatGui();
	void RouteChat(int clientNum, bool team, const char *name, const char *text, const char *sound);
	void VoiceChatCommand(const axCmdArgs &args, bool team);
	void ProcessVoiceChat(int clientNum, bool team, int index);
	void ThrottleUserInfo();

	// --- HUD, scoreboard and spectator texts (MultiplayerHud.cpp) ---
	bool DrawOverlays(int clientNum);
	void FillHud(axPlayer *viewPlayer, axUserInterface *hud);
	const char *ClockText() const;
	void ShowScoreboard(axPlayer *player);
	void FillScoreboard(axUserInterface *gui, axPlayer *player);
	void ClearGuiLines();
	// A spectator's two texts: where it waits in line or that it is out,
	// and whom it follows.
	static void SpectatorTexts(const axPlayer *player, axStr &first, axStr &second);

	// --- Menus and menu commands (MultiplayerMenu.cpp) ---
	axUserInterface *ToggleMenu();
	void CloseMenu();
	const char *HandleGuiCommands(const char *command);
	void FillMainMenu();
	void FillSkinChoices();
	void ShowMapShot();
	void OpenMessageMode(const axCmdArgs &args);
	void ToggleSpectate();
	void ToggleReady();
	void ToggleTeam();
	// The console command "clientMessageMode".
	static void MessageMode_f(const axCmdArgs &args);
	// The open menu over the view, its variables filled; false when none is open.
	bool DrawMenu();
	// "callVote": the vote the menu's variables name, asked of the server.
	void MenuCallVote();

	// --- State, in the record's order ---
	int matchState = INACTIVE;
	// Entered at pendingStateTime; 0 none.
	int pendingState = 0;
	int pingRefreshTime = 0;
	mpPlayerRecord_t clients[32] = {};
	int voteKind = VOTE_NONE;
	// An undecided vote fails at this time.
	int voteDeadline = 0;
	// A passed vote is carried out after this time; 0 none.
	int voteExecuteTime = 0;
	float yesVotes = 0.0f;
	float noVotes = 0.0f;
	axStr voteArgument;
	axStr voteText;
	bool localVoted = false;
	// The client number behind each entry of the menu's kick list.
	int kickChoices[32] = {};
	int kickChoiceCount = 0;
	int pendingStateTime = 0;
	int countdownEndTime = 0;
	// When the current match entered GAMEON.
	int matchStartTime = 0;
	int tourneySeats[2] = {-1, -1};
	int lastWinner = -1;
	bool playedOne = false;
	bool playedTwo = false;
	bool playedThree = false;
	// Owned by the GUI manager.
	axUserInterface *scoreboardGui = nullptr;
	axUserInterface *spectateGui = nullptr;
	axUserInterface *chatGui = nullptr;
	axUserInterface *mainMenuGui = nullptr;
	// Ours, freed through the GUI manager.
	axListGUI *mapList = nullptr;
	axUserInterface *messageModeGui = nullptr;
	// 0 none, 1 the main menu, 2 the message-mode menu.
	int openMenu = 0;
	int requestedMenu = 0;
	struct chatLine_t {
		axStr text;
		short fade = 0;
	};
	chatLine_t chatLines[CHAT_LINES];
	int chatNext = 0;
	int chatCount = 0;
	bool chatChanged = false;
	int lastChatTime = 0;
	int rankedCount = 0;
	axPlayer *ranked[32] = {};
	// False after a reset until the server's first rules frame.
	bool pureReady = false;
	// End of a frag-limit or sudden-death leader's confirmation; 0 none.
	int leaderTimeout = 0;
	int userInfoThrottle[THROTTLE_COUNT] = {};
	int voiceThrottle = 0;
	int previousGameType = 0;
	// The frag limit when the match began (last-man lives); -1 unknown.
	int matchFragLimit = -1;

	// ---- Added beside the shape above for chat and votes (MultiplayerChat.cpp,
	// MultiplayerVote.cpp).
	// User-info texts a client sends are kept to these lengths.
	static constexpr int MAX_NAME_LENGTH = 40;
	static constexpr int MAX_SKIN_LENGTH = 64;
	static constexpr int MAX_TEAM_LENGTH = 8;
	// Server: a client's GM_CHAT or GM_TEAM_CHAT, spoken under its own
	// "ui_name" whatever name the message carries.
	void ReceiveClientChat(int clientNum, bool team, const axBitMsg &msg);
	// The "snd_voc_" key of that number in the player definition's order, or none.
	static const char *VoicePhraseKey(int index);
	// Server: the checks of a vote call and its start; false when refused.
	bool CallVote(int clientNum, int kind, const char *argument);

private:
	// The map declaration of the map list's selected entry, or none.
	const axDict *SelectedMap() const;
	// "MAPScan": the multiplayer maps listed, the server's own selected.
	void ScanMaps();
	// The respawn rules for one player; the last-man elimination.
	void RespawnRules(axPlayer *player);
	void EliminateLastMan(axPlayer *player);
	bool IsSeated(int clientNum) const { return tourneySeats[0] == clientNum || tourneySeats[1] == clientNum; }
	// A leader confirmed for 2 s wins; one lost within them is announced.
	enum { LEAD_NONE, LEAD_HELD, LEAD_LOST };
	int FollowLeader(axPlayer *leader, bool suddenDeath);
	// The score a leader is judged by.
	int LeaderScore(int clientNum) const;
	// Every player's teamFrags of that team moved by delta.
	void AddTeamFrags(int team, int delta);
};

#endif
