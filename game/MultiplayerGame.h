#ifndef VORN3_GAME_MULTIPLAYERGAME_H
#define VORN3_GAME_MULTIPLAYERGAME_H

// The multiplayer rules. Scores, votes, chat and their GUIs come with the
// rules themselves; a map start (a new map or a saved game) already runs
// their per-map set-up.
class axMultiplayerGame {
public:
	// The rules' state for a new map: nothing is kept yet.
	void Reset() {}
	// The client takes part in the game; in single player nothing follows.
	void JoinGame(int) {}
	// In a network game, the player's definition and every valid skin,
	// looked up before play needs them.
	void Precache();
};

#endif
