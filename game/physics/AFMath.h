// Small vector and rotation helpers the figure's bodies, joints and limits
// share.
#ifndef VORN3_GAME_PHYSICS_AFMATH_H
#define VORN3_GAME_PHYSICS_AFMATH_H

#include "lib/math/Mat3.h"
#include "lib/math/MatX.h"
#include "lib/math/Rotation.h"
#include "lib/math/Vector.h"

// Helpers shared by the bodies, joints and limits.
namespace axAFMath {

// A world vector in the space of a body whose axes are the rows of axis.
inline axVec3 ToBody(const axMat3 &axis, const axVec3 &v) {
	return axVec3(axis[0] * v, axis[1] * v, axis[2] * v);
}

// A unit vector perpendicular to the unit vector v.
axVec3 Perpendicular(const axVec3 &v);
// Two unit vectors perpendicular to the unit vector v (and to each other).
void Perpendiculars(const axVec3 &v, axVec3 &u, axVec3 &w);
// The rotation that turns the axes current into target, as an angular
// displacement: the axis of transpose(current) * target times its angle in
// radians, taken the short way round.
axVec3 RotationError(const axMat3 &current, const axMat3 &target);
// A world point turned by the rotation about its origin.
inline axVec3 RotatePoint(const axVec3 &point, const axRotation &rotation) {
	return (point - rotation.origin) * rotation.ToMat3() + rotation.origin;
}
// acos of an argument clamped to -1 ... 1.
float ClampedAcos(float f);
// The rotation matrix of the unit quaternion (v, w).
axMat3 QuatToMat3(const axVec3 &v, float w);
// Sets row r of a rows x 6 Jacobian.
inline void SetRow(axMatX &j, int r, const axVec3 &linear, const axVec3 &angular) {
	float *row = j[r];
	row[0] = linear.x;
	row[1] = linear.y;
	row[2] = linear.z;
	row[3] = angular.x;
	row[4] = angular.y;
	row[5] = angular.z;
}

}

#endif
