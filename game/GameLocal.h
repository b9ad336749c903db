#ifndef VORN3_GAME_GAMELOCAL_H
#define VORN3_GAME_GAMELOCAL_H

#include "game/Game.h"

// The game object the engine runs.
class axGameLocal : public axGame {
public:
	void Init() override;
	void Shutdown() override {}
	void CacheDictionaryMedia(const axDict *) override {}
};

extern axGameLocal gameLocal;

#endif
