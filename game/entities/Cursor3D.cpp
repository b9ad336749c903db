// axCursor3D's think, which moves its drag force, and the arrows it draws.
#include "game/entities/Cursor3D.h"

#include "game/GameWorld.h"
#include "lib/core/Color.h"
#include "renderer/RenderWorld.h"

// Applies the drag force while THINK_RUN is set, and draws the cursor's arrows when its visuals
// have changed.
CLASS_DECLARATION(axEntity, axCursor3D)
END_CLASS

axCursor3D::axCursor3D() = default;

axCursor3D::~axCursor3D() = default;

void axCursor3D::Think() {
	if (thinkFlags & THINK_RUN) {
		// The drag tool turns THINK_RUN on and off, so the force rests when nothing movable is
		// held.
		drag.Evaluate(gameLocal.time);
	}
	Present();
}

void axCursor3D::Present() {
	if (!(thinkFlags & THINK_VISUALS)) {
		return;
	}
	// Cleared first, so the arrows are drawn once for each change of the visuals.
	BecomeInactive(THINK_VISUALS);
	if (!gameLocal.gameRenderWorld) {
		return;
	}
	const axVec3 &origin = GetPhysics()->GetOrigin();
	const axMat3 &axis = GetPhysics()->GetAxis();
	gameLocal.gameRenderWorld->DebugArrow(kColorYellow, origin + axis[2] * 5.0f - axis[1] * 5.0f, origin, 2, 0);
	gameLocal.gameRenderWorld->DebugArrow(kColorRed, origin, draggedPosition, 2, 0);
}
