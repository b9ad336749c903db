/*
 * Registers the item classes and routes EV_Gib to the moveable item's handler.
 */
#include "game/entities/Item.h"

#include "game/entities/AFEntity.h"

CLASS_DECLARATION(axEntity, axItem)
END_CLASS

CLASS_DECLARATION(axItem, axMoveableItem)
	EVENT(EV_Gib, axMoveableItem::Event_Gib)
END_CLASS
