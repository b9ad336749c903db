// The layouts of the game's own records in a save game.
#ifndef VORN3_GAME_FRAMEWORK_SAVEVERSION_H
#define VORN3_GAME_FRAMEWORK_SAVEVERSION_H

#include "game/framework/SaveGame.h"

// The newest layout, which this build writes; every older one is read too.
// 2 keeps what a figure's last step left: whether each of its bodies
// collides, where each wheel of a vehicle stands, how far the wheels have
// turned and the steering.
constexpr int SAVEGAME_VERSION_INTERNAL = 2;
constexpr int SAVEGAME_VERSION_FIGURE_STEP = 2;

// Whether the stream's records have the layout of the version or a later
// one: a stream without the game's header is one of this build's own.
inline bool SaveHasVersion(const axRestoreGame &savefile, int version) {
	return savefile.saveGameVersion == 0 || savefile.saveGameVersion >= version;
}

#endif
