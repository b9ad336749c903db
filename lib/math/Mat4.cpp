// axMat4's zero and identity.
#include "lib/math/Mat4.h"

// Defines the two shared 4x4 constants row by row; both are set before any dynamic initialiser
// runs.
const axMat4 axMat4::zero(axVec4(0.0f, 0.0f, 0.0f, 0.0f), axVec4(0.0f, 0.0f, 0.0f, 0.0f),
						  axVec4(0.0f, 0.0f, 0.0f, 0.0f), axVec4(0.0f, 0.0f, 0.0f, 0.0f));
const axMat4 axMat4::identity(axVec4(1.0f, 0.0f, 0.0f, 0.0f), axVec4(0.0f, 1.0f, 0.0f, 0.0f),
							  axVec4(0.0f, 0.0f, 1.0f, 0.0f), axVec4(0.0f, 0.0f, 0.0f, 1.0f));
