// The cm_ debug settings the collision files share.
#ifndef VORN3_COLLISION_COLLISIONMODELCVARS_H
#define VORN3_COLLISION_COLLISIONMODELCVARS_H

#include "framework/CVarSystem.h"

// The collision manager's debug settings.
extern axCVar cm_drawMask;
// These lines only declare the settings. Each one needs exactly one definition with the same type
// elsewhere in the program, so a renamed or added setting has to change in both places, or the
// link fails once something uses it.
extern axCVar cm_drawColor;
extern axCVar cm_drawFilled;
extern axCVar cm_drawInternal;
extern axCVar cm_drawNormals;
extern axCVar cm_backFaceCull;
extern axCVar cm_debugCollision;
extern axCVar cm_testCollision;
extern axCVar cm_testRotation;
extern axCVar cm_testModel;
extern axCVar cm_testTimes;
extern axCVar cm_testRandomMany;
extern axCVar cm_testOrigin;
extern axCVar cm_testReset;
extern axCVar cm_testBox;
extern axCVar cm_testBoxRotation;
extern axCVar cm_testWalk;
extern axCVar cm_testLength;
extern axCVar cm_testRadius;
extern axCVar cm_testAngle;

#endif
