// An IQM model in memory: header, meshes, joints, poses and animations.
#ifndef VORN3_RENDERER_FORMATS_IQMMODEL_H
#define VORN3_RENDERER_FORMATS_IQMMODEL_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/math/Vector.h"

class axFile;
struct axObjModel;

// The IQM header: the magic, then 27 little-endian 32-bit words.
struct iqmHeader_t {
	char magic[16];
	uint32_t version;
	uint32_t filesize;
	uint32_t flags;
	uint32_t num_text, ofs_text;
	uint32_t num_meshes, ofs_meshes;
	uint32_t num_vertexarrays, num_vertexes, ofs_vertexarrays;
	uint32_t num_triangles, ofs_triangles, ofs_adjacency;
	uint32_t num_joints, ofs_joints;
	uint32_t num_poses, ofs_poses;
	uint32_t num_anims, ofs_anims;
	uint32_t num_frames, num_framechannels, ofs_frames, ofs_bounds;
	uint32_t num_comment, ofs_comment;
	uint32_t num_extensions, ofs_extensions;
};
static_assert(sizeof(iqmHeader_t) == 124, "the IQM header is 124 bytes");

// Vertex array types and formats of the published format.
const uint32_t IQM_FORMAT_UBYTE = 1;
const uint32_t IQM_FORMAT_FLOAT = 7;

// Bits of the kinds of data read; the vertex kinds carry their array types.
enum iqmSection_t {
	IQM_POSITION = 0,
	IQM_TEXCOORD = 1,
	IQM_NORMAL = 2,
	IQM_TANGENT = 3,
	IQM_BLENDINDEXES = 4,
	IQM_BLENDWEIGHTS = 5,
	IQM_COLOR = 6,
	IQM_CUSTOM = 16,
	IQM_TRIANGLE = 17,
	IQM_MESH = 18,
	IQM_BOUNDS = 19,
	IQM_JOINT = 20,
	IQM_TEXT = 21,
	IQM_ANIM = 22,
	IQM_POSE = 23,
	IQM_FRAME = 24,
};

// What a load reads: 1 a static mesh, 2 a skinned mesh, 3 animations only,
// 4 the mesh with animations, 5 and above tangents too; 0 is taken as 4.
const int IQM_READ_STATIC = 1;
const int IQM_READ_SKINNED = 2;
const int IQM_READ_ANIMS = 3;
const int IQM_READ_ALL = 4;

struct iqmTriangle_t {
	uint32_t vertex[3];
};

struct iqmMesh_t {
	uint32_t name;
	uint32_t material;
	uint32_t first_vertex, num_vertexes;
	uint32_t first_triangle, num_triangles;
};

struct iqmBounds_t {
	float bbmin[3];
	float bbmax[3];
	float xyradius;
	float radius;
};

struct iqmJoint_t {
	uint32_t name;
	int32_t parent;
	float translate[3];
	float rotate[4];
	float scale[3];
};

// Channels: translate x, y, z, rotate x, y, z, w, scale x, y, z.
struct iqmPose_t {
	int32_t parent;
	uint32_t mask;
	float channeloffset[10];
	float channelscale[10];
};

struct iqmAnim_t {
	uint32_t name;
	uint32_t first_frame, num_frames;
	float framerate;
	uint32_t flags;
};

// One string of the text block and its offset in the block.
struct axIqmText {
	axStr text;
	int32_t offset = 0;
};

struct iqmByte4_t {
	uint8_t v[4];
};

// File offsets of the usable vertex arrays; 0 means absent or unusable.
struct iqmVertexArrays_t {
	uint32_t normals;
	uint32_t positions;
	uint32_t tangents;
	uint32_t texCoords;
	uint32_t floatColors;
	uint32_t blendIndexes;
	uint32_t blendWeights;
	uint32_t byteColors;
};

// A mesh's triangles flattened: every corner its own vertex.
struct iqmTriMesh_t {
	axStr name;
	axList<axVec3> positions;
	axList<axVec2> texCoords;
	axList<axVec3> normals;
	axList<int> indexes;
};

// An IQM model (versions 1 and 2): the header and each section read, as
// plain lists in the file's units. A loaded model's indexes lie inside
// their lists: a file that names a record it lacks is refused.
class axIqmModel {
public:
	axIqmModel();
	~axIqmModel();
	axIqmModel(const axIqmModel &) = delete;
	axIqmModel &operator=(const axIqmModel &) = delete;

	bool Load(const char *fileName, int readLevel);
	// Reads the open file; it is closed when this returns.
	bool Parse(const char *fileName, int readLevel);
	// Lists freed, file closed, header zeroed; the section bits stay.
	void Clear();

	int ReadHeader();
	bool FindVertexArrays(iqmVertexArrays_t &arrays);
	int ReadTriangles();
	int ReadMeshes();
	int ReadBounds();
	int ReadJoints();
	int ReadAnims();
	int ReadPoses();
	int ReadFrames();
	int ReadTexts();

	// The per-vertex arrays at a file offset: num_vertexes elements, or 0
	// and an empty list when there are none.
	int ReadPositions(uint32_t offset);
	int ReadTexCoords(uint32_t offset);
	int ReadNormals(uint32_t offset);
	int ReadTangents(uint32_t offset);
	int ReadColorBytes(uint32_t offset);
	int ReadColorFloats(uint32_t offset);
	int ReadBlendIndexes(uint32_t offset);
	int ReadBlendWeights(uint32_t offset);
	// The same for an offset that may be 0, which reads nothing.
	int ReadPositionsIfPresent(uint32_t offset) { return IfPresent(offset, &axIqmModel::ReadPositions); }
	int ReadTexCoordsIfPresent(uint32_t offset) { return IfPresent(offset, &axIqmModel::ReadTexCoords); }
	int ReadNormalsIfPresent(uint32_t offset) { return IfPresent(offset, &axIqmModel::ReadNormals); }
	int ReadFloatColorsIfPresent(uint32_t offset) { return IfPresent(offset, &axIqmModel::ReadColorFloats); }
	int ReadByteColorsIfPresent(uint32_t offset) { return IfPresent(offset, &axIqmModel::ReadColorBytes); }
	int ReadTangentsIfPresent(uint32_t offset) { return IfPresent(offset, &axIqmModel::ReadTangents); }
	int ReadBlendIndexesIfPresent(uint32_t offset) { return IfPresent(offset, &axIqmModel::ReadBlendIndexes); }
	int ReadBlendWeightsIfPresent(uint32_t offset) { return IfPresent(offset, &axIqmModel::ReadBlendWeights); }

	// The text at the offset of the text block, or null.
	const char *GetText(uint32_t offset) const;
	const char *GetAnimName(int index) const;
	int NumAnims() const { return static_cast<int>(header.num_anims); }
	// Appends one new mesh per mesh of the file; the caller owns them.
	bool BuildMeshes(axList<iqmTriMesh_t *> &out) const;

	void SetSection(int bit) { sections |= 1u << bit; }
	bool HasSection(int bit) const { return (sections & (1u << bit)) != 0; }
	void Print() const;

	iqmHeader_t header;
	axList<axVec3> positions;
	axList<axVec2> texCoords;
	axList<axVec3> normals;
	axList<iqmByte4_t> colors;
	axList<axVec3> tangents;
	axList<iqmByte4_t> blendIndexes;
	axList<iqmByte4_t> blendWeights;
	axList<iqmTriangle_t> triangles;
	axList<iqmMesh_t> meshes;
	axList<iqmBounds_t> bounds;
	axList<iqmJoint_t> joints;
	axList<axIqmText> texts;
	axList<iqmAnim_t> anims;
	axList<iqmPose_t> poses;
	axList<uint16_t> frames;
	axFile *file;
	uint32_t sections;

private:
	int IfPresent(uint32_t offset, int (axIqmModel::*reader)(uint32_t)) { return offset ? (this->*reader)(offset) : 0; }
	// The header's ranges inside the file, before anything is read.
	bool CheckRanges(const char *fileName) const;
	// Each index the sections read hold inside its list.
	bool CheckIndexes(const char *fileName) const;
	// The usable count of vertexes: num_vertexes, 0 when it is above 2^31 - 1.
	int NumVertexes() const;
	// Sizes the list to the vertexes and seeks to the array.
	template <class T> int StartArray(axList<T> &list, uint32_t offset);
};

// One object per mesh of the file, named after the mesh, with its
// positions, texture coordinates, normals and triangles.
bool R_ExtractIQMToOBJ(const axIqmModel &iqm, axObjModel &obj);

#endif
