// axMat5's zero and identity.
#include "lib/math/Mat5.h"

// Defines the shared 5x5 constants, one vector for each row; row i of the identity has its single
// 1 in column i.
const axMat5 axMat5::zero(axVec5(0.0f, 0.0f, 0.0f, 0.0f, 0.0f), axVec5(0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
						  axVec5(0.0f, 0.0f, 0.0f, 0.0f, 0.0f), axVec5(0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
						  axVec5(0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
const axMat5 axMat5::identity(axVec5(1.0f, 0.0f, 0.0f, 0.0f, 0.0f), axVec5(0.0f, 1.0f, 0.0f, 0.0f, 0.0f),
							  axVec5(0.0f, 0.0f, 1.0f, 0.0f, 0.0f), axVec5(0.0f, 0.0f, 0.0f, 1.0f, 0.0f),
							  axVec5(0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
