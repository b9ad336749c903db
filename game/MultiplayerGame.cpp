// The match: its state machine and timers, frag and time limits, leaders,
// winners, scoring and ranking, and the rules' life from map to map.
#include "game/MultiplayerGame.h"

#include "framework/CVarSystem.h"
#include "framework/CmdSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "game/AnnouncerQueue.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "framework/services/ListGui.h"
#include "framework/services/UserInterface.h"
#include "lib/core/BitMsg.h"
#include "network/NetworkSystem.h"

namespace {

// Endings of the skin names that Precache builds, such as "skins/characters/player/vornguy_red".
const char *const PLAYER_SKIN_COLORS[] = {"green", "red", "blue", "yellow", "indigo", "black", "tan", "white"};

// Leaders are confirmed for this long before they win.
constexpr int LEADER_CONFIRM_MS = 2000;
// Run asks for the clients' pings again after this many milliseconds.
constexpr int PING_REFRESH_MS = 1000;

} // namespace

// StateName indexes this by state value, so the names must follow the order of the state
// constants.
const char *const axMultiplayerGame::matchStateNames[STATE_COUNT] = {
	"INACTIVE", "WARMUP", "COUNTDOWN", "GAMEON", "SUDDENDEATH", "GAMEREVIEW", "NEXTGAME"};

// Precache opens every entry. A list shorter than SND_COUNT would still compile and leave null
// pointers at its end.
const char *const axMultiplayerGame::announcerSounds[SND_COUNT] = {
	"sound/feedback/voc_youwin.wav", "sound/feedback/voc_youlose.wav", "sound/feedback/fight.wav",
	"sound/feedback/vote_now.wav", "sound/feedback/vote_passed.wav", "sound/feedback/vote_failed.wav",
	"sound/feedback/three.wav", "sound/feedback/two.wav", "sound/feedback/one.wav",
	"sound/feedback/sudden_death.wav"};

namespace {

// One of the rules' GUIs, a copy of its own or the shared one; none, and no
// complaint, where the game's data has none.
axUserInterface *FindRulesGui(const char *name, bool unique = true) {
	// Without a buffer this only asks whether the file exists; a negative length means it does
	// not. Callers therefore have to cope with a null GUI.
	if (axLib::fileSystem->ReadFile(name, nullptr) < 0) {
		return nullptr;
	}
	return uiManager->FindGui(name, true, unique, !unique);
}

} // namespace

axMultiplayerGame::axMultiplayerGame() {
	Clear();
}

// A client number is also the index of the player's entity. The result is null for a number out of
// range, an empty slot or an entity that is not a player, so loops over the slots can simply skip
// nulls.
axPlayer *axMultiplayerGame::PlayerAt(int clientNum) {
	if (clientNum < 0 || clientNum >= gameLocal.numClients || clientNum >= MAX_CLIENTS) {
		return nullptr;
	}
	axEntity *ent = gameLocal.entities[clientNum];
	return ent && ent->IsType(axPlayer::Type) ? static_cast<axPlayer *>(ent) : nullptr;
}

// Reads only the user info, so it needs no player entity in the slot and checks against
// MAX_CLIENTS alone.
const char *axMultiplayerGame::PlayerName(int clientNum) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS) {
		return "";
	}
	return gameLocal.userInfo[clientNum].GetString("ui_name");
}

const char *axMultiplayerGame::StateName(int state) {
	return state >= 0 && state < STATE_COUNT ? matchStateNames[state] : "?";
}

// Runs from the constructor and at the start of Reset. mapList is read before it is set, so it
// must already be null or a live list; the GUI pointers are merely dropped.
void axMultiplayerGame::Clear() {
	voteKind = VOTE_NONE;
	matchState = INACTIVE;
	// Zero means that nothing is scheduled. It is also the place of INACTIVE in the state names,
	// so that state can never be a pending one.
	pendingState = 0;
	pingRefreshTime = 0;
	voteDeadline = 0;
	voteExecuteTime = 0;
	pendingStateTime = 0;
	matchStartTime = 0;
	playedOne = playedTwo = playedThree = false;
	mpAnnouncer.Clear();
	// Client 0 is a valid player, so an empty seat is -1.
	tourneySeats[0] = tourneySeats[1] = -1;
	lastWinner = -1;
	for (mpPlayerRecord_t &record : clients) {
		record = mpPlayerRecord_t();
	}
	openMenu = 0;
	kickChoiceCount = 0;
	requestedMenu = 0;
	pureReady = false;
	scoreboardGui = spectateGui = chatGui = mainMenuGui = messageModeGui = nullptr;
	if (mapList) {
		uiManager->FreeListGUI(mapList);
		mapList = nullptr;
	}
	leaderTimeout = 0;
	for (int &throttle : userInfoThrottle) {
		throttle = 0;
	}
	voiceThrottle = 0;
	for (chatLine_t &line : chatLines) {
		line.text.Empty();
		line.fade = 0;
	}
	voteText.Empty();
	voteArgument.Empty();
	matchFragLimit = -1;
}

// Clear has to come first: it frees the previous map list before a new one is allocated below.
void axMultiplayerGame::Reset() {
	Clear();
	// Makes the next UpdateChatGui write every slot, which empties the GUI of old lines.
	chatChanged = true;
	chatNext = 0;
	chatCount = 0;
	countdownEndTime = 0;
	// A level of one player has no use for the rules' GUIs.
	if (!gameLocal.isMultiplayer) {
		return;
	}
	scoreboardGui = FindRulesGui("guis/scoreboard.gui");
	spectateGui = FindRulesGui("guis/spectate.gui");
	chatGui = FindRulesGui("guis/chat.gui");
	mainMenuGui = FindRulesGui("guis/mpmain.gui");
	// The map list is tied to this menu, so mapList stays null when the menu is missing.
	if (mainMenuGui) {
		mapList = uiManager->AllocListGUI();
		mapList->Config(mainMenuGui, "mapList");
		mainMenuGui->SetStateBool("gameDraw", true);
		mainMenuGui->SetKeyBindingNames();
		mainMenuGui->SetStateInt("com_machineSpec", cvarSystem->GetCVarInteger("com_machineSpec"));
		FillSkinChoices();
	}
	messageModeGui = FindRulesGui("guis/mpmsgmode.gui");
	if (messageModeGui) {
		messageModeGui->SetStateBool("gameDraw", true);
	}
	ClearGuiLines();
}

void axMultiplayerGame::Precache() {
	if (!gameLocal.isMultiplayer) {
		return;
	}
	gameLocal.FindEntityDefDict("player_vornmarine", false);
	axStr skin;
	// Splits the list at semicolons. The end of the string passes through the same branch before
	// the loop stops, so the last name is not lost, and empty names are skipped: "a;;b" looks up a
	// and b.
	for (const char *c = cvarSystem->GetCVarString("mod_validSkins");; c++) {
		if (*c == ';' || !*c) {
			if (skin.Length()) {
				declManager->FindSkin(skin.Text(), false);
			}
			skin.Empty();
			if (!*c) {
				break;
			}
		} else {
			skin.Append(*c);
		}
	}
	for (const char *color : PLAYER_SKIN_COLORS) {
		declManager->FindSkin(axStr::FormatRotating("skins/characters/player/vornguy_%s", color), false);
	}
	for (const char *sound : announcerSounds) {
		// Each sound is opened and closed without being read, and a missing one is passed over.
		if (axFile *f = axLib::fileSystem->OpenFileRead(sound)) {
			axLib::fileSystem->CloseFile(f);
		}
	}
	for (const char *gui : {"guis/mphud.gui", "guis/mpmain.gui", "guis/mpmsgmode.gui", "guis/netmenu.gui"}) {
		FindRulesGui(gui, false);
	}
}

// Applies a transition that has come due before it looks at matchState, so the new state's rules
// already run in the same call.
void axMultiplayerGame::Run() {
	pureReady = true;
	if (matchState == INACTIVE) {
		// Remembered so that MapRestart can tell when the rules change to team play.
		previousGameType = gameLocal.gameType;
		EnterState(WARMUP, nullptr);
	}
	TallyVotes();
	ApplyRespawnRules(nullptr);
	const int time = gameLocal.time;
	if (gameLocal.gameSoundWorld) {
		mpAnnouncer.PlayDue(gameLocal.gameSoundWorld, time);
	}
	if (pendingState != 0 && time > pendingStateTime) {
		EnterState(pendingState, nullptr);
		// Cleared after the transition because GAMEREVIEW and NEXTGAME below act only when nothing
		// is pending. A next state scheduled inside EnterState would be lost here.
		pendingState = 0;
	}
	if (pingRefreshTime < time) {
		for (int i = 0; i < gameLocal.numClients && i < MAX_CLIENTS; i++) {
			clients[i].ping = networkSystem->ServerGetClientPing(i);
		}
		pingRefreshTime = time + PING_REFRESH_MS;
	}
	switch (matchState) {
	case WARMUP:
		if (ReadyToStart()) {
			EnterState(COUNTDOWN, nullptr);
			pendingState = GAMEON;
			// The same sum as countdownEndTime in EnterState, which the clients are sent; the two
			// have to stay in step.
			pendingStateTime = time + 1000 * g_countDown.GetInteger();
		}
		// Cleared throughout warmup, so that every countdown can speak its three numbers again.
		playedOne = playedTwo = playedThree = false;
		break;
	case COUNTDOWN: {
		// Whole seconds, rounded down: 2999 to 2000 ms left gives 2 and plays "three", 1999 to
		// 1000 gives 1 and plays "two", and the last 999 ms play "one". The flags keep each from
		// repeating on later calls.
		const int left = (pendingStateTime - time) / 1000;
		if (left == 2 && !playedThree) {
			PlayAnnouncerSound(-1, SND_THREE, nullptr);
			playedThree = true;
		} else if (left == 1 && !playedTwo) {
			PlayAnnouncerSound(-1, SND_TWO, nullptr);
			playedTwo = true;
		} else if (left == 0 && !playedOne) {
			PlayAnnouncerSound(-1, SND_ONE, nullptr);
			playedOne = true;
		}
		break;
	}
	case GAMEON: {
		// The time limit is looked at only when no lead is being confirmed. A lead that is lost
		// during the confirmation leads to sudden death.
		const int lead = FollowLeader(CheckFragLimit(), false);
		if (lead == LEAD_LOST) {
			EnterState(SUDDENDEATH, nullptr);
		} else if (lead == LEAD_NONE) {
			const int timeLimit = gameLocal.serverInfo.GetInt("si_timeLimit");
			// The limit is in minutes, and 35792 of them in milliseconds no longer fit an int,
			// hence the 64-bit sum. A match started at 5000 with a limit of 10 ends at 605000; a
			// limit of 0 means none.
			if (timeLimit != 0 && static_cast<int64_t>(time) >= static_cast<int64_t>(matchStartTime) + static_cast<int64_t>(timeLimit) * 60000) {
				// A single leader wins when time runs out; a tie is played on.
				if (axPlayer *single = FindFragLeader()) {
					EnterState(GAMEREVIEW, single);
					PrintMessageEvent(-1, MSG_TIMELIMIT, -1, -1);
				} else {
					EnterState(SUDDENDEATH, nullptr);
				}
			}
		}
		break;
	}
	case SUDDENDEATH:
		// No frag limit applies here: any sole leader who holds on wins. The result is not needed,
		// since losing the lead only clears the timer and play goes on.
		FollowLeader(FindFragLeader(), true);
		break;
	case GAMEREVIEW:
		// The test sets the deadline once. Without it every call would push the deadline further
		// away.
		if (pendingState == 0) {
			pendingState = NEXTGAME;
			pendingStateTime = time + 1000 * g_gameReviewPause.GetInteger();
		}
		break;
	case NEXTGAME:
		if (pendingState == 0) {
			// When the map cycle asks for a restart the state remains NEXTGAME, and MapRestart
			// makes the change to WARMUP.
			if (gameLocalObject.RunMapCycle()) {
				// The restart comes back through MapRestart.
				cmdSystem->BufferCommandText(CMD_EXEC_APPEND, "serverMapRestart\n");
				return;
			}
			EnterState(WARMUP, nullptr);
			if (gameLocal.gameType == GAMETYPE_TOURNEY) {
				RotateTourney();
			}
			for (int i = 0; i < gameLocal.numClients; i++) {
				axPlayer *player = PlayerAt(i);
				if (player && !player->spectateRequested) {
					ApplyRespawnRules(player);
				}
			}
		}
		break;
	default:
		break;
	}
}

// Confirms a lead over time. A leaderTimeout of 0 means no lead is being confirmed; a leader first
// seen at 10000 sets it to 12000 and wins on the first call after that. LEAD_LOST is returned
// once, on the call where the leader is gone.
int axMultiplayerGame::FollowLeader(axPlayer *leader, bool suddenDeath) {
	const int time = gameLocal.time;
	if (leader) {
		if (leaderTimeout == 0) {
			if (suddenDeath) {
				gameLocal.DPrintf("enter sudden death FragLeader timeout, player %d is leader\n", leader->entityNumber);
			} else {
				gameLocal.DPrintf("enter FragLimit timeout, player %d is leader\n", leader->entityNumber);
			}
			leaderTimeout = time + LEADER_CONFIRM_MS;
		}
		if (time > leaderTimeout) {
			EnterState(GAMEREVIEW, leader);
			PrintMessageEvent(-1, MSG_FRAGLIMIT, leader->entityNumber, -1);
		}
		// Also returned when the match has just ended, so that Run does not go on to test the time
		// limit in the same call.
		return LEAD_HELD;
	}
	if (leaderTimeout == 0) {
		return LEAD_NONE;
	}
	// Whoever fell in that exchange comes back.
	if (gameLocal.gameType == GAMETYPE_LAST_MAN) {
		GrantLastManReplay();
	}
	PrintMessageEvent(-1, MSG_LEADLOST, -1, -1);
	leaderTimeout = 0;
	return LEAD_LOST;
}

// Does the work of entering a state; Run decides when. The winner is used only for GAMEREVIEW,
// where null means that nobody won.
void axMultiplayerGame::EnterState(int newState, axPlayer *winner) {
	gameLocal.DPrintf("%s -> %s\n", StateName(matchState), StateName(newState));
	const int time = gameLocal.time;
	switch (newState) {
	case GAMEON: {
		gameLocalObject.MapRestart();
		unsigned char buffer[GAME_MESSAGE_BYTES];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteByte(GM_RESTART);
		msg.WriteBits(0, 1);
		networkSystem->ServerSendReliableMessage(-1, msg);
		PlayAnnouncerSound(-1, SND_FIGHT, nullptr);
		leaderTimeout = 0;
		matchStartTime = time;
		const bool tourney = gameLocal.gameType == GAMETYPE_TOURNEY;
		const int fragLimit = gameLocal.serverInfo.GetInt("si_fragLimit");
		for (int i = 0; i < gameLocal.numClients; i++) {
			axPlayer *player = PlayerAt(i);
			if (!player) {
				continue;
			}
			player->isLeader = false;
			// Players without a seat watch, and their rank rises with each match started that way.
			// It returns to 0 when they are seated and play.
			if (tourney && !IsSeated(i)) {
				player->ServerSpectate(true);
				player->tournamentRank++;
			} else {
				// In last man the frags are lives that PlayerKilled counts down: a limit of 10
				// starts everyone at 10, and three deaths leave 7. In the other types scores climb
				// from 0.
				clients[i].frags = clients[i].teamFrags = gameLocal.gameType == GAMETYPE_LAST_MAN ? fragLimit : 0;
				if (!player->spectateRequested) {
					player->ServerSpectate(false);
					if (tourney) {
						player->tournamentRank = 0;
					}
				}
			}
			player->lastManPresent = !player->spectateRequested && clients[i].inGame;
		}
		cvarSystem->SetCVarString("ui_ready", "Not Ready");
		// ThrottleUserInfo would otherwise take the reset above for a change made too soon and put
		// the old ready value back.
		userInfoThrottle[THROTTLE_READY] = 0;
		matchFragLimit = fragLimit;
		break;
	}
	case COUNTDOWN: {
		countdownEndTime = time + 1000 * g_countDown.GetInteger();
		unsigned char buffer[GAME_MESSAGE_BYTES];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteByte(GM_WARMUP_TIME);
		// An absolute game time, not a duration.
		msg.WriteLong(countdownEndTime);
		networkSystem->ServerSendReliableMessage(-1, msg);
		break;
	}
	case SUDDENDEATH:
		PrintMessageEvent(-1, MSG_SUDDENDEATH, -1, -1);
		PlayAnnouncerSound(-1, SND_SUDDENDEATH, nullptr);
		break;
	case GAMEREVIEW:
		// Run sets the length of the review only while nothing is pending, so a leftover
		// transition must not survive.
		pendingState = 0;
		for (int i = 0; i < gameLocal.numClients; i++) {
			if (axPlayer *player = PlayerAt(i)) {
				player->readyForced = false;
				player->ServerSpectate(true);
			}
		}
		RecordWinner(winner);
		break;
	default:
		break;
	}
	// Written last, so GAMEON stands even if the map restart above has gone through MapRestart and
	// set WARMUP on the way.
	matchState = newState;
}

// teamCounts, if given, needs room for two and counts only those playing, whatever countSpectators
// says. With two players on team 0, one on team 1 and one spectator, counting spectators returns 4
// with team counts of 2 and 1.
int axMultiplayerGame::CountPlaying(bool countSpectators, int *teamCounts) const {
	if (teamCounts) {
		teamCounts[0] = teamCounts[1] = 0;
	}
	int count = 0;
	for (int i = 0; i < gameLocal.numClients; i++) {
		const axPlayer *player = PlayerAt(i);
		if (!player) {
			continue;
		}
		const bool playing = !player->spectateRequested && clients[i].inGame;
		if (countSpectators || playing) {
			count++;
		}
		if (playing && teamCounts && (player->team == 0 || player->team == 1)) {
			teamCounts[player->team]++;
		}
	}
	return count;
}

// Needs two players and, in team play, one on each side. With si_warmup at 0 that is enough;
// otherwise everyone taking part must be ready or forced ready, and in a tourney only the seated
// pair is asked.
bool axMultiplayerGame::ReadyToStart() {
	int teamCounts[2];
	const int playing = CountPlaying(false, teamCounts);
	if (playing < 2) {
		return false;
	}
	if (gameLocal.gameType == GAMETYPE_TEAM_DM && (teamCounts[0] == 0 || teamCounts[1] == 0)) {
		return false;
	}
	if (gameLocal.serverInfo.GetInt("si_warmup") == 0) {
		return true;
	}
	const bool tourney = gameLocal.gameType == GAMETYPE_TOURNEY;
	for (int i = 0; i < gameLocal.numClients; i++) {
		const axPlayer *player = PlayerAt(i);
		if (!player || player->spectateRequested || !clients[i].inGame || (tourney && !IsSeated(i))) {
			continue;
		}
		if (!player->readyToPlay && !player->readyForced) {
			return false;
		}
	}
	return true;
}

// The number is used as an index unchecked, so callers pass a valid slot. In team play each
// member's teamFrags carries the team's score.
int axMultiplayerGame::LeaderScore(int clientNum) const {
	return gameLocal.gameType == GAMETYPE_TEAM_DM ? clients[clientNum].teamFrags : clients[clientNum].frags;
}

// Finds the best score in a first pass and marks everyone who holds it in a second. isLeader is
// therefore set on tied players too, although a tie returns null.
axPlayer *axMultiplayerGame::FindFragLeader() {
	const bool tourney = gameLocal.gameType == GAMETYPE_TOURNEY;
	const bool teams = gameLocal.gameType == GAMETYPE_TEAM_DM;
	bool candidate[MAX_CLIENTS] = {};
	// Scores can go below zero through suicides, so the search cannot start at 0.
	int best = -9999;
	for (int i = 0; i < gameLocal.numClients; i++) {
		const axPlayer *player = PlayerAt(i);
		if (!player || player->spectateRequested || !clients[i].inGame || player->lastManOut ||
			(tourney && !IsSeated(i))) {
			continue;
		}
		candidate[i] = true;
		if (LeaderScore(i) > best) {
			best = LeaderScore(i);
		}
	}
	axPlayer *leader = nullptr;
	int leaders = 0;
	bool teamLeads[2] = {};
	for (int i = 0; i < gameLocal.numClients; i++) {
		axPlayer *player = PlayerAt(i);
		if (!player) {
			continue;
		}
		player->isLeader = false;
		// A candidate who is spectating at the moment still raises best but cannot lead. If that
		// player has 5 and the next has 4, nobody is marked and the result is null.
		if (!candidate[i] || player->spectating || LeaderScore(i) < best) {
			continue;
		}
		player->isLeader = true;
		leader = player;
		leaders++;
		if (teams && (player->team == 0 || player->team == 1)) {
			teamLeads[player->team] = true;
		}
	}
	if (teams) {
		// Team mates share a score, so several leaders are normal here; only both teams at the top
		// is a tie. The player returned stands for the whole team.
		return teamLeads[0] && teamLeads[1] ? nullptr : leader;
	}
	return leaders == 1 ? leader : nullptr;
}

axPlayer *axMultiplayerGame::CheckFragLimit() {
	// A limit below 1 does not mean endless play: it counts as 100.
	int limit = gameLocal.serverInfo.GetInt("si_fragLimit");
	if (limit < 1) {
		limit = 100;
	}
	axPlayer *leader = FindFragLeader();
	if (!leader) {
		return nullptr;
	}
	if (gameLocal.gameType == GAMETYPE_LAST_MAN) {
		// Last man ignores the limit: the leader wins once no other player taking part has a life
		// left.
		for (int i = 0; i < gameLocal.numClients; i++) {
			const axPlayer *player = PlayerAt(i);
			if (player && player != leader && !player->spectateRequested && clients[i].inGame && clients[i].frags > 0) {
				return nullptr;
			}
		}
		return leader;
	}
	return LeaderScore(leader->entityNumber) >= limit ? leader : nullptr;
}

// Called after EnterState has sent every player to spectate, which is why the test for losers
// reads spectateRequested and not spectating.
void axMultiplayerGame::RecordWinner(axPlayer *winner) {
	if (!winner) {
		lastWinner = -1;
		return;
	}
	const int type = gameLocal.gameType;
	for (int i = 0; i < gameLocal.numClients; i++) {
		axPlayer *player = PlayerAt(i);
		if (!player) {
			continue;
		}
		bool wins = player == winner;
		bool loses = false;
		if (type == GAMETYPE_TEAM_DM) {
			wins = wins || player->team == winner->team;
			loses = !wins;
		} else if (type == GAMETYPE_TOURNEY) {
			loses = !wins && IsSeated(i);
		} else {
			loses = !wins && !player->spectateRequested;
		}
		if (wins) {
			clients[i].wins++;
			PlayAnnouncerSound(i, SND_YOUWIN, nullptr);
		} else if (loses) {
			PlayAnnouncerSound(i, SND_YOULOSE, nullptr);
		}
	}
	lastWinner = winner->entityNumber;
}

// The team's score is kept as a copy on each member, so a change has to reach all of them.
void axMultiplayerGame::AddTeamFrags(int team, int delta) {
	for (int i = 0; i < gameLocal.numClients; i++) {
		const axPlayer *player = PlayerAt(i);
		if (player && player->team == team) {
			clients[i].teamFrags += delta;
		}
	}
}

// Scores a death and announces it. The killer is null when no player caused it, and the dead
// player then loses a frag.
void axMultiplayerGame::PlayerKilled(axPlayer *dead, axPlayer *killer, bool telefrag) {
	if (!dead || dead->entityNumber < 0 || dead->entityNumber >= MAX_CLIENTS) {
		return;
	}
	const int deadNum = dead->entityNumber;
	if (!killer) {
		PrintMessageEvent(-1, MSG_DIED, deadNum, -1);
		clients[deadNum].frags--;
		return;
	}
	const int killerNum = killer->entityNumber;
	if (killerNum < 0 || killerNum >= MAX_CLIENTS) {
		return;
	}
	const int killEvent = telefrag ? MSG_TELEFRAGGED : MSG_KILLED;
	switch (gameLocal.gameType) {
	case GAMETYPE_LAST_MAN:
		// Only the victim's count changes: a life is lost and the killer gains nothing.
		clients[deadNum].frags--;
		if (killer == dead) {
			PrintMessageEvent(-1, MSG_SUICIDE, deadNum, -1);
		} else {
			PrintMessageEvent(-1, killEvent, deadNum, killerNum);
		}
		break;
	case GAMETYPE_TEAM_DM:
		// Killing oneself or a team mate costs the killer a frag and the team a point: a team at 7
		// drops to 6 on every member's record.
		if (killer == dead || dead->team == killer->team) {
			clients[killerNum].frags--;
			AddTeamFrags(killer->team, -1);
			if (killer == dead) {
				PrintMessageEvent(-1, MSG_SUICIDE, deadNum, -1);
			} else {
				PrintMessageEvent(-1, telefrag ? MSG_TELEFRAGGED : MSG_KILLEDTEAM, deadNum, killerNum);
			}
		} else {
			clients[killerNum].frags++;
			AddTeamFrags(killer->team, 1);
			PrintMessageEvent(-1, killEvent, deadNum, killerNum);
		}
		break;
	default:
		if (killer == dead) {
			clients[killerNum].frags--;
			PrintMessageEvent(-1, MSG_SUICIDE, deadNum, -1);
		} else {
			clients[killerNum].frags++;
			PrintMessageEvent(-1, killEvent, deadNum, killerNum);
		}
		break;
	}
}

// Builds ranked by insertion, best first. The comparison is strict, so equal scores keep slot
// order: frags of 3, 5 and 5 in slots 0, 1 and 2 rank as 1, 2, 0.
void axMultiplayerGame::RankPlayers() {
	const int type = gameLocal.gameType;
	rankedCount = 0;
	for (int i = 0; i < gameLocal.numClients; i++) {
		axPlayer *player = PlayerAt(i);
		if (!player || player->spectateRequested || !clients[i].inGame || (type == GAMETYPE_TOURNEY && !IsSeated(i)) ||
			(type == GAMETYPE_LAST_MAN && clients[i].frags == LASTMAN_OUT_FRAGS)) {
			continue;
		}
		const mpPlayerRecord_t &p = clients[i];
		int at = 0;
		for (; at < rankedCount; at++) {
			const axPlayer *other = ranked[at];
			const mpPlayerRecord_t &r = clients[other->entityNumber];
			bool before;
			if (type == GAMETYPE_TEAM_DM && other->team != player->team) {
				// Equal teams are ordered by team number, which keeps each team's members together
				// instead of mixing them by slot.
				before = r.teamFrags < p.teamFrags || (r.teamFrags == p.teamFrags && player->team < other->team);
			} else {
				before = r.frags < p.frags;
			}
			if (before) {
				break;
			}
		}
		// Moves entries from the end towards the gap, so none is overwritten before it has been
		// copied.
		for (int j = rankedCount; j > at; j--) {
			ranked[j] = ranked[j - 1];
		}
		ranked[at] = player;
		rankedCount++;
	}
}

// Brings the rules back to warmup and drops any scheduled transition, which belonged to the match
// that was cut off. If warmup is already running, both are left alone.
void axMultiplayerGame::MapRestart() {
	if (matchState != WARMUP) {
		EnterState(WARMUP, nullptr);
		pendingState = 0;
		pendingStateTime = 0;
	}
	// Teams are balanced only when the type has just changed to team play, not on every restart.
	if (g_balanceTDM.GetBool() && previousGameType != GAMETYPE_TEAM_DM && gameLocal.gameType == GAMETYPE_TEAM_DM) {
		for (int i = 0; i < gameLocal.numClients; i++) {
			axPlayer *player = PlayerAt(i);
			if (player && player->BalanceTeams()) {
				cmdSystem->BufferCommandText(CMD_EXEC_NOW, axStr::FormatRotating("updateUI %d\n", i));
			}
		}
	}
	// Stored after the test above, which would otherwise never see a change.
	previousGameType = gameLocal.gameType;
}

void axMultiplayerGame::ClientStatsLine(int clientNum, char *buffer, int size) const {
	if (!buffer || size <= 0) {
		return;
	}
	// Emptied before the lookup, so a slot without a player yields an empty string. A filled line
	// looks like "team=1 score=12 tks=30", where tks is the teamFrags value.
	buffer[0] = '\0';
	const axPlayer *player = PlayerAt(clientNum);
	if (!player) {
		return;
	}
	axStr::snPrintf(buffer, size, "team=%d score=%d tks=%d", player->team, clients[clientNum].frags,
		clients[clientNum].teamFrags);
}
