// A session for the level tests whose stop, as a game error makes it, unloads the level.
#ifndef VORN3_TESTS_GAME_LEVELSESSION_H
#define VORN3_TESTS_GAME_LEVELSESSION_H

#include <functional>

#include "framework/services/Game.h"
#include "tests/support/QuietSession.h"

// The part of the engine's session an error reaches: its stop unloads the
// map, which shuts the game's level down, before the error is thrown.
class axLevelSession : public axQuietSession {
public:
	void Stop() override {
		if (levelOwned) {
			levelOwned();
		}
		game->MapShutdown();
	}
	// Frees what a test holds outside the entity table that in a game an
	// entity of the level would own (a figure's physics): it goes first, as
	// the entity's would.
	std::function<void()> levelOwned;
};

#endif
