#ifndef VORN3_GAME_ENTITIES_AFENTITY_H
#define VORN3_GAME_ENTITIES_AFENTITY_H

#include "game/entities/AnimatedEntity.h"

// Gibs an entity; the argument names the damage definition.
extern const axEventDef EV_Gib;

// An entity with an articulated figure.
class axAFEntity_Base : public axAnimatedEntity {
	CLASS_PROTOTYPE(axAFEntity_Base);

public:
	// Whether its figure is active: no entity has a figure before
	// articulated figures exist.
	bool IsActiveAF() const { return false; }
	// The constraints that hold the figure to its bind master; a bind without
	// a figure has none to add or remove.
	void AddBindConstraints() {}
	void RemoveBindConstraints() {}
};

// A part on another entity's figure (a head on a body): damage and push
// that reach it count as reaching the body.
class axAFAttachment : public axAnimatedEntity {
	CLASS_PROTOTYPE(axAFAttachment);

public:
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);
	void SetBody(axEntity *bodyEnt) { body = bodyEnt; }
	axEntity *GetBody() const { return body.GetEntity(); }

private:
	axEntityPtr<axEntity> body;
};

// An articulated-figure entity that can be gibbed.
class axAFEntity_Gibbable : public axAFEntity_Base {
	CLASS_PROTOTYPE(axAFEntity_Gibbable);
};

#endif
