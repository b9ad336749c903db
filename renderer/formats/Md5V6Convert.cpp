// Version 6 bones and key channels converted into version 10 joints and
// frames.
#include "framework/Common.h"
#include "lib/core/HashIndex.h"
#include "lib/math/Angles.h"
#include "renderer/formats/Md5AnimFile.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/Md5V6.h"

namespace {

// Names to the latest of their indexes, searched with case.
class axV6NameTable {
public:
	axV6NameTable() : hash(256, 256) {}

	// Only the index is stored. The names stay in the caller's list, which must keep them
	// unchanged for as long as Find is used.
	void Add(const char *name, int index) { hash.Add(hash.GenerateKey(name), index); }
	template <class NameOf> int Find(const char *name, NameOf nameOf) const {
		int found = -1;
		for (int i = hash.First(hash.GenerateKey(name)); i != -1; i = hash.Next(i)) {
			// One hash chain can hold different names, hence the comparison. Testing i > found
			// makes the highest index win whatever the chain's order: a name added at 1 and at 4
			// gives 4.
			if (i > found && axStr::Compare(nameOf(i), name) == 0) {
				found = i;
			}
		}
		return found;
	}

private:
	axHashIndex hash;
};

// The md5 orientation of one turned by the rotation, as a root's is.
axQuat TurnedOrientation(const axMat3 &rotation, const axQuat &orientation) {
	// The inner inverse takes the md5 quaternion to its conjugate, where the matrix product
	// applies, and the outer one takes the result back.
	return (rotation.Transpose() * orientation.Inverse().ToMat3()).ToQuat().Inverse();
}

// The joint list of the bones, parents resolved by name; false for a bone
// whose parent is itself or comes after it.
bool BuildJoints(const axMd5MeshV6 &v6, const axMd5ConvertRules &rules, axList<axMd5Joint> &joints) {
	// The shift from bone to joint numbers: bone i fills joint i + first, and any joints below
	// first belong to no bone.
	const int first = rules.FirstJoint();
	rules.StartJoints(joints, v6.bones.Num());
	axV6NameTable names;
	for (int i = 0; i < v6.bones.Num(); i++) {
		// All names go in before any parent is looked up. Otherwise a parent listed later would
		// not be found and its child would pass for a root instead of being refused.
		names.Add(v6.bones[i].name.Text(), i);
	}
	const auto boneName = [&v6](int i) { return v6.bones[i].name.Text(); };
	bool rootSeen = false;
	for (int i = 0; i < v6.bones.Num(); i++) {
		const axMd5V6Bone &bone = v6.bones[i];
		axMd5Joint &joint = joints[i + first];
		joint.name = bone.name;
		joint.origin = bone.bindpos;
		joint.orientation = bone.bindmat.ToQuat();
		const bool noParent = bone.parent.Length() == 0;
		const int parent = (!rules.AddOrigin() && noParent) ? -1 : names.Find(bone.parent.Text(), boneName);
		// Repeated names count by their last bone. With bones "hips", "leg" (parent "hips") and
		// "hips" again, the leg's parent resolves to 2, which is not below 1, and the conversion
		// is refused. Parents that pass always precede their children.
		if (parent >= i) {
			axLib::common->Printf("Bone '%s' is listed before its parent '%s'\n", bone.name.Text(),
				bone.parent.Text());
			return false;
		}
		if (parent >= 0) {
			joint.parent = parent + first;
			continue;
		}
		// Reached by bones without a parent name and by those whose parent name matches no bone.
		// Bone 0 always gets here or fails above, as no parent index can be below 0, so it is the
		// first root.
		if (!rootSeen) {
			joint.parent = -1 + first;
			// Only a root without a parent name, with no origin added, is renamed.
			if (noParent && rules.RenameOrigin() && !rules.AddOrigin()) {
				joint.name = "origin";
			}
		} else {
			axLib::common->Warning("Has more root bone: %d", i);
			// A further root is hung under the first bone's joint, which keeps the skeleton in one
			// tree.
			joint.parent = first;
		}
		rootSeen = true;
	}
	return true;
}

// Every source joint turned, moved and scaled in model space.
void TransformJoints(const axMd5ConvertRules &rules, axList<axMd5Joint> &joints) {
	// Starts at the first bone's joint, so an added origin joint stays where it is.
	for (int j = rules.FirstJoint(); j < joints.Num(); j++) {
		axMd5Joint &joint = joints[j];
		if (rules.TurnsRoots()) {
			joint.origin = joint.origin * *rules.rotation;
			joint.orientation = TurnedOrientation(*rules.rotation, joint.orientation);
		}
		if (rules.MovesRoots()) {
			joint.origin += *rules.offset;
		}
		// Scaling comes last and therefore scales the offset as well: height 5 moved by 10 and
		// scaled by 2 ends at 30, not 20.
		if (rules.Scales()) {
			joint.origin *= rules.scale;
		}
	}
}

enum v6Slot_t { SLOT_X, SLOT_Y, SLOT_Z, SLOT_PITCH, SLOT_YAW, SLOT_ROLL, NUM_SLOTS };

struct v6JointChannels_t {
	axStr name;
	// Pointers into the channel list of the parsed animation, null for an attribute without a
	// channel. That animation must outlive them and its list must not change.
	const axMd5V6Channel *slots[NUM_SLOTS] = {};
};

int SlotOf(const char *attribute) {
	// In the order of v6Slot_t, since the position found here is returned as the slot.
	static const char *const names[NUM_SLOTS] = {"x", "y", "z", "pitch", "yaw", "roll"};
	for (int s = 0; s < NUM_SLOTS; s++) {
		if (axStr::CompareNoCase(attribute, names[s]) == 0) {
			return s;
		}
	}
	return -1;
}

// The channels gathered by joint name, a later channel of a slot replacing
// an earlier one.
class axV6Channels {
public:
	explicit axV6Channels(const axMd5AnimV6 &v6) {
		for (const axMd5V6Channel &c : v6.channels) {
			const int slot = SlotOf(c.attribute.Text());
			if (slot < 0) {
				axLib::common->Warning("Unknown attribute '%s' in channel", c.attribute.Text());
				continue;
			}
			int j = Find(c.joint.Text());
			if (j < 0) {
				j = joints.Num();
				joints.Append(v6JointChannels_t());
				joints[j].name = c.joint;
				names.Add(c.joint.Text(), j);
			}
			joints[j].slots[slot] = &c;
		}
	}

	const v6JointChannels_t *Joint(const char *name) const {
		const int j = Find(name);
		// The pointer into the list stays valid because joints are appended only in the
		// constructor.
		return j < 0 ? nullptr : &joints[j];
	}

private:
	int Find(const char *name) const {
		return names.Find(name, [this](int i) { return joints[i].name.Text(); });
	}

	axList<v6JointChannels_t> joints;
	axV6NameTable names;
};

// A channel's value at a frame; 0 for an empty slot.
float ChannelValue(const axMd5V6Channel *c, int f) {
	if (!c || c->keys.Num() == 0) {
		return 0.0f;
	}
	// Outside its range a channel holds its nearest end key. With range 5 10 and five keys, frame
	// 3 reads key 0, frame 7 reads key 2 and frame 12 reads key 4.
	if (f < c->range[0]) {
		return c->keys[0];
	}
	// Widened because subtracting a large negative start from the frame could overflow an int. It
	// is not negative here, as earlier frames have returned.
	const long long k = static_cast<long long>(f) - c->range[0];
	// The key count is tested besides the range, since the parser does not require the two to
	// agree.
	if (f < c->range[1] && k < c->keys.Num()) {
		return c->keys[static_cast<int>(k)];
	}
	return c->keys[c->keys.Num() - 1];
}

}

bool R_ConvertMd5MeshV6(const axMd5MeshV6 &v6, axMd5MeshFile &mesh, int flags, const axVec3 *offset,
	const axMat3 *rotation, float scale) {
	const axMd5ConvertRules rules(flags, offset, rotation, scale);
	mesh.Clear();
	mesh.commandline = rules.CommandLine("Convert from md5mesh v6(2002 E3 demo) file: ");
	if (!BuildJoints(v6, rules, mesh.joints)) {
		mesh.Clear();
		return false;
	}
	const bool transforms = rules.TurnsRoots() || rules.MovesRoots() || rules.Scales();
	axList<axMd5JointTransform> before;
	axList<axMd5JointTransform> after;
	if (transforms) {
		// Taken before TransformJoints changes the joints in place: the old transforms are needed
		// below to find where each weight stood.
		R_Md5BuildJointTransforms(mesh.joints, before);
		TransformJoints(rules, mesh.joints);
		R_Md5BuildJointTransforms(mesh.joints, after);
	}
	mesh.meshes.SetNum(v6.meshes.Num());
	for (int m = 0; m < v6.meshes.Num(); m++) {
		const axMd5V6Mesh &source = v6.meshes[m];
		axMd5Mesh &out = mesh.meshes[m];
		out.shader = source.shader;
		out.verts = source.verts;
		out.tris = source.tris;
		out.weights = source.weights;
		for (axMd5Weight &w : out.weights) {
			// From bone to joint number. The parser has checked the bone number against the bone
			// list, so the transform lookups below stay inside theirs.
			w.joint += rules.FirstJoint();
			if (transforms) {
				// The weight's position is relative to its joint, so it is first brought into
				// model space with the old joint, then converted as a point, and finally expressed
				// relative to the new joint.
				const axVec3 p = rules.Point(before[w.joint].worldOrigin + w.position * before[w.joint].worldAxis);
				w.position = R_Md5WeightPosition(after[w.joint], p);
			}
		}
	}
	return true;
}

bool R_ConvertMd5AnimV6(const axMd5AnimV6 &v6, const axMd5MeshV6 &v6Mesh, axMd5AnimFile &anim,
	const axMd5MeshFile &mesh, int flags, const axVec3 *offset, const axMat3 *rotation, float scale) {
	const axMd5ConvertRules rules(flags, offset, rotation, scale);
	const axV6Channels channels(v6);
	const v6JointChannels_t *bounds = channels.Joint("boundsMin");
	// The x channel of boundsMin serves as the clock: its frame rate and range set those of the
	// whole animation.
	const axMd5V6Channel *clock = bounds ? bounds->slots[SLOT_X] : nullptr;
	if (!clock) {
		axLib::common->Printf("md5anim v6 has no boundsMin x channel\n");
		return false;
	}
	const int frameRate = R_Md5TruncatedInt(clock->framerate);
	if (frameRate < 1) {
		axLib::common->Printf("Invalid frame rate %d in md5anim v6\n", frameRate);
		return false;
	}
	// Widened before the subtraction, which could overflow for the lowest int. An end frame of 31
	// gives 30 frames.
	const long long numFrames = static_cast<long long>(clock->range[1]) - 1;
	// The upper limit ties the count to the keys present, so a large end frame alone cannot ask
	// for a huge animation. With start 0 and 31 keys, 30 frames pass and 32 do not.
	if (numFrames < 1 || numFrames > static_cast<long long>(clock->range[0]) + clock->keys.Num()) {
		axLib::common->Printf("Invalid frame count %lld in md5anim v6\n", numFrames);
		return false;
	}
	// Each joint's channels, looked up once; joint 0 renamed to "origin"
	// reads the first bone's.
	axList<const v6JointChannels_t *> sources;
	sources.SetNum(mesh.joints.Num());
	for (int j = 0; j < mesh.joints.Num(); j++) {
		const char *name = mesh.joints[j].name.Text();
		if (j == 0 && rules.RenameOrigin() && v6Mesh.bones.Num() > 0) {
			name = v6Mesh.bones[0].name.Text();
		}
		sources[j] = channels.Joint(name);
		// An added origin joint has no bone behind it, so its lack of channels is not worth a
		// warning.
		if (!sources[j] && j >= rules.FirstJoint()) {
			axLib::common->Warning("Joint '%s' has no channels", name);
		}
	}
	R_Md5AnimStart(anim, mesh, rules.CommandLine("Convert from md5anim v6(2002 E3 demo) file: "), frameRate,
		static_cast<int>(numFrames));
	R_Md5AnimConvertFrames(anim, mesh, rules, [&sources](int f, int j, axVec3 &t, axQuat &q) {
		const v6JointChannels_t *c = sources[j];
		// Without channels, t and q keep the values R_Md5AnimConvertFrames passed in.
		if (!c) {
			return;
		}
		t.Set(ChannelValue(c->slots[SLOT_X], f), ChannelValue(c->slots[SLOT_Y], f), ChannelValue(c->slots[SLOT_Z], f));
		const axAngles angles(ChannelValue(c->slots[SLOT_PITCH], f), ChannelValue(c->slots[SLOT_YAW], f),
			ChannelValue(c->slots[SLOT_ROLL], f));
		// The rules take the source rotation whose conjugate is the md5 one.
		q = angles.ToQuat().Inverse();
	});
	return true;
}
