// axMat6's zero and identity.
#include "lib/math/Mat6.h"

// Defines the shared 6x6 constants, one vector for each row. The ones of the identity run down the
// diagonal, so a changed row order would turn it into a permutation matrix.
const axMat6 axMat6::zero(axVec6(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), axVec6(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
						  axVec6(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), axVec6(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
						  axVec6(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), axVec6(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
const axMat6 axMat6::identity(axVec6(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), axVec6(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f),
							  axVec6(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f), axVec6(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f),
							  axVec6(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f), axVec6(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
