// The model-space and parent-relative frames of an md5 skeleton's joints.
#ifndef VORN3_RENDERER_FORMATS_MD5JOINTTRANSFORM_H
#define VORN3_RENDERER_FORMATS_MD5JOINTTRANSFORM_H

#include "lib/core/List.h"
#include "lib/math/Mat3.h"
#include "lib/math/Quat.h"
#include "lib/math/Vector.h"

struct axMd5Joint;

// One joint's frames: in model space (world) and relative to its parent
// (local). Rows of an axis are its axes; a point p becomes origin + p × axis.
class axMd5JointTransform {
public:
	int index = 0;
	int parent = -1;
	// The parent's entry of the same list; null for a root.
	const axMd5JointTransform *parentTransform = nullptr;
	axVec3 worldOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 worldAxis = axMat3::identity;
	axVec3 localOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 localAxis = axMat3::identity;
	// The pair weight positions are skinned with.
	axVec3 skinOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axMat3 skinAxis = axMat3::identity;
	axVec3 sourceOrigin = axVec3(0.0f, 0.0f, 0.0f);
	axQuat sourceOrientation = axQuat(0.0f, 0.0f, 0.0f, 1.0f);
};

// Sizes the list to the joints (keeping the entries there) and fills it in
// joint order; a parent must come before its children.
void R_Md5BuildJointTransforms(const axList<axMd5Joint> &joints, axList<axMd5JointTransform> &transforms);
// Makes the first count weights sum to 1.
void R_NormalizeWeights(float *weights, int count);

#endif
