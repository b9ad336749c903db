// A PSK skeleton and its meshes converted into an md5mesh.
#include "framework/Common.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/PskModel.h"
#include "renderer/formats/PskToMd5.h"
#include "renderer/formats/VertexMap.h"

namespace {

// The file's bone rotation (x, y, z, w); the reader keeps w first.
axQuat BoneRotation(const pskBone_t &bone) {
	return axQuat(bone.orientation[1], bone.orientation[2], bone.orientation[3], bone.orientation[0]);
}

// Joints in model space; false for a parent that is not an earlier bone.
bool ConvertBones(const axPskModel &psk, const axMd5ConvertRules &options, axList<axMd5Joint> &joints) {
	const int numBones = psk.bones.Num();
	// Must come before the loop, which fills the joints by index.
	options.StartJoints(joints, numBones);
	for (int i = 0; i < numBones; i++) {
		const pskBone_t &bone = psk.bones[i];
		// Bone i lands at a joint shifted by FirstJoint, so anything that names a bone must add
		// the same shift.
		const int j = i + options.FirstJoint();
		axMd5Joint &joint = joints[j];
		joint.name = bone.name;
		bool root = true;
		// The first bone is a root whatever parent the file gives it.
		if (i == 0) {
			joint.parent = -1;
			if (options.RenameOrigin()) {
				joint.name = "origin";
			}
		} else if (bone.parentIndex < 0) {
			axLib::common->Warning("Has more root bone: %d", i);
			// A further root hangs under joint 0 in either case: without an added origin that is
			// the first bone, and with one the -1 is raised to 0 below.
			joint.parent = options.AddOrigin() ? -1 : 0;
		} else if (bone.parentIndex >= i) {
			// A parent at or after its child has no stored values to carry it.
			axLib::common->Warning("R_LoadPSK: '%d' has bone '%s' with bad parent index %i while numBones is %i", i,
				bone.name, bone.parentIndex, numBones);
			return false;
		} else {
			joint.parent = bone.parentIndex;
			root = false;
		}
		if (options.AddOrigin()) {
			// Makes room for the added origin in front: the first bone goes from -1 to 0, and a
			// bone with parent 1 gets parent 2.
			joint.parent++;
		}
		const axQuat file = BoneRotation(bone);
		axVec3 t(bone.position[0], bone.position[1], bone.position[2]);
		// StoreJoint takes the rotation whose conjugate is the orientation.
		axQuat q(-file.x, -file.y, -file.z, file.w);
		if (root) {
			// The first bone keeps the signs of x and z and negates only y. Later roots use the
			// full conjugate, as child bones do.
			q = i == 0 ? axQuat(file.x, -file.y, file.z, file.w) : axQuat(-file.x, -file.y, -file.z, file.w);
			// Applied to roots only; children are stored relative to a parent that already carries
			// it.
			options.RootTransform(t, q);
		}
		// Comes last because the joint's parent must be final by now. The test above ensures that
		// a parent bone is stored before its children.
		options.StoreJoint(joints, j, t, q);
	}
	return true;
}

}

// Joints are built first, since vertex weights are expressed through their transforms. The weights
// are then indexed by point, and each material group becomes one mesh. A false return can leave
// joints and meshes partly filled, so the caller must drop the record.
bool R_LoadPSK(const axPskModel &psk, axMd5MeshFile &mesh, int flags, const axVec3 *offset, const axMat3 *rotation,
	float scale) {
	const axMd5ConvertRules options(flags, offset, rotation, scale);
	mesh.commandline = options.CommandLine("Convert from unreal psk file: ");
	if (!ConvertBones(psk, options, mesh.joints)) {
		return false;
	}
	// The passes below use these indexes to address lists directly, so they are checked before any
	// is used.
	for (int i = 0; i < psk.weights.Num(); i++) {
		if (!R_Md5IndexInRange("psk", "weight bone", psk.weights[i].boneIndex, psk.bones.Num()) ||
			!R_Md5IndexInRange("psk", "weight point", psk.weights[i].pointIndex, psk.points.Num())) {
			return false;
		}
	}
	axList<axMd5JointTransform> transforms;
	R_Md5BuildJointTransforms(mesh.joints, transforms);

	// The positive raw weights of every point, in raw-weight order, so that a
	// wedge finds its own without searching them all.
	axList<int> pointStart;
	// One entry more than there are points, so that point p owns the range from pointStart[p] to
	// pointStart[p + 1]. With three points and weights on points 0, 2 and 2, the counts 0, 1, 0, 2
	// add up to 0, 1, 1, 3: point 1 has none and point 2 has entries 1 and 2.
	pointStart.SetNum(psk.points.Num() + 1);
	for (int i = 0; i < pointStart.Num(); i++) {
		pointStart[i] = 0;
	}
	for (int i = 0; i < psk.weights.Num(); i++) {
		if (psk.weights[i].weight > 0.0f) {
			pointStart[psk.weights[i].pointIndex + 1]++;
		}
	}
	for (int i = 1; i < pointStart.Num(); i++) {
		pointStart[i] += pointStart[i - 1];
	}
	axList<int> pointWeights;
	pointWeights.SetNum(pointStart[pointStart.Num() - 1]);
	// A copy serves as the write cursor, because pointStart is still needed unmoved to find the
	// ranges.
	axList<int> filled = pointStart;
	for (int i = 0; i < psk.weights.Num(); i++) {
		// Must be the same test as in the counting pass, or the entries would overrun their
		// ranges.
		if (psk.weights[i].weight > 0.0f) {
			pointWeights[filled[psk.weights[i].pointIndex]++] = i;
		}
	}

	axList<axList<const pskFace_t *>> groups;
	axList<axStr> names;
	psk.GroupFacesByMaterial(groups, names);
	mesh.meshes.SetNum(groups.Num());
	axVertexMap map;
	for (int g = 0; g < groups.Num(); g++) {
		axMd5Mesh &out = mesh.meshes[g];
		out.shader = names[g];
		out.tris.SetNum(groups[g].Num());
		// Restarted for each group, as vertex numbers are local to a mesh. A wedge used under two
		// materials gets a vertex in both.
		map.Start(groups[g].Num());
		for (int f = 0; f < groups[g].Num(); f++) {
			const pskFace_t &face = *groups[g][f];
			for (int c = 0; c < 3; c++) {
				const int w = static_cast<int>(face.wedgeIndex[c]);
				int index = map.Find(w);
				// Only the first use of a wedge in this group makes a vertex and its weights;
				// later corners reuse the number found.
				if (index < 0) {
					const pskWedge_t &wedge = psk.wedges[w];
					const int first = pointStart[wedge.pointIndex];
					const int count = pointStart[wedge.pointIndex + 1] - first;
					// More than four positive weights on a point fail the whole conversion; none
					// are dropped or merged.
					if (count > 4) {
						axLib::common->Warning("wedge weight num is overflow in wedge '%d': %d", w, count);
						return false;
					}
					if (count == 0) {
						axLib::common->Warning("wedge weight num is zero in wedge '%d'", w);
						return false;
					}
					index = out.verts.Num();
					axMd5Vert vert;
					vert.st.Set(wedge.u, wedge.v);
					// Taken before the weights are appended, so it is the index of this vertex's
					// first one.
					vert.firstWeight = out.weights.Num();
					vert.numWeights = count;
					axGrowForAppend(out.verts, 1024);
					out.verts.Append(vert);
					map.Add(w, index);
					const axVec3 p = options.Point(psk.points[wedge.pointIndex]);
					float sum = 0.0f;
					for (int k = 0; k < count; k++) {
						const pskWeight_t &raw = psk.weights[pointWeights[first + k]];
						float bias = raw.weight;
						// A single weight has to carry the whole vertex, so 0.8 is raised to 1.
						// Several weights are kept as stored and not rescaled.
						if (count == 1 && bias != 1.0f) {
							axLib::common->Warning("wedge '%d' only 1 bone '%s' but weight is not 1 '%f'", w,
								psk.bones[raw.boneIndex].name, bias);
							bias = 1.0f;
						}
						sum += bias;
						R_Md5AppendWeight(out, transforms, raw.boneIndex + options.FirstJoint(), bias, p);
					}
					// A short sum only warns. It is taken after the correction above, so a single
					// weight adds exactly 1.
					if (R_Md5WeightSumShort(sum)) {
						axLib::common->Warning("wedge '%d' weight sum is less than 1.0: %f", w, sum);
					}
				}
				out.tris[f].indexes[c] = index;
			}
		}
	}
	return true;
}
