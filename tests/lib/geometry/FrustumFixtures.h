// The frustum tests' frustums and points inside them.
#ifndef VORN3_TESTS_LIB_GEOMETRY_FRUSTUMFIXTURES_H
#define VORN3_TESTS_LIB_GEOMETRY_FRUSTUMFIXTURES_H

#include "lib/geometry/Frustum.h"
#include "lib/math/Angles.h"
#include "lib/math/Random.h"

// The frustum of the examples: apex at the origin looking along +x, near
// plane 1, far plane 100, far rectangle 200 wide and 100 high.
inline axFrustum ExampleFrustum() {
	axFrustum f;
	f.origin = axVec3::origin;
	f.axis = axMat3::identity;
	f.SetSize(1, 100, 100, 50);
	return f;
}

// A frustum placed and turned at random, with a random shape.
inline axFrustum RandomFrustum(axRandom &random) {
	axFrustum f;
	f.origin.Set(random.CRandomFloat() * 50, random.CRandomFloat() * 50, random.CRandomFloat() * 50);
	f.axis = axAngles(random.CRandomFloat() * 90, random.CRandomFloat() * 180, random.CRandomFloat() * 180).ToMat3();
	const float farDistance = 50 + random.RandomFloat() * 100;
	f.SetSize(random.RandomInt(3) == 0 ? 0.0f : 1 + random.RandomFloat() * 10, farDistance,
			  farDistance * (0.2f + random.RandomFloat()), farDistance * (0.2f + random.RandomFloat()));
	return f;
}

// A point of the frustum from fractions along depth, left and up (each 0 to
// 1 spans the whole volume).
inline axVec3 FrustumPoint(const axFrustum &f, float depth, float left, float up) {
	const float x = f.dNear + depth * (f.dFar - f.dNear);
	const float scale = x * f.invFar;
	return f.origin + f.axis[0] * x + f.axis[1] * ((2 * left - 1) * scale * f.dLeft) +
		   f.axis[2] * ((2 * up - 1) * scale * f.dUp);
}

#endif
