// A glTF skin and its mesh primitives converted into an md5mesh.
#include "framework/Common.h"
#include "lib/core/HashTable.h"
#include "renderer/formats/GltfModel.h"
#include "renderer/formats/GltfToMd5.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/VertexMap.h"

namespace {

// The buffer number for the warnings, -1 when the accessor has no buffer view.
int BufferOf(const gltfAccessorView_t &view) {
	return view.bufferView ? view.bufferView->buffer : -1;
}

// Joints in model space; false for a joint listed before its parent.
bool ConvertSkin(const axGltfModel &model, const gltfSkin_t &skin, const axMd5ConvertRules &options,
	axList<axMd5Joint> &joints) {
	options.StartJoints(joints, skin.joints.Num());
	axHashTable<int> jointOfName;
	for (int k = 0; k < skin.joints.Num(); k++) {
		// The value is the joint's position in the skin's list, not its node index, so it can be
		// compared with k below.
		jointOfName.Set(model.nodes[skin.joints[k]].name.Text(), k);
	}
	for (int k = 0; k < skin.joints.Num(); k++) {
		const int nodeIndex = skin.joints[k];
		const gltfNode_t &node = model.nodes[nodeIndex];
		// Records are shifted by the joints placed ahead of the skin: with FirstJoint at 1, skin
		// joint 3 is stored as record 4.
		const int j = k + options.FirstJoint();
		axMd5Joint &joint = joints[j];
		joint.name = node.name;
		bool root = true;
		// The skin's first joint is taken as the root without looking up its parent node. It hangs
		// under the added origin, or has parent -1 when none is added.
		if (k == 0) {
			joint.parent = options.AddOrigin() ? 0 : -1;
			if (options.RenameOrigin()) {
				joint.name = "origin";
			}
		} else {
			const char *parentName = model.FindParentName(nodeIndex);
			const int *parent = parentName ? jointOfName.Get(parentName) : nullptr;
			// A parent's record must be stored before its child's. A joint at 2 whose parent is at
			// 5 ends the conversion, as does one that finds itself as its parent.
			if (parent && *parent >= k) {
				axLib::common->Printf("Skin joint %d is listed before its parent\n", k);
				return false;
			}
			if (parent) {
				joint.parent = *parent + options.FirstJoint();
				root = false;
			} else {
				axLib::common->Warning("Has more root bone: %d", nodeIndex);
				// A further root is kept under record 0. Its root flag stays true, so it gets the
				// root transform as well.
				joint.parent = 0;
			}
		}
		axVec3 t(node.translation[0], node.translation[1], node.translation[2]);
		axQuat q(node.rotation[0], node.rotation[1], node.rotation[2], node.rotation[3]);
		if (root) {
			options.RootTransform(t, q);
		}
		options.StoreJoint(joints, j, t, q);
	}
	return true;
}

// The views a primitive reads; false, after its warning, for one skipped.
struct primitiveViews_t {
	gltfAccessorView_t indexes, positions, joints, texCoords, weights;

	// Positions, indices and joints are required, and the primitive is skipped without them.
	// Texture coordinates and weights are optional: they warn only when the primitive names an
	// accessor that does not bind. The joints are bound before the weights because their component
	// count gives the size of a weight element.
	bool Bind(const axGltfModel &model, const gltfPrimitive_t &prim, int p) {
		if (prim.position < 0) {
			axLib::common->Warning("Mesh primitive '%d' no vertex", p);
			return false;
		}
		if (prim.indices < 0) {
			axLib::common->Warning("Mesh primitive '%d' no index", p);
			return false;
		}
		indexes.Bind(&model, prim.indices);
		if (!indexes.data) {
			axLib::common->Warning("Index buffer'%d' is empty", BufferOf(indexes));
			return false;
		}
		positions.Bind(&model, prim.position, 12);
		if (!positions.data) {
			axLib::common->Warning("Vertex buffer'%d' is empty", BufferOf(positions));
			return false;
		}
		joints.Bind(&model, prim.joints);
		if (!joints.data) {
			axLib::common->Warning("Joint buffer'%d' is empty", BufferOf(joints));
			return false;
		}
		texCoords.Bind(&model, prim.texcoords, 8);
		if (prim.texcoords.Num() > 0 && prim.texcoords[0] >= 0 && !texCoords.data) {
			axLib::common->Warning("Texcoord0 buffer'%d' is empty", BufferOf(texCoords));
		}
		// Weights are read as floats, one per joint component.
		weights.Bind(&model, prim.weights, 4 * joints.NumComponents());
		if (prim.weights.Num() > 0 && prim.weights[0] >= 0 && !weights.data) {
			axLib::common->Warning("Weight buffer'%d' is empty", BufferOf(weights));
		}
		return true;
	}

	// The vertexes an index may name: those of every view read.
	int NumVertexes() const {
		// The smallest count wins, so an index below it can be read from every bound view: 100
		// positions and joints with 80 weights allow indices 0 to 79. Optional views that are not
		// bound do not lower it.
		int limit = positions.accessor->count;
		for (const gltfAccessorView_t *view : {&joints, &texCoords, &weights}) {
			if (view->data && view->accessor->count < limit) {
				limit = view->accessor->count;
			}
		}
		return limit;
	}
};

// A new vertex from glTF vertex v; false for a joint outside the skin.
bool AddVertex(const primitiveViews_t &views, const axMd5ConvertRules &options, const axMd5MeshFile &file,
	const axList<axMd5JointTransform> &transforms, axMd5Mesh &mesh, int v) {
	axVec3 p(0.0f, 0.0f, 0.0f);
	views.positions.ReadFloats(v, p.ToFloatPtr(), 3);
	p = options.Point(p);
	axMd5Vert vert;
	views.texCoords.ReadFloats(v, vert.st.ToFloatPtr(), 2);
	int n = views.joints.NumComponents();
	// The two local arrays hold 16 entries, so a larger component count must be cut before the
	// reads.
	n = n > 16 ? 16 : n;
	int joints[16];
	views.joints.ReadInts(v, joints, n);
	float weights[16];
	int used = n;
	if (views.weights.data) {
		views.weights.ReadFloats(v, weights, n);
		// Only the weights ahead of the first zero are used: 0.7, 0.3, 0, 0 gives used = 2.
		for (used = 0; used < n && weights[used] != 0.0f; used++) {
		}
	} else {
		for (int j = 0; j < n; j++) {
			// Without weights the joints share evenly, 0.25 each for four components.
			weights[j] = 1.0f / n;
		}
	}
	// Joint numbers in the file count from the skin's first joint, so joints placed ahead of it
	// are not part of the range. The check covers just the joints in use and comes before the
	// first append, so a failure adds neither a vertex nor a weight.
	const int numSkinJoints = file.joints.Num() - options.FirstJoint();
	for (int j = 0; j < used; j++) {
		if (!R_Md5IndexInRange("gltf", "vertex joint", joints[j], numSkinJoints)) {
			return false;
		}
	}
	// A vertex refers to its weights as one run, so firstWeight is taken before they are appended
	// and nothing else may be appended in between.
	vert.firstWeight = mesh.weights.Num();
	vert.numWeights = used;
	axGrowForAppend(mesh.verts, 1024);
	mesh.verts.Append(vert);
	float sum = 0.0f;
	for (int j = 0; j < used; j++) {
		const int joint = joints[j] + options.FirstJoint();
		float bias = weights[j];
		// A single joint has to carry the whole vertex, so its weight is raised or lowered to 1.
		if (used == 1 && bias != 1.0f) {
			axLib::common->Warning("wedge '%d' only 1 bone '%s' but weight is not 1 '%f'", v,
				file.joints[joint].name.Text(), bias);
			bias = 1.0f;
		}
		sum += bias;
		R_Md5AppendWeight(mesh, transforms, joint, bias, p);
	}
	// A short sum is only reported; the weights are stored as they were read.
	if (R_Md5WeightSumShort(sum)) {
		axLib::common->Warning("Vertex '%d' weight sum is less than 1.0: %f", v, sum);
	}
	return true;
}

}

int GLTF_MeshNodeSkin(const axGltfModel &model) {
	const int meshNode = model.FindMeshNodeInScene();
	if (meshNode < 0) {
		axLib::common->Warning("Can't find mesh node in scene %d", model.scene);
		return -1;
	}
	const int skin = model.nodes[meshNode].skin;
	// The range is checked here, so a caller may index model.skins with a result that is not
	// negative.
	if (skin < 0 || skin >= model.skins.Num()) {
		axLib::common->Warning("Mesh node '%d' no skin", meshNode);
		return -1;
	}
	return skin;
}

bool GLTF_ConvertMd5Mesh(const axGltfModel &model, axMd5MeshFile &mesh, int flags, const axVec3 *offset,
	const axMat3 *rotation, float scale) {
	const int skin = GLTF_MeshNodeSkin(model);
	if (skin < 0) {
		return false;
	}
	const axMd5ConvertRules options(flags, offset, rotation, scale);
	mesh.commandline = options.CommandLine("Convert from khronos gltf/glb file: ");
	if (!ConvertSkin(model, model.skins[skin], options, mesh.joints)) {
		return false;
	}
	axList<axMd5JointTransform> transforms;
	// Needs the finished joints, and must run before the primitives, whose weights are computed
	// from these transforms.
	R_Md5BuildJointTransforms(mesh.joints, transforms);

	// The search gives the same node as in GLTF_MeshNodeSkin, which has already returned for a
	// scene without one.
	const gltfMesh_t &source = model.meshes[model.nodes[model.FindMeshNodeInScene()].mesh];
	axVertexMap map;
	for (int p = 0; p < source.primitives.Num(); p++) {
		const gltfPrimitive_t &prim = source.primitives[p];
		primitiveViews_t views;
		// The mode is tested first, so a primitive that is not made of triangles is skipped
		// without a warning.
		if (prim.mode != GLTF_MODE_TRIANGLES || !views.Bind(model, prim, p)) {
			continue;
		}
		mesh.meshes.Append(axMd5Mesh());
		// Taken after the append, since growing the list may move its elements. No mesh may be
		// appended while this reference is in use.
		axMd5Mesh &out = mesh.meshes[mesh.meshes.Num() - 1];
		out.shader = prim.material >= 0 && prim.material < model.materials.Num() ? model.materials[prim.material] : "";
		const int numVerts = views.NumVertexes();
		const int count = views.indexes.accessor->count;
		// The map is restarted for each primitive, as vertex numbers are local to it. No more
		// vertices can be added than exist or than are named: 24 vertices and 36 indices give 24.
		map.Start(numVerts < count ? numVerts : count);
		// One or two indices left at the end are ignored: with 8 indices the triangles start at 0
		// and 3.
		for (int i = 0; i + 3 <= count; i += 3) {
			int corners[3] = {0, 0, 0};
			views.indexes.ReadIntTriple(i, corners);
			for (int &corner : corners) {
				const int v = corner;
				if (!R_Md5IndexInRange("gltf", "vertex", v, numVerts)) {
					return false;
				}
				corner = map.Find(v);
				if (corner < 0) {
					// The count before the append is the index the new vertex will get. Vertices
					// are therefore stored in order of first use, and one that no triangle names
					// is left out.
					corner = out.verts.Num();
					if (!AddVertex(views, options, mesh, transforms, out, v)) {
						return false;
					}
					map.Add(v, corner);
				}
			}
			axMd5Tri tri;
			tri.indexes[0] = corners[0];
			// The last two corners are swapped, which reverses the winding: corners 4, 5, 6 are
			// stored as 4, 6, 5.
			tri.indexes[1] = corners[2];
			tri.indexes[2] = corners[1];
			axGrowForAppend(out.tris, 1024);
			out.tris.Append(tri);
		}
	}
	return true;
}
