// The glTF reader: containers, defaults, buffers, accessors, extraction and refusals.
#include <string>
#include <vector>

#include "lib/text/Lexer.h"
#include "renderer/formats/GltfExtract.h"
#include "renderer/formats/GltfModel.h"
#include "tests/renderer/formats/FormatsTest.h"
#include "tests/support/RecordingSys.h"
#include "tests/support/SkeletalWriters.h"

namespace {

// Text without a match is returned unchanged but fails the test, so a case cannot quietly run on
// an unedited document. Only the first match is replaced, which matters where the same key occurs
// in several parts.
std::string Replace(std::string text, const std::string &from, const std::string &to) {
	const size_t at = text.find(from);
	EXPECT_NE(std::string::npos, at) << from;
	return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Three positions, then the indexes 0 1 2 in 16 bits.
std::string TriangleBytes() {
	axLittleBytes out;
	for (float v : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) {
		out.F32(v);
	}
	for (uint16_t i : {0, 1, 2}) {
		out.U16(i);
	}
	// Nine floats take 36 bytes and three 16-bit indexes take 6, so the padding brings 42 up to
	// 44. The buffer length of 44 in later tests comes from here.
	out.Pad(4);
	return out.bytes;
}

// One node, mesh, triangle primitive and material over a data URI.
std::string TriangleDocument(const std::string &bytes = TriangleBytes()) {
	// The buffer's length follows the bytes given, but the two views stay fixed at 36 bytes from 0
	// and 6 bytes from 36. A test that passes a different layout has to edit the views, counts and
	// component types itself.
	return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0}],"
		   "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],"
		   "\"materials\":[{\"name\":\"skin\"}],\"buffers\":[{\"byteLength\":" +
		   std::to_string(bytes.size()) + ",\"uri\":\"" + DataUri(bytes) +
		   "\"}],\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":36},"
		   "{\"buffer\":0,\"byteOffset\":36,\"byteLength\":6}],"
		   "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\"},"
		   "{\"bufferView\":1,\"componentType\":5123,\"count\":3,\"type\":\"SCALAR\"}]}";
}

class GltfTest : public FormatsTest {
protected:
	// The same model object is loaded again and again within a test, so each load must replace
	// what the one before left. The extension of the name decides whether the text is read as JSON
	// or as a binary container.
	bool Load(const std::string &text, int level = GLTF_READ_ALL, const char *name = "models/test.gltf") {
		files.AddFile(name, text);
		return gltf.Load(name, level);
	}
	// For loads that end in an exception instead of returning false; gives back the last recorded
	// error.
	std::string LoadError(const std::string &text, const char *name = "models/test.gltf") {
		files.AddFile(name, text);
		return ErrorOf([&] { gltf.Load(name, GLTF_READ_ALL); });
	}
	// The lists are emptied first, so counts and positions in them belong to this extraction
	// alone.
	int Extract() {
		vertexLists.Clear();
		indexLists.Clear();
		names.Clear();
		return R_ExtractGLTFMesh(gltf, vertexLists, indexLists, names);
	}
	// Copied into a standard vector so that a whole list can be compared, and printed on failure,
	// in one expectation.
	std::vector<int> Indexes(int primitive) const {
		std::vector<int> out;
		for (int i = 0; i < indexLists[primitive].Num(); i++) {
			out.push_back(indexLists[primitive][i]);
		}
		return out;
	}
	axGltfModel gltf;
	axList<axList<axDrawVert>> vertexLists;
	axList<axList<int>> indexLists;
	axList<axStr> names;
};

}

TEST_F(GltfTest, TheFigureLoadsFromEachContainer) {
	const axSkeletalFigure figure = VornFigure();
	const std::map<std::string, std::string> fixtures = SkeletalFixtures(figure);
	for (const char *name : {"figure.gltf", "figure_embedded.gltf", "figure.glb"}) {
		// Put in place before the load, because a document may name its buffer as a separate file
		// beside it.
		files.AddFile("models/vorn/figure.bin", fixtures.at("figure.bin"));
		const std::string path = std::string("models/vorn/") + name;
		ASSERT_TRUE(Load(fixtures.at(name), GLTF_READ_ALL, path.c_str())) << name;
		EXPECT_EQ(2, gltf.versionMajor);
		EXPECT_EQ(0, gltf.versionMinor);
		EXPECT_FLOAT_EQ(2.0f, gltf.version);
		EXPECT_STREQ("2.0", gltf.versionText.Text());
		EXPECT_EQ(0, gltf.scene);
		EXPECT_EQ(23, gltf.nodes.Num());
		ASSERT_EQ(1, gltf.meshes.Num());
		EXPECT_EQ(2, gltf.meshes[0].primitives.Num());
		ASSERT_EQ(1, gltf.skins.Num());
		EXPECT_EQ(22, gltf.skins[0].joints.Num());
		ASSERT_EQ(1, gltf.animations.Num());
		EXPECT_STREQ("walk", gltf.GetAnimationName(0));
		// The figure has one animation, so index 1 is just past the end and must give null.
		EXPECT_EQ(nullptr, gltf.GetAnimationName(1));
		// Two channels for each of the 22 joints.
		EXPECT_EQ(44, gltf.animations[0].channels.Num());
		EXPECT_STREQ("rotation", gltf.animations[0].channels[1].path.Text());
		EXPECT_STREQ("LINEAR", gltf.animations[0].samplers[0].interpolation.Text());
		EXPECT_EQ(static_cast<int>(fixtures.at("figure.bin").size()), gltf.buffers[0].data.Num());
		EXPECT_STREQ("hips", gltf.FindParentName(gltf.skins[0].joints[2]));
		EXPECT_EQ(0, gltf.FindMeshNodeInScene());
		// The eleven lowest bits are all set here; a document without skins or animations leaves
		// theirs clear.
		EXPECT_EQ(0x7ff, gltf.partsRead);
		// The parsed tree and the open file are needed only while loading. Both pointers must be
		// null afterwards, and the count of open files catches a handle that was dropped without
		// being closed.
		EXPECT_EQ(nullptr, gltf.document);
		EXPECT_EQ(nullptr, gltf.file);
		EXPECT_EQ(0, files.openFiles);
		ASSERT_EQ(2, Extract());
		EXPECT_STREQ("models/monsters/vorn/vorn_eyes", names[1].Text());
		EXPECT_EQ(static_cast<int>(figure.meshes[0].verts.size()), vertexLists[0].Num());
		// The file's (a, c, b) gives back the figure's corners in that order.
		const std::vector<axVec3> positions = figure.BindPositions(0);
		const std::vector<int> &tris = figure.meshes[0].tris;
		ASSERT_EQ(static_cast<int>(tris.size()), indexLists[0].Num());
		for (size_t t = 0; t < tris.size(); t += 3) {
			// Corners 1 and 2 trade places: for k = 1 the file's corner is compared with the
			// figure's tris[t + 2].
			const int order[3] = {0, 2, 1};
			for (int k = 0; k < 3; k++) {
				// Positions are compared instead of index values, because the extraction renumbers
				// vertexes and its numbers need not equal the figure's.
				const axVec3 &got = vertexLists[0][indexLists[0][static_cast<int>(t) + k]].xyz;
				EXPECT_TRUE(got.Compare(positions[tris[t + order[k]]], 1e-5f)) << t;
			}
		}
	}
}

TEST_F(GltfTest, FieldsTakeTheirDefaultsAndOnlyWholeArrays) {
	std::string doc = TriangleDocument();
	// The matrix has 15 numbers instead of 16 and the scale 4 instead of 3, so both are ignored as
	// a whole instead of being filled in part. The translation has exactly three and is taken. A
	// null index counts as a missing one.
	doc = Replace(doc, "\"nodes\":[{\"mesh\":0}]",
		"\"nodes\":[{\"mesh\":0,\"matrix\":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15],\"scale\":[2,2,2,2],"
		"\"translation\":[1,2,3]},{\"mesh\":null,\"skin\":null,\"rotation\":[0,0,1,0]}]");
	doc = Replace(doc, "\"scene\":0,", "");
	ASSERT_TRUE(Load(doc));
	EXPECT_EQ(0, gltf.scene);
	const gltfNode_t &node = gltf.nodes[0];
	EXPECT_EQ(0, node.mesh);
	EXPECT_FLOAT_EQ(1.0f, node.matrix[0]);
	// The document's first matrix number is also 1, so this element is the one that tells the
	// identity default (0) from the written array (2).
	EXPECT_FLOAT_EQ(0.0f, node.matrix[1]);
	EXPECT_FLOAT_EQ(1.0f, node.scale[0]);
	EXPECT_FLOAT_EQ(3.0f, node.translation[2]);
	EXPECT_EQ(-1, gltf.nodes[1].mesh);
	EXPECT_EQ(-1, gltf.nodes[1].skin);
	EXPECT_FLOAT_EQ(1.0f, gltf.nodes[1].rotation[2]);
	const gltfPrimitive_t &prim = gltf.meshes[0].primitives[0];
	EXPECT_EQ(1, prim.indices);
	// The primitive names no material and gets 0, the first in the list, whereas a missing normal
	// gets -1. That is why the extraction of this document reports the name "skin".
	EXPECT_EQ(0, prim.material);
	// Mode 4 is a triangle list in glTF, the default when the document gives none.
	EXPECT_EQ(4, prim.mode);
	EXPECT_EQ(-1, prim.normal);
	EXPECT_EQ(0, prim.texcoords.Num());
	// Skins and animations may be missing; only their bits stay clear.
	EXPECT_FALSE(gltf.HasPartRead(GLTF_PART_SKINS));
	EXPECT_FALSE(gltf.HasPartRead(GLTF_PART_ANIMATIONS));
	EXPECT_TRUE(gltf.HasPartRead(GLTF_PART_MESHES));

	ASSERT_TRUE(Load(Replace(TriangleDocument(), "\"indices\":1}", "\"material\":0}")));
	// Missing indices must be -1, since 0 is a valid accessor number.
	EXPECT_EQ(-1, gltf.meshes[0].primitives[0].indices);
}

TEST_F(GltfTest, ReadLevelsChooseSkinsAndAnimations) {
	// The sampler and the joint refer to accessor 0 and node 0, which exist, so the index checks
	// pass at the levels that read these parts.
	const std::string doc = Replace(TriangleDocument(), "\"materials\"",
		"\"skins\":[{\"joints\":[0]}],\"animations\":[{\"name\":\"a\",\"channels\":[{\"sampler\":0,"
		"\"target\":{\"node\":0,\"path\":\"translation\"}}],\"samplers\":[{\"input\":0,\"output\":0}]}],"
		"\"materials\"");
	// Level 1 reads neither part and level 2 adds the skins; 3, 4 and also 0 read both.
	const struct {
		int level;
		bool skins, animations;
	} cases[] = {{1, false, false}, {2, true, false}, {0, true, true}, {3, true, true}, {4, true, true}};
	for (const auto &c : cases) {
		ASSERT_TRUE(Load(doc, c.level));
		EXPECT_EQ(c.skins, gltf.HasPartRead(GLTF_PART_SKINS)) << c.level;
		EXPECT_EQ(c.animations, gltf.HasPartRead(GLTF_PART_ANIMATIONS)) << c.level;
		// A part left out by the level stays empty even though the document has it.
		EXPECT_EQ(c.skins ? 1 : 0, gltf.skins.Num());
	}
}

TEST_F(GltfTest, BuffersHoldTheBytesFoundCutToTheirLength) {
	// The length is given because the first byte is zero and would otherwise end the string at
	// once.
	const std::string three("\0\1\2", 3);
	// The number held is the smaller of the declared length and the bytes found. A declared length
	// of 2000000000 over three bytes therefore holds three, and a media type that is not accepted
	// holds none.
	const struct {
		std::string uri;
		int byteLength;
		int held;
	} cases[] = {
		{"data:application/octet-stream;base64,AAEC", 3, 3},
		{"data:APPLICATION/OCTET-STREAM;base64,AAEC", 3, 3},
		{"data:application/gltf-buffer;base64,AAEC", 2, 2},
		{"data:application/octet-stream;base64,AAEC", 5, 3},
		{"data:application/octet-stream;base64,AAEC", 2000000000, 3},
		{"data:text/plain;base64,AAEC", 3, 0},
	};
	for (const auto &c : cases) {
		common->Clear();
		// The new buffer goes in front, so it becomes buffer 0 and the triangle's views now point
		// at it. The load still succeeds with too few bytes, because an accessor's range is
		// checked when a view is bound.
		const std::string doc = Replace(TriangleDocument(), "\"buffers\":[",
			"\"buffers\":[{\"byteLength\":" + std::to_string(c.byteLength) + ",\"uri\":\"" + c.uri + "\"},");
		ASSERT_TRUE(Load(doc)) << c.uri;
		ASSERT_EQ(c.held, gltf.buffers[0].data.Num()) << c.uri;
		if (c.held > 0) {
			// Checks the last byte held. With three bytes, data[2] is 2; with two, data[1] is 1
			// and the added 1 makes it 2 as well, so one expectation serves both lengths.
			EXPECT_EQ(2, gltf.buffers[0].data[2 < c.held ? 2 : c.held - 1] + (c.held == 2 ? 1 : 0));
		}
		const std::string message = "GLTF buffer 0 holds " + std::to_string(c.held) + " of its " +
									std::to_string(c.byteLength) + " bytes\n";
		// The message must appear exactly when bytes are missing, and must be absent when the
		// buffer is full.
		EXPECT_EQ(c.held < c.byteLength, Printed(message)) << message;
	}
	// A file name not found as written is tried beside the document.
	files.AddFile("models/side.bin", three);
	const std::string doc = Replace(TriangleDocument(), "\"buffers\":[", "\"buffers\":[{\"byteLength\":3,\"uri\":\"side.bin\"},");
	common->Clear();
	ASSERT_TRUE(Load(doc));
	EXPECT_EQ(3, gltf.buffers[0].data.Num());
	EXPECT_TRUE(Warned("Load GLTF buffer absolute uri file fail: 'side.bin', try relative path: 'models/side.bin'"));
	common->Clear();
	// A buffer file found in neither place is reported but does not refuse the document; the
	// buffer is just left empty.
	ASSERT_TRUE(Load(Replace(doc, "side.bin", "gone.bin")));
	EXPECT_TRUE(Warned("Load GLTF buffer relative uri file fail: models/gone.bin"));
	EXPECT_TRUE(Printed("GLTF buffer 0 holds 0 of its 3 bytes"));
}

TEST_F(GltfTest, AccessorViewsStrideAndStayInsideTheirBytes) {
	axLittleBytes bytes;
	// Sixteen floats make 64 bytes, and each float's value is its own position, so a value read
	// back tells which offset it came from.
	for (int i = 0; i < 16; i++) {
		bytes.F32(static_cast<float>(i));
	}
	const std::string data = bytes.bytes;
	std::string doc = Replace(TriangleDocument(data), "\"byteOffset\":0,\"byteLength\":36}",
		"\"byteOffset\":0,\"byteLength\":64,\"byteStride\":16}");
	ASSERT_TRUE(Load(doc));
	gltfAccessorView_t view;
	// Bind returns the size of one element: three floats of 4 bytes make 12, whatever the stride.
	EXPECT_EQ(12, view.Bind(&gltf, 0));
	ASSERT_NE(nullptr, view.data);
	EXPECT_EQ(16, view.Stride());
	float element[3];
	view.ReadFloats(2, element, 3);
	// Element 2 starts at 2 × 16 = 32 bytes, which is float 8. Ignoring the stride would start at
	// 24 and give 6.
	EXPECT_FLOAT_EQ(8.0f, element[0]);
	EXPECT_EQ(4, view.ComponentSize());
	EXPECT_EQ(3, view.NumComponents());
	// Binding to no accessor returns 0 and also drops the accessor bound before, so a reused view
	// does not keep reading old data.
	EXPECT_EQ(0, view.Bind(-1));
	EXPECT_EQ(nullptr, view.accessor);
	axList<int> none;
	EXPECT_EQ(0, view.Bind(&gltf, none));

	// With a stride of 16, five elements would end at 4 × 16 + 12 = 76, past the 64 bytes.
	// Negative counts, offsets and strides are refused, as is a stride of 8, smaller than the
	// 12-byte element. The last row asks for 64 bytes per element, so element 2 would end at 32 +
	// 64 = 96.
	const struct {
		const char *from, *to;
		int readSize;
	} refused[] = {
		{"\"count\":3,\"type\":\"VEC3\"", "\"count\":5,\"type\":\"VEC3\"", 0},
		{"\"count\":3,\"type\":\"VEC3\"", "\"count\":-1,\"type\":\"VEC3\"", 0},
		{"\"componentType\":5126,\"count\":3", "\"byteOffset\":-4,\"componentType\":5126,\"count\":3", 0},
		{"\"byteStride\":16", "\"byteStride\":-16", 0},
		{"\"byteStride\":16", "\"byteStride\":8", 0},
		{"\"type\":\"VEC3\"", "\"type\":\"VEC2\"", 64},
	};
	for (const auto &c : refused) {
		common->Clear();
		// The load accepts these documents; it is the binding that refuses them, leaving the data
		// pointer null and a message behind.
		ASSERT_TRUE(Load(Replace(doc, c.from, c.to)));
		EXPECT_EQ(0, view.Bind(&gltf, 0, c.readSize)) << c.to;
		EXPECT_EQ(nullptr, view.data);
		EXPECT_TRUE(Printed("Accessor 0 reads outside its buffer\n")) << c.to;
	}
	// The last element may end exactly at the view's end: 2 × 16 + 12 bytes
	// of 64 with a view that holds 44.
	ASSERT_TRUE(Load(Replace(doc, "\"byteLength\":64,", "\"byteLength\":44,")));
	EXPECT_EQ(12, view.Bind(&gltf, 0));
	ASSERT_TRUE(Load(Replace(doc, "\"byteLength\":64,", "\"byteLength\":43,")));
	// With 43 bytes the last element's end at 44 is one byte too far.
	EXPECT_EQ(0, view.Bind(&gltf, 0));
}

TEST_F(GltfTest, IndexTriplesWidenByComponentType) {
	// Signed and unsigned types must widen differently: the same byte 0xff gives -1 as 5120 and
	// 255 as 5121. An unsigned 32-bit value above the int range keeps its bits and turns negative.
	const struct {
		int componentType;
		std::string bytes;
		int stride;
		int element;
		int out[3];
	} cases[] = {
		{5123, std::string("\1\0\2\0\3\0", 6), 0, 0, {1, 2, 3}},
		{5120, std::string("\xff\1\2", 3), 0, 0, {-1, 1, 2}},
		{5121, std::string("\xff\1\2", 3), 0, 0, {255, 1, 2}},
		{5125, std::string("\1\0\0\0\2\0\0\0\3\0\0\x80", 12), 0, 0, {1, 2, static_cast<int>(0x80000003u)}},
		{5126, std::string("\x9a\x99\x39\x40\0\0\0\0\0\0\xc0\xbf", 12), 0, 0, {2, 0, -1}},
		{5126, std::string("\0\0\0\x4f\0\0\0\0\0\0\0\0", 12), 0, 0, {static_cast<int>(0x80000000u), 0, 0}},
		{5122, std::string(36, '\0') + std::string("\7\0\x08\0\xff\xff", 6), 12, 3, {7, 8, -1}},
	};
	for (const auto &c : cases) {
		std::string bytes = c.bytes;
		// Padded to 64 bytes so that the fixed 36-byte position view and the 64-byte index view
		// both fit for each row.
		bytes.resize(64, '\0');
		std::string doc = TriangleDocument(bytes);
		doc = Replace(doc, "\"componentType\":5123", "\"componentType\":" + std::to_string(c.componentType));
		// The index view is moved to the start of the buffer, where the row's bytes are. A stride
		// is written only when the row has one.
		doc = Replace(doc, "\"byteOffset\":36,\"byteLength\":6}",
			"\"byteOffset\":0,\"byteLength\":64" +
				(c.stride ? ",\"byteStride\":" + std::to_string(c.stride) : std::string()) + "}");
		ASSERT_TRUE(Load(doc));
		gltfAccessorView_t view;
		view.Bind(&gltf, 1);
		ASSERT_NE(nullptr, view.data) << c.componentType;
		// Filled with 9, which no row expects, so a slot that was not written shows up.
		int out[3] = {9, 9, 9};
		// The stride finds the start and the three values then follow one another. In the last row
		// element 3 with stride 12 starts at 36, just after the 36 zero bytes, and the values come
		// from bytes 36, 38 and 40.
		view.ReadIntTriple(c.element, out);
		for (int k = 0; k < 3; k++) {
			EXPECT_EQ(c.out[k], out[k]) << c.componentType << " " << k;
		}
	}
	gltfAccessorView_t empty;
	int untouched[3] = {4, 5, 6};
	// A view that was never bound writes nothing, so the caller's values survive.
	empty.ReadIntTriple(0, untouched);
	EXPECT_EQ(5, untouched[1]);
}

TEST_F(GltfTest, TheExtractionMapsVertexesInOrderOfFirstUse) {
	axLittleBytes bytes;
	// Each vertex carries its own number as x, which lets a position be traced back to its place
	// in the file.
	for (int i = 0; i < 14; i++) {
		for (float v : {static_cast<float>(i), 0.0f, 0.0f}) {
			bytes.F32(v);
		}
	}
	// The indexes start at 10, so the numbers in the result can only come from renumbering: 10, 11
	// and 12 become 0, 1 and 2, then 11 is found again as 1, 13 is new as 3, and 12 is found as 2.
	for (uint32_t i : {10, 11, 12, 11, 13, 12}) {
		bytes.U32(i);
	}
	std::string doc = TriangleDocument(bytes.bytes);
	// Fourteen positions of 12 bytes fill 168 bytes; six 32-bit indexes fill the next 24.
	doc = Replace(doc, "\"byteLength\":36}", "\"byteLength\":168}");
	doc = Replace(doc, "\"byteOffset\":36,\"byteLength\":6}", "\"byteOffset\":168,\"byteLength\":24}");
	doc = Replace(doc, "\"count\":3,\"type\":\"VEC3\"", "\"count\":14,\"type\":\"VEC3\"");
	doc = Replace(doc, "\"componentType\":5123,\"count\":3", "\"componentType\":5125,\"count\":6");
	ASSERT_TRUE(Load(doc));
	ASSERT_EQ(1, Extract());
	EXPECT_EQ((std::vector<int>{0, 1, 2, 1, 3, 2}), Indexes(0));
	// Ten of the fourteen vertexes are used by no triangle and are left out.
	ASSERT_EQ(4, vertexLists[0].Num());
	EXPECT_FLOAT_EQ(13.0f, vertexLists[0][3].xyz.x);
	// The primitive has no normals, so they come out as zero vectors.
	EXPECT_TRUE(vertexLists[0][0].normal.Compare(axVec3(0, 0, 0)));
	EXPECT_STREQ("skin", names[0].Text());
	EXPECT_TRUE(common->warnings.empty());

	// An index past the position accessor's count refuses the primitive.
	common->Clear();
	// Fewer positions still load, because the index values are looked at during the extraction.
	ASSERT_TRUE(Load(Replace(doc, "\"count\":14,", "\"count\":13,")));
	EXPECT_EQ(0, Extract());
	EXPECT_TRUE(Printed("Mesh primitive '0' index 13 out of range\n"));

	// A material outside the list takes the empty name.
	ASSERT_TRUE(Load(Replace(doc, "\"indices\":1}", "\"indices\":1,\"material\":5}")));
	ASSERT_EQ(1, Extract());
	EXPECT_STREQ("", names[0].Text());
}

TEST_F(GltfTest, PrimitivesWithoutWhatTheyNeedAreSkipped) {
	const std::string one = "{\"attributes\":{\"POSITION\":0},\"indices\":1}";
	// Five primitives: a good one, one without indexes, one in mode 1 (lines), one without
	// positions, and one whose normals lead to an empty buffer. The first and the last are
	// extracted.
	const std::string primitives = "\"primitives\":[" + one + ",{\"attributes\":{\"POSITION\":0}}," +
								   "{\"attributes\":{\"POSITION\":0},\"indices\":1,\"mode\":1},{\"indices\":1}," +
								   "{\"attributes\":{\"POSITION\":0,\"NORMAL\":2},\"indices\":1}]";
	std::string doc = Replace(TriangleDocument(), "\"primitives\":[" + one + "]", primitives);
	doc = Replace(doc, "\"type\":\"SCALAR\"}]",
		"\"type\":\"SCALAR\"},{\"bufferView\":2,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\"}]");
	doc = Replace(doc, "\"byteLength\":6}]", "\"byteLength\":6},{\"buffer\":1,\"byteLength\":36}]");
	// The empty buffer goes in front, which turns the triangle's data into buffer 1; the last two
	// edits point its views there.
	doc = Replace(doc, "\"buffers\":[", "\"buffers\":[{\"byteLength\":0},");
	// The accessors are renumbered ahead of the views that the next edit inserts.
	doc = Replace(doc, "\"bufferView\":0,", "\"bufferView\":3,");
	doc = Replace(doc, "\"bufferView\":1,", "\"bufferView\":4,");
	// Three views of the empty buffer push the triangle's views from 0 and 1 to 3 and 4. The
	// normal accessor's view 2 is the last of the three, so it has no bytes to read.
	doc = Replace(doc, "\"bufferViews\":[", "\"bufferViews\":[{\"buffer\":0},{\"buffer\":0},{\"buffer\":0},");
	doc = Replace(doc, "{\"buffer\":0,\"byteOffset\":0,\"byteLength\":36}", "{\"buffer\":1,\"byteOffset\":0,\"byteLength\":36}");
	doc = Replace(doc, "{\"buffer\":0,\"byteOffset\":36,\"byteLength\":6}", "{\"buffer\":1,\"byteOffset\":36,\"byteLength\":6}");
	ASSERT_TRUE(Load(doc));
	EXPECT_EQ(2, Extract());
	EXPECT_TRUE(Warned("Mesh primitive '1' no index"));
	EXPECT_TRUE(Warned("Mesh primitive '3' no vertex"));
	// A primitive that is not a triangle list is passed over without a warning.
	EXPECT_FALSE(Warned("Mesh primitive '2'"));
	EXPECT_TRUE(Warned("Normal buffer'0' is empty"));
	// Entry 1 is the fifth primitive, since skipped ones take no place in the lists. Empty normals
	// cost it only its normals.
	EXPECT_TRUE(vertexLists[1][0].normal.Compare(axVec3(0, 0, 0)));

	// Index component types give the same triangles.
	for (int type : {5121, 5125}) {
		axLittleBytes bytes;
		// Keeps the 36 bytes of positions and drops the 16-bit indexes, so that the same three
		// numbers can follow in another width.
		bytes.bytes = TriangleBytes().substr(0, 36);
		for (int i = 0; i < 3; i++) {
			if (type == 5121) {
				bytes.U8(static_cast<uint8_t>(i));
			} else {
				bytes.U32(static_cast<uint32_t>(i));
			}
		}
		std::string typed = TriangleDocument(bytes.bytes);
		typed = Replace(typed, "\"componentType\":5123", "\"componentType\":" + std::to_string(type));
		// Three indexes of one byte take 3 bytes; of four bytes, 12.
		typed = Replace(typed, "\"byteLength\":6}", "\"byteLength\":" + std::to_string(type == 5121 ? 3 : 12) + "}");
		ASSERT_TRUE(Load(typed));
		ASSERT_EQ(1, Extract());
		EXPECT_EQ((std::vector<int>{0, 1, 2}), Indexes(0));
	}
}

TEST_F(GltfTest, TheMeshNodeIsFoundDepthFirstOnceEach) {
	// The root has no mesh; its child has.
	std::string doc = Replace(TriangleDocument(), "\"nodes\":[{\"mesh\":0}]", "\"nodes\":[{\"children\":[1]},{\"mesh\":0}]");
	ASSERT_TRUE(Load(doc));
	// The result is the number of the node holding the mesh, not of the scene's root above it.
	EXPECT_EQ(1, gltf.FindMeshNodeInScene());
	EXPECT_EQ(1, Extract());

	// No mesh anywhere, with a two-node child cycle.
	doc = Replace(TriangleDocument(), "\"nodes\":[{\"mesh\":0}]", "\"nodes\":[{\"children\":[1]},{\"children\":[0]}]");
	ASSERT_TRUE(Load(doc));
	// Nodes 0 and 1 are each other's child. The search ends because a node is not visited a second
	// time.
	EXPECT_EQ(-1, gltf.FindMeshNodeInScene());
	EXPECT_EQ(0, Extract());
	EXPECT_TRUE(Warned("Can't find mesh node in scene 0"));

	// A chain of 100,000 nodes ends in the mesh.
	std::string nodes = "\"nodes\":[";
	// Node i has node i + 1 as its child, up to node 99999 with the mesh. A search that called
	// itself once per node would need 100,000 nested calls, so this guards against running out of
	// stack.
	for (int i = 0; i < 99999; i++) {
		nodes += "{\"children\":[" + std::to_string(i + 1) + "]},";
	}
	nodes += "{\"mesh\":0}]";
	ASSERT_TRUE(Load(Replace(TriangleDocument(), "\"nodes\":[{\"mesh\":0}]", nodes)));
	EXPECT_EQ(99999, gltf.FindMeshNodeInScene());

	// A mesh without primitives gives nothing and no message.
	common->Clear();
	// The empty mesh goes in front and becomes mesh 0, the one the node names. The triangle's mesh
	// is now 1 and is not extracted, since extraction follows the node.
	ASSERT_TRUE(Load(Replace(TriangleDocument(), "\"meshes\":[", "\"meshes\":[{\"primitives\":[]},")));
	EXPECT_EQ(0, Extract());
	EXPECT_TRUE(common->warnings.empty());
}

TEST_F(GltfTest, DocumentRefusals) {
	const std::string doc = TriangleDocument();
	// A required part that is missing or, for materials and meshes, empty makes the load return
	// false with a warning. Text that holds no JSON value at all, even if it has a comment, is
	// refused the same way.
	const struct {
		std::string text;
		const char *message;
	} warned[] = {
		{Replace(doc, "\"asset\":{\"version\":\"2.0\"},", ""), "Read GLTF assets error in 'models/test.gltf'"},
		{Replace(doc, "\"version\":\"2.0\"", "\"version\":\"2\""), "Read GLTF assets error in 'models/test.gltf'"},
		{Replace(doc, "\"scenes\":[{\"nodes\":[0]}],", ""), "Read GLTF scenes error in 'models/test.gltf'"},
		{Replace(doc, "\"materials\":[{\"name\":\"skin\"}],", ""), "Read GLTF materials error in 'models/test.gltf'"},
		{Replace(doc, "\"materials\":[{\"name\":\"skin\"}]", "\"materials\":[]"),
			"Read GLTF materials error in 'models/test.gltf'"},
		{Replace(doc, "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}]", "\"meshes\":[]"),
			"Read GLTF meshes error in 'models/test.gltf'"},
		{"", "Parse GLTF json file error: models/test.gltf"},
		{"// nothing but a comment\n", "Parse GLTF json file error: models/test.gltf"},
	};
	for (const auto &c : warned) {
		common->Clear();
		EXPECT_FALSE(Load(c.text)) << c.message;
		EXPECT_TRUE(Warned(c.message)) << c.message;
		// The same model held parts from earlier use, so a refused load has to leave it empty, not
		// half filled.
		EXPECT_EQ(0, gltf.nodes.Num());
		EXPECT_EQ(nullptr, gltf.document);
	}
	// Each list in the document is short, so the first number past its end is enough to be
	// refused: one scene makes 1 invalid, and with no skins even skin 0 is. Negative numbers are
	// refused too, as -3 shows.
	const struct {
		std::string text;
		const char *message;
	} indexes[] = {
		{Replace(doc, "\"scene\":0", "\"scene\":1"), "models/test.gltf: default scene index 1 out of range"},
		{Replace(doc, "\"nodes\":[0]", "\"nodes\":[1]"), "models/test.gltf: scene node index 1 out of range"},
		{Replace(doc, "\"nodes\":[{\"mesh\":0}]", "\"nodes\":[{\"mesh\":0,\"children\":[1]}]"),
			"models/test.gltf: node child index 1 out of range"},
		{Replace(doc, "{\"mesh\":0}", "{\"mesh\":2}"), "models/test.gltf: node mesh index 2 out of range"},
		{Replace(doc, "{\"mesh\":0}", "{\"mesh\":0,\"skin\":0}"), "models/test.gltf: node skin index 0 out of range"},
		{Replace(doc, "\"materials\"", "\"skins\":[{\"joints\":[3]}],\"materials\""),
			"models/test.gltf: skin joint index 3 out of range"},
		{Replace(doc, "\"POSITION\":0", "\"POSITION\":7"), "models/test.gltf: accessor index 7 out of range"},
		{Replace(doc, "\"indices\":1", "\"indices\":-3"), "models/test.gltf: accessor index -3 out of range"},
		{Replace(doc, "\"bufferView\":1,", "\"bufferView\":2,"), "models/test.gltf: buffer view index 2 out of range"},
		{Replace(doc, "{\"buffer\":0,\"byteOffset\":36", "{\"buffer\":1,\"byteOffset\":36"),
			"models/test.gltf: buffer index 1 out of range"},
	};
	for (const auto &c : indexes) {
		common->Clear();
		EXPECT_FALSE(Load(c.text)) << c.message;
		EXPECT_TRUE(Printed(c.message)) << c.message << " | " << common->printed;
		EXPECT_EQ(0, gltf.nodes.Num());
	}
	// Syntax errors are the lexer's: they abandon the load.
	for (const std::string &text : {std::string("2"), std::string(300, '[') + std::string(300, ']'),
			 Replace(doc, "\"scene\":0", "\"scene\" 0")}) {
		// These loads throw instead of returning false: a lone number, 300 nested arrays and a
		// missing colon.
		const std::string error = LoadError(text);
		// Position 0 means that the message starts with the file and line. The documents contain
		// no line breaks, so the line is 1.
		EXPECT_EQ(0u, error.find("file models/test.gltf, line 1: Parse JSON")) << error;
		// The parsed tree must be released even when an exception cuts the load short.
		EXPECT_EQ(nullptr, gltf.document);
	}
	EXPECT_FALSE(gltf.Load("models/none.gltf", GLTF_READ_ALL));
	EXPECT_TRUE(Warned("Load GLTF json fail: models/none.gltf"));
}

TEST_F(GltfTest, BinaryContainers) {
	// Without a uri the first buffer takes its bytes from the container's BIN chunk.
	const std::string doc = Replace(TriangleDocument(), ",\"uri\":\"" + DataUri(TriangleBytes()) + "\"", "");
	const std::string glb = GlbContainer(doc, TriangleBytes());
	// The extension is matched without regard to case; otherwise the container would be parsed as
	// JSON text.
	for (const char *name : {"models/test.glb", "models/test.GLB", "models/test.gLb"}) {
		ASSERT_TRUE(Load(glb, GLTF_READ_ALL, name)) << name;
		EXPECT_EQ(44, gltf.buffers[0].data.Num());
	}
	// The JSON chunk's trailing blanks are padding; other blanks stay.
	std::string padded = GlbContainer(doc + "   ", TriangleBytes());
	ASSERT_TRUE(Load(padded, GLTF_READ_ALL, "models/test.glb"));
	// A longer BIN chunk is cut to the buffer's length.
	ASSERT_TRUE(Load(GlbContainer(doc, TriangleBytes() + std::string(8, 'x')), GLTF_READ_ALL, "models/test.glb"));
	EXPECT_EQ(44, gltf.buffers[0].data.Num());
	// A shorter one is not lengthened.
	common->Clear();
	ASSERT_TRUE(Load(GlbContainer(doc, TriangleBytes().substr(0, 40)), GLTF_READ_ALL, "models/test.glb"));
	// The load succeeds with what is there: 40 bytes of the declared 44, and a message about the
	// gap.
	EXPECT_EQ(40, gltf.buffers[0].data.Num());
	EXPECT_TRUE(Printed("GLTF buffer 0 holds 40 of its 44 bytes\n"));

	std::string longer = glb;
	{
		const uint32_t length = static_cast<uint32_t>(glb.size() + 1);
		for (int i = 0; i < 4; i++) {
			// Bytes 8 to 11 hold the total length, lowest byte first. Writing one more than the
			// real size must be noticed before the chunks are read.
			longer[8 + i] = static_cast<char>(length >> (8 * i));
		}
	}
	std::string hugeChunk = glb;
	// Bytes 12 to 15 are the first chunk's length. They become 0x7fffffff, the largest positive
	// 32-bit int, far past the end of the file.
	hugeChunk[12] = '\xff';
	hugeChunk[13] = '\xff';
	hugeChunk[14] = '\xff';
	hugeChunk[15] = '\x7f';
	std::string notJson = glb;
	// Byte 16 starts the first chunk's type.
	notJson[16] = 'X';
	// The cut falls right behind the JSON chunk: 20 bytes of headers plus the text rounded up to a
	// multiple of four, so 413 bytes would count as 416.
	const std::string jsonOnly = glb.substr(0, 20 + ((doc.size() + 3) & ~size_t(3)));
	std::string jsonOnlyLength = jsonOnly;
	for (int i = 0; i < 4; i++) {
		// The header's length is corrected to the shortened file, so that the missing BIN chunk is
		// what gets refused and not a length mismatch.
		jsonOnlyLength[8 + i] = static_cast<char>(jsonOnly.size() >> (8 * i));
	}
	std::string notBin = glb;
	// The BIN chunk starts where the JSON chunk ends; its type follows 4 bytes of length.
	notBin[jsonOnly.size() + 4] = 'X';
	std::string badMagic = glb;
	// The magic is read little-endian, so its first byte is the lowest: 'x' turns 0x67 into 0x78
	// in the message.
	badMagic[0] = 'x';
	// The same 11 bytes appear twice because a single load leaves two warnings, one about the
	// short read and one about the header.
	const struct {
		std::string bytes;
		std::string message;
	} cases[] = {
		{glb.substr(0, 11), "Unexpected end of file(11/12 bytes)."},
		{glb.substr(0, 11), "Read GLB header error in 'models/test.glb'"},
		{badMagic, "GLB header magic not match in 'models/test.glb': 0x46546C78 != 0x46546C67"},
		{longer, "GLB header length not match in 'models/test.glb': " + std::to_string(glb.size() + 1) + " != " +
					 std::to_string(glb.size())},
		{hugeChunk, "Read GLB json chunk data error in 'models/test.glb'"},
		{notJson, "GLB first chunk is not json in 'models/test.glb': 0x4E4F5358 != 0x4E4F534A"},
		{jsonOnlyLength, "Read GLB bin chunk error in 'models/test.glb'"},
		{notBin, "GLB second chunk is not bin in 'models/test.glb': 0x4E4958 != 0x4E4942"},
	};
	for (const auto &c : cases) {
		common->Clear();
		EXPECT_FALSE(Load(c.bytes, GLTF_READ_ALL, "models/test.glb")) << c.message;
		EXPECT_TRUE(Warned(c.message)) << c.message << " | " << (common->warnings.empty() ? "" : common->warnings.back());
		EXPECT_EQ(nullptr, gltf.file);
		// A failure at any of these stages must close the file as well as clear the pointer.
		EXPECT_EQ(0, files.openFiles);
		EXPECT_EQ(0, gltf.nodes.Num());
	}
	EXPECT_FALSE(gltf.Load("models/none.glb", GLTF_READ_ALL));
	EXPECT_TRUE(Warned("Load GLB file fail: models/none.glb"));
}

TEST_F(GltfTest, ThePrintListsEachPart) {
	ASSERT_TRUE(Load(TriangleDocument()));
	// Cleared after the load, so the text begins with what Print itself writes and the position 0
	// below can be demanded.
	TestSys().debugPrinted.clear();
	gltf.Print();
	const std::string &out = TestSys().debugPrinted;
	EXPECT_EQ(0u, out.find("asset: version=2.0\nscene: 0\nscenes num: 1\n0: name= nodes=1   \n"));
	// Fields that the document leaves out, here the name, stride and target, are still listed with
	// their defaults.
	EXPECT_NE(std::string::npos, out.find("1: name= buffer=0 byteOffset=36 byteLength=6 byteStride=0 target=0   \n"));
	// A number follows "uri=", not the text itself: the data URI is much longer than 44
	// characters.
	EXPECT_NE(std::string::npos, out.find("0: name= byteLength=44 uri=44   \n"));
	EXPECT_NE(std::string::npos, out.find("1: name= bufferView=1 byteOffset=0 componentType=5123 normalized=0 count=3 type=SCALAR   \n"));
	EXPECT_NE(std::string::npos, out.find("meshes num: 1\n0: name= primitives=1 weights=0   \n"));
}
