// The LightWave object reader: primitives, chunks, geometry and the
// refusals of indexes and sizes outside their data.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "lib/core/Heap.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/import/AseModel.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/LwoObject.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/import/ImportTest.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/MeshFileWriters.h"

namespace {

// Builds LightWave files in memory from chunk strings, reads them with LWO_ReadObject and checks
// either the object that comes back or the chunk id and position given for a refusal. The helpers
// below each return a finished piece of file, so a test writes a whole model as a sum of strings.
// The fixture stores that sum under one path and keeps the failure values of the last read. Later
// tests pass a read object on to the static model, directly and by way of the ASE form, and
// compare the surfaces. Objects are held by a pointer that releases them through LWO_FreeObject.
struct lwoDeleter_t {
	void operator()(axLwoObject *object) const { LWO_FreeObject(object); }
};
using lwoHolder_t = std::unique_ptr<axLwoObject, lwoDeleter_t>;

// Returns the two bytes as a string of their own, zero bytes included, so that fields can be
// joined with +. U2(5) is the bytes 00 05.
std::string U2(int v) {
	std::string s;
	AppendBigU2(s, v);
	return s;
}
std::string U4(unsigned int v) {
	std::string s;
	AppendBigU4(s, v);
	return s;
}
std::string F4(float v) {
	std::string s;
	AppendBigF4(s, v);
	return s;
}

// Points of a triangle in the file's axes.
std::string Points(int count = 3) {
	// Point 1 is (1, 0, 0) and point 2 is (0, 0, 1); point 0 and any point from 3 on lie at the
	// origin. Each takes 12 bytes, so the default chunk holds 36.
	std::string p;
	for (int i = 0; i < count; i++) {
		p += F4(static_cast<float>(i == 1)) + F4(0.0f) + F4(static_cast<float>(i == 2));
	}
	return LwoChunk("PNTS", p);
}

// A polygon chunk of the given polygons, each its corner list.
std::string Polygons(std::initializer_list<std::initializer_list<int>> polygons, const char *type = "FACE") {
	// The type comes first, then for each polygon its corner count and its corners. {{0, 1, 2},
	// {0, 1}} gives FACE 3 0 1 2 2 0 1, which is 4 + 8 + 6 = 18 bytes. Nothing is checked here, so
	// tests can also ask for corners that do not exist.
	std::string data = type;
	for (const auto &polygon : polygons) {
		data += U2(static_cast<int>(polygon.size()));
		for (int corner : polygon) {
			data += U2(corner);
		}
	}
	return LwoChunk("POLS", data);
}

// Each pair is a polygon index followed by the index of its name in the TAGS chunk.
std::string SurfaceTags(std::initializer_list<std::pair<int, int>> tags) {
	std::string data = "SURF";
	for (const auto &tag : tags) {
		data += U2(tag.first) + U2(tag.second);
	}
	return LwoChunk("PTAG", data);
}

class LwoTest : public ImportTest {
protected:
	// Reads the chunks as an LWO2 file.
	lwoHolder_t Read(const std::string &chunks, const char *type = "LWO2") {
		// Every call writes to the same path, so a test can read many files in turn and the reader
		// sees the newest.
		files.AddFile("models/test.lwo", LwoForm(type, chunks));
		// Both values are cleared first, so what a test finds in them afterwards was set by this
		// read and not by an earlier refusal.
		failId = 0;
		failPos = 0;
		return lwoHolder_t(LWO_ReadObject("models/test.lwo", &failId, &failPos));
	}
	// Spells the id with its highest byte first, the order it has in the file. The empty string in
	// front makes each + append a character; without it the characters would be added up as
	// integers.
	std::string FailedChunk() const {
		return std::string(reinterpret_cast<const char *>(&failId), 0) + static_cast<char>(failId >> 24) +
			   static_cast<char>(failId >> 16) + static_cast<char>(failId >> 8) + static_cast<char>(failId);
	}
	unsigned int failId = 0;
	int failPos = 0;
};

TEST_F(LwoTest, PrimitivesReadBigEndianFields) {
	// The length is given because the bytes contain a zero, which would otherwise end the string.
	// A first byte of 0xff announces a four-byte index whose lower three bytes count, here
	// 0x010203; other indexes take two bytes, here 00 05. Together that is the 6 bytes counted
	// below.
	axMemoryFile file("f", std::string("\xff\x01\x02\x03\x00\x05", 6));
	// The read count is kept outside the file object and runs on from one file to the next, so
	// each part of this test resets it.
	LWO_SetReadCount(0);
	EXPECT_EQ(0x010203, LWO_ReadIndex(&file));
	EXPECT_EQ(5, LWO_ReadIndex(&file));
	EXPECT_EQ(6, LWO_GetReadCount());

	// A string ends in a zero and is filled up to an even size: abc takes 4 bytes, abcd takes 6.
	// An empty one still takes 2 and is returned as a null pointer, not as an empty text.
	const struct {
		std::string bytes;
		const char *text;
		int consumed;
	} strings[] = {
		{std::string("\0\0", 2), nullptr, 2},
		{std::string("abc\0", 4), "abc", 4},
		{std::string("abcd\0\0", 6), "abcd", 6},
	};
	for (const auto &s : strings) {
		// The extra bytes give a reader that goes too far something to consume, so that the
		// mistake shows in the position.
		axMemoryFile f("s", s.bytes + "tail");
		LWO_SetReadCount(0);
		// The text is allocated by the reader and belongs to the caller, who releases it with
		// Mem_Free.
		char *text = LWO_ReadString(&f);
		EXPECT_EQ(s.consumed, f.Tell());
		EXPECT_EQ(s.consumed, LWO_GetReadCount());
		if (s.text) {
			EXPECT_STREQ(s.text, text);
		} else {
			EXPECT_EQ(nullptr, text);
		}
		Mem_Free(text);
	}

	// 0x80000001 is the smallest negative denormal and has to come back as plain zero. The sign is
	// tested separately because -0.0f compares equal to 0.0f. The second value, 0x40000000, is 2.
	axMemoryFile denormal("d", std::string("\x80\x00\x00\x01\x40\x00\x00\x00", 8));
	LWO_SetReadCount(0);
	const float zero = LWO_ReadF4(&denormal);
	EXPECT_EQ(0.0f, zero);
	EXPECT_FALSE(std::signbit(zero));
	EXPECT_EQ(2.0f, LWO_ReadF4(&denormal));
	// A short read is sticky: every later read gives 0.
	EXPECT_EQ(0.0f, LWO_ReadF4(&denormal));
	EXPECT_EQ(LWO_READ_ERROR, LWO_GetReadCount());
	EXPECT_EQ(0, LWO_ReadU2(&denormal));
}

TEST_F(LwoTest, LayersPointsPolygonsAndTags) {
	// Polygon corners count from the start of the latest PNTS chunk. The second chunk begins at
	// point 3, so corner 1 of the two-point polygon is stored as 1 + 3 = 4.
	lwoHolder_t object = Read(Points() + Points() + LwoChunk("TAGS", LwoString("skin")) +
							  Polygons({{0, 1, 2}, {0, 1}}) + SurfaceTags({{0, 0}, {1, 0}}));
	ASSERT_NE(nullptr, object);
	EXPECT_EQ(1, object->numLayers);
	const axLwoLayer *layer = object->layers;
	// With no LAYR chunk in the file the points go into a first layer of index 0 that has no name.
	EXPECT_EQ(0, layer->index);
	EXPECT_EQ(nullptr, layer->name);
	EXPECT_EQ(6, layer->points.count);
	EXPECT_EQ(3, layer->points.offset);
	ASSERT_EQ(2, layer->polygons.count);
	EXPECT_EQ(2, layer->polygons.polygons[1].numVerts);
	EXPECT_EQ(4, layer->polygons.polygons[1].verts[1].index);
	// The file's (x, y, z) triangle normal, (0, -1, 0) for (0,0,0) (1,0,0) (0,0,1).
	EXPECT_FLOAT_EQ(-1.0f, layer->polygons.polygons[0].normal[1]);
	// Two corners span no plane, so the normal stays zero.
	EXPECT_EQ(0.0f, layer->polygons.polygons[1].normal[1]);
	// Without smoothing a corner keeps its polygon's normal.
	EXPECT_EQ(layer->polygons.polygons[0].normal[1], layer->polygons.polygons[0].verts[2].normal[1]);
	// The tag names no surface: a default one is made under its name.
	ASSERT_EQ(1, object->numSurfaces);
	EXPECT_STREQ("skin", object->surfaces->name);
	EXPECT_EQ(object->surfaces, layer->polygons.polygons[1].surface);
	EXPECT_EQ(1.0f, layer->bounds[3]);
}

TEST_F(LwoTest, LayerChunksAndOddSizes) {
	// Layer 7 with its flags, three pivot floats and its name. The parent that may follow is left
	// off, so the first layer reads back parent 0. The second layer adds parent 7 and then two
	// bytes more, which the reader has to step over.
	const std::string layr = U2(7) + U2(0) + F4(0) + F4(0) + F4(0) + LwoString("top");
	lwoHolder_t object = Read(LwoChunk("LAYR", layr) + LwoChunk("LAYR", layr + U2(7) + U2(99)) +
							  LwoChunk("ODDX", "abc") + Points() + Polygons({{0, 1, 2}}) +
							  LwoChunk("PTAG", std::string("COLR") + U2(0) + U2(0)));
	ASSERT_NE(nullptr, object);
	EXPECT_EQ(2, object->numLayers);
	EXPECT_EQ(0, object->layers->parent);
	EXPECT_STREQ("top", object->layers->name);
	EXPECT_EQ(7, object->layers->next->parent);
	// Points go to the layer read last. Finding all three also shows that reading picked up again
	// correctly after the surplus layer bytes and the three-byte ODDX chunk.
	EXPECT_EQ(3, object->layers->next->points.count);
	// Polygons without a tag list share one surface of no name.
	EXPECT_STREQ("", object->layers->next->polygons.polygons[0].surface->name);

	// Chunks with no data at all are accepted, in contrast to a POLS chunk that holds its type and
	// nothing else, which the next test expects to be refused.
	EXPECT_NE(nullptr, Read(Points() + LwoChunk("POLS", "") + LwoChunk("TAGS", "")));
	EXPECT_NE(nullptr, Read(LwoChunk("SRFS", ""), "LWOB"));
}

TEST_F(LwoTest, MalformedFilesAreRefusedNamingTheChunk) {
	// The limits are tested at the first value outside: corner 3 and map entry 3 with three
	// points, polygon 1 with a single polygon. Eight bytes of PNTS are no whole point of 12. In
	// the last case the empty LINE part of the surface is accepted, and the refusal falls on CLIP,
	// which claims 4000 bytes and has none.
	const struct {
		std::string chunks;
		const char *chunk;
	} cases[] = {
		{LwoChunk("PNTS", std::string(8, '\0')), "PNTS"},
		{Points() + LwoChunk("POLS", "FACE"), "POLS"},
		{Points() + LwoChunk("VMAP", ""), "VMAP"},
		{Points() + Polygons({{0, 1, 3}}), "POLS"},
		{Points() + LwoChunk("VMAP", std::string("TXUV") + U2(2) + LwoString("uv") + U2(3) + F4(0) + F4(0)), "VMAP"},
		{Points() + Polygons({{0, 1, 2}}) +
				LwoChunk("VMAD", std::string("TXUV") + U2(2) + LwoString("uv") + U2(0) + U2(1) + F4(0) + F4(0)),
			"VMAD"},
		{Points() + LwoChunk("TAGS", LwoString("a")) + Polygons({{0, 1, 2}}) + SurfaceTags({{1, 0}}), "PTAG"},
		// A polygon running past its chunk: 1023 corners in two bytes.
		{Points() + LwoChunk("POLS", std::string("FACE") + U2(1023)), "POLS"},
		// A VMAP entry cut short.
		{Points() + LwoChunk("VMAP", std::string("TXUV") + U2(2) + LwoString("uv") + U2(0) + F4(0)), "VMAP"},
		{Points() + LwoChunk("SURF", LwoString("s") + LwoString("") + LwoSubChunk("LINE", "")) +
				std::string("CLIP") + U4(4000),
			"CLIP"},
	};
	for (const auto &c : cases) {
		// Messages of the case before are dropped, so the report found below was made by this one.
		common->Clear();
		EXPECT_EQ(nullptr, Read(c.chunks)) << c.chunk;
		EXPECT_EQ(c.chunk, FailedChunk());
		EXPECT_TRUE(Reported(std::string("LWO_ReadObject: 'models/test.lwo' refused in chunk '") + c.chunk + "' at byte "))
			<< c.chunk;
	}
	// A tag index equal to the tag count fails when the surfaces are resolved.
	EXPECT_EQ(nullptr, Read(Points() + LwoChunk("TAGS", LwoString("a")) + Polygons({{0, 1, 2}}) +
							SurfaceTags({{0, 1}})));
	EXPECT_EQ("PTAG", FailedChunk());
	// An old-format polygon of surface 0 has no tag when tags exist.
	EXPECT_EQ(nullptr, Read(Points() + LwoChunk("SRFS", LwoString("a")) + LwoChunk("POLS", U2(3) + U2(0) + U2(1) +
																							   U2(2) + U2(0)),
						   "LWOB"));
	// Four bytes end before the size and type of the form. The calls that pass null for both
	// results show that a caller may leave them out.
	files.AddFile("models/test.lwo", "FORM");
	EXPECT_EQ(nullptr, LWO_ReadObject("models/test.lwo", nullptr, nullptr));
	files.AddFile("models/test.lwo", "MROF" + U4(4) + "LWO2");
	EXPECT_EQ(nullptr, LWO_ReadObject("models/test.lwo", &failId, &failPos));
	// The wrong id is refused only after the whole header was read: 4 bytes of id, 4 of size and 4
	// of type.
	EXPECT_EQ(12, failPos);
	EXPECT_EQ(nullptr, LWO_ReadObject("models/none.lwo", nullptr, nullptr));
}

TEST_F(LwoTest, TheConverterSkipsQuadsAndSnapsAxisNormals) {
	const meshDescription_t cube = CubeMesh();
	files.AddFile("models/cube.lwo", WriteLWO2(cube));
	lwoHolder_t object(LWO_ReadObject("models/cube.lwo", nullptr, nullptr));
	ASSERT_NE(nullptr, object);
	axLwoPolygon *polygons = object->layers->polygons.polygons;
	// The zero normal turns into (0, 0, -1), the lone 0.3 is stretched to 1, and the normal with a
	// 1 in x loses its 0.1 and 0.2.
	const float file[3][3] = {{0, 0, 0}, {0.3f, 0, 0}, {1, 0.1f, 0.2f}};
	const axVec3 snapped[3] = {axVec3(0, 0, -1), axVec3(1, 0, 0), axVec3(1, 0, 0)};
	for (int k = 0; k < 3; k++) {
		// The normals are written over those computed on reading, so the values reach the
		// converter exactly as listed.
		std::memcpy(polygons[0].verts[k].normal, file[k], sizeof(file[k]));
	}
	// The second triangle becomes a quad's worth of corners.
	polygons[1].numVerts = 4;
	axRenderModelStatic *model = static_cast<axRenderModelStatic *>(renderModelManager->AllocModel());
	model->InitEmpty("models/cube.lwo");
	common->Clear();
	// A polygon with too many corners costs only itself: the conversion still succeeds and the
	// loss is told by a warning.
	EXPECT_TRUE(model->ConvertLWOToModelSurfaces(object.get()));
	EXPECT_TRUE(Warned("ConvertLWOToModelSurfaces: model models/cube.lwo has too many verts for a poly! Make sure you "
					   "triplet it down"));
	const srfTriangles_t *tri = model->Surface(0)->geometry;
	// 11 triangles of 3 indexes are left of the cube's 12.
	EXPECT_EQ(33, tri->numIndexes);
	for (int k = 0; k < 3; k++) {
		// The first polygon fills the first three indexes in its own corner order, so index k
		// belongs to the normal set for corner k.
		EXPECT_EQ(snapped[k], tri->verts[tri->indexes[k]].normal) << k;
	}
	renderModelManager->FreeModel(model);
}

// Both conversions of a LightWave object, through the ASE form and direct,
// give the same surfaces.
TEST_F(LwoTest, TheAseFormConvertsToTheDirectSurfaces) {
	files.AddFile("models/two.lwo", WriteLWO2(TwoMaterialMesh()));
	lwoHolder_t object(LWO_ReadObject("models/two.lwo", nullptr, nullptr));
	axRenderModelStatic *direct = static_cast<axRenderModelStatic *>(renderModelManager->AllocModel());
	direct->InitEmpty("models/two.lwo");
	ASSERT_TRUE(direct->ConvertLWOToModelSurfaces(object.get()));
	axRenderModelStatic *viaAse = static_cast<axRenderModelStatic *>(renderModelManager->AllocModel());
	viaAse->InitEmpty("models/two.lwo");
	axAseModel *ase = viaAse->ConvertLWOToASE(object.get(), "models/two.lwo");
	ASSERT_NE(nullptr, ase);
	// One ASE object is made for each of the two materials, which lets the surfaces be compared
	// pairwise.
	EXPECT_EQ(2, ase->objects.Num());
	ASSERT_TRUE(viaAse->ConvertASEToModelSurfaces(ase));
	// The ASE form belongs to this test and is released before the comparison, so the surfaces
	// must hold their own copies of its data.
	ASE_Free(ase);
	ASSERT_EQ(direct->NumSurfaces(), viaAse->NumSurfaces());
	for (int s = 0; s < direct->NumSurfaces(); s++) {
		const srfTriangles_t *a = direct->Surface(s)->geometry;
		const srfTriangles_t *b = viaAse->Surface(s)->geometry;
		EXPECT_EQ(direct->Surface(s)->material, viaAse->Surface(s)->material);
		// The counts have to match before anything else, since the compares below use the counts
		// of one side to index both.
		ASSERT_EQ(a->numVerts, b->numVerts);
		ASSERT_EQ(a->numIndexes, b->numIndexes);
		// Equal bytes mean the same triangles in the same order with the same vertex numbering,
		// not just the same shape.
		EXPECT_EQ(0, std::memcmp(a->indexes, b->indexes, a->numIndexes * sizeof(int)));
		for (int v = 0; v < a->numVerts; v++) {
			EXPECT_EQ(a->verts[v].xyz, b->verts[v].xyz);
			EXPECT_EQ(a->verts[v].st, b->verts[v].st);
			EXPECT_EQ(a->verts[v].normal, b->verts[v].normal);
			EXPECT_EQ(0, std::memcmp(a->verts[v].color, b->verts[v].color, 4));
		}
	}
	renderModelManager->FreeModel(direct);
	renderModelManager->FreeModel(viaAse);
}

TEST_F(LwoTest, LongSurfaceNamesAreCutInTheAseForm) {
	const std::string longName(300, 's');
	files.AddFile("models/long.lwo", LwoForm("LWO2", Points() + LwoChunk("TAGS", LwoString(longName)) +
														  Polygons({{0, 1, 2}}) + SurfaceTags({{0, 0}})));
	lwoHolder_t object(LWO_ReadObject("models/long.lwo", nullptr, nullptr));
	ASSERT_NE(nullptr, object);
	axRenderModelStatic model;
	axAseModel *ase = model.ConvertLWOToASE(object.get(), "models/long.lwo");
	// Of the 300 characters the first 127 remain, and the conversion goes on without a failure.
	EXPECT_EQ(std::string(127, 's'), ase->materials[0]->name);
	ASE_Free(ase);
}

}  // namespace
