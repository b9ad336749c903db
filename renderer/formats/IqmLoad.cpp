// Loading an IQM model: every section's range and index checked.
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "renderer/formats/IqmModel.h"

namespace {

// Loads an IQM file in stages, each relying on the one before: header, section ranges, vertex
// array offsets, the sections the read level asks for, then the cross-references between them.
// Load opens the file and hands it to Parse, which closes it on success; on failure Clear closes
// it and drops what was read. A bit in sections records each kind that yielded data, and those
// bits decide whether the level's minimum was met.
bool InRange(const char *fileName, const char *what, long long index, long long count) {
	if (index < 0 || index >= count) {
		axLib::common->Printf("%s: %s index %lld out of range\n", fileName, what, index);
		return false;
	}
	return true;
}

// A range of records of the size from the offset, computed wide enough that
// no product wraps.
bool Fits(uint32_t offset, uint64_t count, uint64_t size, long long length) {
	// A range ending exactly at the file's end fits: offset 100 with 2 records of 20 bytes in a
	// 140-byte file gives 140 <= 140. An empty range still fails when its offset lies past the
	// end.
	return static_cast<uint64_t>(offset) + count * size <= static_cast<uint64_t>(length);
}

}

axIqmModel::axIqmModel() : file(nullptr), sections(0) {
	std::memset(&header, 0, sizeof(header));
}

axIqmModel::~axIqmModel() {
	Clear();
}

void axIqmModel::Clear() {
	positions.Clear();
	texCoords.Clear();
	normals.Clear();
	colors.Clear();
	tangents.Clear();
	blendIndexes.Clear();
	blendWeights.Clear();
	triangles.Clear();
	meshes.Clear();
	bounds.Clear();
	joints.Clear();
	texts.Clear();
	anims.Clear();
	poses.Clear();
	frames.Clear();
	// Parse's failure paths rely on this to close the file; the null pointer keeps a later Clear,
	// such as the destructor's, from closing it twice.
	if (file) {
		axLib::fileSystem->CloseFile(file);
		file = nullptr;
	}
	std::memset(&header, 0, sizeof(header));
}

bool axIqmModel::Load(const char *fileName, int readLevel) {
	Clear();
	file = axLib::fileSystem->OpenFileRead(fileName);
	if (!file) {
		axLib::common->Warning("Load iqm file fail: %s", fileName);
		return false;
	}
	return Parse(fileName, readLevel);
}

bool axIqmModel::CheckRanges(const char *fileName) const {
	const long long length = file->Length();
	// Version 1 stores no rotation w. A joint is then 11 words (44 bytes) instead of 12, and a
	// pose, which lacks w in both offsets and scales, is 20 words (80 bytes) instead of 22.
	const bool v1 = header.version == 1;
	if (!Fits(header.ofs_joints, header.num_joints, v1 ? 44 : 48, length) ||
		!Fits(header.ofs_poses, header.num_poses, v1 ? 80 : 88, length)) {
		axLib::common->Warning(v1 ? "%s has invalid size or offset joints/poses information in version 1"
								  : "%s has invalid size or offset joints/poses information",
			fileName);
		return false;
	}
	const uint64_t frameValues = static_cast<uint64_t>(header.num_frames) * header.num_framechannels;
	// Adjacency and bounds are optional: an offset of 0 means absent, and their range is then not
	// tested.
	const bool fits = Fits(header.ofs_text, header.num_text, 1, length) &&
					  Fits(header.ofs_meshes, header.num_meshes, 24, length) &&
					  Fits(header.ofs_vertexarrays, header.num_vertexarrays, 20, length) &&
					  Fits(header.ofs_triangles, header.num_triangles, 12, length) &&
					  (header.ofs_adjacency == 0 || Fits(header.ofs_adjacency, header.num_triangles, 12, length)) &&
					  Fits(header.ofs_anims, header.num_anims, 20, length) &&
					  Fits(header.ofs_frames, frameValues, 2, length) &&
					  (header.ofs_bounds == 0 || Fits(header.ofs_bounds, header.num_frames, 32, length)) &&
					  Fits(header.ofs_comment, header.num_comment, 1, length);
	if (!fits) {
		axLib::common->Warning("%s has invalid size or offset mesh information", fileName);
	}
	return fits;
}

bool axIqmModel::CheckIndexes(const char *fileName) const {
	const long long numVerts = NumVertexes();
	for (int i = 0; i < triangles.Num(); i++) {
		for (uint32_t v : triangles[i].vertex) {
			if (!InRange(fileName, "triangle vertex", v, numVerts)) {
				return false;
			}
		}
	}
	for (int i = 0; i < meshes.Num(); i++) {
		const iqmMesh_t &m = meshes[i];
		// Testing the last element covers the whole run: first 10 and count 5 need index 14, so 15
		// triangles are enough. Empty runs are skipped because they have no last element.
		if (m.num_triangles > 0 &&
			!InRange(fileName, "mesh triangle", static_cast<long long>(m.first_triangle) + m.num_triangles - 1,
				triangles.Num())) {
			return false;
		}
		if (m.num_vertexes > 0 &&
			!InRange(fileName, "mesh vertex", static_cast<long long>(m.first_vertex) + m.num_vertexes - 1, numVerts)) {
			return false;
		}
	}
	for (int i = 0; i < joints.Num(); i++) {
		// The limit is i, not the joint count, so a parent must come before its child: joint 3 may
		// name 0 to 2. This also rules out cycles.
		if (joints[i].parent != -1 && !InRange(fileName, "joint parent", joints[i].parent, i)) {
			return false;
		}
	}
	if (HasSection(IQM_JOINT)) {
		for (int i = 0; i < blendIndexes.Num(); i++) {
			// All four slots are tested, even those whose weight is zero.
			for (uint8_t index : blendIndexes[i].v) {
				if (!InRange(fileName, "blend", index, joints.Num())) {
					return false;
				}
			}
		}
	}
	return true;
}

bool axIqmModel::Parse(const char *fileName, int readLevel) {
	if (ReadHeader() < 1) {
		axLib::common->Warning("Read iqm header fail: %s", fileName);
		Clear();
		return false;
	}
	if (readLevel == 0) {
		readLevel = IQM_READ_ALL;
	}
	// This must precede the section readers, because they size their lists from the header's
	// counts.
	if (!CheckRanges(fileName)) {
		Clear();
		return false;
	}
	iqmVertexArrays_t arrays;
	std::memset(&arrays, 0, sizeof(arrays));
	if (!FindVertexArrays(arrays)) {
		axLib::common->Warning("Read data offset table fail in '%s'", fileName);
		Clear();
		return false;
	}
	const auto readSection = [this](int bit, int count) {
		if (count > 0) {
			SetSection(bit);
		}
	};
	// Levels compare as numbers: IQM_READ_ANIMS (3) skips this geometry yet passes the >=
	// IQM_READ_SKINNED test below, so it still loads blend data and joints.
	if (readLevel != IQM_READ_ANIMS) {
		readSection(IQM_POSITION, ReadPositionsIfPresent(arrays.positions));
		readSection(IQM_TEXCOORD, ReadTexCoordsIfPresent(arrays.texCoords));
		readSection(IQM_NORMAL, ReadNormalsIfPresent(arrays.normals));
		// Float colors take precedence; the byte array is tried only when they yield nothing.
		if (ReadFloatColorsIfPresent(arrays.floatColors) <= 0) {
			ReadByteColorsIfPresent(arrays.byteColors);
		}
		readSection(IQM_COLOR, colors.Num());
		readSection(IQM_MESH, ReadMeshes());
		readSection(IQM_TRIANGLE, ReadTriangles());
	}
	if (readLevel >= 5) {
		readSection(IQM_TANGENT, ReadTangentsIfPresent(arrays.tangents));
	}
	if (readLevel >= IQM_READ_SKINNED) {
		readSection(IQM_BLENDINDEXES, ReadBlendIndexesIfPresent(arrays.blendIndexes));
		readSection(IQM_BLENDWEIGHTS, ReadBlendWeightsIfPresent(arrays.blendWeights));
		readSection(IQM_JOINT, ReadJoints());
	}
	readSection(IQM_TEXT, ReadTexts());
	if (readLevel >= IQM_READ_ANIMS) {
		readSection(IQM_ANIM, ReadAnims());
	}
	if (readLevel >= IQM_READ_ALL) {
		readSection(IQM_BOUNDS, ReadBounds());
		readSection(IQM_POSE, ReadPoses());
		readSection(IQM_FRAME, ReadFrames());
	}
	bool accepted;
	// The default case covers IQM_READ_ALL and above, and so level 0 too; a model without bounds
	// or poses is refused there, even if its geometry is complete.
	switch (readLevel) {
	case IQM_READ_STATIC:
		accepted = HasSection(IQM_POSITION) && HasSection(IQM_TEXCOORD);
		break;
	case IQM_READ_SKINNED:
		accepted = HasSection(IQM_TEXCOORD) && HasSection(IQM_JOINT);
		break;
	case IQM_READ_ANIMS:
		accepted = HasSection(IQM_ANIM);
		break;
	default:
		accepted = HasSection(IQM_BOUNDS) && HasSection(IQM_POSE);
		break;
	}
	// Index checks wait until here because they compare lists with each other, such as blend
	// indexes with joints.
	if (!accepted || !CheckIndexes(fileName)) {
		Clear();
		return false;
	}
	axLib::fileSystem->CloseFile(file);
	file = nullptr;
	return true;
}
