#ifndef VORN3_GAME_GAMEEDIT_H
#define VORN3_GAME_GAMEEDIT_H

class axDict;
struct renderLight_t;

// What the game offers editors and tools outside a running game.
class axGameEdit {
public:
	virtual ~axGameEdit() = default;
	// A point light from a light entity's "origin", "light_radius" (default
	// "300 300 300") and "_color".
	virtual void ParseSpawnArgsToRenderLight(const axDict *args, renderLight_t *renderLight);
};

extern axGameEdit *gameEdit;

#endif
