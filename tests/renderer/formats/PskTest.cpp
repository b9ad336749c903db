// The PSK and PSA reader: chunks, wide faces, refusals, names, materials and the print.
#include <cstring>
#include <string>
#include <vector>

#include "renderer/formats/PskModel.h"
#include "renderer/models/import/ObjModel.h"
#include "tests/renderer/formats/FormatsTest.h"
#include "tests/support/RecordingSys.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// Builds PSK and PSA chunks byte by byte, loads them through the readers and checks the records,
// warnings and refusals that follow. Most helpers return one whole chunk as a string, so a test
// makes a file by joining them in the order the reader is to meet them; wedges have to precede
// faces. The fixture's Load writes the same path and fills the same model on each call, so an
// expectation speaks of the latest file. The OBJ test instead fills a model by hand.
std::string Points(int count) {
	axLittleBytes out;
	for (int i = 0; i < count; i++) {
		out.F32(static_cast<float>(i));
		out.F32(1.0f);
		out.F32(2.0f);
	}
	return SkeletalChunk("PNTS0000", 12, count, out.bytes);
}

// Every wedge names the same point and material, so with the default a file needs just one point
// to be valid, however many wedges it has.
std::string Wedges(int count, uint32_t point = 0, uint8_t material = 0) {
	axLittleBytes out;
	for (int i = 0; i < count; i++) {
		out.U32(point);
		out.F32(0.25f);
		out.F32(0.75f);
		out.U8(material);
		// Three bytes of padding bring the record to its stated size: 4 + 4 + 4 + 1 + 3 = 16.
		out.Name("", 3);
	}
	return SkeletalChunk("VTXW0000", 16, count, out.bytes);
}

// Faces of wedges in 16 or 32 bits, each with its material.
std::string Faces(const char *id, bool wide, std::initializer_list<std::initializer_list<uint32_t>> faces) {
	// Each inner list must hold four values, three wedges and then the material. The width is
	// chosen apart from the identifier, so a test can pair either identifier with either width. A
	// record is 3 * 2 + 1 + 1 + 4 = 12 bytes, or 3 * 4 + 6 = 18 when wide.
	axLittleBytes out;
	int count = 0;
	for (const auto &face : faces) {
		auto v = face.begin();
		for (int k = 0; k < 3; k++, v++) {
			if (wide) {
				out.U32(*v);
			} else {
				out.U16(static_cast<uint16_t>(*v));
			}
		}
		// After three steps the iterator stands on the fourth value, the material.
		out.U8(static_cast<uint8_t>(*v));
		out.U8(0);
		out.U32(0);
		count++;
	}
	return SkeletalChunk(id, wide ? 18 : 12, count, out.bytes);
}

// The name's 64 bytes and 24 bytes of filler make the 88 of a record.
std::string Materials(std::initializer_list<std::string> names) {
	axLittleBytes out;
	for (const std::string &name : names) {
		out.Name(name, 64);
		out.Name("", 24);
	}
	return SkeletalChunk("MATT0000", 88, static_cast<int>(names.size()), out.bytes);
}

// Parents are written as given, so a test can name a bone that does not exist. The eleven floats
// are the rotation with w last, the position (1, 2, 3), the length and the size; the record is 64
// + 3 * 4 + 11 * 4 = 120 bytes.
std::string Bones(std::initializer_list<int> parents) {
	axLittleBytes out;
	int i = 0;
	for (int parent : parents) {
		out.Name("bone" + std::to_string(i++), 64);
		out.I32(0);
		out.I32(0);
		out.I32(parent);
		for (float v : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f}) {
			out.F32(v);
		}
	}
	return SkeletalChunk("REFSKELT", 120, static_cast<int>(parents.size()), out.bytes);
}

// Writes a single full weight; the point comes before the bone in the record.
std::string Weights(int point, int bone) {
	axLittleBytes out;
	out.F32(1.0f);
	out.I32(point);
	out.I32(bone);
	return SkeletalChunk("RAWWEIGHTS", 12, 1, out.bytes);
}

class PskTest : public FormatsTest {
protected:
	// The model is reused without being reset here, so the reader itself has to drop what an
	// earlier load left behind.
	bool Load(const std::string &bytes) {
		files.AddFile("models/test.psk", bytes);
		return psk.Load("models/test.psk");
	}
	axPskModel psk;
};

}

TEST_F(PskTest, TheFiguresChunksLoadWhole) {
	const axSkeletalFigure figure = VornFigure();
	ASSERT_TRUE(Load(WritePsk(figure)));
	EXPECT_EQ(528, psk.points.Num());
	EXPECT_EQ(528, psk.wedges.Num());
	EXPECT_EQ(264, psk.faces.Num());
	EXPECT_EQ(2, psk.materials.Num());
	EXPECT_EQ(22, psk.bones.Num());
	EXPECT_EQ(528, psk.normals.Num());
	EXPECT_STREQ("models/monsters/vorn/vorn_eyes", psk.materials[1].name);
	EXPECT_STREQ("thigh_left", psk.bones[16].name);
	EXPECT_EQ(16, psk.bones[17].parentIndex);
	// The file's x, y, z, w is kept as w, x, y, z.
	const axQuat local = figure.LocalBind()[17].q;
	EXPECT_FLOAT_EQ(local.w, psk.bones[17].orientation[0]);
	EXPECT_FLOAT_EQ(local.x, psk.bones[17].orientation[1]);
	// A flag is set for each kind of chunk met. The faces came under FACE0000, so the flag of
	// FACE3200 stays clear.
	for (int bit : {PSK_ACTRHEAD, PSK_PNTS0000, PSK_VTXW0000, PSK_FACE0000, PSK_MATT0000, PSK_REFSKELT, PSK_RAWWEIGH,
			 PSK_VTXNORMS}) {
		EXPECT_TRUE(psk.HasChunkFlag(bit)) << bit;
	}
	EXPECT_FALSE(psk.HasChunkFlag(PSK_FACE3200));
	// The reader has closed its file and forgotten the handle by the time Load returns.
	EXPECT_EQ(nullptr, psk.file);
	EXPECT_EQ(0, files.openFiles);

	axPsaAnim psa;
	files.AddFile("models/walk.psa", WritePsa(figure));
	ASSERT_TRUE(psa.Load("models/walk.psa"));
	EXPECT_EQ(22, psa.bones.Num());
	ASSERT_EQ(1, psa.animInfos.Num());
	EXPECT_STREQ("walk", psa.animInfos[0].action);
	EXPECT_EQ(25, psa.animInfos[0].numRawFrames);
	EXPECT_FLOAT_EQ(24.0f, psa.animInfos[0].animRate);
	// There is one key for each bone in each frame: 25 * 22 = 550.
	EXPECT_EQ(25 * 22, psa.keys.Num());
}

TEST_F(PskTest, ChunkWalkEdgeCases) {
	// A file of no bytes is a valid model without records, not a failure.
	EXPECT_TRUE(Load(""));
	EXPECT_EQ(0, psk.points.Num());

	ASSERT_TRUE(Load(Points(2)));
	EXPECT_EQ(2, psk.points.Num());
	// The 10 trailing bytes are too few for a 32-byte chunk header. The load fails and also drops
	// the two points that were already read.
	EXPECT_FALSE(Load(Points(2) + std::string(10, 'x')));
	EXPECT_TRUE(Warned("Unexpected end of file(10/32 bytes)."));
	EXPECT_EQ(0, psk.points.Num());

	// The identifier compares without case over its first 8 characters.
	std::string lower = Points(3);
	lower.replace(0, 8, "pnts0000");
	std::string longer = Points(4);
	longer.replace(8, 4, "EXTR");
	ASSERT_TRUE(Load(lower));
	EXPECT_EQ(3, psk.points.Num());
	ASSERT_TRUE(Load(longer));
	EXPECT_EQ(4, psk.points.Num());

	// A later chunk of a kind replaces the earlier; a count of 0 empties.
	axLittleBytes uvs;
	uvs.F32(0.5f);
	uvs.F32(0.25f);
	// The second chunk holds the same two floats swapped, so an x of 0.25 shows that it won, and a
	// count of 1 shows that it was not appended.
	ASSERT_TRUE(Load(SkeletalChunk("EXTRAUVS", 8, 1, uvs.bytes) + SkeletalChunk("EXTRAUVS", 8, 1, uvs.bytes.substr(4) + uvs.bytes.substr(0, 4))));
	ASSERT_EQ(1, psk.extraUVs.Num());
	EXPECT_FLOAT_EQ(0.25f, psk.extraUVs[0].x);
	ASSERT_TRUE(Load(Points(2) + SkeletalChunk("PNTS0000", 12, 0, "")));
	EXPECT_EQ(0, psk.points.Num());

	// Faces before any wedges.
	EXPECT_FALSE(Load(Faces("FACE0000", false, {{0, 0, 0, 0}})));
	EXPECT_TRUE(Warned("Wedges not read when reading face"));

	// An unknown chunk is reported by its first 8 characters and skipped.
	common->Clear();
	// The unknown chunk's 4 * 2 = 8 bytes have to be stepped over exactly, or the points after it
	// would not be found.
	ASSERT_TRUE(Load(SkeletalChunk("ABCDEFGHIJKL", 4, 2, "12345678") + Points(1)));
	EXPECT_TRUE(Warned("Read unknown psk header type: ABCDEFGH"));
	EXPECT_FALSE(Warned("ABCDEFGHI"));
	EXPECT_EQ(1, psk.points.Num());
}

TEST_F(PskTest, FaceIndexesAreWideOnlyPastTheShortLimit) {
	// 70000 wedges are more than 16 bits can number, so the indexes are read as 32 bits although
	// the chunk is called FACE0000.
	ASSERT_TRUE(Load(Points(1) + Wedges(70000) + Faces("FACE0000", true, {{69999, 1, 65536, 0}}) + Materials({"m"})));
	ASSERT_EQ(1, psk.faces.Num());
	EXPECT_EQ(69999u, psk.faces[0].wedgeIndex[0]);
	EXPECT_EQ(65536u, psk.faces[0].wedgeIndex[2]);
	// With 1000 wedges the indexes are read as 16 bits although the chunk is called FACE3200; the
	// name only decides which flag is set.
	ASSERT_TRUE(Load(Points(1) + Wedges(1000) + Faces("FACE3200", false, {{999, 1, 2, 0}}) + Materials({"m"})));
	EXPECT_EQ(999u, psk.faces[0].wedgeIndex[0]);
	EXPECT_TRUE(psk.HasChunkFlag(PSK_FACE3200));
}

TEST_F(PskTest, AnimationFilesSkipScaleKeysQuietly) {
	axPsaAnim psa;
	// The 2 * 16 = 32 bytes of scale keys are skipped and only flagged, so the one warning counted
	// below belongs to the unknown chunk.
	files.AddFile("a.psa", SkeletalChunk("SCALEKEY", 16, 2, std::string(32, '\0')) + SkeletalChunk("ZZZZZZZZQQ", 0, 0, ""));
	ASSERT_TRUE(psa.Load("a.psa"));
	EXPECT_TRUE(psa.HasChunkFlag(PSA_SCALEKEY));
	EXPECT_EQ(1u, common->warnings.size());
	EXPECT_TRUE(Warned("Read unknown psa header type: ZZZZZZZZ"));
	EXPECT_FALSE(psa.Load("none.psa"));
	EXPECT_TRUE(Warned("Load psa file fail: none.psa"));
}

TEST_F(PskTest, ChunksRunningPastTheFileAreRefusedBeforeTheyAreSized) {
	// The stated size is weighed against the bytes left in the file. The first case asks for 12 *
	// 2000000000 bytes, too many for a 32-bit product, the second is one byte short of 24, and the
	// fourth has a negative record size. The last one fails after good points and wedges, which
	// must be dropped as well.
	const struct {
		std::string bytes;
		const char *message;
	} cases[] = {
		{SkeletalChunk("PNTS0000", 12, 2000000000, ""), "Chunk 'PNTS0000' runs past the end of the file"},
		{SkeletalChunk("PNTS0000", 12, 2, std::string(23, '\0')), "Chunk 'PNTS0000' runs past the end of the file"},
		{SkeletalChunk("ACTRHEAD", 1000000, 100000, ""), "Chunk 'ACTRHEAD' runs past the end of the file"},
		{SkeletalChunk("UNKNOWN1", -4, 2, "12345678"), "Chunk 'UNKNOWN1' runs past the end of the file"},
		{Points(1) + Wedges(2) + SkeletalChunk("FACE0000", 12, 1000000, std::string(12, '\0')),
			"Chunk 'FACE0000' runs past the end of the file"},
	};
	for (const auto &c : cases) {
		common->Clear();
		EXPECT_FALSE(Load(c.bytes)) << c.message;
		EXPECT_TRUE(Printed(c.message)) << common->printed;
		EXPECT_EQ(0, psk.points.Num());
	}
	EXPECT_FALSE(Load(SkeletalChunk("PNTS0000", 12, -1, "")));
}

// Every index names a record of the file, but a root's parent -1, on the
// first bone or a later one.
TEST_F(PskTest, EveryIndexNamesARecordOfTheFile) {
	// The indexes reach the top of their ranges: point 1 of 2, wedge 2 of 3 and bone 1 of 2. Both
	// bones are roots.
	const std::string good = Points(2) + Wedges(3, 1) + Faces("FACE0000", false, {{0, 1, 2, 0}}) + Materials({"m"}) +
							 Bones({-1, -1}) + Weights(1, 1);
	ASSERT_TRUE(Load(good));
	// Each case has one index exactly one past the end, such as wedge 3 of 3. A first bone with
	// parent 0 names itself and is accepted, so those cases fail on the weight alone.
	const struct {
		std::string bytes;
		const char *message;
	} cases[] = {
		{Points(2) + Wedges(3, 1) + Faces("FACE0000", false, {{0, 3, 2, 0}}) + Materials({"m"}),
			"models/test.psk: face wedge index 3 out of range"},
		{Points(2) + Wedges(3, 2) + Faces("FACE0000", false, {{0, 1, 2, 0}}) + Materials({"m"}),
			"models/test.psk: wedge point index 2 out of range"},
		{Points(2) + Wedges(3, 1) + Faces("FACE0000", false, {{0, 1, 2, 1}}) + Materials({"m"}),
			"models/test.psk: face material index 1 out of range"},
		{Points(2) + Bones({0}) + Weights(2, 0), "models/test.psk: weight point index 2 out of range"},
		{Points(2) + Bones({0}) + Weights(1, 1), "models/test.psk: weight bone index 1 out of range"},
		{Points(2) + Bones({0, 2}), "models/test.psk: bone parent index 2 out of range"},
	};
	for (const auto &c : cases) {
		common->Clear();
		EXPECT_FALSE(Load(c.bytes)) << c.message;
		EXPECT_TRUE(Printed(c.message)) << common->printed;
		EXPECT_EQ(0, psk.points.Num());
	}
}

TEST_F(PskTest, ANameFillingItsSixtyFourBytesEndsThere) {
	// 64 characters fill the field and leave no terminator in the file, so the reader has to end
	// the string itself.
	const std::string full(64, 'n');
	ASSERT_TRUE(Load(Materials({full}) + Points(1)));
	EXPECT_EQ(full, psk.materials[0].name);
}

TEST_F(PskTest, FacesGroupByMaterialNameInOrderOfFirstUse) {
	// Materials 0 and 2 are separate records that share the name "skin", so their faces fall into
	// one group, while "Skin" differs in case and keeps its own. Five materials thus give four
	// groups.
	ASSERT_TRUE(Load(Points(1) + Wedges(3) +
					 Faces("FACE0000", false, {{0, 1, 2, 0}, {0, 1, 2, 1}, {0, 1, 2, 2}, {0, 1, 2, 3}, {0, 1, 2, 4}}) +
					 Materials({"skin", "cloth", "skin", "metal", "Skin"})));
	axList<axList<const pskFace_t *>> groups;
	axList<axStr> names;
	ASSERT_EQ(4, psk.GroupFacesByMaterial(groups, names));
	EXPECT_STREQ("skin", names[0].Text());
	EXPECT_STREQ("cloth", names[1].Text());
	EXPECT_STREQ("metal", names[2].Text());
	EXPECT_STREQ("Skin", names[3].Text());
	ASSERT_EQ(2, groups[0].Num());
	// The groups point into the model's own face list, so they do not outlive the next load.
	EXPECT_EQ(&psk.faces[0], groups[0][0]);
	EXPECT_EQ(&psk.faces[2], groups[0][1]);
	ASSERT_TRUE(Load(Points(1)));
	// The lists still hold the earlier groups, and the call has to empty them.
	EXPECT_EQ(0, psk.GroupFacesByMaterial(groups, names));
	EXPECT_EQ(0, names.Num());
}

// Two faces of "skin" share the edge of wedges 1 and 2; "metal" reuses
// wedges 0 and 1. Only points 0 and 1 have normals.
TEST_F(PskTest, EachMaterialBecomesAnObjectOfReversedTrianglesWithSharedOrSeparateCorners) {
	axPskModel model;
	for (const axVec3 &p : {axVec3(0, 0, 0), axVec3(1, 0, 0), axVec3(0, 1, 0), axVec3(1, 1, 0)}) {
		model.points.Append(p);
	}
	model.normals.Append(axVec3(0, 0, 1));
	model.normals.Append(axVec3(0, 1, 0));
	// Wedge w names point w and has the texture coordinates (w, 10 + w), so each exported vertex
	// can be traced back to its wedge.
	for (uint32_t w = 0; w < 4; w++) {
		pskWedge_t wedge = {};
		wedge.pointIndex = w;
		wedge.u = static_cast<float>(w);
		wedge.v = 10.0f + static_cast<float>(w);
		model.wedges.Append(wedge);
	}
	for (const char *name : {"skin", "metal"}) {
		pskMaterial_t material = {};
		std::strcpy(material.name, name);
		model.materials.Append(material);
	}
	const uint32_t faces[][4] = {{0, 1, 2, 0}, {1, 3, 2, 0}, {0, 1, 3, 1}};
	for (const auto &f : faces) {
		pskFace_t face = {};
		face.wedgeIndex[0] = f[0];
		face.wedgeIndex[1] = f[1];
		face.wedgeIndex[2] = f[2];
		face.materialIndex = static_cast<uint8_t>(f[3]);
		model.faces.Append(face);
	}
	// Skin's faces are wedges 0, 1, 2 and 1, 3, 2. Shared corners are numbered by first use,
	// giving four vertexes, and each triangle swaps its last two corners: 0, 2, 1 and 1, 2, 3.
	// Separate corners give six vertexes, and the second triangle becomes 3, 5, 4. Numbering
	// starts again for each object, so wedge 3 is vertex 2 in metal.
	const struct {
		int separateCorners;
		// Per object: the wedge of each vertex, then the indexes.
		std::vector<std::vector<int>> wedges;
		std::vector<std::vector<int>> indexes;
	} cases[] = {
		{0, {{0, 1, 2, 3}, {0, 1, 3}}, {{0, 2, 1, 1, 2, 3}, {0, 2, 1}}},
		{1, {{0, 1, 2, 1, 3, 2}, {0, 1, 3}}, {{0, 2, 1, 3, 5, 4}, {0, 2, 1}}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.separateCorners);
		axObjModel *obj = new axObjModel;
		ASSERT_TRUE(R_ExtractPSKToOBJ(model, *obj, c.separateCorners));
		ASSERT_EQ(2, obj->objects.Num());
		for (int o = 0; o < 2; o++) {
			const axObjObject &object = *obj->objects[o];
			EXPECT_STREQ(o == 0 ? "skin" : "metal", object.material.Text());
			const std::vector<int> indexes(object.indexes.begin(), object.indexes.end());
			EXPECT_EQ(c.indexes[o], indexes) << o;
			ASSERT_EQ(static_cast<int>(c.wedges[o].size()), object.vertexes.Num()) << o;
			ASSERT_EQ(object.vertexes.Num(), object.texcoords.Num());
			ASSERT_EQ(object.vertexes.Num(), object.normals.Num());
			for (int v = 0; v < object.vertexes.Num(); v++) {
				const int w = c.wedges[o][v];
				EXPECT_TRUE(object.vertexes[v].Compare(model.points[w])) << o << " " << v;
				EXPECT_TRUE(object.texcoords[v].Compare(axVec2(static_cast<float>(w), 10.0f + w))) << o << " " << v;
				// Points 2 and 3 lie past the end of the normals and get a zero normal, which
				// keeps the normals as many as the vertexes.
				EXPECT_TRUE(object.normals[v].Compare(w < 2 ? model.normals[w] : axVec3(0, 0, 0))) << o << " " << v;
			}
		}
		FreeOBJModel(obj);
	}
	// A model without faces converts successfully into no objects.
	axPskModel empty;
	axObjModel *obj = new axObjModel;
	EXPECT_TRUE(R_ExtractPSKToOBJ(empty, *obj, 0));
	EXPECT_EQ(0, obj->objects.Num());
	FreeOBJModel(obj);
}

TEST_F(PskTest, ThePrintListsCountsMaterialsAndBones) {
	ASSERT_TRUE(Load(Points(2) + Materials({"skin"}) + Bones({0})));
	// Clearing the captured output makes position 0 below mean the very start of the print.
	TestSys().debugPrinted.clear();
	psk.Print();
	const std::string &out = TestSys().debugPrinted;
	EXPECT_EQ(0u, out.find("vertex num: 2\n\n------------------------------------------------------\nwedge num: 0\n"));
	EXPECT_NE(std::string::npos, out.find("material num: 1\n0: skin   \n"));
	// The rotation is printed with w last, as in the file, although the reader stores w first.
	EXPECT_NE(std::string::npos, out.find("0: bone0 flags=0 children=0 parent=0 quat=(0.000000, 0.000000, 0.000000, "
										  "1.000000) pos=(1.000000, 2.000000, 3.000000) length=1.000000 "
										  "size=(1.000000, 1.000000, 1.000000)   \n"));
	EXPECT_NE(std::string::npos, out.find("morph data num: 0\n"));
}
