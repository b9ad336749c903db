// Writing the skeletal figure as PSK and PSA, IQM, glTF and SMD files, each by its own rules.
#include "tests/support/SkeletalWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lib/core/Base64.h"
#include "lib/math/Angles.h"
#include "lib/math/Mat3.h"

// Turns one skeletal figure into the bytes or text of several model and animation formats, and
// gathers the results in maps from file name to contents. The binary writers append fields through
// axLittleBytes, so the output does not depend on the host's byte order, and sizes and offsets are
// taken from the buffers already filled. Flatten supplies one vertex list for PSK, IQM and SMD,
// while glTF and md5 keep their vertexes per mesh. Each format applies its own winding, rotation
// sense and root convention, so a change for one must not leak into another.
void axLittleBytes::U16(uint16_t v) {
	U8(static_cast<uint8_t>(v));
	U8(static_cast<uint8_t>(v >> 8));
}

void axLittleBytes::U32(uint32_t v) {
	for (int i = 0; i < 4; i++) {
		U8(static_cast<uint8_t>(v >> (8 * i)));
	}
}

// The float's bit pattern is copied into an integer first, so the shifts in U32 settle the byte
// order on big-endian hosts too. The copy goes through memcpy because reading a float through an
// integer pointer breaks the aliasing rules.
void axLittleBytes::F32(float v) {
	uint32_t bits;
	std::memcpy(&bits, &v, 4);
	U32(bits);
}

// Writes a field of exactly width bytes: a longer name is cut and a shorter one filled up with
// zeros. A name that fills the width gets no terminating zero, so a reader has to go by the width.
void axLittleBytes::Name(const std::string &name, size_t width) {
	std::string field = name.substr(0, width);
	field.resize(width, '\0');
	bytes += field;
}

// Adds nothing when the size is already a multiple of the alignment. The alignment must not be
// zero, as it is the divisor.
void axLittleBytes::Pad(size_t alignment, char fill) {
	while (bytes.size() % alignment) {
		bytes += fill;
	}
}

namespace {

// Nine significant digits are enough to read a 32-bit float back unchanged, and the values passed
// here start out as floats or short quotients. Very large or small values come out with an
// exponent, which JSON accepts.
std::string Num(double v) {
	char text[64];
	std::snprintf(text, sizeof(text), "%.9g", v);
	return text;
}

// The SMD lexer reads plain decimals only.
std::string Fixed(double v) {
	// The f conversion never switches to an exponent. Even the largest float fits the buffer, with
	// 39 digits before the point and six after it.
	char text[64];
	std::snprintf(text, sizeof(text), "%.6f", v);
	return text;
}

// The figure's vertexes across its meshes, as the formats that keep one
// vertex list number them.
struct flatMesh_t {
	// The first four lists run in parallel, one entry per global vertex, and so does meshOf. The
	// two first lists have one entry per mesh instead.
	std::vector<axVec3> positions;
	std::vector<axVec3> normals;
	std::vector<axVec2> st;
	// These point into the figure's own meshes, so the figure must outlive the flat mesh and its
	// vertex lists must not change meanwhile.
	std::vector<const axSkeletalFigure::vert_t *> verts;
	std::vector<int> firstVertex;
	std::vector<int> firstTriangle;
	std::vector<int> meshOf;
	// Global vertex numbers, three per triangle in the md5 winding.
	std::vector<int> tris;
};

// Appends mesh after mesh and shifts the triangle corners by the number of vertexes before them.
// With meshes of 4 and 3 vertexes the second one starts at 4, so its local corner 2 becomes global
// vertex 6. Vertexes are not merged, so the corners of a triangle stay within one mesh.
flatMesh_t Flatten(const axSkeletalFigure &figure) {
	flatMesh_t flat;
	for (size_t m = 0; m < figure.meshes.size(); m++) {
		const axSkeletalFigure::mesh_t &mesh = figure.meshes[m];
		// Both starts have to be taken before this mesh's vertexes and triangles are appended, or
		// they would point past it.
		const int first = static_cast<int>(flat.positions.size());
		flat.firstVertex.push_back(first);
		flat.firstTriangle.push_back(static_cast<int>(flat.tris.size() / 3));
		const std::vector<axVec3> p = figure.BindPositions(static_cast<int>(m));
		const std::vector<axVec3> n = figure.BindNormals(static_cast<int>(m));
		for (size_t i = 0; i < mesh.verts.size(); i++) {
			flat.positions.push_back(p[i]);
			flat.normals.push_back(n[i]);
			flat.st.push_back(mesh.verts[i].st);
			flat.verts.push_back(&mesh.verts[i]);
			flat.meshOf.push_back(static_cast<int>(m));
		}
		for (int t : mesh.tris) {
			flat.tris.push_back(first + t);
		}
	}
	return flat;
}

// The rotation of a local md5 quaternion as glTF, IQM and SMD store it.
axQuat Conjugate(const axQuat &q) {
	return q.Inverse();
}

// x, then y, then z in radians, whose quaternion is q (up to its sign); in
// single precision, which the big-endian build's emulator runs.
axVec3 EulerOf(const axQuat &q) {
	const float x = q.x, y = q.y, z = q.z, w = q.w;
	const float roll = std::atan2(2.0f * (w * x + y * z), 1.0f - 2.0f * (x * x + y * y));
	// Rounding can push the sine slightly outside -1 to 1, where asin returns NaN, so it is
	// clamped first. As an example, the quaternion (0, 0, 0.7071, 0.7071) gives roll 0, pitch 0
	// and yaw atan2(1, 0), a quarter turn.
	const float pitch = std::asin(std::max(-1.0f, std::min(1.0f, 2.0f * (w * y - z * x))));
	const float yaw = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z));
	return axVec3(roll, pitch, yaw);
}

// Writes one 120-byte record: 64 for the name, 12 for three integers and 44 for eleven floats.
// SetPskParent and the record sizes given to SkeletalChunk rely on this layout.
void PskBone(axLittleBytes &out, const axSkeletalFigure &figure, int j, const axSkeletalFigure::pose_t &local) {
	const axSkeletalFigure::joint_t &joint = figure.joints[j];
	int children = 0;
	for (const axSkeletalFigure::joint_t &other : figure.joints) {
		// The comparison counts as 1 or 0, so the sum is the number of direct children.
		children += other.parent == j;
	}
	out.Name(joint.name, 64);
	out.I32(0);
	out.I32(children);
	// A root is stored with parent 0 rather than -1. Children of bone 0 store 0 as well, so the
	// field alone does not tell a root from them.
	out.I32(joint.parent < 0 ? 0 : joint.parent);
	// A root's rotation is stored mirrored in x and z.
	const axQuat q = joint.parent < 0 ? axQuat(-local.q.x, local.q.y, -local.q.z, local.q.w) : local.q;
	for (float v : {q.x, q.y, q.z, q.w, local.t.x, local.t.y, local.t.z, 1.0f, 1.0f, 1.0f, 1.0f}) {
		out.F32(v);
	}
}

// Records follow the joint order, which lets the weights and animation keys refer to a bone by its
// joint number. PSK and PSA share this list, so their bones agree.
std::string PskBones(const axSkeletalFigure &figure) {
	const std::vector<axSkeletalFigure::pose_t> bind = figure.LocalBind();
	axLittleBytes out;
	for (size_t j = 0; j < figure.joints.size(); j++) {
		PskBone(out, figure, static_cast<int>(j), bind[j]);
	}
	return out.bytes;
}

}

// Puts a 32-byte header before the records: 20 for the id and three 4-byte integers. The size and
// count are written as given and not compared with the records, so the caller must keep size times
// count equal to their length.
std::string SkeletalChunk(const char *id, int recordSize, int count, const std::string &records) {
	axLittleBytes out;
	out.Name(id, 20);
	out.I32(0x1e83b9);
	out.I32(recordSize);
	out.I32(count);
	return out.bytes + records;
}

// Overwrites one bone's parent in a finished PSK, so that a file with another hierarchy can be had
// without writing it anew. The text must hold the bone chunk and the bone must exist in it. The
// value goes in as given, without the root rule of PskBone.
void SetPskParent(std::string &psk, int bone, int parent) {
	// After the chunk's 32-byte header, each 120-byte bone: name 64, flags,
	// children, then the parent.
	const size_t at = psk.find("REFSKELT") + 32 + static_cast<size_t>(bone) * 120 + 72;
	// Four bytes replace four bytes, so the chunks behind keep their places. For bone 2 the spot
	// is 32 + 240 + 72 = 344 bytes after the start of the tag.
	axLittleBytes value;
	value.I32(parent);
	psk.replace(at, 4, value.bytes);
}

std::string WritePsk(const axSkeletalFigure &figure) {
	const flatMesh_t flat = Flatten(figure);
	const int numVerts = static_cast<int>(flat.positions.size());
	axLittleBytes points, wedges, faces, materials, weights, normals;
	for (int i = 0; i < numVerts; i++) {
		for (float v : {flat.positions[i].x, flat.positions[i].y, flat.positions[i].z}) {
			points.F32(v);
		}
		for (float v : {flat.normals[i].x, flat.normals[i].y, flat.normals[i].z}) {
			normals.F32(v);
		}
		// Points and wedges are written one to one, so wedge i refers to point i and a face corner
		// can use the global vertex number directly. A wedge takes 16 bytes: the point number, two
		// texture coordinates, one byte for the material and three to fill up.
		wedges.U32(static_cast<uint32_t>(i));
		wedges.F32(flat.st[i].x);
		wedges.F32(flat.st[i].y);
		wedges.U8(static_cast<uint8_t>(flat.meshOf[i]));
		wedges.Name("", 3);
		for (const axSkeletalFigure::weight_t &w : flat.verts[i]->weights) {
			weights.F32(w.bias);
			// Influences name the point, not the wedge. The two numbers are the same here because
			// of the one-to-one pairing.
			weights.I32(i);
			weights.I32(w.joint);
		}
	}
	// With exactly 65536 vertexes the highest number is 65535, which still fits 16 bits, so the
	// wide faces begin one vertex later. Wide corners take 12 bytes instead of 6, which makes the
	// record 18 bytes instead of 12.
	const bool wide = numVerts > 65536;
	for (size_t t = 0; t + 2 < flat.tris.size(); t += 3) {
		for (int k = 0; k < 3; k++) {
			if (wide) {
				faces.U32(static_cast<uint32_t>(flat.tris[t + k]));
			} else {
				faces.U16(static_cast<uint16_t>(flat.tris[t + k]));
			}
		}
		// The first corner can stand for the whole face, since Flatten keeps a triangle's corners
		// in one mesh. The mesh number also serves as the material number, because materials are
		// written in mesh order.
		faces.U8(static_cast<uint8_t>(flat.meshOf[flat.tris[t]]));
		faces.U8(0);
		faces.U32(1);
	}
	for (const axSkeletalFigure::mesh_t &mesh : figure.meshes) {
		materials.Name(mesh.shader, 64);
		materials.Name("", 24);
	}
	const int numTris = static_cast<int>(flat.tris.size() / 3);
	// A weight record is a float and two integers, 12 bytes. Dividing the buffer's size gives the
	// count without a separate counter.
	const int numWeights = static_cast<int>(weights.bytes.size() / 12);
	return SkeletalChunk("ACTRHEAD", 0, 0, "") + SkeletalChunk("PNTS0000", 12, numVerts, points.bytes) +
		   SkeletalChunk("VTXW0000", 16, numVerts, wedges.bytes) +
		   SkeletalChunk(wide ? "FACE3200" : "FACE0000", wide ? 18 : 12, numTris, faces.bytes) +
		   SkeletalChunk("MATT0000", 88, static_cast<int>(figure.meshes.size()), materials.bytes) +
		   SkeletalChunk("REFSKELT", 120, static_cast<int>(figure.joints.size()), PskBones(figure)) +
		   SkeletalChunk("RAWWEIGHTS", 12, numWeights, weights.bytes) +
		   SkeletalChunk("VTXNORMS", 12, numVerts, normals.bytes);
}

// Writes the bones, one animation record and the keys. The animation record adds up to 168 bytes:
// two 64-byte names and ten 4-byte values.
std::string WritePsa(const axSkeletalFigure &figure) {
	const int numJoints = static_cast<int>(figure.joints.size());
	const int numFrames = static_cast<int>(figure.frames.size());
	axLittleBytes info, keys;
	info.Name(figure.animName, 64);
	info.Name("None", 64);
	for (int v : {numJoints, 0, 0, numJoints * numFrames}) {
		info.I32(v);
	}
	info.F32(1.0f);
	info.F32(static_cast<float>(numFrames));
	info.F32(static_cast<float>(figure.frameRate));
	for (int v : {0, 0, numFrames}) {
		info.I32(v);
	}
	// Keys run frame by frame and, within a frame, joint by joint, so joint j of frame f is key f
	// * numJoints + j. Swapping the loops would hand the keys to the wrong bones.
	for (const std::vector<axSkeletalFigure::pose_t> &frame : figure.frames) {
		for (int j = 0; j < numJoints; j++) {
			const axSkeletalFigure::pose_t &p = frame[j];
			// The same mirroring of roots as in PskBone. Changing just one of them would make the
			// animation disagree with the bind pose.
			const axQuat q = figure.joints[j].parent < 0 ? axQuat(-p.q.x, p.q.y, -p.q.z, p.q.w) : p.q;
			for (float v : {p.t.x, p.t.y, p.t.z, q.x, q.y, q.z, q.w, 1.0f}) {
				keys.F32(v);
			}
		}
	}
	return SkeletalChunk("ANIMHEAD", 0, 0, "") + SkeletalChunk("BONENAMES", 120, numJoints, PskBones(figure)) +
		   SkeletalChunk("ANIMINFO", 168, 1, info.bytes) +
		   SkeletalChunk("ANIMKEYS", 32, numJoints * numFrames, keys.bytes);
}

namespace {

// The IQM text block: strings at their offsets, the empty text at 0.
struct iqmTexts_t {
	std::string block = std::string(1, '\0');
	// Returns the offset at which the text starts, and a text added twice is stored twice. On a
	// new block "mesh0" lands at 1 and the next text at 7, after five letters and a zero.
	uint32_t Add(const std::string &text) {
		const uint32_t offset = static_cast<uint32_t>(block.size());
		block += text;
		block += '\0';
		return offset;
	}
};

// The blend weights of a vertex in bytes summing to 255.
void BlendBytes(const axSkeletalFigure::vert_t &vert, uint8_t indexes[4], uint8_t weights[4]) {
	// The rounded bytes may miss 255 by a little, and the first weight takes the difference. Two
	// weights of 0.5 round to 128 each, sum 256, so the first becomes 127. A vertex without
	// weights ends up wholly on joint 0. Influences past the fourth are dropped and their share
	// falls to the first.
	int sum = 0;
	for (int k = 0; k < 4; k++) {
		indexes[k] = 0;
		weights[k] = 0;
		if (k < static_cast<int>(vert.weights.size())) {
			indexes[k] = static_cast<uint8_t>(vert.weights[k].joint);
			weights[k] = static_cast<uint8_t>(std::lround(vert.weights[k].bias * 255.0f));
			sum += weights[k];
		}
	}
	weights[0] = static_cast<uint8_t>(weights[0] + 255 - sum);
}

}

std::string WriteIqm(const axSkeletalFigure &figure, int version) {
	const flatMesh_t flat = Flatten(figure);
	// Poses, animation, frames and bounds are written for version 2 alone. Otherwise those buffers
	// stay empty, and their counts and offsets in the header become 0.
	const bool animated = version == 2 && !figure.frames.empty();
	const uint32_t numVerts = static_cast<uint32_t>(flat.positions.size());
	const uint32_t numJoints = static_cast<uint32_t>(figure.joints.size());
	const uint32_t numFrames = animated ? static_cast<uint32_t>(figure.frames.size()) : 0;
	iqmTexts_t texts;
	axLittleBytes meshes, arrays, data, triangles, joints, poses, anims, frames, bounds;

	for (size_t m = 0; m < figure.meshes.size(); m++) {
		meshes.U32(texts.Add("mesh" + std::to_string(m)));
		meshes.U32(texts.Add(figure.meshes[m].shader));
		meshes.U32(static_cast<uint32_t>(flat.firstVertex[m]));
		meshes.U32(static_cast<uint32_t>(figure.meshes[m].verts.size()));
		meshes.U32(static_cast<uint32_t>(flat.firstTriangle[m]));
		meshes.U32(static_cast<uint32_t>(figure.meshes[m].tris.size() / 3));
	}
	for (int t : flat.tris) {
		triangles.U32(static_cast<uint32_t>(t));
	}
	const std::vector<axSkeletalFigure::pose_t> bind = figure.LocalBind();
	for (uint32_t j = 0; j < numJoints; j++) {
		joints.U32(texts.Add(figure.joints[j].name));
		joints.I32(figure.joints[j].parent);
		const axQuat r = Conjugate(bind[j].q);
		for (float v : {bind[j].t.x, bind[j].t.y, bind[j].t.z, r.x, r.y, r.z}) {
			joints.F32(v);
		}
		// The fourth rotation component belongs to the version 2 record, so a joint takes 48 bytes
		// there and 44 in version 1.
		if (version == 2) {
			joints.F32(r.w);
		}
		for (int k = 0; k < 3; k++) {
			joints.F32(1.0f);
		}
	}
	const uint32_t animName = texts.Add(figure.animName);

	// Each channel of each joint spans its values over the frames in 16 bits.
	if (animated) {
		// Indexed as joint * 10 + channel, each entry then holding one value per frame: three for
		// translation, four for rotation and three for scale. The pose records and the frame data
		// below use the same numbering.
		std::vector<std::vector<float>> channels(numJoints * 10);
		for (const std::vector<axSkeletalFigure::pose_t> &frame : figure.frames) {
			for (uint32_t j = 0; j < numJoints; j++) {
				const axQuat r = Conjugate(frame[j].q);
				const float values[10] = {frame[j].t.x, frame[j].t.y, frame[j].t.z, r.x, r.y, r.z, r.w, 1, 1, 1};
				for (int c = 0; c < 10; c++) {
					channels[j * 10 + c].push_back(values[c]);
				}
			}
		}
		std::vector<float> offsets(channels.size()), scales(channels.size());
		for (size_t c = 0; c < channels.size(); c++) {
			// Dereferencing the range needs at least one frame, which the animated flag
			// guarantees.
			const auto range = std::minmax_element(channels[c].begin(), channels[c].end());
			offsets[c] = *range.first;
			// A stored value n is read back as offset + n * scale. A channel running from 2 to 12
			// gets offset 2 and scale 10 / 65535, so 2 is stored as 0 and 12 as 65535.
			scales[c] = (*range.second - *range.first) / 65535.0f;
		}
		for (uint32_t j = 0; j < numJoints; j++) {
			poses.I32(figure.joints[j].parent);
			// Ten set bits, one for each channel, so constant channels keep their place in the
			// frame data too. That is why the header can give numJoints * 10 values per frame.
			poses.U32(0x3ff);
			for (int c = 0; c < 10; c++) {
				poses.F32(offsets[j * 10 + c]);
			}
			for (int c = 0; c < 10; c++) {
				poses.F32(scales[j * 10 + c]);
			}
		}
		for (uint32_t f = 0; f < numFrames; f++) {
			for (size_t c = 0; c < channels.size(); c++) {
				// A channel that does not change has scale 0. It is stored as 0 to avoid dividing
				// by zero, and the offset alone restores its value.
				const float v = scales[c] > 0.0f ? (channels[c][f] - offsets[c]) / scales[c] : 0.0f;
				// The clamp keeps the rounded number within 16 bits, since a value above 65535
				// would wrap round to a small one.
				frames.U16(static_cast<uint16_t>(std::lround(std::min(65535.0f, std::max(0.0f, v)))));
			}
			axVec3 mins, maxs;
			figure.FrameBounds(static_cast<int>(f), mins, maxs);
			for (float v : {mins.x, mins.y, mins.z, maxs.x, maxs.y, maxs.z}) {
				bounds.F32(v);
			}
			// Both radii are upper limits taken from the largest coordinate, not exact distances.
			// Bounds from (-3, -4, 0) to (2, 1, 10) give 4 * sqrt(2), about 5.66, in the plane and
			// 10 * sqrt(3), about 17.3, overall.
			const float xy = std::max({std::fabs(mins.x), std::fabs(mins.y), std::fabs(maxs.x), std::fabs(maxs.y)});
			bounds.F32(xy * std::sqrt(2.0f));
			bounds.F32(std::max(xy, std::max(std::fabs(mins.z), std::fabs(maxs.z))) * std::sqrt(3.0f));
		}
		anims.U32(animName);
		anims.U32(0);
		anims.U32(numFrames);
		anims.F32(static_cast<float>(figure.frameRate));
		anims.U32(1);
	}

	// The layout: header, texts, meshes, array descriptors, array data,
	// triangles, joints, poses, anims, frames, bounds.
	texts.block.resize((texts.block.size() + 3) & ~size_t(3), '\0');
	// The header's size: 16 bytes of magic and 27 fields of 4 bytes. Adding a field means changing
	// this number as well.
	uint32_t at = 124;
	// Hands out the running offset and moves it past the section, or returns 0 for an empty one.
	// The calls must come in the order in which the sections are joined in the return statement,
	// or the offsets point at the wrong data.
	const auto place = [&at](const std::string &bytes) {
		const uint32_t offset = bytes.empty() ? 0 : at;
		at += static_cast<uint32_t>(bytes.size());
		return offset;
	};
	const uint32_t ofsText = place(texts.block);
	const uint32_t ofsMeshes = place(meshes.bytes);
	const uint32_t numArrays = 5;
	const uint32_t ofsArrays = at;
	// Room for the descriptors is set aside before they are written, because they hold offsets
	// into the array data that follows them. A descriptor is five 4-byte values, hence 20.
	at += numArrays * 20;
	const uint32_t ofsArrayData = at;
	for (uint32_t i = 0; i < numVerts; i++) {
		for (float v : {flat.positions[i].x, flat.positions[i].y, flat.positions[i].z}) {
			data.F32(v);
		}
	}
	// Each stream starts where the data ends at that moment, so the offset must be taken before
	// the stream is appended. With 10 vertexes the streams start at 0, 120, 200, 320 and 360
	// within the data.
	const uint32_t ofsTexCoords = ofsArrayData + static_cast<uint32_t>(data.bytes.size());
	for (uint32_t i = 0; i < numVerts; i++) {
		data.F32(flat.st[i].x);
		data.F32(flat.st[i].y);
	}
	const uint32_t ofsNormals = ofsArrayData + static_cast<uint32_t>(data.bytes.size());
	for (uint32_t i = 0; i < numVerts; i++) {
		for (float v : {flat.normals[i].x, flat.normals[i].y, flat.normals[i].z}) {
			data.F32(v);
		}
	}
	const uint32_t ofsBlendIndexes = ofsArrayData + static_cast<uint32_t>(data.bytes.size());
	// BlendBytes yields indexes and weights together, but they are separate streams. The weights
	// wait here until the last index is written.
	std::string blendWeights;
	for (uint32_t i = 0; i < numVerts; i++) {
		uint8_t indexes[4], weights[4];
		BlendBytes(*flat.verts[i], indexes, weights);
		for (int k = 0; k < 4; k++) {
			data.U8(indexes[k]);
			blendWeights += static_cast<char>(weights[k]);
		}
	}
	const uint32_t ofsBlendWeights = ofsArrayData + static_cast<uint32_t>(data.bytes.size());
	data.bytes += blendWeights;
	at += static_cast<uint32_t>(data.bytes.size());
	const uint32_t ofsTriangles = place(triangles.bytes);
	const uint32_t ofsJoints = place(joints.bytes);
	const uint32_t ofsPoses = place(poses.bytes);
	const uint32_t ofsAnims = place(anims.bytes);
	const uint32_t ofsFrames = place(frames.bytes);
	const uint32_t ofsBounds = place(bounds.bytes);
	const struct {
		// The format goes with how the stream was written above: 7 for the float streams and 1 for
		// the byte streams. The size is the number of components per vertex.
		uint32_t type, format, size, offset;
	} descriptors[numArrays] = {{0, 7, 3, ofsArrayData}, {1, 7, 2, ofsTexCoords}, {2, 7, 3, ofsNormals},
		{4, 1, 4, ofsBlendIndexes}, {5, 1, 4, ofsBlendWeights}};
	for (const auto &d : descriptors) {
		arrays.U32(d.type);
		arrays.U32(0);
		arrays.U32(d.format);
		arrays.U32(d.size);
		arrays.U32(d.offset);
	}

	axLittleBytes header;
	header.Name("INTERQUAKEMODEL", 16);
	// By now the running offset has passed the last section, so it is the length of the whole
	// file. Building the fields before the last call of place would record too small a length.
	const uint32_t fields[] = {static_cast<uint32_t>(version), at, 0,
		static_cast<uint32_t>(texts.block.size()), ofsText, static_cast<uint32_t>(figure.meshes.size()), ofsMeshes,
		numArrays, numVerts, ofsArrays, static_cast<uint32_t>(flat.tris.size() / 3), ofsTriangles, 0, numJoints,
		ofsJoints, animated ? numJoints : 0, ofsPoses, animated ? 1u : 0u, ofsAnims, numFrames,
		animated ? numJoints * 10 : 0, ofsFrames, ofsBounds, 0, 0, 0, 0};
	for (uint32_t v : fields) {
		header.U32(v);
	}
	return header.bytes + texts.block + meshes.bytes + arrays.bytes + data.bytes + triangles.bytes + joints.bytes +
		   poses.bytes + anims.bytes + frames.bytes + bounds.bytes;
}

namespace {

std::string SmdNodes(const axSkeletalFigure &figure) {
	std::string out = "nodes\n";
	for (size_t j = 0; j < figure.joints.size(); j++) {
		// The parent is printed as it stands, so a root shows its negative number. The names are
		// quoted but not escaped.
		out += std::to_string(j) + " \"" + figure.joints[j].name + "\" " + std::to_string(figure.joints[j].parent) +
			   "\n";
	}
	return out + "end\n";
}

std::string SmdFrame(int time, const std::vector<axSkeletalFigure::pose_t> &local) {
	std::string out = "time " + std::to_string(time) + "\n";
	for (size_t j = 0; j < local.size(); j++) {
		// Rotations are conjugated before they are split into angles. The lines start with the
		// joint number, which must match the numbering in SmdNodes.
		const axVec3 e = EulerOf(Conjugate(local[j].q));
		out += std::to_string(j);
		for (float v : {local[j].t.x, local[j].t.y, local[j].t.z, e.x, e.y, e.z}) {
			out += " " + Fixed(v);
		}
		out += "\n";
	}
	return out;
}

}

// Writes the bind pose as the single frame at time 0, then the triangles with their corners in
// full, so shared vertexes are repeated.
std::string WriteSmdModel(const axSkeletalFigure &figure) {
	const flatMesh_t flat = Flatten(figure);
	std::string out = "version 1\n" + SmdNodes(figure) + "skeleton\n" + SmdFrame(0, figure.LocalBind()) + "end\n";
	out += "triangles\n";
	for (size_t t = 0; t + 2 < flat.tris.size(); t += 3) {
		out += figure.meshes[flat.meshOf[flat.tris[t]]].shader + "\n";
		// Corners go out last to first, which reverses the md5 winding: a triangle (a, b, c) is
		// written c, b, a.
		for (int k = 2; k >= 0; k--) {
			const int v = flat.tris[t + k];
			const axSkeletalFigure::vert_t &vert = *flat.verts[v];
			// The line begins with the joint of the first weight, so a vertex must have at least
			// one. The full list of weights follows at the end of the line.
			out += std::to_string(vert.weights[0].joint);
			// The second texture coordinate is flipped, so 0.25 in the figure is written as 0.75.
			for (float x : {flat.positions[v].x, flat.positions[v].y, flat.positions[v].z, flat.normals[v].x,
					 flat.normals[v].y, flat.normals[v].z, flat.st[v].x, 1.0f - flat.st[v].y}) {
				out += " " + Fixed(x);
			}
			out += " " + std::to_string(vert.weights.size());
			for (const axSkeletalFigure::weight_t &w : vert.weights) {
				out += " " + std::to_string(w.joint) + " " + Fixed(w.bias);
			}
			out += "\n";
		}
	}
	return out + "end\n";
}

// Frames are timed by their number, and the frame rate is not written. Without frames the skeleton
// section is left empty.
std::string WriteSmdAnim(const axSkeletalFigure &figure) {
	std::string out = "version 1\n" + SmdNodes(figure) + "skeleton\n";
	for (size_t f = 0; f < figure.frames.size(); f++) {
		out += SmdFrame(static_cast<int>(f), figure.frames[f]);
	}
	return out + "end\n";
}

namespace {

// The accessors of the binary buffer, each in a view of its own.
struct gltfLayout_t {
	axLittleBytes bin;
	std::string views;
	std::string accessors;
	int numAccessors = 0;

	// Appends a block of bytes with its view and accessor and returns the accessor's number for
	// the caller to refer to. One view is made per accessor, so the same number names both. The
	// extra text is pasted in as raw JSON and has to start with a comma.
	int Add(const std::string &bytes, int componentType, int count, const char *type, int target,
		const std::string &extra = "") {
		// Padding comes before the offset is read, since accessor data must start at a multiple of
		// its component size. After a block of 6 bytes the next view starts at 8, while the first
		// keeps its true length of 6.
		bin.Pad(4);
		if (!views.empty()) {
			views += ",";
			accessors += ",";
		}
		views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(bin.bytes.size()) +
				 ",\"byteLength\":" + std::to_string(bytes.size()) +
				 (target ? ",\"target\":" + std::to_string(target) : std::string()) + "}";
		accessors += "{\"bufferView\":" + std::to_string(numAccessors) +
					 ",\"componentType\":" + std::to_string(componentType) + ",\"count\":" + std::to_string(count) +
					 ",\"type\":\"" + type + "\"" + extra + "}";
		bin.bytes += bytes;
		return numAccessors++;
	}
};

std::string Floats(std::initializer_list<float> values) {
	axLittleBytes out;
	for (float v : values) {
		out.F32(v);
	}
	return out.bytes;
}

std::string JsonArray(const std::vector<float> &values) {
	std::string out = "[";
	for (size_t i = 0; i < values.size(); i++) {
		out += (i ? "," : "") + Num(values[i]);
	}
	return out + "]";
}

std::string JsonIndexes(const std::vector<int> &values) {
	std::string out = "[";
	for (size_t i = 0; i < values.size(); i++) {
		out += (i ? "," : "") + std::to_string(values[i]);
	}
	return out + "]";
}

// The document and its buffer: node 0 holds the mesh and the skin, nodes 1
// and up are the joints.
void BuildGltf(const axSkeletalFigure &figure, const std::string &bufferUri, std::string &json, std::string &bin) {
	// Meshes become primitives of one glTF mesh, with vertex numbers local to the primitive. The
	// order in which blocks are added fixes the accessor numbers, so JSON that mentions an
	// accessor is built after its Add.
	gltfLayout_t layout;
	std::string primitives;
	for (size_t m = 0; m < figure.meshes.size(); m++) {
		const axSkeletalFigure::mesh_t &mesh = figure.meshes[m];
		const std::vector<axVec3> p = figure.BindPositions(static_cast<int>(m));
		const std::vector<axVec3> n = figure.BindNormals(static_cast<int>(m));
		std::string positions, normals, st, joints, weights, indexes;
		axVec3 mins(1e30f, 1e30f, 1e30f), maxs(-1e30f, -1e30f, -1e30f);
		for (size_t i = 0; i < mesh.verts.size(); i++) {
			positions += Floats({p[i].x, p[i].y, p[i].z});
			normals += Floats({n[i].x, n[i].y, n[i].z});
			st += Floats({mesh.verts[i].st.x, mesh.verts[i].st.y});
			float w[4] = {0, 0, 0, 0};
			for (int k = 0; k < 4; k++) {
				const bool has = k < static_cast<int>(mesh.verts[i].weights.size());
				// glTF wants exactly four joints and weights per vertex, so free slots get joint 0
				// with weight 0, and influences past the fourth are left out. The joint is stored
				// in a single byte, which limits the number to 255.
				joints += static_cast<char>(has ? mesh.verts[i].weights[k].joint : 0);
				w[k] = has ? mesh.verts[i].weights[k].bias : 0.0f;
			}
			weights += Floats({w[0], w[1], w[2], w[3]});
			for (int k = 0; k < 3; k++) {
				// Gathered because glTF requires minimum and maximum on the position accessor. The
				// start values lie far outside a figure's coordinates, so the first vertex
				// replaces them.
				mins[k] = std::min(mins[k], p[i][k]);
				maxs[k] = std::max(maxs[k], p[i][k]);
			}
		}
		// Switches one vertex earlier than WritePsk. With 65536 vertexes the highest index would
		// be 65535, and glTF does not allow that value among 16-bit indexes.
		const bool wide = mesh.verts.size() > 65535;
		axLittleBytes indexBytes;
		for (size_t t = 0; t + 2 < mesh.tris.size(); t += 3) {
			// Written (a, c, b): the reader's corners come out reversed.
			for (int k : {0, 2, 1}) {
				if (wide) {
					indexBytes.U32(static_cast<uint32_t>(mesh.tris[t + k]));
				} else {
					indexBytes.U16(static_cast<uint16_t>(mesh.tris[t + k]));
				}
			}
		}
		const int count = static_cast<int>(mesh.verts.size());
		const int position = layout.Add(positions, 5126, count, "VEC3", 34962,
			",\"min\":" + JsonArray({mins.x, mins.y, mins.z}) + ",\"max\":" + JsonArray({maxs.x, maxs.y, maxs.z}));
		const int normal = layout.Add(normals, 5126, count, "VEC3", 34962);
		const int texcoord = layout.Add(st, 5126, count, "VEC2", 34962);
		const int joint = layout.Add(joints, 5121, count, "VEC4", 34962);
		const int weight = layout.Add(weights, 5126, count, "VEC4", 34962);
		// The count is the full length of the list, while the loop above writes whole triangles,
		// so the list must be a multiple of three for the two to agree.
		const int index = layout.Add(indexBytes.bytes, wide ? 5125 : 5123, static_cast<int>(mesh.tris.size()),
			"SCALAR", 34963);
		primitives += std::string(m ? "," : "") + "{\"attributes\":{\"POSITION\":" + std::to_string(position) +
					  ",\"NORMAL\":" + std::to_string(normal) + ",\"TEXCOORD_0\":" + std::to_string(texcoord) +
					  ",\"JOINTS_0\":" + std::to_string(joint) + ",\"WEIGHTS_0\":" + std::to_string(weight) +
					  "},\"indices\":" + std::to_string(index) + ",\"material\":" + std::to_string(m) + ",\"mode\":4}";
	}

	// Inverse bind matrices, column by column: the bind frame maps a joint
	// point p to origin + R p with R the transpose of the md5 axis.
	std::string inverseBind;
	// Inverting the bind frame gives a rotation part of m itself and a translation of minus the
	// origin turned by it. An unrotated joint at (0, 0, 40) gets (0, 0, -40, 1) as its last
	// column. The matrices must follow the same order as the skin's joint list.
	for (const axSkeletalFigure::joint_t &j : figure.joints) {
		const axMat3 m = j.orientation.ToMat3();
		const axVec3 t = -(j.origin * m.Transpose());
		inverseBind += Floats({m[0][0], m[1][0], m[2][0], 0, m[0][1], m[1][1], m[2][1], 0, m[0][2], m[1][2], m[2][2],
			0, t.x, t.y, t.z, 1});
	}
	const int numJoints = static_cast<int>(figure.joints.size());
	const int inverseBindAccessor = layout.Add(inverseBind, 5126, numJoints, "MAT4", 0);

	std::string nodes = "{\"name\":\"figure\",\"mesh\":0,\"skin\":0}";
	const std::vector<axSkeletalFigure::pose_t> bind = figure.LocalBind();
	// The mesh node is a root of the scene beside the root joints, so the list starts with 0.
	std::vector<int> skinJoints, roots = {0};
	for (int j = 0; j < numJoints; j++) {
		std::vector<int> children;
		for (int c = 0; c < numJoints; c++) {
			if (figure.joints[c].parent == j) {
				children.push_back(c + 1);
			}
		}
		if (figure.joints[j].parent < 0) {
			roots.push_back(j + 1);
		}
		// The joint numbers stored with the vertexes are positions in this list, not node numbers.
		// Joint j stays j there and is led to node j + 1 here.
		skinJoints.push_back(j + 1);
		const axQuat r = Conjugate(bind[j].q);
		nodes += ",{\"name\":\"" + figure.joints[j].name + "\"";
		// glTF does not allow an empty children array, so leaf joints leave the property out.
		if (!children.empty()) {
			nodes += ",\"children\":" + JsonIndexes(children);
		}
		nodes += ",\"translation\":" + JsonArray({bind[j].t.x, bind[j].t.y, bind[j].t.z}) +
				 ",\"rotation\":" + JsonArray({r.x, r.y, r.z, r.w}) + "}";
	}

	std::string animations;
	if (!figure.frames.empty()) {
		std::string times;
		float last = 0.0f;
		for (size_t f = 0; f < figure.frames.size(); f++) {
			// Times are in seconds: at 24 frames per second frame 12 is at 0.5. After the loop
			// this holds the last time, which the accessor needs as its maximum. The frame rate
			// must not be zero.
			last = static_cast<float>(f) / static_cast<float>(figure.frameRate);
			times += Floats({last});
		}
		const int numFrames = static_cast<int>(figure.frames.size());
		// The times are stored once and shared by the samplers of all joints.
		const int input =
			layout.Add(times, 5126, numFrames, "SCALAR", 0, ",\"min\":[0],\"max\":" + JsonArray({last}));
		std::string channels, samplers;
		for (int j = 0; j < numJoints; j++) {
			std::string t, r;
			for (const std::vector<axSkeletalFigure::pose_t> &frame : figure.frames) {
				const axQuat q = Conjugate(frame[j].q);
				t += Floats({frame[j].t.x, frame[j].t.y, frame[j].t.z});
				r += Floats({q.x, q.y, q.z, q.w});
			}
			const int translation = layout.Add(t, 5126, numFrames, "VEC3", 0);
			const int rotation = layout.Add(r, 5126, numFrames, "VEC4", 0);
			for (int k = 0; k < 2; k++) {
				// Each joint has two samplers, translation at 2 * j and rotation at 2 * j + 1.
				// Channels are written in step, so joint 3 uses 6 and 7 and moves node 4.
				const int sampler = 2 * j + k;
				channels += std::string(sampler ? "," : "") + "{\"sampler\":" + std::to_string(sampler) +
							",\"target\":{\"node\":" + std::to_string(j + 1) + ",\"path\":\"" +
							(k ? "rotation" : "translation") + "\"}}";
				samplers += std::string(sampler ? "," : "") + "{\"input\":" + std::to_string(input) +
							",\"interpolation\":\"LINEAR\",\"output\":" + std::to_string(k ? rotation : translation) +
							"}";
			}
		}
		animations = ",\"animations\":[{\"name\":\"" + figure.animName + "\",\"channels\":[" + channels +
					 "],\"samplers\":[" + samplers + "]}]";
	}

	std::string materials;
	for (size_t m = 0; m < figure.meshes.size(); m++) {
		materials += std::string(m ? "," : "") + "{\"name\":\"" + figure.meshes[m].shader + "\"}";
	}
	// The buffer has to be handed over before the document is put together, because its byteLength
	// is read from here.
	bin = layout.bin.bytes;
	// The skin names node 1 as its skeleton, which counts on joint 0 being the root. With an empty
	// address the buffer gets no uri, which in a GLB file means the binary chunk. Names are pasted
	// in without escaping.
	json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"vorn3 tests\"},\"scene\":0,\"scenes\":[{\"name\":\"figure\","
		   "\"nodes\":" +
		   JsonIndexes(roots) + "}],\"nodes\":[" + nodes + "],\"meshes\":[{\"name\":\"figure\",\"primitives\":[" +
		   primitives + "]}],\"materials\":[" + materials + "],\"skins\":[{\"inverseBindMatrices\":" +
		   std::to_string(inverseBindAccessor) + ",\"skeleton\":1,\"joints\":" + JsonIndexes(skinJoints) + "}]" +
		   animations + ",\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) +
		   (bufferUri.empty() ? std::string() : ",\"uri\":\"" + bufferUri + "\"") + "}],\"bufferViews\":[" +
		   layout.views + "],\"accessors\":[" + layout.accessors + "]}\n";
}

}

// Builds the whole document and keeps the buffer. The address does not affect the buffer's
// contents, so this matches what WriteGltf describes for the same figure.
std::string WriteGltfBin(const axSkeletalFigure &figure) {
	std::string json, bin;
	BuildGltf(figure, "", json, bin);
	return bin;
}

std::string WriteGltf(const axSkeletalFigure &figure, const std::string &bufferUri) {
	std::string json, bin;
	BuildGltf(figure, bufferUri, json, bin);
	return json;
}

std::string GlbContainer(const std::string &json, const std::string &bin) {
	axLittleBytes jsonChunk, binChunk;
	jsonChunk.bytes = json;
	// The JSON chunk is filled up with spaces, which a JSON parser skips at the end of the text.
	jsonChunk.Pad(4, ' ');
	binChunk.bytes = bin;
	binChunk.Pad(4);
	axLittleBytes out;
	out.U32(0x46546C67);
	out.U32(2);
	// Counts the 12-byte file header and an 8-byte header per chunk, with the chunk lengths taken
	// after padding. JSON of 21 bytes and a buffer of 10 make 12 + 8 + 24 + 8 + 12 = 64.
	out.U32(static_cast<uint32_t>(12 + 8 + jsonChunk.bytes.size() + 8 + binChunk.bytes.size()));
	out.U32(static_cast<uint32_t>(jsonChunk.bytes.size()));
	out.U32(0x4E4F534A);
	out.bytes += jsonChunk.bytes;
	out.U32(static_cast<uint32_t>(binChunk.bytes.size()));
	out.U32(0x004E4942);
	out.bytes += binChunk.bytes;
	return out.bytes;
}

std::string WriteGlb(const axSkeletalFigure &figure) {
	std::string json, bin;
	BuildGltf(figure, "", json, bin);
	return GlbContainer(json, bin);
}

std::string DataUri(const std::string &bytes) {
	axBase64 text;
	text.Encode(reinterpret_cast<const uint8_t *>(bytes.data()), static_cast<int>(bytes.size()));
	return std::string("data:application/octet-stream;base64,") + text.c_str();
}

// Bones carry the joint's own origin and axis rather than the parent-relative pose of the other
// formats. The matrix is written row by row, and the parent is given by name.
std::string WriteMd5MeshV6(const axSkeletalFigure &figure) {
	std::string out = "MD5Version 6\ncommandline \"\"\n\nnumbones " + std::to_string(figure.joints.size()) + "\n";
	for (size_t j = 0; j < figure.joints.size(); j++) {
		const axSkeletalFigure::joint_t &joint = figure.joints[j];
		const axMat3 m = joint.orientation.ToMat3();
		out += "bone " + std::to_string(j) + " {\n\tname \"" + joint.name + "\"\n\tbindpos " + Num(joint.origin.x) +
			   " " + Num(joint.origin.y) + " " + Num(joint.origin.z) + "\n\tbindmat";
		for (int r = 0; r < 3; r++) {
			for (int c = 0; c < 3; c++) {
				out += " " + Num(m[r][c]);
			}
		}
		out += "\n";
		// A root has no parent line at all, and the test also keeps a negative number from being
		// used as an index.
		if (joint.parent >= 0) {
			out += "\tparent \"" + figure.joints[joint.parent].name + "\"\n";
		}
		out += "}\n";
	}
	out += "\nnummeshes " + std::to_string(figure.meshes.size()) + "\n";
	for (size_t m = 0; m < figure.meshes.size(); m++) {
		const axSkeletalFigure::mesh_t &mesh = figure.meshes[m];
		out += "mesh " + std::to_string(m) + " {\n\tshader \"" + mesh.shader + "\"\n\n\tnumverts " +
			   std::to_string(mesh.verts.size()) + "\n";
		// Collected apart because the weight lines come after the triangles, while each vert line
		// already needs the number of its first weight. If the first two vertexes have 2 and 1
		// weights, the verts start at 0, 2 and 3. Numbering restarts with each mesh.
		std::string weights;
		int numWeights = 0;
		for (size_t v = 0; v < mesh.verts.size(); v++) {
			const axSkeletalFigure::vert_t &vert = mesh.verts[v];
			out += "\tvert " + std::to_string(v) + " " + Num(vert.st.x) + " " + Num(vert.st.y) + " " +
				   std::to_string(numWeights) + " " + std::to_string(vert.weights.size()) + "\n";
			for (const axSkeletalFigure::weight_t &w : vert.weights) {
				weights += "\tweight " + std::to_string(numWeights++) + " " + std::to_string(w.joint) + " " +
						   Num(w.bias) + " " + Num(w.offset.x) + " " + Num(w.offset.y) + " " + Num(w.offset.z) + "\n";
			}
		}
		out += "\n\tnumtris " + std::to_string(mesh.tris.size() / 3) + "\n";
		for (size_t t = 0; t + 2 < mesh.tris.size(); t += 3) {
			out += "\ttri " + std::to_string(t / 3) + " " + std::to_string(mesh.tris[t]) + " " +
				   std::to_string(mesh.tris[t + 1]) + " " + std::to_string(mesh.tris[t + 2]) + "\n";
		}
		out += "\n\tnumweights " + std::to_string(numWeights) + "\n" + weights + "}\n";
	}
	return out;
}

namespace {

std::string V6Channel(int index, const std::string &joint, const char *attribute, int frameRate, int end,
	const std::vector<float> &keys) {
	// The end time is the number of keys over the frame rate, divided as double so that 12 keys at
	// 24 give 0.5 and not 0. The end of the range comes from the caller, as it is not the key
	// count for every channel.
	std::string out = "channel " + std::to_string(index) + " {\n\tjoint \"" + joint + "\"\n\tattribute \"" +
					  attribute + "\"\n\tstarttime 0\n\tendtime " + Num(double(keys.size()) / frameRate) +
					  "\n\tframerate " + std::to_string(frameRate) + "\n\tstrings 0\n\trange 0 " +
					  std::to_string(end) + "\n\tkeys " + std::to_string(keys.size());
	for (size_t k = 0; k < keys.size(); k++) {
		// Starts a new line before every eighth key, the first included.
		out += (k % 8 == 0 ? "\n\t\t" : " ") + Num(keys[k]);
	}
	return out + "\n}\n";
}

}

std::string WriteMd5AnimV6(const axSkeletalFigure &figure) {
	const int numFrames = static_cast<int>(figure.frames.size());
	std::string channels;
	int numChannels = 0;
	// The bounds channel carries the smallest x of each frame. Its range ends one above its number
	// of keys: 30 frames give 30 keys and a range of 0 to 31, while the joints' channels end at
	// 30.
	std::vector<float> boundsX;
	for (int f = 0; f < numFrames; f++) {
		axVec3 mins, maxs;
		figure.FrameBounds(f, mins, maxs);
		boundsX.push_back(mins.x);
	}
	// The frame count is the end of the range less one.
	channels += V6Channel(numChannels++, "boundsMin", "x", figure.frameRate, numFrames + 1, boundsX);
	static const char *const attributes[6] = {"x", "y", "z", "pitch", "yaw", "roll"};
	for (size_t j = 0; j < figure.joints.size(); j++) {
		std::vector<float> keys[6];
		for (int f = 0; f < numFrames; f++) {
			const axSkeletalFigure::pose_t &pose = figure.frames[f][j];
			// The conversion turns the angles into the local md5 rotation.
			const axAngles a = pose.q.ToAngles();
			// The order must match the attribute names above, since a key list is paired with its
			// name by position. The rotation is used as it is, without the conjugate taken for
			// glTF, IQM and SMD.
			const float values[6] = {pose.t.x, pose.t.y, pose.t.z, a.pitch, a.yaw, a.roll};
			for (int k = 0; k < 6; k++) {
				keys[k].push_back(values[k]);
			}
		}
		for (int k = 0; k < 6; k++) {
			channels += V6Channel(numChannels++, figure.joints[j].name, attributes[k], figure.frameRate, numFrames,
				keys[k]);
		}
	}
	// The header is put in front last, when the channels have been counted: one for the bounds and
	// six per joint, so 10 joints make 61.
	return "MD5Version 6\ncommandline \"\"\n\nnumchannels " + std::to_string(numChannels) + "\n" + channels;
}

// Maps file names to contents. The definition built by Md5ConvertVornDef refers to both names, so
// a renamed file has to be changed there too.
std::map<std::string, std::string> SkeletalV6Fixtures(const axSkeletalFigure &figure) {
	return {
		{"figure_v6.md5mesh", WriteMd5MeshV6(figure)},
		{"walk_v6.md5anim", WriteMd5AnimV6(figure)},
	};
}

std::string Md5ConvertVornDef() {
	static const struct {
		const char *name;
		const char *mesh;
		const char *extra;
		// Either an animation's name, for the formats that hold the animation in the model file,
		// or the path of a separate animation file.
		const char *walk;
	} defs[] = {
		{"vorn_gltf", "models/vorn/figure.gltf", "", "walk"},
		{"vorn_iqm", "models/vorn/figure.iqm", "", "walk"},
		{"vorn_psk", "models/vorn/figure.psk", "", "models/vorn/walk.psa"},
		{"vorn_smd", "models/vorn/figure.smd", "", "models/vorn/walk.smd"},
		{"vorn_v6", "models/vorn/v6/figure_v6.md5mesh", "\t\"type\" \"md5meshv6\"\n", "models/vorn/v6/walk_v6.md5anim"},
	};
	std::string out = "// The vorn figure's conversions to md5, one definition per source format.\n";
	for (const auto &def : defs) {
		// Skips the five characters of "vorn_", so "vorn_iqm" saves to a folder ending in "iqm". A
		// new entry needs a prefix of the same length.
		std::string folder = def.name + 5;
		out += std::string("\nentityDef md5convert/") + def.name + " {\n\t\"md5convert\" \"1\"\n\t\"mesh\" \"" +
			   def.mesh + "\"\n" + def.extra + "\t\"savePath\" \"models/vorn/def/" + folder +
			   "\"\n\t\"anim walk\" \"" + def.walk + "\"\n}\n";
	}
	return out;
}

std::map<std::string, std::string> SkeletalFixtures(const axSkeletalFigure &figure) {
	// Built once and used twice, as the separate file and inside the embedded document, so both
	// hold the same bytes. The address given to the plain glTF document must equal the buffer's
	// file name in this map.
	const std::string bin = WriteGltfBin(figure);
	return {
		{"figure.psk", WritePsk(figure)},
		{"walk.psa", WritePsa(figure)},
		{"figure.iqm", WriteIqm(figure, 2)},
		{"figure_v1.iqm", WriteIqm(figure, 1)},
		{"figure.smd", WriteSmdModel(figure)},
		{"walk.smd", WriteSmdAnim(figure)},
		{"figure.gltf", WriteGltf(figure, "figure.bin")},
		{"figure.bin", bin},
		{"figure_embedded.gltf", WriteGltf(figure, DataUri(bin))},
		{"figure.glb", WriteGlb(figure)},
		{"figure.md5meshs", WriteMd5Mesh(figure.ToMd5())},
	};
}
