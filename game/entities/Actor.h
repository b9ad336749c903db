#ifndef VORN3_GAME_ENTITIES_ACTOR_H
#define VORN3_GAME_ENTITIES_ACTOR_H

#include "game/entities/AFEntity.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"

// The animations' foot-down frame commands.
extern const axEventDef EV_LeftFoot;
extern const axEventDef EV_RightFoot;

// A character: what movers need of it so far is the offset of its view
// angles, which a turning floor turns.
class axActor : public axAFEntity_Gibbable {
	CLASS_PROTOTYPE(axActor);

public:
	const axAngles &GetDeltaViewAngles() const { return deltaViewAngles; }
	void SetDeltaViewAngles(const axAngles &delta) { deltaViewAngles = delta; }

	// The orientation SetAxis gives an actor: its upright physics is not turned.
	axMat3 viewAxis = axMat3::identity;

private:
	axAngles deltaViewAngles = axAngles(0.0f, 0.0f, 0.0f);
};

#endif
