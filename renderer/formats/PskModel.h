// PSK models and PSA animations in memory.
#ifndef VORN3_RENDERER_FORMATS_PSKMODEL_H
#define VORN3_RENDERER_FORMATS_PSKMODEL_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/math/Vector.h"

class axFile;
struct axObjModel;

// A PSK or PSA chunk: a 32-byte header, then its records. The identifier
// has room for a terminator the file need not give.
struct pskChunkHeader_t {
	char chunkId[20 + 1];
	int32_t typeFlag;
	int32_t dataSize;
	int32_t dataCount;
};

// Fixed 64-byte names of the file, with a terminator of their own, so that a
// name that fills all 64 bytes ends there.
const int PSK_NAME_LENGTH = 64;

struct pskWedge_t {
	uint32_t pointIndex;
	float u;
	float v;
	uint8_t materialIndex;
	// Kept as stored.
	uint8_t reserved[3];
};

struct pskFace_t {
	uint32_t wedgeIndex[3];
	uint8_t materialIndex;
	uint8_t auxMaterialIndex;
	uint32_t smoothingGroups;
};

struct pskMaterial_t {
	char name[PSK_NAME_LENGTH + 1];
	// Kept as stored: not byte-swapped, not read.
	uint8_t unused[24];
};

struct pskWeight_t {
	float weight;
	int32_t pointIndex;
	int32_t boneIndex;
};

struct pskBone_t {
	char name[PSK_NAME_LENGTH + 1];
	int32_t flags;
	int32_t numChildren;
	int32_t parentIndex;
	// w, x, y, z; the file stores x, y, z, w.
	float orientation[4];
	float position[3];
	float length;
	float size[3];
};

struct pskMorphInfo_t {
	char name[PSK_NAME_LENGTH + 1];
	int32_t numVertices;
};

struct pskMorphData_t {
	axVec3 positionDelta;
	axVec3 tangentZDelta;
	int32_t pointIndex;
};

struct psaAnimInfo_t {
	char action[PSK_NAME_LENGTH + 1];
	char group[PSK_NAME_LENGTH + 1];
	int32_t totalBones;
	int32_t rootInclude;
	int32_t keyCompressionStyle;
	int32_t keyQuotum;
	float keyReduction;
	float trackTime;
	float animRate;
	int32_t startBone;
	int32_t firstRawFrame;
	int32_t numRawFrames;
};

// x, y, z, w as stored.
struct psaAnimKey_t {
	float position[3];
	float orientation[4];
	float time;
};

struct pskColor_t {
	uint8_t rgba[4];
};

// Bits of the PSK chunk kinds met.
enum pskChunkBit_t {
	PSK_ACTRHEAD = 0,
	PSK_PNTS0000,
	PSK_VTXW0000,
	PSK_VTXW3200,
	PSK_FACE0000,
	PSK_FACE3200,
	PSK_MATT0000,
	PSK_REFSKELT,
	PSK_REFSKEL0,
	PSK_RAWW0000,
	PSK_RAWWEIGH,
	PSK_VERTEXCO,
	PSK_EXTRAUVS,
	PSK_VTXNORMS,
	PSK_MRPHINFO,
	PSK_MRPHDATA,
};

enum psaChunkBit_t { PSA_ANIMHEAD = 0, PSA_BONENAME, PSA_ANIMINFO, PSA_ANIMKEYS, PSA_SCALEKEY };

// A PSK skeletal mesh: every chunk it knows as the file's records, in the
// file's units and order. A loaded model's indexes all lie inside their
// lists: a file that names a record it lacks is refused.
class axPskModel {
public:
	axPskModel();
	~axPskModel();
	axPskModel(const axPskModel &) = delete;
	axPskModel &operator=(const axPskModel &) = delete;

	bool Load(const char *path);
	void Clear();
	void SetChunkFlag(int bit) { chunkFlags |= 1u << bit; }
	bool HasChunkFlag(int bit) const { return (chunkFlags & (1u << bit)) != 0; }
	void Print() const;

	// The faces by material name, groups in the order their name first
	// occurs and faces in file order; the number of groups.
	int GroupFacesByMaterial(axList<axList<const pskFace_t *>> &faceLists, axList<axStr> &materialNames) const;

	axList<axVec3> points;
	axList<pskWedge_t> wedges;
	axList<pskFace_t> faces;
	axList<pskMaterial_t> materials;
	axList<pskWeight_t> weights;
	axList<pskBone_t> bones;
	axList<axVec3> normals;
	axList<axVec2> extraUVs;
	axList<pskColor_t> colors;
	axList<pskMorphInfo_t> morphInfos;
	axList<pskMorphData_t> morphDeltas;

	axFile *file;
	uint32_t chunkFlags;
	pskChunkHeader_t header;

private:
	bool ReadChunk();
	// Each index of the records inside its list.
	bool CheckIndexes(const char *path) const;
};

// A PSA skeletal animation.
class axPsaAnim {
public:
	axPsaAnim();
	~axPsaAnim();
	axPsaAnim(const axPsaAnim &) = delete;
	axPsaAnim &operator=(const axPsaAnim &) = delete;

	bool Load(const char *path);
	void Clear();
	void SetChunkFlag(int bit) { chunkFlags |= 1u << bit; }
	bool HasChunkFlag(int bit) const { return (chunkFlags & (1u << bit)) != 0; }
	void Print() const;

	axList<pskBone_t> bones;
	axList<psaAnimInfo_t> animInfos;
	axList<psaAnimKey_t> keys;

	axFile *file;
	uint32_t chunkFlags;
	pskChunkHeader_t header;

private:
	bool ReadChunk();
};

// One object per material group: every face corner its own vertex, or, with
// separateCorners 0, a wedge used twice in a group one vertex.
bool R_ExtractPSKToOBJ(const axPskModel &psk, axObjModel &obj, int separateCorners);

#endif
