// The PSK model reader: points, wedges, faces, materials, weights and
// morphs, every index checked.
#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "renderer/formats/PskChunk.h"
#include "renderer/formats/PskModel.h"

namespace {

// Faces name wedges by 16-bit indexes until the model has more wedges than
// these can reach, whatever the chunk is called.
const int PSK_SHORT_WEDGE_LIMIT = 65536;

// Serves both points and normals, which are 12-byte records of three floats.
void ReadPoint(axFile *file, axVec3 &point) {
	file->ReadVec3(point);
}

// Takes 4 + 4 + 4 + 1 + 3 = 16 bytes, the record size ReadChunk passes. Each reader here must
// consume exactly its record size, or the following records and the next header would be read from
// the wrong place.
void ReadWedge(axFile *file, pskWedge_t &wedge) {
	file->ReadUnsignedInt(wedge.pointIndex);
	file->ReadFloat(wedge.u);
	file->ReadFloat(wedge.v);
	file->ReadUnsignedChar(wedge.materialIndex);
	file->Read(wedge.reserved, 3);
}

// 64 bytes of name and 24 kept unread make the 88-byte record.
void ReadMaterial(axFile *file, pskMaterial_t &material) {
	PSK_ReadName(file, material.name);
	file->Read(material.unused, 24);
}

void ReadWeight(axFile *file, pskWeight_t &weight) {
	file->ReadFloat(weight.weight);
	file->ReadInt(weight.pointIndex);
	file->ReadInt(weight.boneIndex);
}

void ReadUV(axFile *file, axVec2 &uv) {
	file->ReadVec2(uv);
}

void ReadColor(axFile *file, pskColor_t &color) {
	file->Read(color.rgba, 4);
}

void ReadMorphInfo(axFile *file, pskMorphInfo_t &info) {
	PSK_ReadName(file, info.name);
	file->ReadInt(info.numVertices);
}

// Two vectors of 12 bytes and a 4-byte index make the 28-byte record.
void ReadMorphData(axFile *file, pskMorphData_t &data) {
	file->ReadVec3(data.positionDelta);
	file->ReadVec3(data.tangentZDelta);
	file->ReadInt(data.pointIndex);
}

// Refuses an index at or past the count of the list it names.
bool InRange(const char *path, const char *what, long long index, int count) {
	if (index < 0 || index >= count) {
		axLib::common->Printf("%s: %s index %lld out of range\n", path, what, index);
		return false;
	}
	return true;
}

}

axPskModel::axPskModel() : file(nullptr), chunkFlags(0) {
	std::memset(&header, 0, sizeof(header));
}

axPskModel::~axPskModel() {
	Clear();
}

void axPskModel::Clear() {
	points.Clear();
	wedges.Clear();
	faces.Clear();
	materials.Clear();
	weights.Clear();
	bones.Clear();
	normals.Clear();
	extraUVs.Clear();
	colors.Clear();
	morphInfos.Clear();
	morphDeltas.Clear();
	PSK_CloseChunks(file, chunkFlags, header);
}

// Clearing first closes a file still open and drops the previous model, so a model can be loaded
// again. After a failure the second Clear closes the file that the walk left open and leaves the
// model empty rather than half read.
bool axPskModel::Load(const char *path) {
	Clear();
	// Indexes are checked only once the whole file is read, since a chunk may name records of a
	// list that comes later in the file.
	if (!PSK_ReadChunks(file, header, path, "Load psk file fail: %s", [this] { return ReadChunk(); }) ||
		!CheckIndexes(path)) {
		Clear();
		return false;
	}
	return true;
}

// One chunk by its identifier; false fails the load.
bool axPskModel::ReadChunk() {
	// Pairs an identifier with its flag bit, for chunks that come under two names but share one
	// reader and one list.
	struct listReader_t {
		const char *kind;
		int bit;
	};
	// Nothing of this chunk is kept but its flag; the skip moves past any data it declares.
	if (PSK_ChunkIs(header, "ACTRHEAD")) {
		SetChunkFlag(PSK_ACTRHEAD);
		return PSK_SkipChunk(file, header);
	}
	if (PSK_ChunkIs(header, "PNTS0000")) {
		SetChunkFlag(PSK_PNTS0000);
		// The record size comes from the code, not from the header's dataSize. A repeated chunk
		// replaces the list instead of adding to it.
		return PSK_ReadRecords(file, header, 12, points, ReadPoint) >= 0;
	}
	// Either name fills the same list with 16-byte records; the name does not decide how wide the
	// faces' indexes are.
	for (const listReader_t wedge : {listReader_t{"VTXW0000", PSK_VTXW0000}, listReader_t{"VTXW3200", PSK_VTXW3200}}) {
		if (PSK_ChunkIs(header, wedge.kind)) {
			SetChunkFlag(wedge.bit);
			return PSK_ReadRecords(file, header, 16, wedges, ReadWedge) >= 0;
		}
	}
	for (const listReader_t face : {listReader_t{"FACE0000", PSK_FACE0000}, listReader_t{"FACE3200", PSK_FACE3200}}) {
		if (!PSK_ChunkIs(header, face.kind)) {
			continue;
		}
		// The width of a face record depends on the number of wedges, so the wedge chunk has to
		// come before the faces. The flag is tested and not the count, so a wedge chunk with no
		// records also satisfies this.
		if (!HasChunkFlag(PSK_VTXW0000) && !HasChunkFlag(PSK_VTXW3200)) {
			axLib::common->Warning("Wedges not read when reading face");
			return false;
		}
		SetChunkFlag(face.bit);
		// With 65536 wedges the highest index is 65535 and still fits 16 bits, so a record is 3 *
		// 2 + 1 + 1 + 4 = 12 bytes. One wedge more makes the indexes 32-bit and the record 3 * 4 +
		// 6 = 18 bytes.
		const bool wide = wedges.Num() > PSK_SHORT_WEDGE_LIMIT;
		return PSK_ReadRecords(file, header, wide ? 18 : 12, faces, [wide](axFile *f, pskFace_t &record) {
			for (uint32_t &index : record.wedgeIndex) {
				if (wide) {
					f->ReadUnsignedInt(index);
				} else {
					// Read into a 16-bit variable and then widened, so that later code sees one
					// index type for both layouts.
					unsigned short narrow = 0;
					f->ReadUnsignedShort(narrow);
					index = narrow;
				}
			}
			f->ReadUnsignedChar(record.materialIndex);
			f->ReadUnsignedChar(record.auxMaterialIndex);
			f->ReadUnsignedInt(record.smoothingGroups);
		}) >= 0;
	}
	if (PSK_ChunkIs(header, "MATT0000")) {
		SetChunkFlag(PSK_MATT0000);
		return PSK_ReadRecords(file, header, 88, materials, ReadMaterial) >= 0;
	}
	for (const listReader_t weight : {listReader_t{"RAWW0000", PSK_RAWW0000}, listReader_t{"RAWWEIGH", PSK_RAWWEIGH}}) {
		if (PSK_ChunkIs(header, weight.kind)) {
			SetChunkFlag(weight.bit);
			return PSK_ReadRecords(file, header, 12, weights, ReadWeight) >= 0;
		}
	}
	// 120 bytes is what PSK_ReadBone consumes: 64 of name, 12 of integers, 16 of rotation, 12 of
	// position, 4 of length and 12 of size.
	for (const listReader_t bone : {listReader_t{"REFSKELT", PSK_REFSKELT}, listReader_t{"REFSKEL0", PSK_REFSKEL0}}) {
		if (PSK_ChunkIs(header, bone.kind)) {
			SetChunkFlag(bone.bit);
			return PSK_ReadRecords(file, header, 120, bones, PSK_ReadBone) >= 0;
		}
	}
	if (PSK_ChunkIs(header, "VERTEXCO")) {
		SetChunkFlag(PSK_VERTEXCO);
		return PSK_ReadRecords(file, header, 4, colors, ReadColor) >= 0;
	}
	if (PSK_ChunkIs(header, "EXTRAUVS")) {
		SetChunkFlag(PSK_EXTRAUVS);
		return PSK_ReadRecords(file, header, 8, extraUVs, ReadUV) >= 0;
	}
	if (PSK_ChunkIs(header, "VTXNORMS")) {
		SetChunkFlag(PSK_VTXNORMS);
		return PSK_ReadRecords(file, header, 12, normals, ReadPoint) >= 0;
	}
	if (PSK_ChunkIs(header, "MRPHINFO")) {
		SetChunkFlag(PSK_MRPHINFO);
		return PSK_ReadRecords(file, header, 68, morphInfos, ReadMorphInfo) >= 0;
	}
	if (PSK_ChunkIs(header, "MRPHDATA")) {
		SetChunkFlag(PSK_MRPHDATA);
		return PSK_ReadRecords(file, header, 28, morphDeltas, ReadMorphData) >= 0;
	}
	// An unknown chunk does not fail the load unless its declared size runs past the end of the
	// file.
	axLib::common->Warning("Read unknown psk header type: %.8s", header.chunkId);
	return PSK_SkipChunk(file, header);
}

// Every index that a face, wedge or weight holds names a record of the
// file, so that no consumer reads outside a list.
bool axPskModel::CheckIndexes(const char *path) const {
	for (int i = 0; i < faces.Num(); i++) {
		for (uint32_t wedge : faces[i].wedgeIndex) {
			// The unsigned index is widened to 64 bits before the test, so a value above the int
			// range stays large and is refused.
			if (!InRange(path, "face wedge", wedge, wedges.Num())) {
				return false;
			}
		}
		// A model with faces but no materials is refused here, as index 0 is already outside an
		// empty list.
		if (!InRange(path, "face material", faces[i].materialIndex, materials.Num())) {
			return false;
		}
	}
	for (int i = 0; i < wedges.Num(); i++) {
		if (!InRange(path, "wedge point", wedges[i].pointIndex, points.Num())) {
			return false;
		}
	}
	for (int i = 0; i < weights.Num(); i++) {
		if (!InRange(path, "weight point", weights[i].pointIndex, points.Num()) ||
			!InRange(path, "weight bone", weights[i].boneIndex, bones.Num())) {
			return false;
		}
	}
	// A negative parent marks a root, which the converters take as one.
	for (int i = 0; i < bones.Num(); i++) {
		// This only keeps the parent inside the list. A parent that comes at or after its own bone
		// passes here and is refused when the joints are converted.
		if (bones[i].parentIndex >= 0 && !InRange(path, "bone parent", bones[i].parentIndex, bones.Num())) {
			return false;
		}
	}
	return true;
}
