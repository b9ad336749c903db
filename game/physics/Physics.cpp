// What every physics kind inherits in code: rounding a time to the game
// frame and giving itself a box clip model.
#include "game/physics/Physics.h"

#include "game/physics/ClipModel.h"

ABSTRACT_DECLARATION(axClass, axPhysics)
END_CLASS

axPhysics::~axPhysics() = default;

int axPhysics::RoundTimeToFrame(int timeMSec) {
	return (timeMSec + 15) / 16 * 16;
}

void axPhysics::SetClipBox(const axBounds &bounds, float density) {
	axTraceModel trm;
	trm.SetupBox(bounds);
	SetClipModel(new axClipModel(trm), 0, true, density);
}
