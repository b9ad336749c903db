#ifndef VORN3_GAME_ENTITIES_ITEM_H
#define VORN3_GAME_ENTITIES_ITEM_H

#include "game/entities/Entity.h"

// An item the player picks up.
class axItem : public axEntity {
	CLASS_PROTOTYPE(axItem);
};

// An item that is also a rigid body: a mover it blocks gibs it when its
// "gib" key is set.
class axMoveableItem : public axItem {
	CLASS_PROTOTYPE(axMoveableItem);

public:
	// Nothing gibs before moveable items fall and break.
	void Event_Gib(const char *damageDefName) { (void)damageDefName; }
};

#endif
