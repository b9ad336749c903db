#ifndef VORN3_GAME_GAME_H
#define VORN3_GAME_GAME_H

class axDict;

// The game module's entry: the engine reaches the game only through it.
class axGame {
public:
	virtual ~axGame() = default;

	virtual void Init() = 0;
	virtual void Shutdown() = 0;
	virtual void CacheDictionaryMedia(const axDict *dict) = 0;
};

// The game object.
extern axGame *game;

#endif
