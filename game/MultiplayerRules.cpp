// Who plays and who watches: respawns, spectators, the tourney seats and
// line, last-man lives, abandoned matches, clients coming and going, and
// the requests a client makes about its own player.
#include "game/MultiplayerGame.h"

#include "lib/text/CmdArgs.h"
#include "framework/Common.h"
#include "game/GameLocal.h"
#include "game/entities/player/Player.h"
#include "lib/core/BitMsg.h"
#include "lib/text/LangDict.h"
#include "network/NetworkSystem.h"

// Applies the rules to p whatever its flags, and to others only when they asked to watch or are
// due for a forced respawn. With a null p only those requests are handled, since missing players
// are skipped first.
void axMultiplayerGame::ApplyRespawnRules(axPlayer *p) {
	for (int i = 0; i < gameLocal.numClients; i++) {
		axPlayer *player = PlayerAt(i);
		if (!player) {
			continue;
		}
		if (player == p) {
			RespawnRules(player);
		} else if (player->spectateRequested) {
			// Done once, on the change to spectator: the score is cleared, the tourney line is
			// sent again, and the match is checked because it may now lack players.
			if (!player->spectating) {
				clients[i].frags = 0;
				player->ServerSpectate(true);
				if (gameLocal.gameType == GAMETYPE_TOURNEY) {
					SendTourneyLines();
				}
				CheckMatchAbort();
			}
		} else if (player->respawnForced && clients[i].inGame) {
			RespawnRules(player);
		}
	}
}

// Decides whether a player enters play or watches, by game type and match state. In a state the
// switch does not handle, nothing changes for the player.
void axMultiplayerGame::RespawnRules(axPlayer *player) {
	const int clientNum = player->entityNumber;
	switch (gameLocal.gameType) {
	case GAMETYPE_DEATHMATCH:
	case GAMETYPE_TOURNEY:
	case GAMETYPE_TEAM_DM:
		if (matchState == SUDDENDEATH) {
			// While leaderTimeout is set nobody is moved in or out.
			if (leaderTimeout != 0) {
				return;
			}
			// Sudden death keeps whole teams in a team game, but only the leaders in the others.
			if (gameLocal.gameType == GAMETYPE_TEAM_DM || player->isLeader) {
				player->ServerSpectate(false);
			} else {
				player->ServerSpectate(true);
				CheckMatchAbort();
			}
			return;
		}
		if (matchState != WARMUP && matchState != COUNTDOWN && matchState != GAMEON) {
			return;
		}
		if (gameLocal.gameType != GAMETYPE_TOURNEY || IsSeated(clientNum)) {
			player->ServerSpectate(false);
		} else if (matchState == WARMUP) {
			// In warmup an unseated player may still get a free seat, so the seats are filled
			// first and checked again. Once the countdown has begun, an unseated player is left as
			// is.
			FillTourneySeats();
			if (IsSeated(clientNum)) {
				player->ServerSpectate(false);
			}
		}
		return;
	case GAMETYPE_LAST_MAN:
		if (matchState == WARMUP || matchState == COUNTDOWN) {
			player->ServerSpectate(false);
		} else if (matchState == GAMEON || matchState == SUDDENDEATH) {
			// Lives are kept in frags and count only during GAMEON; in sudden death only
			// lastManReplay lets a player back in. For example, a present player with 2 lives
			// respawns in GAMEON but is eliminated in sudden death without a replay.
			const bool lives = matchState == GAMEON && clients[clientNum].frags > 0;
			if (player->lastManPresent && (lives || player->lastManReplay)) {
				player->ServerSpectate(false);
			} else {
				EliminateLastMan(player);
			}
		}
		return;
	default:
		return;
	}
}

// Takes a player out once; lastManOut makes later calls return at once.
void axMultiplayerGame::EliminateLastMan(axPlayer *player) {
	if (leaderTimeout != 0 || player->lastManOut) {
		return;
	}
	gameLocal.DPrintf("client %d has lost all last man lives\n", player->entityNumber);
	// Set before the search below, so this player cannot be found there as one who is still in.
	player->lastManOut = true;
	clients[player->entityNumber].frags = LASTMAN_OUT_FRAGS;
	player->ServerSpectate(true);
	for (int i = 0; i < gameLocal.numClients; i++) {
		const axPlayer *other = PlayerAt(i);
		if (other && !other->spectateRequested && clients[i].inGame && !other->lastManOut) {
			return;
		}
	}
	// The level never runs with nobody in play.
	player->ServerSpectate(false);
}

// Ends a match that has lost the players it needs by going to GAMEREVIEW. It has to run after the
// change that may have caused it, since it looks at the current spectating flags and counts.
void axMultiplayerGame::CheckMatchAbort() {
	const bool running = matchState == COUNTDOWN || matchState == GAMEON || matchState == SUDDENDEATH;
	if (gameLocal.gameType == GAMETYPE_TOURNEY) {
		if (matchState == WARMUP) {
			for (int &seat : tourneySeats) {
				const axPlayer *player = PlayerAt(seat);
				if (!player || player->spectating) {
					// In warmup a vacated seat is only emptied, ready for FillTourneySeats; during
					// a match the same vacancy ends the match.
					seat = -1;
				}
			}
		} else if (running) {
			for (const int seat : tourneySeats) {
				const axPlayer *player = PlayerAt(seat);
				if (!player || player->spectating) {
					EnterState(GAMEREVIEW, nullptr);
					return;
				}
			}
		}
		return;
	}
	if (!running) {
		return;
	}
	int teamCounts[2];
	const int playing = CountPlaying(false, teamCounts);
	// Three players are enough in deathmatch, but a team game with 3 against 0 ends.
	if (playing < 2 || (gameLocal.gameType == GAMETYPE_TEAM_DM && (teamCounts[0] == 0 || teamCounts[1] == 0))) {
		EnterState(GAMEREVIEW, nullptr);
	}
}

// Fills only seats that hold -1. Each seat is stored before the next is searched, so IsSeated
// keeps one player from taking both.
void axMultiplayerGame::FillTourneySeats() {
	for (int &seat : tourneySeats) {
		if (seat != -1) {
			continue;
		}
		const axPlayer *best = nullptr;
		for (int i = 0; i < gameLocal.numClients; i++) {
			const axPlayer *player = PlayerAt(i);
			if (!player || IsSeated(i) || player->spectateRequested) {
				continue;
			}
			// The longest wait, then the longest in the level, then the later client.
			if (!best || player->tournamentRank > best->tournamentRank ||
				(player->tournamentRank == best->tournamentRank && player->gameEntryTime <= best->gameEntryTime)) {
				best = player;
			}
		}
		if (best) {
			seat = best->entityNumber;
		}
	}
}

// Starts the next pairing: the last winner, if still here, keeps seat 0 and FillTourneySeats finds
// the opponent. Both seats are emptied first because only empty ones are filled.
void axMultiplayerGame::RotateTourney() {
	tourneySeats[0] = tourneySeats[1] = -1;
	if (PlayerAt(lastWinner)) {
		tourneySeats[0] = lastWinner;
	}
	FillTourneySeats();
	for (int i = 0; i < gameLocal.numClients; i++) {
		if (axPlayer *player = PlayerAt(i)) {
			// Applied to everyone, so the loser leaves play in the same pass that brings the new
			// opponent in.
			player->ServerSpectate(!IsSeated(i));
		}
	}
	SendTourneyLines();
}

// Tells waiting players their place by repeated selection: each pass takes the highest
// tournamentRank below the one taken before. Ranks 5, 3 and 1 get places 1, 2 and 3, and the pass
// after that finds nobody and stops.
void axMultiplayerGame::SendTourneyLines() {
	int bound = 0;
	bool bounded = false;
	for (int place = 1; place <= gameLocal.numClients; place++) {
		const axPlayer *next = nullptr;
		for (int i = 0; i < gameLocal.numClients; i++) {
			const axPlayer *player = PlayerAt(i);
			if (!player || IsSeated(i) || player->spectateRequested || (bounded && player->tournamentRank >= bound)) {
				continue;
			}
			if (!next || player->tournamentRank > next->tournamentRank) {
				next = player;
			}
		}
		if (!next) {
			return;
		}
		unsigned char buffer[GAME_MESSAGE_BYTES];
		axBitMsg msg;
		msg.Init(buffer, sizeof(buffer));
		msg.BeginWriting();
		msg.WriteByte(GM_TOURNEY_LINE);
		msg.WriteByte(place);
		networkSystem->ServerSendReliableMessage(next->entityNumber, msg);
		bound = next->tournamentRank;
		bounded = true;
	}
}

// Lets everyone still in a last-man game respawn without lives; RespawnRules reads the flag.
void axMultiplayerGame::GrantLastManReplay() {
	for (int i = 0; i < gameLocal.numClients; i++) {
		axPlayer *player = PlayerAt(i);
		if (player && !player->spectateRequested && clients[i].inGame && !player->lastManOut) {
			player->lastManReplay = true;
		}
	}
}

void axMultiplayerGame::ClientConnected(int clientNum) {
	if (clientNum >= 0 && clientNum < MAX_CLIENTS) {
		clients[clientNum] = mpPlayerRecord_t();
	}
}

// The inGame check makes the call harmless to repeat: the join line goes out once per record.
void axMultiplayerGame::JoinGame(int clientNum) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS || clients[clientNum].inGame) {
		return;
	}
	clients[clientNum].inGame = true;
	if (gameLocal.isMultiplayer) {
		axStr text;
		FormatLangText(text, "#str_07177", PlayerName(clientNum));
		gameLocalObject.SendChatMessage(-1, axLib::common->GetLanguageDict()->GetString("#str_02047"), text.Text());
	}
}

void axMultiplayerGame::ClientLeft(int clientNum) {
	// Forgotten so that RotateTourney does not hand the seat to a later client in the same slot.
	if (lastWinner == clientNum) {
		lastWinner = -1;
	}
	RankPlayers();
	CheckMatchAbort();
}

// Clears the record for a new spawn but carries inGame over. On a client it stays cleared until
// ReadSnapshotState fills it from the server.
void axMultiplayerGame::SpawnPlayer(int clientNum) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS) {
		return;
	}
	const bool inGame = clients[clientNum].inGame;
	clients[clientNum] = mpPlayerRecord_t();
	if (gameLocal.isClient) {
		return;
	}
	axPlayer *player = PlayerAt(clientNum);
	if (player) {
		player->gameEntryTime = gameLocal.time;
		if (gameLocal.gameType == GAMETYPE_TEAM_DM) {
			// inGame is still false here, so ChangeTeam announces nothing, and the old team of -1
			// keeps it from killing the player.
			ChangeTeam(clientNum, -1, player->team);
		}
		// Entering during a running tourney match gives rank 1, at other times 0; FillTourneySeats
		// prefers the higher rank.
		player->tournamentRank = gameLocal.gameType == GAMETYPE_TOURNEY && matchState == GAMEON ? 1 : 0;
	}
	clients[clientNum].inGame = inGame;
}

// Moves the player's record to a team: the team score is copied from the first other member found,
// or is 0 for a team without one. During GAMEON a real change of team also kills the player.
void axMultiplayerGame::ChangeTeam(int clientNum, int oldTeam, int newTeam) {
	if (clientNum < 0 || clientNum >= MAX_CLIENTS) {
		return;
	}
	if (!gameLocal.isClient && newTeam >= 0 && clients[clientNum].inGame) {
		PrintMessageEvent(-1, MSG_JOINTEAM, clientNum, newTeam);
	}
	clients[clientNum].teamFrags = 0;
	for (int i = 0; i < gameLocal.numClients; i++) {
		const axPlayer *other = PlayerAt(i);
		if (i != clientNum && other && other->team == newTeam) {
			clients[clientNum].teamFrags = clients[i].teamFrags;
			break;
		}
	}
	axPlayer *player = PlayerAt(clientNum);
	if (player && matchState == GAMEON && oldTeam != -1) {
		if (axEntity *destination = player->teleportEntity.GetEntity()) {
			destination->ServerSendEvent(4, nullptr, false, -1);
			player->SetPrivateCameraView(nullptr);
		}
		player->Kill(true, true);
		// Checked after the kill, because the move may have emptied the old team.
		CheckMatchAbort();
	}
}

void axMultiplayerGame::KillRequest(int clientNum) {
	if (axPlayer *player = PlayerAt(clientNum)) {
		player->Kill(false, false);
	}
}

void axMultiplayerGame::DropClientWeapon(int clientNum) {
	if (axPlayer *player = PlayerAt(clientNum)) {
		player->DropWeapon(false);
	}
}

void axMultiplayerGame::ForceAllReady() {
	for (int i = 0; i < gameLocal.numClients; i++) {
		axPlayer *player = PlayerAt(i);
		// Skipping players already ready or forced keeps the chat to one line for each player.
		if (player && !player->readyToPlay && !player->readyForced) {
			PrintMessageEvent(-1, MSG_FORCEREADY, i, -1);
			player->readyForced = true;
		}
	}
}

// Only asks: the message is sent to the server and no weapon is touched here.
void axMultiplayerGame::DropWeapon_f(const axCmdArgs &) {
	if (!gameLocal.isMultiplayer) {
		gameLocal.Printf("clientDropWeapon: only valid in multiplayer\n");
		return;
	}
	unsigned char buffer[GAME_MESSAGE_BYTES];
	axBitMsg msg;
	msg.Init(buffer, sizeof(buffer));
	msg.BeginWriting();
	msg.WriteByte(GM_DROP_WEAPON);
	networkSystem->ClientSendReliableMessage(msg);
}

void axMultiplayerGame::ForceReady_f(const axCmdArgs &) {
	if (!gameLocal.isMultiplayer || gameLocal.isClient) {
		gameLocal.Printf("forceReady: multiplayer server only\n");
		return;
	}
	gameLocal.mpGame.ForceAllReady();
}
