// What every conversion to md5 records does the same way.
#ifndef VORN3_RENDERER_FORMATS_MD5CONVERTCOMMON_H
#define VORN3_RENDERER_FORMATS_MD5CONVERTCOMMON_H

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "lib/math/Quat.h"
#include "lib/math/Vector.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5JointTransform.h"
#include "renderer/formats/Md5MeshFile.h"

// Bits of a conversion's flags.
const int MD5CONVERT_ADD_ORIGIN = 1;
const int MD5CONVERT_RENAME_ORIGIN = 2;

// The frame rate of an md5anim whose source gives none that can be written.
const int MD5CONVERT_DEFAULT_FRAME_RATE = 24;

// What every conversion to MD5 records is given and does the same way:
// vectors are rows multiplied on the right, roots are turned and moved, every
// joint is scaled, and joints are stored in model space parents first.
class axMd5ConvertRules {
public:
	axMd5ConvertRules(int flags, const axVec3 *offset, const axMat3 *rotation, float scale)
		: flags(flags), offset(offset), rotation(rotation), scale(scale) {}

	bool AddOrigin() const { return (flags & MD5CONVERT_ADD_ORIGIN) != 0; }
	bool RenameOrigin() const { return (flags & MD5CONVERT_RENAME_ORIGIN) != 0; }
	// Joint index of the source's first joint.
	int FirstJoint() const { return AddOrigin() ? 1 : 0; }
	// A rotation given that is not the identity within 1e-6.
	bool TurnsRoots() const;
	// An offset given whose components are not all zero of either sign.
	bool MovesRoots() const;
	bool Scales() const { return scale > 0.0f; }

	// The prefix, then "addOrigin", "renameOrigin", "scale=%g",
	// "offset=(%g %g %g)" and "rotation=(%g %g %g)" as they apply, joined by
	// ", "; a given offset or rotation is named even when it does nothing.
	axStr CommandLine(const char *prefix) const;
	// A root's translation turned and moved, and its rotation turned.
	void RootTransform(axVec3 &t, axQuat &q) const;
	// A vertex position turned, moved, then scaled.
	axVec3 Point(const axVec3 &p) const;
	// Sizes the list to the source's joints, with the "origin" joint in
	// front under the add-origin flag.
	void StartJoints(axList<axMd5Joint> &joints, int numSource) const;
	// Stores translation t and the source rotation q (whose conjugate is the
	// md5 orientation) into the joint, scaled and carried into model space
	// through its parent, which must already be stored.
	void StoreJoint(axList<axMd5Joint> &joints, int index, axVec3 t, const axQuat &q) const;
	// The joint of source joint `source` with the source's parent: a root
	// hangs from the "origin" joint under the add-origin flag; otherwise the
	// first root keeps -1 (named "origin" under the rename flag) and each
	// later one, reported, hangs from joint 0. rootSeen tracks the first.
	void SetParent(axMd5Joint &joint, int source, int sourceParent, bool &rootSeen) const;
	// Whether an animation takes the joint of this parent as a root.
	bool IsAnimRoot(int parent) const { return parent == (AddOrigin() ? 0 : -1); }

	int flags;
	const axVec3 *offset;
	const axMat3 *rotation;
	float scale;
};

// A model-space point in the joint's frame: (p - origin) × its axis transposed.
axVec3 R_Md5WeightPosition(const axMd5JointTransform &joint, const axVec3 &p);
// Appends a weight of the joint placing model-space point p.
void R_Md5AppendWeight(axMd5Mesh &mesh, const axList<axMd5JointTransform> &transforms, int joint, float bias,
	const axVec3 &p);
// Whether a vertex's biases sum to less than 1 by more than a float's epsilon.
inline bool R_Md5WeightSumShort(float sum) {
	return 1.0f - 1.1920929e-07f > sum;
}

// A value truncated toward zero; 0 for one no int holds, and for NaN.
int R_Md5TruncatedInt(float value);
// A source frame rate truncated; one below 1 or not finite is written as 24.
int R_Md5FrameRate(float rate);

// The md5anim's command line, rate, hierarchy and base frame from the mesh
// record's joints, with room for the frames.
void R_Md5AnimStart(axMd5AnimFile &anim, const axMd5MeshFile &mesh, const axStr &commandline, int frameRate,
	int numFrames);
// Frame f of the working joints: their bounds over the mesh and their poses
// relative to their parents.
void R_Md5AnimStoreFrame(axMd5AnimFile &anim, const axMd5MeshFile &mesh, const axList<axMd5Joint> &working, int f,
	axList<axMd5JointTransform> &transforms);

// Every frame of an md5anim: per frame a copy of the mesh's joints, each
// source joint (never the added "origin") set by pose(frame, joint, t, q),
// roots transformed, stored and the frame kept.
template <class Pose>
void R_Md5AnimConvertFrames(axMd5AnimFile &anim, const axMd5MeshFile &mesh, const axMd5ConvertRules &options,
	Pose pose) {
	axList<axMd5Joint> working;
	axList<axMd5JointTransform> transforms;
	for (int f = 0; f < anim.frames.Num(); f++) {
		working = mesh.joints;
		for (int j = options.FirstJoint(); j < working.Num(); j++) {
			axVec3 t(0.0f, 0.0f, 0.0f);
			axQuat q(0.0f, 0.0f, 0.0f, 1.0f);
			pose(f, j, t, q);
			if (options.IsAnimRoot(working[j].parent)) {
				options.RootTransform(t, q);
			}
			options.StoreJoint(working, j, t, q);
		}
		R_Md5AnimStoreFrame(anim, mesh, working, f, transforms);
	}
}

// "Animation '%s' has no frames" for a count below 1; whether it has some.
bool R_Md5AnimHasFrames(const char *name, int numFrames);
// "%s: %s index %d out of range" for an index outside [0, count).
bool R_Md5IndexInRange(const char *source, const char *what, long long index, long long count);

#endif
