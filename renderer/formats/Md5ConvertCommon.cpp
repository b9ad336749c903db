// The rules every conversion to md5 follows: root turns and moves, joint
// scales, weights and frames stored alike.
#include "renderer/formats/Md5ConvertCommon.h"

#include <cmath>

#include "framework/Common.h"
#include "lib/math/Angles.h"

// A null rotation counts as no turn, so callers may dereference the pointer once this returns
// true.
bool axMd5ConvertRules::TurnsRoots() const {
	return rotation && !rotation->IsIdentity(1e-6f);
}

bool axMd5ConvertRules::MovesRoots() const {
	return offset && (offset->x != 0.0f || offset->y != 0.0f || offset->z != 0.0f);
}

axStr axMd5ConvertRules::CommandLine(const char *prefix) const {
	axStr text(prefix);
	bool first = true;
	// The separator goes before each option except the first, which follows the prefix directly.
	// Both origin flags with a scale of 2 add "addOrigin, renameOrigin, scale=2" to the prefix.
	const auto add = [&text, &first](const char *option) {
		if (!first) {
			text += ", ";
		}
		text += option;
		first = false;
	};
	if (AddOrigin()) {
		add("addOrigin");
	}
	if (RenameOrigin()) {
		add("renameOrigin");
	}
	axStr option;
	if (Scales()) {
		axStr::Format(option, "scale=%g", scale);
		add(option.Text());
	}
	if (offset) {
		axStr::Format(option, "offset=(%g %g %g)", offset->x, offset->y, offset->z);
		add(option.Text());
	}
	if (rotation) {
		const axAngles angles = rotation->ToAngles();
		axStr::Format(option, "rotation=(%g %g %g)", angles.pitch, angles.yaw, angles.roll);
		add(option.Text());
	}
	return text;
}

// The turn comes before the move, so the offset itself is not rotated. No scale is applied here:
// StoreJoint scales the translation afterwards, and with it the offset.
void axMd5ConvertRules::RootTransform(axVec3 &t, axQuat &q) const {
	if (TurnsRoots()) {
		t = t * *rotation;
		// StoreJoint keeps the conjugate of q, so turning the stored orientation by the rotation
		// on the right means multiplying q by the transposed rotation on the left.
		q = (rotation->Transpose() * q.ToMat3()).ToQuat();
	}
	if (MovesRoots()) {
		t += *offset;
	}
}

// The order matches RootTransform followed by StoreJoint, which keeps vertexes in place relative
// to the joints. With no rotation, offset (0 0 4) and scale 2, the point (1 0 0) becomes (2 0 8).
axVec3 axMd5ConvertRules::Point(const axVec3 &p) const {
	axVec3 out = p;
	if (TurnsRoots()) {
		out = out * *rotation;
	}
	if (MovesRoots()) {
		out += *offset;
	}
	if (Scales()) {
		out *= scale;
	}
	return out;
}

void axMd5ConvertRules::StartJoints(axList<axMd5Joint> &joints, int numSource) const {
	// Source joint s lands at s + FirstJoint(), so under the add-origin flag source joint 0 is
	// stored at index 1.
	joints.SetNum(numSource + FirstJoint());
	if (AddOrigin()) {
		axMd5Joint &origin = joints[0];
		origin.name = "origin";
		origin.parent = -1;
		origin.origin.Zero();
		origin.orientation.Set(0.0f, 0.0f, 0.0f, 1.0f);
	}
}

// The joint's parent field must be set before the call. Only the local translation is scaled, as
// the parent's stored origin already carries the scale: with scale 2, an unrotated parent at (0 0
// 10) and t (1 0 0), the joint lands at (2 0 10).
void axMd5ConvertRules::StoreJoint(axList<axMd5Joint> &joints, int index, axVec3 t, const axQuat &q) const {
	if (Scales()) {
		t *= scale;
	}
	axMd5Joint &joint = joints[index];
	joint.origin = t;
	joint.orientation = q.Inverse();
	joint.orientation.Normalize();
	if (joint.parent >= 0) {
		const axMd5Joint &parent = joints[joint.parent];
		joint.origin = parent.origin + t * parent.orientation.ToMat3();
		joint.orientation = joint.orientation * parent.orientation;
		// Normalizing at each joint keeps rounding errors from building up along a chain of
		// children.
		joint.orientation.Normalize();
	}
}

void axMd5ConvertRules::SetParent(axMd5Joint &joint, int source, int sourceParent, bool &rootSeen) const {
	if (sourceParent >= 0) {
		// Parents shift by the same amount as the joints in StartJoints: source parent 2 becomes 3
		// under the add-origin flag. Any negative source parent is taken as a root.
		joint.parent = sourceParent + FirstJoint();
		return;
	}
	if (AddOrigin()) {
		joint.parent = 0;
	} else if (!rootSeen) {
		joint.parent = -1;
		if (RenameOrigin()) {
			joint.name = "origin";
		}
	} else {
		axLib::common->Warning("Has more root bone: %d", source);
		joint.parent = 0;
	}
	rootSeen = true;
}

void R_Md5AppendWeight(axMd5Mesh &mesh, const axList<axMd5JointTransform> &transforms, int joint, float bias,
	const axVec3 &p) {
	axMd5Weight weight;
	weight.joint = joint;
	weight.bias = bias;
	weight.position = R_Md5WeightPosition(transforms[joint], p);
	axGrowForAppend(mesh.weights, 1024);
	mesh.weights.Append(weight);
}

// This undoes worldOrigin + position * worldAxis. The dot products with the axis rows multiply by
// the transpose, which is the inverse only while the axis is a pure rotation. For an unrotated
// joint at (0 0 10), the point (1 0 12) gives (1 0 2).
axVec3 R_Md5WeightPosition(const axMd5JointTransform &joint, const axVec3 &p) {
	const axVec3 d = p - joint.worldOrigin;
	return axVec3(d * joint.worldAxis[0], d * joint.worldAxis[1], d * joint.worldAxis[2]);
}

int R_Md5TruncatedInt(float value) {
	// The comparisons also fail for NaN; the bounds keep the cast defined.
	if (!(value > -2147483648.0f && value < 2147483648.0f)) {
		return 0;
	}
	return static_cast<int>(value);
}

// A rate of 29.97 becomes 29, while 0.5 and infinity fall back to the default.
int R_Md5FrameRate(float rate) {
	// The comparison also fails for NaN; the bound keeps the cast defined.
	if (!(rate >= 1.0f && rate < 2147483648.0f)) {
		return MD5CONVERT_DEFAULT_FRAME_RATE;
	}
	return static_cast<int>(rate);
}

void R_Md5AnimStart(axMd5AnimFile &anim, const axMd5MeshFile &mesh, const axStr &commandline, int frameRate,
	int numFrames) {
	const int numJoints = mesh.joints.Num();
	anim.commandline = commandline;
	anim.frameRate = frameRate;
	// All six components of every joint are animated and packed joint by joint, so joint 2 starts
	// at component 12. The count and the start indexes must change together.
	anim.numAnimatedComponents = 6 * numJoints;
	anim.joints.SetNum(numJoints);
	for (int j = 0; j < numJoints; j++) {
		axMd5AnimJoint &joint = anim.joints[j];
		joint.name = mesh.joints[j].name;
		joint.parent = mesh.joints[j].parent;
		joint.flags = MD5_ANIM_TX | MD5_ANIM_TY | MD5_ANIM_TZ | MD5_ANIM_QX | MD5_ANIM_QY | MD5_ANIM_QZ;
		joint.startIndex = 6 * j;
	}
	axList<axMd5JointTransform> transforms;
	// The mesh's joints are in model space, while the base frame is relative to the parent, so the
	// local part of the built transforms is stored.
	R_Md5BuildJointTransforms(mesh.joints, transforms);
	anim.baseFrame.SetNum(numJoints);
	for (int j = 0; j < numJoints; j++) {
		anim.baseFrame[j].origin = transforms[j].localOrigin;
		anim.baseFrame[j].orientation = transforms[j].localAxis.ToCQuat();
	}
	anim.bounds.SetNum(numFrames);
	for (int f = 0; f < numFrames; f++) {
		// These are placeholders; R_Md5AnimStoreFrame replaces the bounds of each frame it stores.
		anim.bounds[f].Zero();
	}
	anim.frames.SetNum(numFrames);
}

// R_Md5AnimStart must have sized bounds and frames beyond f. The working joints are in model
// space, in the mesh's joint order, and transforms is scratch space the caller can reuse from
// frame to frame.
void R_Md5AnimStoreFrame(axMd5AnimFile &anim, const axMd5MeshFile &mesh, const axList<axMd5Joint> &working, int f,
	axList<axMd5JointTransform> &transforms) {
	R_Md5BuildJointTransforms(working, transforms);
	mesh.GetBounds(transforms, anim.bounds[f]);
	axMd5Frame &frame = anim.frames[f];
	frame.number = f;
	frame.joints.SetNum(working.Num());
	for (int j = 0; j < working.Num(); j++) {
		frame.joints[j].origin = transforms[j].localOrigin;
		frame.joints[j].orientation = transforms[j].localAxis.ToCQuat();
	}
}

bool R_Md5AnimHasFrames(const char *name, int numFrames) {
	if (numFrames < 1) {
		axLib::common->Printf("Animation '%s' has no frames\n", name);
		return false;
	}
	return true;
}

// The wide parameters let an unsigned or 64-bit index be checked before it is narrowed to an int.
// A count of 0 rejects every index.
bool R_Md5IndexInRange(const char *source, const char *what, long long index, long long count) {
	if (index < 0 || index >= count) {
		axLib::common->Printf("%s: %s index %lld out of range\n", source, what, index);
		return false;
	}
	return true;
}
