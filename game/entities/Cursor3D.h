// axCursor3D, the hidden entity the drag tool pulls bodies with.
#ifndef VORN3_GAME_ENTITIES_CURSOR3D_H
#define VORN3_GAME_ENTITIES_CURSOR3D_H

#include "game/entities/entity/Entity.h"
#include "game/physics/Force_Drag.h"

// The drag tool's invisible hand: it carries the force that pulls the
// grabbed point towards it and shows where it holds.
class axCursor3D : public axEntity {
	CLASS_PROTOTYPE(axCursor3D);

public:
	axCursor3D();
	~axCursor3D() override;

	void Think() override;
	// Two arrows: the cursor's own and one to the dragged point.
	void Present() override;

	axForce_Drag drag;
	axVec3 draggedPosition = axVec3(0.0f, 0.0f, 0.0f);
};

#endif
