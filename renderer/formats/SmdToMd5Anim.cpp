// An SMD model's skeleton frames converted into an md5anim.
#include "framework/Common.h"
#include "lib/core/HashTable.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/formats/SmdToMd5.h"

// Turns SMD skeleton frames into the frames of an md5anim whose joints are those of an already
// converted mesh. Joint names are first matched to node positions, then every frame is checked for
// the poses those matches will read, and only then is the anim started and filled. The callback
// given to the frame conversion fetches a joint's pose through that match.
bool SMD_ConvertMd5Anim(const axSmdModel &smd, axMd5AnimFile &anim, const axMd5MeshFile &mesh, int flags,
	const axVec3 *offset, const axMat3 *rotation, float scale) {
	if (!smd.HasSkeleton()) {
		axLib::common->Warning("No frames in smd");
		return false;
	}
	const axMd5ConvertRules options(flags, offset, rotation, scale);
	// The node of every joint's name, a later node of a name replacing the
	// earlier one; -1 where a joint falls back to frame 0's pose at its index.
	axHashTable<int> positions;
	for (int i = 0; i < smd.nodes.Num(); i++) {
		positions.Set(smd.nodes[i].name.Text(), i);
	}
	const int numJoints = mesh.joints.Num();
	axList<int> nodeOfJoint;
	nodeOfJoint.SetNum(numJoints);
	int needs = 0;
	int frame0Needs = 0;
	for (int k = options.FirstJoint(); k < numJoints; k++) {
		const char *name = mesh.joints[k].name.Text();
		// Looks joint 0 up under node 0's own name instead of the one the mesh carries.
		if (k == 0 && options.RenameOrigin() && smd.nodes.Num() > 0) {
			name = smd.nodes[0].name.Text();
		}
		const int *node = positions.Get(name);
		nodeOfJoint[k] = node ? *node : -1;
		if (node) {
			// The highest pose index used, plus one: nodes 0, 4 and 2 need 5 poses.
			needs = *node + 1 > needs ? *node + 1 : needs;
		} else {
			axLib::common->Warning("Bone not found: %s", name);
			// An unmatched joint reads frame 0 in every frame, so it raises the need of that frame
			// alone. With a first joint of 1, joint 3 reads pose 2 and needs 3 poses.
			const int fallback = k - options.FirstJoint() + 1;
			frame0Needs = fallback > frame0Needs ? fallback : frame0Needs;
		}
	}
	for (int f = 0; f < smd.frames.Num(); f++) {
		const int frameNeeds = f == 0 && frame0Needs > needs ? frame0Needs : needs;
		if (smd.frames[f].poses.Num() < frameNeeds) {
			axLib::common->Printf("smd frame %d has %d poses, needs %d\n", f, smd.frames[f].poses.Num(), frameNeeds);
			return false;
		}
	}
	R_Md5AnimStart(anim, mesh, options.CommandLine("Convert from source smd file: "), MD5CONVERT_DEFAULT_FRAME_RATE,
		smd.frames.Num());
	R_Md5AnimConvertFrames(anim, mesh, options, [&](int f, int k, axVec3 &t, axQuat &q) {
		const smdBonePose_t &pose = nodeOfJoint[k] >= 0 ? smd.frames[f].poses[nodeOfJoint[k]]
													   : smd.frames[0].poses[k - options.FirstJoint()];
		t = pose.position;
		q = SMD_RotationToQuat(pose.rotation.x, pose.rotation.y, pose.rotation.z);
	});
	return true;
}
