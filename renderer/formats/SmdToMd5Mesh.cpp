// An SMD skeleton and triangles converted into an md5mesh, equal vertexes
// shared.
#include <cstdint>
#include <cstring>

#include "framework/Common.h"
#include "lib/core/HashIndex.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/SmdModel.h"
#include "renderer/formats/SmdToMd5.h"

namespace {

// The bits of a float, with -0 taken as 0 since the two compare equal.
uint32_t FloatKey(float value) {
	// Adding +0 turns -0 into +0 and leaves other numbers alone. Without it two vertexes that
	// compare equal could get different keys and miss each other in the hash.
	const float folded = value + 0.0f;
	uint32_t bits;
	std::memcpy(&bits, &folded, sizeof(bits));
	return bits;
}

// A key over everything two shared vertexes have equal; the normal is not
// compared.
int VertexKey(const smdVertex_t &v) {
	// Vertexes that SameVertex accepts must get the same key, so a field may be hashed here only
	// if it is compared there. The unsigned arithmetic wraps on overflow by definition.
	uint32_t key = static_cast<uint32_t>(v.node) * 31u + static_cast<uint32_t>(v.weights.Num());
	for (float f : {v.position.x, v.position.y, v.position.z, v.s, v.t}) {
		key = (key * 16777619u) ^ FloatKey(f);
	}
	for (int i = 0; i < v.weights.Num(); i++) {
		key = (key * 16777619u) ^ (static_cast<uint32_t>(v.weights[i].node) * 7u + FloatKey(v.weights[i].weight));
	}
	// Dropping the top bit keeps the key from turning negative as an int.
	return static_cast<int>(key & 0x7fffffffu);
}

// Compares exactly, without a tolerance. Weights are compared in order, so the same pairs listed
// differently make another vertex.
bool SameVertex(const smdVertex_t &a, const smdVertex_t &b) {
	if (a.node != b.node || a.position.x != b.position.x || a.position.y != b.position.y ||
		a.position.z != b.position.z || a.s != b.s || a.t != b.t || a.weights.Num() != b.weights.Num()) {
		return false;
	}
	for (int i = 0; i < a.weights.Num(); i++) {
		if (a.weights[i].node != b.weights[i].node || a.weights[i].weight != b.weights[i].weight) {
			return false;
		}
	}
	return true;
}

// Nodes whose parents lie before them, and vertexes whose bones are nodes.
bool CheckIndexes(const axSmdModel &smd) {
	// A parent is taken as a position in the node list, whatever the node's own index says. Node 0
	// can only have -1, and node 3 can have -1 to 2. This order lets ConvertNodes work in a single
	// pass.
	for (int i = 0; i < smd.nodes.Num(); i++) {
		const int parent = smd.nodes[i].parent;
		if (parent < -1 || parent >= i) {
			axLib::common->Printf("smd node %d has bad parent %d\n", i, parent);
			return false;
		}
	}
	for (int i = 0; i < smd.triangles.Num(); i++) {
		for (const smdVertex_t &v : smd.triangles[i].vertexes) {
			if (!R_Md5IndexInRange("smd", "vertex bone", v.node, smd.nodes.Num())) {
				return false;
			}
			for (int k = 0; k < v.weights.Num(); k++) {
				if (!R_Md5IndexInRange("smd", "link bone", v.weights[k].node, smd.nodes.Num())) {
					return false;
				}
			}
		}
	}
	return true;
}

// Pairs node i with pose i of the first frame and writes joint i plus the first joint's number. It
// relies on the caller having checked that there is a pose for each node and that parents come
// first.
void ConvertNodes(const axSmdModel &smd, const axMd5ConvertRules &options, axList<axMd5Joint> &joints) {
	const axList<smdBonePose_t> &poses = smd.FirstFramePoses();
	options.StartJoints(joints, poses.Num());
	bool rootSeen = false;
	for (int i = 0; i < smd.nodes.Num(); i++) {
		const smdNode_t &node = smd.nodes[i];
		const int j = i + options.FirstJoint();
		axMd5Joint &joint = joints[j];
		joint.name = node.name;
		options.SetParent(joint, i, node.parent, rootSeen);
		axVec3 t = poses[i].position;
		axQuat q = SMD_RotationToQuat(poses[i].rotation.x, poses[i].rotation.y, poses[i].rotation.z);
		// Only roots take the model-wide transform. Other poses are relative to their parent and
		// would get it twice.
		if (node.parent < 0) {
			options.RootTransform(t, q);
		}
		options.StoreJoint(joints, j, t, q);
	}
}

// The weights of a new vertex; their count.
int AddWeights(const axSmdModel &smd, const axMd5ConvertRules &options,
	const axList<axMd5JointTransform> &transforms, const smdVertex_t &v, axMd5Mesh &mesh) {
	const axVec3 p = options.Point(v.position);
	// The file's bone numbers count nodes, while the mesh counts joints: with a first joint of 1,
	// bone 4 becomes joint 5.
	const auto append = [&](int bone, float bias) { R_Md5AppendWeight(mesh, transforms, bone + options.FirstJoint(), bias, p); };
	if (v.weights.Num() == 0) {
		axLib::common->Warning("vertex weight num is zero in triangle");
		append(v.node, 1.0f);
		return 1;
	}
	float sum = 0.0f;
	for (int k = 0; k < v.weights.Num(); k++) {
		float bias = v.weights[k].weight;
		// A lone weight is raised or lowered to 1, so 0.5 becomes 1. Several weights keep their
		// values, and a short sum is only reported below.
		if (v.weights.Num() == 1 && bias != 1.0f) {
			axLib::common->Warning("vertex only 1 bone '%s' but weight is not 1 '%f'",
				smd.nodes[v.weights[k].node].name.Text(), bias);
			bias = 1.0f;
		}
		sum += bias;
		append(v.weights[k].node, bias);
	}
	if (R_Md5WeightSumShort(sum)) {
		axLib::common->Warning("weight sum is less than 1.0: %f", sum);
	}
	return v.weights.Num();
}

}

bool R_ConvertSMDToMD5Mesh(const axSmdModel &smd, axMd5MeshFile &mesh, int flags, const axVec3 *offset,
	const axMat3 *rotation, float scale) {
	// Joints are sized by the first frame's poses and set by the nodes.
	if (!smd.HasSkeleton() || smd.FirstFramePoses().Num() < smd.nodes.Num()) {
		axLib::common->Warning("Invalid skeleton in smd");
		return false;
	}
	if (!smd.HasTriangles()) {
		axLib::common->Warning("No triangles in smd");
		return false;
	}
	if (!CheckIndexes(smd)) {
		return false;
	}
	// Writing to mesh starts after this line. A new check that can refuse the model belongs above
	// it, or a failure would leave a half-filled record.
	const axMd5ConvertRules options(flags, offset, rotation, scale);
	mesh.commandline = options.CommandLine("Convert from source smd file: ");
	ConvertNodes(smd, options, mesh.joints);
	axList<axMd5JointTransform> transforms;
	// Needs the finished joints, and has to precede the meshes because AddWeights passes these
	// transforms on for each weight.
	R_Md5BuildJointTransforms(mesh.joints, transforms);

	axList<axList<const smdTriangle_t *>> groups;
	axList<axStr> names;
	smd.GroupTrianglesByMaterial(groups, names);
	mesh.meshes.SetNum(groups.Num());
	axHashIndex hash;
	axList<const smdVertex_t *> used;
	for (int g = 0; g < groups.Num(); g++) {
		axMd5Mesh &out = mesh.meshes[g];
		out.shader = names[g];
		out.tris.SetNum(groups[g].Num());
		// At worst no corner is shared, which makes three vertexes per triangle. The hash size
		// doubles from 1024 until it covers that or reaches 1 << 20: 500 triangles give 1500
		// corners and a size of 2048.
		const int capacity = 3 * groups[g].Num();
		int size = 1024;
		while (size < capacity && size < (1 << 20)) {
			size <<= 1;
		}
		// Emptied for each material, since every mesh numbers its vertexes from 0 and shares none
		// with another.
		hash.Clear(size, capacity);
		used.SetNum(0, false);
		for (int t = 0; t < groups[g].Num(); t++) {
			for (int c = 0; c < 3; c++) {
				const smdVertex_t &v = groups[g][t]->vertexes[c];
				const int key = VertexKey(v);
				// The oldest equal vertex, as a search from the front finds it;
				// a vertex is only added when none is equal, so there is one.
				int index = -1;
				// Entries on one chain may have different keys, so SameVertex makes the decision.
				for (int k = hash.First(key); k != -1; k = hash.Next(k)) {
					if (SameVertex(*used[k], v)) {
						index = k;
						break;
					}
				}
				if (index < 0) {
					index = out.verts.Num();
					axMd5Vert vert;
					vert.st.Set(v.s, v.t);
					// Read before AddWeights appends. With 10 weights in the mesh, a vertex with 2
					// gets firstWeight 10, and the next new one starts at 12.
					vert.firstWeight = out.weights.Num();
					vert.numWeights = AddWeights(smd, options, transforms, v, out);
					axGrowForAppend(out.verts, 1024);
					out.verts.Append(vert);
					axGrowForAppend(used, 1024);
					// Position k here must be the source of out.verts[k], as the hash stores that
					// one number for both. The pointers refer into smd, which is not changed
					// during the conversion.
					used.Append(&v);
					hash.Add(key, index);
				}
				out.tris[t].indexes[c] = index;
			}
		}
	}
	return true;
}
