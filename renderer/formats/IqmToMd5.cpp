// An IQM skeleton, meshes and animations converted into md5 records.
#include "renderer/formats/IqmToMd5.h"

#include <cmath>

#include "framework/Common.h"
#include "renderer/formats/IqmModel.h"
#include "renderer/formats/Md5ConvertCommon.h"
#include "renderer/formats/VertexMap.h"

namespace {

// Converts a loaded IQM model into md5 mesh and animation records. The mesh conversion stores the
// joints first, builds their transforms, and then adds vertexes as triangles first name them, with
// weights expressed through those transforms. The animation conversion needs the resulting mesh,
// whose joint count must match, and decodes the packed frame values joint by joint. Both shift IQM
// joint numbers by options.FirstJoint(), and both rely on the index checks made when the model was
// loaded.
const char *TextOrEmpty(const axIqmModel &model, uint32_t offset) {
	const char *text = model.GetText(offset);
	return text ? text : "";
}

// The mesh's first new vertex from IQM vertex v; false when it has no weight.
bool AddVertex(const axIqmModel &model, const axMd5ConvertRules &options,
	const axList<axMd5JointTransform> &transforms, axMd5Mesh &mesh, int v) {
	const iqmByte4_t &indexes = model.blendIndexes[v];
	const iqmByte4_t &bytes = model.blendWeights[v];
	int used[4];
	int numUsed = 0;
	for (int slot = 0; slot < 4; slot++) {
		if (bytes.v[slot] != 0) {
			// Slots with weight are packed to the front: weights 0, 200, 0, 55 give used = {1, 3}
			// and numUsed = 2.
			used[numUsed++] = slot;
		}
	}
	if (numUsed == 0) {
		axLib::common->Warning("wedge weight num is zero in wedge '%d'", v);
		return false;
	}
	// Every bone is checked before anything is appended, so a refused vertex leaves the mesh's
	// vertexes and weights as they were.
	for (int k = 0; k < numUsed; k++) {
		if (!R_Md5IndexInRange("iqm", "blend", indexes.v[used[k]], model.joints.Num())) {
			return false;
		}
	}
	axMd5Vert vert;
	if (v < model.texCoords.Num()) {
		vert.st = model.texCoords[v];
	}
	// This has to be taken before R_Md5AppendWeight runs below, as it marks where this vertex's
	// weights begin.
	vert.firstWeight = mesh.weights.Num();
	vert.numWeights = numUsed;
	axGrowForAppend(mesh.verts, 1024);
	mesh.verts.Append(vert);
	const axVec3 p = options.Point(model.positions[v]);
	float sum = 0.0f;
	for (int k = 0; k < numUsed; k++) {
		const int index = indexes.v[used[k]];
		float bias = bytes.v[used[k]] * (1.0f / 255.0f);
		// A lone bone gets the full weight whatever its byte says; a byte of 200 would otherwise
		// give about 0.78. With several bones the bytes are used as they are, and a short sum only
		// brings a warning.
		if (numUsed == 1) {
			bias = 1.0f;
			if (bytes.v[used[k]] != 255) {
				axLib::common->Warning("Vertex '%d' only 1 bone '%s' but weight is not 1 '%u'", v,
					TextOrEmpty(model, model.joints[index].name), static_cast<unsigned>(bytes.v[used[k]]));
			}
		}
		sum += bias;
		R_Md5AppendWeight(mesh, transforms, index + options.FirstJoint(), bias, p);
	}
	if (R_Md5WeightSumShort(sum)) {
		axLib::common->Warning("Vertex '%d' weight sum is less than 1.0: %f", v, sum);
	}
	return true;
}

// The values of mask bits 0 to 8 (version 1) or 0 to 9 (version 2) a pose reads per frame.
int PoseValues(const iqmPose_t &pose, bool v1) {
	int count = 0;
	// Version 2 has a bit for the rotation's w at 6, which moves scale to bits 7 to 9; in version
	// 1 scale is bits 6 to 8. A mask of 0x3f counts 6 in either.
	for (int bit = 0; bit < (v1 ? 9 : 10); bit++) {
		count += (pose.mask >> bit) & 1;
	}
	return count;
}

// Every pose the joints read and every frame value the anim reads lie inside their lists.
bool AnimInsideFrames(const axIqmModel &model, const iqmAnim_t &anim, const char *name) {
	const bool v1 = model.header.version == 1;
	long long values = 0;
	for (int i = 0; i < model.joints.Num() && i < model.poses.Num(); i++) {
		values += PoseValues(model.poses[i], v1);
	}
	// The sum is widened because first_frame + num_frames can exceed 32 bits.
	const unsigned long long end = static_cast<unsigned long long>(anim.first_frame) + anim.num_frames;
	const unsigned long long channels = model.header.num_framechannels;
	// The joints together may not use more values than one frame holds, and the last frame must
	// end inside the list: first 10, count 20 and 12 channels need 30 * 12 = 360 values.
	if (model.poses.Num() < model.joints.Num() || values > static_cast<long long>(channels) ||
		end > model.header.num_frames || end * channels > static_cast<unsigned long long>(model.frames.Num())) {
		axLib::common->Printf("Animation '%s' reads past the frame data\n", name);
		return false;
	}
	return true;
}

}

bool IQM_ConvertMd5Mesh(const axIqmModel &model, axMd5MeshFile &mesh, int flags, const axVec3 *offset,
	const axMat3 *rotation, float scale) {
	const axMd5ConvertRules options(flags, offset, rotation, scale);
	mesh.commandline = options.CommandLine("Convert from iqm file: ");
	options.StartJoints(mesh.joints, model.joints.Num());
	bool rootSeen = false;
	// Loading guarantees that a parent precedes its children, so it is already stored when a child
	// is reached.
	for (int k = 0; k < model.joints.Num(); k++) {
		const iqmJoint_t &source = model.joints[k];
		const int j = k + options.FirstJoint();
		axMd5Joint &joint = mesh.joints[j];
		joint.name = TextOrEmpty(model, source.name);
		options.SetParent(joint, k, source.parent < 0 ? -1 : source.parent, rootSeen);
		axVec3 t(source.translate[0], source.translate[1], source.translate[2]);
		axQuat q(source.rotate[0], source.rotate[1], source.rotate[2], source.rotate[3]);
		if (source.parent < 0) {
			options.RootTransform(t, q);
		}
		options.StoreJoint(mesh.joints, j, t, q);
	}
	// The transforms are built only after the loop has stored all joints, since a vertex may be
	// bound to whichever joint it names.
	axList<axMd5JointTransform> transforms;
	R_Md5BuildJointTransforms(mesh.joints, transforms);

	const int numVerts = model.positions.Num();
	// AddVertex indexes both blend lists without a check of its own. A model loaded as
	// IQM_READ_STATIC has geometry but no blend data and stops here.
	if (model.meshes.Num() > 0 && (model.blendIndexes.Num() < numVerts || model.blendWeights.Num() < numVerts)) {
		axLib::common->Printf("iqm: the model has no blend data for its vertexes\n");
		return false;
	}
	mesh.meshes.SetNum(model.meshes.Num());
	axVertexMap map;
	for (int m = 0; m < model.meshes.Num(); m++) {
		const iqmMesh_t &source = model.meshes[m];
		axMd5Mesh &out = mesh.meshes[m];
		out.shader = TextOrEmpty(model, source.material);
		out.tris.SetNum(source.num_triangles);
		// Vertex numbers are local to an md5 mesh, so the map restarts for each one; an IQM vertex
		// used by two meshes is added to both.
		map.Start(static_cast<int>(source.num_vertexes));
		for (uint32_t t = 0; t < source.num_triangles; t++) {
			const iqmTriangle_t &tri = model.triangles[source.first_triangle + t];
			for (int c = 0; c < 3; c++) {
				const int v = static_cast<int>(tri.vertex[c]);
				int index = map.Find(v);
				// Triangles (5, 6, 7) and (7, 6, 8) become (0, 1, 2) and (2, 1, 3): a vertex is
				// added at its first use and reused later. The corner order stays as in the file.
				if (index < 0) {
					index = out.verts.Num();
					if (!AddVertex(model, options, transforms, out, v)) {
						return false;
					}
					map.Add(v, index);
				}
				out.tris[t].indexes[c] = index;
			}
		}
	}
	return true;
}

bool IQM_ConvertMd5Anim(const axIqmModel &model, axMd5AnimFile &anim, const axMd5MeshFile &mesh, unsigned animIndex,
	int flags, const axVec3 *offset, const axMat3 *rotation, float scale) {
	// The list is tested as well as the header count, because a load at a lower level leaves it
	// empty while the header still gives a number.
	if (animIndex >= model.header.num_anims || animIndex >= static_cast<unsigned>(model.anims.Num())) {
		return false;
	}
	const iqmAnim_t &source = model.anims[animIndex];
	const char *name = TextOrEmpty(model, source.name);
	const axMd5ConvertRules options(flags, offset, rotation, scale);
	// The frame count is capped at the largest int so that a huge unsigned value cannot turn
	// negative in the call.
	if (!R_Md5AnimHasFrames(name, static_cast<int>(source.num_frames > 0x7fffffff ? 0x7fffffff : source.num_frames)) ||
		!AnimInsideFrames(model, source, name)) {
		return false;
	}
	// The callback below turns a mesh joint number straight into a pose index, which holds only
	// when the counts agree.
	if (mesh.joints.Num() != model.joints.Num() + options.FirstJoint()) {
		axLib::common->Printf("Animation '%s' does not match the mesh's %d joints\n", name, mesh.joints.Num());
		return false;
	}
	R_Md5AnimStart(anim, mesh, options.CommandLine("Convert from iqm file: "), R_Md5FrameRate(source.framerate),
		static_cast<int>(source.num_frames));
	const bool v1 = model.header.version == 1;
	const uint32_t channels = model.header.num_framechannels;
	// The frame's values are consumed joint after joint, in joint order.
	const uint16_t *values = nullptr;
	R_Md5AnimConvertFrames(anim, mesh, options, [&](int f, int j, axVec3 &t, axQuat &q) {
		// The pointer is reset at the first joint of each frame: first_frame 10, f 2 and 12
		// channels start at value 144.
		if (j == options.FirstJoint()) {
			values = &model.frames[(source.first_frame + f) * channels];
		}
		const iqmPose_t &pose = model.poses[j - options.FirstJoint()];
		float c[7];
		for (int i = 0; i < 6; i++) {
			c[i] = pose.channeloffset[i];
			// Only a channel with its mask bit set has a value in the frame; others keep their
			// offset. Offset 1, scale 0.01 and a stored 250 give 3.5.
			if (pose.mask & (1u << i)) {
				c[i] += *values++ * pose.channelscale[i];
			}
		}
		t.Set(c[0], c[1], c[2]);
		// This w stands for version 1; version 2 replaces it below with its own channel.
		q.Set(c[3], c[4], c[5], std::sqrt(std::fabs(1.0f - c[3] * c[3] - c[4] * c[4] - c[5] * c[5])));
		if (!v1) {
			c[6] = pose.channeloffset[6];
			if (pose.mask & (1u << 6)) {
				c[6] += *values++ * pose.channelscale[6];
			}
			q.w = c[6];
		}
		// Scale is not converted, but its values must still be stepped over, or the next joint
		// would start reading in the wrong place.
		for (int bit = v1 ? 6 : 7; bit < (v1 ? 9 : 10); bit++) {
			values += (pose.mask >> bit) & 1;
		}
	});
	return true;
}

bool IQM_ConvertMd5AnimByName(const axIqmModel &model, axMd5AnimFile &anim, const axMd5MeshFile &mesh,
	const char *animName, int flags, const axVec3 *offset, const axMat3 *rotation, float scale) {
	for (int i = 0; i < model.anims.Num(); i++) {
		const char *name = model.GetText(model.anims[i].name);
		// Case is ignored and the first match decides: if its conversion fails, later animations
		// of the same name are not tried.
		if (name && axStr::CompareNoCase(name, animName) == 0) {
			return IQM_ConvertMd5Anim(model, anim, mesh, static_cast<unsigned>(i), flags, offset, rotation, scale);
		}
	}
	axLib::common->Warning("Animation '%s' not found in iqm", animName);
	return false;
}
