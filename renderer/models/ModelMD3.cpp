// MD3 files: a little-endian header, frames with their boxes, tags and
// surfaces, each surface with its shaders, triangles, texture coordinates
// and one block of 16-bit positions per frame. Every count, offset and
// vertex number is checked against the file before anything is kept.
#include "renderer/models/ModelMD3.h"

#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Lib.h"
#include "lib/core/Swap.h"
#include "renderer/material/Material.h"
#include "renderer/RenderParms.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

constexpr int MD3_VERSION = 15;
constexpr int MD3_NAME_LENGTH = 64;
// Positions are stored in 64ths of a unit, so a stored 640 becomes 10.0 once LerpSurfaceVerts
// scales it.
constexpr float MD3_XYZ_SCALE = 1.0f / 64.0f;
// Bounds of a model without file data, and of any model without an entity.
constexpr float NO_DATA_EXTENT = 10.0f;
// The render entity's shader parameters that pick the frames.
constexpr int FRAME_PARM = 7;
constexpr int LAST_FRAME_PARM = 8;
constexpr int BACK_LERP_PARM = 9;

// ReadHeader copies file bytes straight over this struct, so field order and sizes must match the
// file: eleven 4-byte integers and a 64-byte name make the 108 bytes asserted below.
struct axMd3Header {
	int32_t ident;
	int32_t version;
	char name[MD3_NAME_LENGTH];
	int32_t flags;
	int32_t numFrames;
	int32_t numTags;
	int32_t numSurfaces;
	int32_t numSkins;
	int32_t ofsFrames;
	int32_t ofsTags;
	int32_t ofsSurfaces;
	int32_t ofsEnd;
};
static_assert(sizeof(axMd3Header) == 108, "MD3 header");

// Used only for its size. ReadContents takes the six bounds floats by byte offset from the start
// of each record and skips the other fields.
struct axMd3Frame {
	float bounds[2][3];
	float localOrigin[3];
	float radius;
	char name[16];
};
static_assert(sizeof(axMd3Frame) == 56, "MD3 frame");

// Tags are checked to lie inside the block but not kept, so their size is all that is needed here.
constexpr int MD3_TAG_SIZE = 112;

// Offsets in this header count from the start of the surface, not of the file; ReadSurface adds
// the surface's own offset before using them.
struct axMd3Surface {
	int32_t ident;
	char name[MD3_NAME_LENGTH];
	int32_t flags;
	int32_t numFrames;
	int32_t numShaders;
	int32_t numVerts;
	int32_t numTriangles;
	int32_t ofsTriangles;
	int32_t ofsShaders;
	int32_t ofsSt;
	int32_t ofsXyzNormals;
	int32_t ofsEnd;
};
static_assert(sizeof(axMd3Surface) == 108, "MD3 surface header");

struct axMd3Shader {
	char name[MD3_NAME_LENGTH];
	int32_t shaderIndex;
};
static_assert(sizeof(axMd3Shader) == 68, "MD3 shader");

constexpr int MD3_TRIANGLE_SIZE = 12;
constexpr int MD3_ST_SIZE = 8;
// x, y, z and an encoded normal, 16 bits each.
constexpr int MD3_VERTEX_SIZE = 8;

// The bytes are copied rather than read through a cast pointer, because a file offset need not be
// aligned for the type. Float and Short do the same.
int32_t Long(const uint8_t *p) {
	int32_t value;
	std::memcpy(&value, p, sizeof(value));
	return SwapLittleLong(value);
}

float Float(const uint8_t *p) {
	float value;
	std::memcpy(&value, p, sizeof(value));
	return SwapLittleFloat(value);
}

int16_t Short(const uint8_t *p) {
	int16_t value;
	std::memcpy(&value, p, sizeof(value));
	return SwapLittleShort(value);
}

// A file's first "size" bytes: the header's end offset, at most the file.
struct md3Block {
	const uint8_t *bytes;
	int size;

	// count records of recordSize bytes from offset lie inside the block.
	bool Holds(int64_t offset, int64_t count, int64_t recordSize) const {
		// The arguments are 64-bit, so a large count times a record size does not wrap before the
		// comparison. With size 1000 and offset 900, two 56-byte records need 112 bytes where 100
		// remain, and the answer is false. A count of zero passes even at offset == size.
		return offset >= 0 && count >= 0 && offset <= size && count * recordSize <= size - offset;
	}
};

// The caller guarantees at least 108 readable bytes at p. Only the fields listed below are put in
// host order; flags and numSkins stay as stored, so add them to the list before reading them.
axMd3Header ReadHeader(const uint8_t *p) {
	axMd3Header h;
	std::memcpy(&h, p, sizeof(h));
	int32_t *fields[] = {&h.ident, &h.version, &h.numFrames, &h.numTags, &h.numSurfaces, &h.ofsFrames, &h.ofsTags,
		&h.ofsSurfaces, &h.ofsEnd};
	for (int32_t *field : fields) {
		*field = SwapLittleLong(*field);
	}
	return h;
}

// The caller must have checked that a whole header lies at p. ident is not in the list and stays
// in file order.
axMd3Surface ReadSurfaceHeader(const uint8_t *p) {
	axMd3Surface s;
	std::memcpy(&s, p, sizeof(s));
	int32_t *fields[] = {&s.flags, &s.numFrames, &s.numShaders, &s.numVerts, &s.numTriangles, &s.ofsTriangles,
		&s.ofsShaders, &s.ofsSt, &s.ofsXyzNormals, &s.ofsEnd};
	for (int32_t *field : fields) {
		*field = SwapLittleLong(*field);
	}
	return s;
}

// A name field as text: at most its 64 bytes, terminated or not.
axStr FieldName(const char (&field)[MD3_NAME_LENGTH]) {
	// One byte more than the field, so a name that fills all 64 bytes still has room for its
	// terminator.
	char text[MD3_NAME_LENGTH + 1];
	const size_t length = strnlen(field, MD3_NAME_LENGTH);
	std::memcpy(text, field, length);
	text[length] = '\0';
	return axStr(text);
}

// Lower-cased; "head_1" loses its "_1".
axStr SurfaceName(const char (&field)[MD3_NAME_LENGTH]) {
	axStr name = FieldName(field);
	name.ToLower();
	const int length = name.Length();
	// Only a single character after the underscore is cut: "torso_12" stays whole, and so does
	// "_1", which would otherwise become empty.
	if (length > 2 && name[length - 2] == '_') {
		name.CapLength(length - 2);
	}
	return name;
}

// A frame number from a shader parameter, inside 0 ... count - 1.
int ClampFrame(float parm, int count) {
	// Written as a negated test so that a NaN also ends up at frame 0 instead of reaching the
	// integer cast.
	if (!(parm >= 1.0f)) {
		return 0;
	}
	// Compared as floats before the cast, since a huge value would not fit an int. With 5 frames,
	// 3.7 gives 3 and 9.0 gives 4.
	if (parm >= static_cast<float>(count - 1)) {
		return count - 1;
	}
	return static_cast<int>(parm);
}

// The file's contents in host order, or the reason the file is refused.
struct md3Contents {
	// Filled aside from the model, so that ReadFile can drop it whole when a later part of the
	// file is refused.
	axList<axBounds> frames;
	axList<md3Surface_t> surfaces;
	axList<const axMaterial *> shaders;
};

// The material's place in the list, appended when new.
int ShaderListIndex(axList<const axMaterial *> &list, const axMaterial *material) {
	const int found = list.FindIndex(material);
	return found >= 0 ? found : list.Append(material);
}

// Reads one surface at offset and returns null, or the reason for refusing the file. All block
// ranges are checked before any list is sized. surf and contents may be partly filled on refusal,
// so the caller must discard both. next receives the offset of the following surface.
const char *ReadSurface(const md3Block &block, int64_t offset, int headerFrames, const char *fileName,
	md3Contents &contents, md3Surface_t &surf, int64_t &next) {
	if (!block.Holds(offset, 1, sizeof(axMd3Surface))) {
		return "surface header outside the block";
	}
	const axMd3Surface header = ReadSurfaceHeader(block.bytes + offset);
	if (header.numFrames < 0 || header.numShaders < 0 || header.numVerts < 0 || header.numTriangles < 0) {
		return "negative surface count";
	}
	// Exceeding a limit goes to common->Error instead of being returned as a reason. The limits
	// also keep the index arithmetic below small: 2000 triangles make at most 6000 indexes.
	if (header.numVerts > axRenderModelMD3::MAX_VERTS) {
		axLib::common->Error("InitFromFile: %s has more than %i verts on a surface (%i)", fileName,
			axRenderModelMD3::MAX_VERTS, header.numVerts);
	}
	if (header.numTriangles > axRenderModelMD3::MAX_TRIANGLES) {
		axLib::common->Error("InitFromFile: %s has more than %i triangles on a surface (%i)", fileName,
			axRenderModelMD3::MAX_TRIANGLES, header.numTriangles);
	}
	// A surface may hold more frames than the header but not fewer, since every frame number valid
	// for the model's boxes must exist in each surface as well.
	if (header.numFrames < headerFrames) {
		return "surface frame count below the header's";
	}
	// Sums are 64-bit, so a large or negative stored offset cannot wrap; Holds then refuses
	// whatever falls outside the block.
	const int64_t shaders = offset + header.ofsShaders;
	const int64_t triangles = offset + header.ofsTriangles;
	const int64_t st = offset + header.ofsSt;
	const int64_t xyz = offset + header.ofsXyzNormals;
	if (!block.Holds(shaders, header.numShaders, sizeof(axMd3Shader))) {
		return "surface shaders outside the block";
	}
	if (!block.Holds(triangles, header.numTriangles, MD3_TRIANGLE_SIZE)) {
		return "surface triangles outside the block";
	}
	if (!block.Holds(st, header.numVerts, MD3_ST_SIZE)) {
		return "surface texture coordinates outside the block";
	}
	// One run of numVerts records per frame, so the count is the product, widened before it is
	// multiplied.
	if (!block.Holds(xyz, static_cast<int64_t>(header.numVerts) * header.numFrames, MD3_VERTEX_SIZE)) {
		return "surface vertices outside the block";
	}

	surf.name = SurfaceName(header.name);
	surf.numFrames = header.numFrames;
	surf.numVerts = header.numVerts;
	surf.shaderIndex = -1;
	surf.indexes.SetNum(header.numTriangles * 3);
	for (int i = 0; i < surf.indexes.Num(); i++) {
		const int32_t v = Long(block.bytes + triangles + 4 * i);
		// Checked here once, so users of the indexes can address the vertex array without testing
		// again.
		if (v < 0 || v >= header.numVerts) {
			return "triangle vertex number out of range";
		}
		surf.indexes[i] = v;
	}
	// Every shader record is looked up and enters the model's list, but the surface itself uses
	// only the first one.
	for (int i = 0; i < header.numShaders; i++) {
		axMd3Shader record;
		std::memcpy(&record, block.bytes + shaders + i * static_cast<int64_t>(sizeof(record)), sizeof(record));
		const axMaterial *material = declManager->FindMaterial(FieldName(record.name).Text(), true);
		const int index = material ? ShaderListIndex(contents.shaders, material) : -1;
		if (i == 0) {
			surf.shaderIndex = index;
		}
	}
	surf.st.SetNum(header.numVerts);
	for (int i = 0; i < header.numVerts; i++) {
		const uint8_t *p = block.bytes + st + MD3_ST_SIZE * i;
		surf.st[i].Set(Float(p), Float(p + 4));
	}
	const int64_t numPositions = static_cast<int64_t>(header.numVerts) * header.numFrames;
	// The range check above bounds the positions by the block size over 8, so three times their
	// number still fits an int.
	surf.xyz.SetNum(static_cast<int>(numPositions * 3));
	for (int64_t i = 0; i < numPositions; i++) {
		const uint8_t *p = block.bytes + xyz + MD3_VERTEX_SIZE * i;
		for (int c = 0; c < 3; c++) {
			// The normal in the last two bytes of each record is skipped.
			surf.xyz[static_cast<int>(i * 3 + c)] = Short(p + 2 * c);
		}
	}
	next = offset + header.ofsEnd;
	// ReadContents relies on this to advance. An end offset of 0 would make it read the same
	// surface again for each remaining count.
	if (header.ofsEnd < static_cast<int>(sizeof(axMd3Surface))) {
		return "surface end offset inside its header";
	}
	return nullptr;
}

const char *ReadContents(const md3Block &block, const axMd3Header &header, const char *fileName,
	md3Contents &contents) {
	if (header.numTags < 0 || header.numSurfaces < 0) {
		return "negative count";
	}
	if (!block.Holds(header.ofsFrames, header.numFrames, sizeof(axMd3Frame))) {
		return "frames outside the block";
	}
	// The frames check has to come first: it bounds numFrames by the block size, which keeps
	// frames times tags times 112 within 64 bits.
	if (!block.Holds(header.ofsTags, static_cast<int64_t>(header.numFrames) * header.numTags, MD3_TAG_SIZE)) {
		return "tags outside the block";
	}
	contents.frames.SetNum(header.numFrames);
	for (int i = 0; i < header.numFrames; i++) {
		const uint8_t *p = block.bytes + header.ofsFrames + static_cast<int64_t>(sizeof(axMd3Frame)) * i;
		for (int corner = 0; corner < 2; corner++) {
			for (int c = 0; c < 3; c++) {
				// The minimum corner comes first, then the maximum, 12 bytes each: corner 1, axis
				// 2 is the float at byte 20 of the record.
				contents.frames[i][corner][c] = Float(p + 12 * corner + 4 * c);
			}
		}
	}
	// Starts at the header's surface offset unchecked; ReadSurface tests each offset before it
	// reads there.
	int64_t offset = header.ofsSurfaces;
	for (int i = 0; i < header.numSurfaces; i++) {
		// Every surface starts at least a header beyond the last: the loop
		// ends inside the block.
		md3Surface_t surf;
		int64_t next = 0;
		if (const char *reason = ReadSurface(block, offset, header.numFrames, fileName, contents, surf, next)) {
			return reason;
		}
		contents.surfaces.Append(surf);
		offset = next;
	}
	return nullptr;
}

// The file buffer goes back to the file system however the load ends.
struct md3FileBuffer {
	// Filled in by the file system's ReadFile through its address. The destructor covers the early
	// return as well as the normal end.
	void *data = nullptr;
	~md3FileBuffer() {
		if (data) {
			axLib::fileSystem->FreeFile(data);
		}
	}
};

}  // namespace

// The old contents are cleared before the file is opened, so a missing or too short file leaves a
// model without data: it draws nothing and reports the default box. The name must be set first
// because ReadFile uses it in its messages.
void axRenderModelMD3::InitFromFile(const char *fileName) {
	name = fileName;
	purged = false;
	ReadFile(nullptr, 0);
	md3FileBuffer buffer;
	const int length = axLib::fileSystem->ReadFile(fileName, &buffer.data);
	// A file of exactly header size is turned away too, as it has no room for a frame. Beyond this
	// point ReadHeader can rely on 108 bytes.
	if (buffer.data == nullptr || length <= static_cast<int>(sizeof(axMd3Header))) {
		return;
	}
	ReadFile(static_cast<const uint8_t *>(buffer.data), length);
}

// Builds everything in a local md3Contents and assigns it to the members only at the end, so a
// refusal part way leaves the frame and surface lists empty and shaderList as it was. A null
// pointer just clears.
void axRenderModelMD3::ReadFile(const uint8_t *bytes, int length) {
	frameBounds.Clear();
	md3Surfaces.Clear();
	if (bytes == nullptr) {
		return;
	}
	const axMd3Header header = ReadHeader(bytes);
	if (header.version != MD3_VERSION) {
		axLib::common->Warning("InitFromFile: %s has wrong version (%i should be %i)", name.Text(), header.version,
			MD3_VERSION);
		return;
	}
	const char *reason = nullptr;
	md3Contents contents;
	// Materials already listed stay, as a reload leaves them.
	contents.shaders = shaderList;
	// The end offset becomes the size of the block for all later checks, so it must itself lie
	// between the header size and the file length.
	if (header.ofsEnd > length) {
		reason = "end offset beyond the file";
	} else if (header.ofsEnd < static_cast<int>(sizeof(axMd3Header))) {
		reason = "header outside the block";
	} else if (header.numFrames < 1) {
		// At least one frame is required because HasFileData takes a non-empty frameBounds as the
		// sign of a loaded model.
		axLib::common->Warning("InitFromFile: %s has no frames", name.Text());
		return;
	} else {
		reason = ReadContents(md3Block{bytes, header.ofsEnd}, header, name.Text(), contents);
	}
	if (reason) {
		axLib::common->Printf("InitFromFile: %s is damaged: %s\n", name.Text(), reason);
		return;
	}
	frameBounds = contents.frames;
	md3Surfaces = contents.surfaces;
	shaderList = contents.shaders;
}

void axRenderModelMD3::Print() const {
	axCommon *common = axLib::common;
	common->Printf("%s\n", name.Text());
	common->Printf("MD3 model, %i frames.\n", frameBounds.Num());
	common->Printf("    verts  tris frames name material\n");
	for (int i = 0; i < md3Surfaces.Num(); i++) {
		const md3Surface_t &surf = md3Surfaces[i];
		// A surface without a material has index -1 and is printed with an empty name.
		const char *materialName = surf.shaderIndex >= 0 ? shaderList[surf.shaderIndex]->GetName() : "";
		common->Printf("%2i: %5i %5i %5i %s %s\n", i, surf.numVerts, surf.indexes.Num() / 3, surf.numFrames,
			surf.name.Text(), materialName);
	}
}

// The box is that of the current frame alone; the old frame and the blend play no part.
axBounds axRenderModelMD3::Bounds(const renderEntity_t *ent) const {
	if (ent == nullptr || !HasFileData()) {
		return axBounds(axVec3(-NO_DATA_EXTENT, -NO_DATA_EXTENT, -NO_DATA_EXTENT),
			axVec3(NO_DATA_EXTENT, NO_DATA_EXTENT, NO_DATA_EXTENT));
	}
	return frameBounds[ClampFrame(ent->shaderParms[FRAME_PARM], frameBounds.Num())];
}

void axRenderModelMD3::LerpSurfaceVerts(srfTriangles_t *tri, const md3Surface_t &surf, float backLerp, int frame,
	int oldFrame) {
	// The 1/64 scale is folded into both blend weights. With backLerp 0.25, an old 64 and a new
	// 128 give 0.25 + 1.5 = 1.75.
	const float newScale = (1.0f - backLerp) * MD3_XYZ_SCALE;
	const float oldScale = backLerp * MD3_XYZ_SCALE;
	// Each frame takes numVerts * 3 values: frame 2 of a 100-vertex surface begins at value 600.
	// The surface must have at least one vertex, since element 0 is addressed.
	const int16_t *newXyz = &surf.xyz[0] + static_cast<ptrdiff_t>(frame) * surf.numVerts * 3;
	const int16_t *oldXyz = &surf.xyz[0] + static_cast<ptrdiff_t>(oldFrame) * surf.numVerts * 3;
	tri->numVerts = 0;
	// Without a blend the old frame would add nothing, so its positions are not read.
	if (backLerp == 0.0f) {
		for (int i = 0; i < surf.numVerts; i++, newXyz += 3) {
			tri->verts[tri->numVerts++].xyz.Set(newXyz[0] * newScale, newXyz[1] * newScale, newXyz[2] * newScale);
		}
		return;
	}
	for (int i = 0; i < surf.numVerts; i++, newXyz += 3, oldXyz += 3) {
		tri->verts[tri->numVerts++].xyz.Set(oldXyz[0] * oldScale + newXyz[0] * newScale,
			oldXyz[1] * oldScale + newXyz[1] * newScale, oldXyz[2] * oldScale + newXyz[2] * newScale);
	}
}

// Deletes the cached snapshot and builds a new one, so the caller must not use cachedModel
// afterwards. Without file data the result is an empty model; otherwise ent must not be null.
axRenderModel *axRenderModelMD3::InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *,
	axRenderModel *cachedModel) {
	delete cachedModel;
	axRenderModelStatic *snapshot = new axRenderModelStatic();
	if (!HasFileData()) {
		return snapshot;
	}
	const float backLerp = ent->shaderParms[BACK_LERP_PARM];
	for (int i = 0; i < md3Surfaces.Num(); i++) {
		const md3Surface_t &surf = md3Surfaces[i];
		srfTriangles_t *tri = R_AllocStaticTriSurf();
		R_AllocStaticTriSurfVerts(tri, surf.numVerts);
		R_AllocStaticTriSurfIndexes(tri, surf.indexes.Num());
		tri->bounds.Clear();
		if (surf.numVerts > 0) {
			// LerpSurfaceVerts writes only positions and the loop after it only texture
			// coordinates, so the remaining vertex fields need this to have a defined value.
			std::memset(static_cast<void *>(tri->verts), 0, sizeof(axDrawVert) * static_cast<size_t>(surf.numVerts));
			// Clamped to the surface's own frame count, which can exceed the model's; Bounds
			// clamps to the model's.
			LerpSurfaceVerts(tri, surf, backLerp, ClampFrame(ent->shaderParms[FRAME_PARM], surf.numFrames),
				ClampFrame(ent->shaderParms[LAST_FRAME_PARM], surf.numFrames));
			for (int j = 0; j < surf.numVerts; j++) {
				tri->verts[j].st = surf.st[j];
			}
		}
		for (int j = 0; j < surf.indexes.Num(); j++) {
			tri->indexes[tri->numIndexes++] = surf.indexes[j];
		}
		// Must follow the vertex fill, as the box is taken from the finished positions.
		R_BoundTriSurf(tri);
		const axMaterial *material = surf.shaderIndex >= 0 ? shaderList[surf.shaderIndex] : nullptr;
		snapshot->AddSurface({snapshot->NumSurfaces(), material, tri});
	}
	return snapshot;
}
