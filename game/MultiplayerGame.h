#ifndef VORN3_GAME_MULTIPLAYERGAME_H
#define VORN3_GAME_MULTIPLAYERGAME_H

class axBitMsgDelta;

// The multiplayer rules. So far they keep the match state that every
// snapshot carries, admit clients as soon as the server runs its frames,
// let a player who enters the game spawn, draw a client's view and pass
// chat lines on; a map
// start (a new map or a saved game) already runs their per-map set-up.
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

	// What a client sees: the view of its player, or of the player it
	// follows as a spectator, with its own HUD; false when either is
	// missing (nothing drawn).
	bool DrawOverlays(int clientNum);

	// A chat line of a client (team chat when team is set), and a line
	// shown here.
	void ProcessChatMessage(int clientNum, bool team, const char *name, const char *text);
	void AddChatLine(const char *fmt, ...);

	int matchState = INACTIVE;
};

#endif
