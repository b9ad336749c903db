// What a client sees of the match over its view: the HUD's match values,
// the scoreboard while the scores key is held or the match is reviewed, the
// spectator's texts and the chat lines. Everything here reads the rules'
// state as snapshots keep it; nothing changes the match.
#include "game/MultiplayerGame.h"

#include "framework/Common.h"
#include "game/GameWorld.h"
#include "game/entities/player/Player.h"
#include "framework/services/UserInterface.h"
#include "lib/text/LangDict.h"

namespace {

// The HUD shows the first five places; the scoreboard keeps four lines.
constexpr int HUD_PLACES = 5;
constexpr int SCOREBOARD_MIN_LINES = 4;
// Bounds what the scoreboard shows, not what the records hold: frags and team frags are cut to
// -100..100, wins to 0..100.
constexpr int SCORE_CLAMP = 100;

const char *Lang(const char *key) {
	return axLib::common->GetLanguageDict()->GetString(key);
}

// low must not exceed high, since the low bound is tested first. With -100 and 100, a value of 250
// gives 100 and -20 stays as it is.
int Clamped(int value, int low, int high) {
	return value < low ? low : (value > high ? high : value);
}

// fmt must have exactly one integer place. Callers count lines and places from 1, so
// "player%i_score" with 3 names the variable player3_score.
const char *Var(const char *fmt, int i) {
	return axStr::FormatRotating(fmt, i);
}

// The GUI counts colour parts from 1 and teamColor from 0, so place 2 fills rank2_color1 to
// rank2_color3 from teamColor[0] to teamColor[2].
void SetColors(axUserInterface *gui, int place, const axPlayer *player) {
	for (int j = 1; j <= 3; j++) {
		gui->SetStateFloat(axStr::FormatRotating("rank%i_color%i", place, j), player->teamColor[j - 1]);
	}
}

// The running vote's text with its counts, empty when none runs.
axStr VoteLine(const axMultiplayerGame &mp) {
	// VOTE_NONE is 9, while 0 is the restart vote, so a plain test for zero would hide a running
	// restart vote.
	if (mp.voteKind == axMultiplayerGame::VOTE_NONE) {
		return axStr();
	}
	// The counts are kept as floats and the casts drop any fraction, so 2.5 would be shown as 2.
	return axStr(axStr::FormatRotating("%s (y: %d n: %d)", mp.voteText.Text(), static_cast<int>(mp.yesVotes),
		static_cast<int>(mp.noVotes)));
}

} // namespace

void axMultiplayerGame::SpectatorTexts(const axPlayer *player, axStr &first, axStr &second) {
	// Both texts are emptied first because some branches below set just the first one, and the
	// caller hands both to the GUI.
	first.Empty();
	second.Empty();
	const int followed = player->followedClient;
	// A spectator whose followedClient is its own number follows nobody; the follow text then
	// stays empty.
	const bool following = followed != player->entityNumber;
	axStr follow;
	if (following) {
		axMultiplayerGame::FormatLangText(follow, "#str_07008", axMultiplayerGame::PlayerName(followed));
	}
	const int type = gameLocal.gameType;
	// A client that asked to spectate is not waiting for a seat, so even in a tourney it falls
	// through to the plain texts at the end.
	if (type == GAMETYPE_TOURNEY && !player->spectateRequested) {
		static const char *const placeKeys[3] = {"#str_07003", "#str_07004", "#str_07005"};
		const int place = player->tournamentLine;
		axStr line;
		// Places 0 to 2 have a text of their own. Any other place is written as a number into a
		// general text, so place 4 puts "4" into #str_07006.
		if (place >= 0 && place < 3) {
			line = Lang(placeKeys[place]);
		} else {
			axMultiplayerGame::FormatLangText(line, "#str_07006", axStr::FormatRotating("%i", place));
		}
		first = Lang("#str_04246");
		first += line;
		second = follow;
	} else if (type == GAMETYPE_LAST_MAN && !player->spectateRequested) {
		first = Lang("#str_07007");
		second = follow;
	} else if (following) {
		first = follow;
	} else {
		first = Lang("#str_04246");
	}
}

// Returns false as long as there is no view to draw, and true once the view has been drawn, with
// or without a menu on top. The icons are hidden in either case.
bool axMultiplayerGame::DrawOverlays(int clientNum) {
	// Icons stay only over players that lag or type.
	for (int i = 0; i < gameLocal.numClients && i < MAX_CLIENTS; i++) {
		axEntity *const ent = gameLocal.entities[i];
		if (ent && ent->IsType(axPlayer::Type) && !static_cast<axPlayer *>(ent)->NeedsIcon()) {
			static_cast<axPlayer *>(ent)->HidePlayerIcons();
		}
	}
	axEntity *const ent = clientNum >= 0 && clientNum < MAX_CLIENTS ? gameLocal.entities[clientNum] : nullptr;
	if (!ent || !ent->IsType(axPlayer::Type)) {
		return false;
	}
	axPlayer *const player = static_cast<axPlayer *>(ent);
	axPlayer *viewPlayer = player;
	// A spectator looks through the followed client's view but keeps its own HUD, which is why
	// viewPlayer and player are kept apart from here on.
	if (player->spectating) {
		const int followed = player->followedClient;
		axEntity *const seen = followed >= 0 && followed < MAX_CLIENTS ? gameLocal.entities[followed] : nullptr;
		// The followed number may be out of range or its slot may hold no player; there is then no
		// view to show.
		if (!seen || !seen->IsType(axPlayer::Type)) {
			return false;
		}
		viewPlayer = static_cast<axPlayer *>(seen);
	}
	if (!viewPlayer->GetRenderView()) {
		return false;
	}
	// FillHud and the scoreboard both walk ranked and rankedCount, so the ranking has to come
	// before them.
	RankPlayers();
	FillHud(viewPlayer, player->hud);
	viewPlayer->playerView.Draw(player->hud);
	// An open menu is drawn instead of the spectator texts and the scoreboard.
	if (DrawMenu()) {
		return true;
	}
	const int time = gameLocal.time;
	if (player->spectating && spectateGui) {
		axStr first, second;
		SpectatorTexts(player, first, second);
		spectateGui->SetStateString("spectatetext0", first.Text());
		spectateGui->SetStateString("spectatetext1", second.Text());
		spectateGui->SetStateString("vote", VoteLine(*this).Text());
		spectateGui->Redraw(time);
	}
	// DrawMenu updates the chat GUI itself when a menu is open, so the early return above does not
	// leave the chat lines stale.
	UpdateChatGui();
	ShowScoreboard(player);
	return true;
}

// hud belongs to the drawing client while viewPlayer is the one being watched, so for a spectator
// rank_self marks the followed player's place.
void axMultiplayerGame::FillHud(axPlayer *viewPlayer, axUserInterface *hud) {
	if (!hud) {
		return;
	}
	hud->SetStateBool("warmup", matchState == WARMUP);
	if (matchState == WARMUP) {
		hud->SetStateString("warmuptext",
			Lang(viewPlayer->readyToPlay || viewPlayer->readyForced ? "#str_04251" : "#str_07002"));
		hud->SetStateString("timer", Lang("#str_04251"));
	} else if (matchState == SUDDENDEATH) {
		hud->SetStateString("timer", Lang("#str_04252"));
	} else {
		hud->SetStateString("timer", ClockText());
	}
	hud->SetStateString("vote", VoteLine(*this).Text());
	// Set to 0 before the ranking is walked; it stays 0 when the viewed player is not ranked or
	// the match is not in GAMEON.
	hud->SetStateInt("rank_self", 0);
	// The first place to blank. Outside GAMEON it stays 1, so all five places are emptied, in
	// sudden death too.
	int cleared = 1;
	if (matchState == GAMEON) {
		const bool teams = gameLocal.gameType == GAMETYPE_TEAM_DM;
		for (int i = 0; i < rankedCount; i++) {
			const axPlayer *const ranks = ranked[i];
			const mpPlayerRecord_t &record = clients[ranks->entityNumber];
			const int place = i + 1;
			hud->SetStateInt(Var("player%i_score", place), teams ? record.teamFrags : record.frags);
			hud->SetStateInt(Var("rank%i", place), 1);
			SetColors(hud, place, ranks);
			if (ranks == viewPlayer) {
				hud->SetStateInt("rank_self", place);
			}
		}
		// With 3 ranked players this is 4, so places 4 and 5 are blanked. With 5 or more it is 6
		// and the loop below does not run.
		cleared = rankedCount <= HUD_PLACES - 1 ? rankedCount + 1 : HUD_PLACES + 1;
	}
	for (int place = cleared; place <= HUD_PLACES; place++) {
		hud->SetStateString(Var("player%i", place), "");
		hud->SetStateString(Var("player%i_score", place), "");
		hud->SetStateInt(Var("rank%i", place), 0);
	}
}

const char *axMultiplayerGame::ClockText() const {
	if (matchState == COUNTDOWN) {
		// The countdown runs on realClientTime, while the match clock below uses gameLocal.time.
		// Adding 1 keeps the last second from reading 0: 2500 ms left shows 3, and 1 ms shows 1.
		const int ms = countdownEndTime - gameLocal.realClientTime;
		return ms > 0 ? axStr::FormatRotating("WMP %i", ms / 1000 + 1) : "WMP --";
	}
	const int limit = gameLocal.serverInfo.GetInt("si_timeLimit");
	const int played = gameLocal.time - matchStartTime;
	// The limit is in minutes. With one the clock counts down, without one it counts up: limit 10
	// after 125000 ms leaves 475000 ms, shown as 7:55.
	int ms = limit != 0 ? limit * 60000 - played : played;
	// Holds the clock at 0:00 when play goes past the limit or matchStartTime lies ahead of the
	// current time.
	if (ms < 0) {
		ms = 0;
	}
	const int seconds = ms / 1000 % 60;
	// The two digits of the seconds are printed apart to keep the leading zero, so 65 seconds read
	// 1:05. Minutes are not wrapped into hours.
	return axStr::FormatRotating("%i:%i%i", ms / 60000, seconds / 10, seconds % 10);
}

// scoreboardShown remembers the last state, so Activate is called when the board opens or closes
// and not on each frame. The flag is kept even when there is no scoreboard GUI.
void axMultiplayerGame::ShowScoreboard(axPlayer *player) {
	mpPlayerRecord_t &record = clients[player->entityNumber];
	const int time = gameLocal.time;
	if (player->scoreboardOpen || matchState == GAMEREVIEW) {
		if (!record.scoreboardShown) {
			if (scoreboardGui) {
				scoreboardGui->Activate(true, time);
			}
			record.scoreboardShown = true;
		}
		if (scoreboardGui) {
			FillScoreboard(scoreboardGui, player);
		}
	} else if (record.scoreboardShown) {
		if (scoreboardGui) {
			scoreboardGui->Activate(false, time);
		}
		record.scoreboardShown = false;
	}
}

// Fills the lines from 1 upwards, ranked players first and then everyone else in client order.
// Fields that do not apply to a line are blanked, since another kind of player may have used that
// line in an earlier frame.
void axMultiplayerGame::FillScoreboard(axUserInterface *gui, axPlayer *player) {
	const int type = gameLocal.gameType;
	const bool teams = type == GAMETYPE_TEAM_DM;
	gui->SetStateString("scoretext", Lang(type == GAMETYPE_LAST_MAN ? "#str_04242" : "#str_04243"));
	int line = 0;
	bool listed[MAX_CLIENTS] = {};
	// Warm-up ignores the ranking; with nothing marked as listed, the passes below take in every
	// player.
	if (matchState != WARMUP) {
		for (int i = 0; i < rankedCount; i++) {
			const axPlayer *const ranks = ranked[i];
			const int num = ranks->entityNumber;
			const mpPlayerRecord_t &record = clients[num];
			listed[num] = true;
			line++;
			gui->SetStateString(Var("player%i", line), record.inGame ? PlayerName(num) : Lang("#str_04244"));
			const int frags = Clamped(record.frags, -SCORE_CLAMP, SCORE_CLAMP);
			// Team deathmatch leaves the plain score empty and uses two fields instead: a player
			// with 7 frags in a team with 23 shows 7 and "/ 23".
			if (teams) {
				gui->SetStateString(Var("player%i_score", line), "");
				gui->SetStateInt(Var("player%i_tdm_score", line), frags);
				gui->SetStateString(Var("player%i_tdm_tscore", line),
					axStr::FormatRotating("/ %i", Clamped(record.teamFrags, -SCORE_CLAMP, SCORE_CLAMP)));
			} else {
				gui->SetStateInt(Var("player%i_score", line), frags);
				gui->SetStateString(Var("player%i_tdm_score", line), "");
				gui->SetStateString(Var("player%i_tdm_tscore", line), "");
			}
			gui->SetStateInt(Var("player%i_wins", line), Clamped(record.wins, 0, SCORE_CLAMP));
			gui->SetStateInt(Var("player%i_ping", line), record.ping);
			gui->SetStateInt(Var("rank%i", line), 1);
			SetColors(gui, line, ranks);
			if (ranks == player) {
				gui->SetStateInt("rank_self", line);
			}
		}
	}
	// In warm-up the players come first, then the spectators.
	const int passes = matchState == WARMUP ? 2 : 1;
	for (int pass = 0; pass < passes; pass++) {
		for (int num = 0; num < MAX_CLIENTS; num++) {
			const axPlayer *const other = PlayerAt(num);
			if (!other || listed[num]) {
				continue;
			}
			// With two passes, pass 0 takes those who play and pass 1 the spectators. With a
			// single pass this test is skipped and all unlisted players are taken.
			if (passes == 2 && other->spectating != (pass == 1)) {
				continue;
			}
			const mpPlayerRecord_t &record = clients[num];
			const char *status;
			bool shown = false;
			// The order of the tests matters: a client not yet in the game gets that status
			// whatever its other state, and readiness counts just for warm-up players who do not
			// spectate.
			if (!record.inGame) {
				status = "#str_04245";
			} else if (matchState == WARMUP && !other->spectating) {
				status = other->readyToPlay || other->readyForced ? "#str_04247" : "#str_04248";
				// shown turns on the rank mark and the player's colours for the line; the other
				// statuses leave the mark at 0.
				shown = true;
			} else if (type == GAMETYPE_LAST_MAN && record.frags == LASTMAN_OUT_FRAGS) {
				status = "#str_06736";
				shown = true;
			} else {
				status = "#str_04246";
			}
			line++;
			gui->SetStateString(Var("player%i", line), record.inGame ? PlayerName(num) : Lang("#str_04244"));
			gui->SetStateString(Var("player%i_score", line), Lang(status));
			gui->SetStateInt(Var("rank%i", line), shown ? 1 : 0);
			if (shown) {
				SetColors(gui, line, other);
			}
			gui->SetStateString(Var("player%i_tdm_tscore", line), "");
			gui->SetStateString(Var("player%i_tdm_score", line), "");
			gui->SetStateString(Var("player%i_wins", line), "");
			gui->SetStateInt(Var("player%i_ping", line), record.ping);
			if (other == player) {
				gui->SetStateInt("rank_self", line);
			}
		}
	}
	if (line <= SCOREBOARD_MIN_LINES - 1) {
		for (int i = line + 1; i <= SCOREBOARD_MIN_LINES; i++) {
			for (const char *field : {"player%i", "player%i_score", "player%i_tdm_tscore", "player%i_tdm_score",
					 "player%i_wins", "player%i_ping"}) {
				gui->SetStateString(Var(field, i), "");
			}
			gui->SetStateInt(Var("rank%i", i), 0);
		}
	}
	const axDict &info = gameLocal.serverInfo;
	gui->SetStateString("gameinfo", axStr::FormatRotating("%s: %s", Lang("#str_02376"), info.GetString("si_gameType")));
	if (type == GAMETYPE_LAST_MAN) {
		// While a last-man match is being played the lives come from the limit it began with, so a
		// later change of si_fragLimit does not alter the text until the match is over.
		const int lives = matchState == GAMEON || matchState == SUDDENDEATH ? matchFragLimit : info.GetInt("si_fragLimit");
		gui->SetStateString("livesinfo", axStr::FormatRotating("%s: %i", Lang("#str_04264"), lives));
	} else {
		gui->SetStateString("livesinfo",
			axStr::FormatRotating("%s: %i", Lang("#str_01982"), info.GetInt("si_fragLimit")));
	}
	const int timeLimit = info.GetInt("si_timeLimit");
	if (timeLimit > 0) {
		gui->SetStateString("timeinfo", axStr::FormatRotating("%s: %i", Lang("#str_01983"), timeLimit));
	} else {
		gui->SetStateString("timeinfo", Lang("#str_07209"));
	}
	gui->Redraw(gameLocal.time);
}

// Empties GUI variables and leaves the match records alone. It covers a line for each of the
// MAX_CLIENTS slots, where FillScoreboard pads to four. GUI lines count from 1 and entities from
// 0, hence i - 1.
void axMultiplayerGame::ClearGuiLines() {
	for (int i = 1; i <= MAX_CLIENTS; i++) {
		if (scoreboardGui) {
			for (const char *field : {"player%i", "player%i_score", "player%i_tdm_tscore", "player%i_tdm_score",
					 "player%i_wins", "player%i_status"}) {
				scoreboardGui->SetStateString(Var(field, i), "");
			}
			scoreboardGui->SetStateInt(Var("rank%i", i), 0);
			scoreboardGui->SetStateInt("rank_self", 0);
		}
		axEntity *const ent = gameLocal.entities[i - 1];
		axUserInterface *const hud = ent && ent->IsType(axPlayer::Type) ? static_cast<axPlayer *>(ent)->hud : nullptr;
		if (hud) {
			for (const char *field : {"player%i", "player%i_score", "player%i_ready"}) {
				hud->SetStateString(Var(field, i), "");
			}
			hud->SetStateInt(Var("rank%i", i), 0);
			hud->SetStateInt("rank_self", 0);
		}
	}
}
