// The Collada document reader: libraries, nodes, primitives and streams.
#include <memory>
#include <string>
#include <vector>

#include "lib/core/Exception.h"
#include "renderer/models/Model.h"
#include "renderer/models/import/ColladaParser.h"
#include "tests/renderer/models/import/ImportTest.h"

namespace {

// Reads small Collada documents and checks what ColladaParser keeps of them: format, unit, up
// axis, and the libraries of data arrays, accessors, meshes and nodes. Read puts the text into the
// test's file system and returns the parsed document, while ReadError returns the message of the
// exception instead. A document is turned down in two ways that the tests keep apart: malformed
// content throws, whereas text the XML reader can't be given is reported in a printed line and
// leaves an empty document. Tests that compare printed text clear it first. A few go through Load
// to see the resulting model.
const char *const header = "<?xml version=\"1.0\"?>\n<COLLADA version=\"1.4.1\">\n";

// A geometry "g" whose mesh has the given sources, vertices and primitives.
std::string Geometry(const std::string &mesh) {
	return std::string(header) + "<library_geometries><geometry id=\"g\"><mesh>" + mesh +
		   "</mesh></geometry></library_geometries></COLLADA>\n";
}

// Source p has the four corners of a unit square, so position indices run from 0 to 3. Source n
// has six normals whose x is the index plus one, so a normal shows which index fetched it. There
// is no primitive yet; each test appends its own.
const std::string positions =
	"<source id=\"p\"><float_array id=\"pa\" count=\"12\">0 0 0 1 0 0 1 1 0 0 1 0</float_array>"
	"<technique_common><accessor source=\"#pa\" count=\"4\" stride=\"3\"><param name=\"X\" type=\"float\"/>"
	"<param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor></technique_common></source>"
	"<source id=\"n\"><float_array id=\"na\" count=\"18\">1 0 0 2 0 0 3 0 0 4 0 0 5 0 0 6 0 0</float_array>"
	"<technique_common><accessor source=\"#na\" count=\"6\" stride=\"3\"><param name=\"X\" type=\"float\"/>"
	"<param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor></technique_common></source>"
	"<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>";

class ColladaTest : public ImportTest {
protected:
	std::unique_ptr<ColladaParser> Read(const std::string &text) {
		// The same path is used for each text, and 42 is the file time that the parser has to hand
		// back.
		files.AddFile("models/test.dae", text, 42);
		int32_t timestamp = 0;
		std::unique_ptr<ColladaParser> document(new ColladaParser("models/test.dae", timestamp));
		// Reached only if the constructor returned; a refused document leaves by exception before
		// this.
		EXPECT_EQ(42, timestamp);
		return document;
	}
	std::string ReadError(const std::string &text) {
		try {
			Read(text);
		} catch (const axException &e) {
			return e.GetError();
		}
		// An empty result means that the document was read without an exception.
		return "";
	}
	// The reference points into the document's library, so the caller must keep the document for
	// as long as it uses the mesh.
	const ColladaMesh &Mesh(const ColladaParser &document) { return **document.meshLibrary.Get("g"); }
};

TEST_F(ColladaTest, VersionsUnitsAndTheUpAxis) {
	const struct {
		const char *version;
		ColladaFormat format;
		const char *line;
	} versions[] = {
		{"version=\"1.4.1\"", V1_4, "Collada schema version is 1.4.n\n"},
		{"version=\"1.3.0\"", V1_3, "Collada schema version is 1.3.n\n"},
		{"version=\"1.5.0\"", V1_5, "Collada schema version is 1.5.n\n"},
		{"", V1_5, nullptr},
	};
	for (const auto &v : versions) {
		common->Clear();
		auto document = Read(std::string("<COLLADA ") + v.version +
							 "><asset><unit/><up_axis>Y_UP</up_axis></asset></COLLADA>");
		// A document without a version counts as 1.5 but prints no line, hence the null in the
		// last entry.
		EXPECT_EQ(v.format, document->format);
		// The whole printed text is compared, so a further message would fail here as well.
		EXPECT_EQ(v.line ? v.line : "", common->printed);
		// The up axis is stored as an index: 0 for X, 1 for Y, 2 for Z.
		EXPECT_EQ(1, document->upDirection);
	}
	auto meters = Read("<COLLADA><asset><unit meter=\"0.0254\"/><up_axis>X_UP</up_axis></asset></COLLADA>");
	EXPECT_FLOAT_EQ(0.0254f, meters->unitSize);
	EXPECT_EQ(0, meters->upDirection);
	common->Clear();
	// A root other than COLLADA is reported and passed over, not refused.
	auto other = Read("<scene/>");
	EXPECT_TRUE(Reported("Ignoring global element \"scene\".\n"));
	EXPECT_EQ(nullptr, other->rootNode);
	int32_t timestamp = 0;
	ColladaParser missing("models/none.dae", timestamp);
	// A file that isn't there gives the time -1 and an empty document, without an exception.
	EXPECT_EQ(-1, timestamp);
	EXPECT_EQ(0, missing.nodeLibrary.Num());
}

TEST_F(ColladaTest, DataArraysAndAccessors) {
	auto document = Read(Geometry("<source id=\"s\"><float_array id=\"f\" count=\"3.9\">1 2 3 4</float_array>"
								  "<Name_array id=\"names\" count=\"2\">a b</Name_array><float_array id=\"e\" count=\"0\"/>"
								  "<technique_common><accessor source=\"#f\" count=\"1\" stride=\"3\">"
								  "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
								  "<param type=\"float\"/><param name=\"Z\"/><param name=\"A\" type=\"float4x4\"/>"
								  "</accessor></technique_common></source>"));
	ColladaDataArray *f = *document->dataLibrary.Get("f");
	// The count 3.9 is truncated to 3, and the fourth value in the text is left alone.
	ASSERT_EQ(3, f->values.Num());
	EXPECT_EQ(3.0f, f->values[2]);
	EXPECT_TRUE((*document->dataLibrary.Get("names"))->isStringArray);
	EXPECT_STREQ("b", (*document->dataLibrary.Get("names"))->strings[1].Text());
	// A count of 0 is valid even for an element that closes itself and has no text.
	EXPECT_EQ(0, (*document->dataLibrary.Get("e"))->values.Num());
	ColladaAccessor *accessor = *document->accessorLibrary.Get("s");
	// The size adds up the parameters' types: three floats make 3 and the 4 by 4 matrix 16,
	// together 19. Z has no type and adds nothing.
	EXPECT_EQ(19, accessor->size);
	EXPECT_EQ(5, accessor->params.Num());
	EXPECT_EQ(0, accessor->componentOffset[0]);
	EXPECT_EQ(1, accessor->componentOffset[1]);
	// An offset counts parameters, not floats. The unnamed one still takes a place, so Z, the
	// fourth, is at 3.
	EXPECT_EQ(3, accessor->componentOffset[2]);
	// The matrix is the fifth parameter, so its offset is 4, whatever the sizes before it.
	EXPECT_EQ(4, accessor->componentOffset[3]);
	// The leading # of the reference is removed, so the text can be used as a key in the data
	// library.
	EXPECT_STREQ("f", accessor->source.Text());
}

TEST_F(ColladaTest, TrianglesPolylistsAndPadding) {
	auto triangles = Read(Geometry(positions + "<triangles count=\"2\"><input semantic=\"VERTEX\" source=\"#v\" "
											   "offset=\"0\"/><input semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/>"
											   "<p>0 0 1 1 2 2 0 3 2 4 3 5 9</p></triangles>"));
	const ColladaMesh &mesh = Mesh(*triangles);
	// Two triangles with two inputs need 2 * 3 * 2 = 12 numbers. The text has 13, and the extra 9
	// at the end is ignored.
	ASSERT_EQ(2, mesh.faceSizes.Num());
	EXPECT_EQ(3, mesh.faceSizes[1]);
	// The numbers go in pairs of position and normal, 0 0, 1 1, 2 2, 0 3, 2 4, 3 5; these are the
	// first of each pair.
	const int expected[] = {0, 1, 2, 0, 2, 3};
	ASSERT_EQ(6, mesh.facePosIndices.Num());
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(expected[i], mesh.facePosIndices[i]);
	}
	// Corner 4 is the pair 2 4, so its position is the third corner of the square.
	EXPECT_EQ(axVec3(1, 1, 0), mesh.positions[4]);
	// Corner 5 names normal 5, whose x is 6.
	EXPECT_EQ(axVec3(6, 0, 0), mesh.normals[5]);
	// The mesh has no texture coordinates, but the array is filled up so that it has an entry for
	// each corner.
	EXPECT_EQ(6, mesh.texCoords.Num());

	auto polylist = Read(Geometry(positions + "<source id=\"t\"><float_array id=\"ta\" count=\"2\">0.25 0.75"
											  "</float_array><technique_common><accessor source=\"#ta\" count=\"1\" "
											  "stride=\"2\"><param name=\"S\" type=\"float\"/><param name=\"T\" "
											  "type=\"float\"/></accessor></technique_common></source>"
											  "<polylist count=\"2\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
											  "<vcount>3 4</vcount><p>0 1 2 0 1 -2 3</p></polylist>"
											  "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
											  "<input semantic=\"TEXCOORD\" source=\"#t\" offset=\"1\" set=\"0\"/>"
											  "<p>0 0 1 0 2 0</p></triangles>"));
	const ColladaMesh &poly = Mesh(*polylist);
	EXPECT_EQ(4, poly.faceSizes[1]);
	// Corner 5 is written as -2, and a negative index is read as 0.
	EXPECT_EQ(0, poly.facePosIndices[5]);
	// The polylist has 3 + 4 = 7 corners and the triangle after it 3 more, all in one array.
	ASSERT_EQ(10, poly.texCoords.Num());
	// Corners of the polylist have no texture coordinate and are padded with zeros. Without that,
	// the triangle's coordinates would slide onto the wrong corners.
	EXPECT_EQ(axVec2(0, 0), poly.texCoords[6]);
	// The first corner of the triangle. The second coordinate is flipped: 1 - 0.75 = 0.25.
	EXPECT_EQ(axVec2(0.25f, 0.25f), poly.texCoords[7]);
	// Each primitive element becomes a submesh of its own.
	EXPECT_EQ(2, poly.subMeshes.Num());
}

TEST_F(ColladaTest, NodesTransformsAndTheScene) {
	auto document = Read(std::string(header) +
						 "<library_visual_scenes><visual_scene id=\"scene\"><node id=\"a\" name=\"A\">"
						 "<translate>1 2 3</translate><scale>2 2 2</scale><skew>1 2 3 4 5 6 7</skew>"
						 "<instance_geometry url=\"#g\"><bind_material><technique_common>"
						 "<instance_material symbol=\"s\" target=\"#wall_stone-material\"/>"
						 "<instance_material symbol=\"t\" target=\"bare\"/></technique_common></bind_material>"
						 "</instance_geometry><node id=\"b\"/></node></visual_scene></library_visual_scenes>"
						 "<scene><instance_visual_scene url=\"#scene\"/></scene></COLLADA>");
	ASSERT_NE(nullptr, document->rootNode);
	// The scene element has an id but no name, and the root gets this one in its place.
	EXPECT_STREQ("unnamed", document->rootNode->name.Text());
	// The visual scene itself is a node in the library, beside a and b.
	EXPECT_EQ(3, document->nodeLibrary.Num());
	const ColladaNode *a = *document->nodeLibrary.Get("a");
	EXPECT_EQ(document->rootNode, a->parent);
	ASSERT_EQ(1, a->meshes.Num());
	EXPECT_STREQ("g", a->meshes[0].meshId.Text());
	EXPECT_STREQ("wall_stone-material", a->meshes[0].materials[0].Text());
	// A target without a leading # is kept unchanged.
	EXPECT_STREQ("bare", a->meshes[0].materials[1].Text());
	EXPECT_EQ(*document->nodeLibrary.Get("b"), a->children[0]);
	// The transforms apply in document order, translation times scale, so the last column keeps 1
	// 2 3. The other order would have scaled it to 2 4 6. The skew has no effect on the matrix.
	const axMat4 m = ColladaParser::ComputeNodeTransform(a->transforms);
	const axMat4 expected(2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1);
	for (int r = 0; r < 4; r++) {
		for (int c = 0; c < 4; c++) {
			EXPECT_EQ(expected[r][c], m[r][c]) << r << " " << c;
		}
	}
}

TEST_F(ColladaTest, ARecordReplacedUnderItsNameStaysWithTheNodesThatHoldIt) {
	auto document = Read(std::string(header) +
						 "<library_nodes><node id=\"top\"><node id=\"twin\" name=\"first\"/></node>"
						 "<node id=\"twin\" name=\"second\"/></library_nodes></COLLADA>");
	// The library finds the later record under the shared id.
	EXPECT_STREQ("second", (*document->nodeLibrary.Get("twin"))->name.Text());
	// The parent still points at the first record. If replacing an entry destroyed it, this
	// pointer would dangle.
	EXPECT_STREQ("first", (*document->nodeLibrary.Get("top"))->children[0]->name.Text());
}

// irrXML looks for a tag's end past its buffer: the reader's tail closes
// a document cut inside a tag, an attribute or a comment. What comes before
// the cut is read; the asset's settings only once the asset is whole; an
// element cut in its tag is read with the attributes before the cut (a
// node cut in its name has no id; a value cut takes the tail's text after
// it); a comment cut open hides the rest; an element's text cut short is
// refused.
TEST_F(ColladaTest, DocumentsCutInsideATagReadAsFarAsTheyGo) {
	// The asset is left open here. With only its own end tag missing it still gives unit 0.5 and
	// up axis 0, whereas a cut inside the up_axis tag leaves the defaults, 1 and 2.
	const std::string asset = "<COLLADA version=\"1.4.1\"><asset><unit meter=\"0.5\"/><up_axis>X_UP</up_axis>";
	// Closes the asset and adds one whole node, so the cuts below fall into whatever follows node
	// a.
	const std::string nodes = asset + "</asset><library_nodes><node id=\"a\" name=\"x\"/>";
	const char *const schema = "Collada schema version is 1.4.n\n";
	const struct {
		std::string text;
		const char *error;
		ColladaFormat format;
		float unit;
		int up;
		// The ids that must be found, and no others, as the library's size is compared too. An
		// empty id stands for a node cut before its id was complete.
		std::vector<const char *> nodes;
		// Null where the document has no node b, so that its name is not looked up.
		const char *nameOfB;
	} cases[] = {
		{"<COLLADA version=\"1.4.1\"><asset name=\"Y\" tf", nullptr, V1_4, 1.0f, 2, {}, nullptr},
		{"<COLLADA x", nullptr, V1_5, 1.0f, 2, {}, nullptr},
		{"<COLLADA><asset a=\"", nullptr, V1_5, 1.0f, 2, {}, nullptr},
		{"<COLLADA><!-- <<<", nullptr, V1_5, 1.0f, 2, {}, nullptr},
		{"<COLLADA></asset", nullptr, V1_5, 1.0f, 2, {}, nullptr},
		{"<!DOCTYPE x", nullptr, V1_5, 1.0f, 2, {}, nullptr},
		{"<COLLADA><asset><unit meter='1", nullptr, V1_5, 1.0f, 2, {}, nullptr},
		{"<COLLADA version=\"1.4.1\"><asset><unit meter=\"0.5", nullptr, V1_4, 1.0f, 2, {}, nullptr},
		{"<COLLADA version=\"1.4.1\"><asset><unit meter=\"0.5\"", nullptr, V1_4, 1.0f, 2, {}, nullptr},
		{"<COLLADA version=\"1.4.1\"><asset><unit meter=\"0.5\"/><up_axis", nullptr, V1_4, 1.0f, 2, {}, nullptr},
		{"<COLLADA version=\"1.4.1\"><asset><unit meter=\"0.5\"/><up_axis>X_U", "Invalid contents in element \"n\".",
			V1_4, 0, 0, {}, nullptr},
		{asset, nullptr, V1_4, 0.5f, 0, {}, nullptr},
		{nodes + "<", nullptr, V1_4, 0.5f, 0, {"a", ""}, nullptr},
		{nodes + "<node", nullptr, V1_4, 0.5f, 0, {"a", ""}, nullptr},
		{nodes + "<node id=\"b\" na", nullptr, V1_4, 0.5f, 0, {"a", "b"}, ""},
		{nodes + "<node id=\"b\" name=\"", nullptr, V1_4, 0.5f, 0, {"a", "b"}, "\n ="},
		{nodes + "<node id=\"b\" name=\"y", nullptr, V1_4, 0.5f, 0, {"a", "b"}, "y\n ="},
		{nodes + "<node id=\"b\" name=\"y\"", nullptr, V1_4, 0.5f, 0, {"a", "b"}, "y"},
		{nodes + "<node id=\"b\" name=\"y\"><node id=\"c\"", nullptr, V1_4, 0.5f, 0, {"a", "b", "c"}, "y"},
		{nodes + "<!-- <node id=\"b\"/>", nullptr, V1_4, 0.5f, 0, {"a"}, nullptr},
	};
	for (const auto &c : cases) {
		common->Clear();
		// A refused document leaves no object to look at, so the entry's unit and up axis are not
		// compared. The schema line comes before the refusal because the version is read first.
		if (c.error) {
			EXPECT_EQ("Collada: models/test.dae - " + std::string(c.error), ReadError(c.text)) << c.text;
			EXPECT_EQ(schema, common->printed) << c.text;
			continue;
		}
		auto document = Read(c.text);
		EXPECT_EQ(c.format, document->format) << c.text;
		EXPECT_EQ(c.unit, document->unitSize) << c.text;
		EXPECT_EQ(c.up, document->upDirection) << c.text;
		// No text in the table has a scene, so there is never a root.
		EXPECT_EQ(nullptr, document->rootNode) << c.text;
		EXPECT_EQ(static_cast<int>(c.nodes.size()), document->nodeLibrary.Num()) << c.text;
		for (const char *id : c.nodes) {
			EXPECT_NE(nullptr, document->nodeLibrary.Get(id)) << c.text << " " << id;
		}
		if (c.nameOfB) {
			EXPECT_STREQ(c.nameOfB, (*document->nodeLibrary.Get("b"))->name.Text()) << c.text;
		}
		if (c.format == V1_4) {
			// Searching backwards from position 0 finds the line only at the very start, so this
			// is a test for a prefix. Messages about the cut may follow it.
			EXPECT_EQ(0u, common->printed.rfind(schema, 0)) << c.text;
		}
	}
}

TEST_F(ColladaTest, MalformedDocumentsAreRefusedWithTheirMessage) {
	// A valid vertex input, so that an entry using it fails for the reason it is there for.
	const std::string v = "<input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>";
	std::string deep = std::string(header) + "<library_nodes>";
	// 300 open nodes exceed the limit of 256. None is closed, as the reader has to stop on the way
	// down.
	for (int i = 0; i < 300; i++) {
		deep += "<node>";
	}
	// Index 4 is refused for an array of four, whose indices end at 3. An accessor of count 4 and
	// stride 3 needs 12 values and finds 3. With two inputs a corner takes two numbers, so a
	// polygon of three numbers doesn't divide into corners.
	const struct {
		std::string text;
		const char *error;
	} cases[] = {
		{Geometry("<source id=\"s\"><float_array id=\"f\" count=\"4\">1 2 3</float_array></source>"),
			"ColladaParser::ReadDataArray: Expected more values while reading float_array contents."},
		{Geometry("<source id=\"s\"><float_array id=\"f\" count=\"2000000000\">1</float_array></source>"),
			"ColladaParser::ReadDataArray: Expected more values while reading float_array contents."},
		{Geometry("<source id=\"s\"><float_array id=\"f\" count=\"-2\">1</float_array></source>"),
			"Invalid count -2 in element \"float_array\"."},
		{Geometry(positions + "<triangles count=\"-1\">" + v + "<p>0</p></triangles>"),
			"Invalid count -1 in element \"triangles\"."},
		{Geometry(positions + "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"-3\"/>"
							  "<p>0 1 2</p></triangles>"),
			"Invalid offset -3 in element \"input\"."},
		// An offset whose point would hold 2^31 values, and a count of more
		// values than the text has characters.
		{Geometry(positions + "<triangles count=\"1\">" + v +
				  "<input semantic=\"NORMAL\" source=\"#n\" offset=\"2147483647\"/><p>0 1 2</p></triangles>"),
			"Expected different index count in <p> element."},
		{Geometry(positions + "<triangles count=\"2000000000\">" + v + "<p>0 1 2</p></triangles>"),
			"Expected different index count in <p> element."},
		{Geometry(positions + "<polylist count=\"1\">" + v + "<p>0 1 2</p></polylist>"),
			"Invalid primitive specification in element \"polylist\"."},
		{Geometry(positions + "<polylist count=\"1\">" + v + "<vcount>-3</vcount><p>0 1 2</p></polylist>"),
			"Invalid primitive specification in element \"polylist\"."},
		{Geometry(positions + "<triangles count=\"1\"><input semantic=\"NORMAL\" source=\"#n\" offset=\"0\"/>"
							  "<p>0 1 2</p></triangles>"),
			"Invalid primitive specification in element \"triangles\"."},
		{Geometry("<source id=\"p\"><float_array id=\"pa\" count=\"3\">0 0 0</float_array><technique_common>"
				  "<accessor source=\"#pa\" count=\"4\" stride=\"3\"></accessor></technique_common></source>"
				  "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>"
				  "<triangles count=\"1\">" +
				  v + "<p>0 1 2</p></triangles>"),
			"Accessor \"p\" reads outside its data array."},
		{Geometry("<source id=\"p\"><Name_array id=\"pa\" count=\"3\">a b c</Name_array><technique_common>"
				  "<accessor source=\"#pa\" count=\"1\" stride=\"3\"></accessor></technique_common></source>"
				  "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>"
				  "<triangles count=\"1\">" +
				  v + "<p>0 0 0</p></triangles>"),
			"Accessor \"p\" reads outside its data array."},
		{Geometry(positions + "<triangles count=\"1\">" + v + "<p>0 1 4</p></triangles>"),
			"Invalid data index (4/4) in primitive specification"},
		{Geometry(positions + "<tristrips count=\"1\">" + v + "<p>0 1 2</p></tristrips>"), "Unsupported primitive type."},
		{Geometry(positions + "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#w\" offset=\"0\"/>"
							  "<p>0 1 2</p></triangles>"),
			"Unsupported vertex referencing scheme."},
		{Geometry(positions + "<polygons count=\"1\">" + v +
				  "<input semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/><p>0 1 2</p></polygons>"),
			"Expected different index count in <p> element."},
		{Geometry(positions + "<triangles count=\"1\">" + v + "<q/></triangles>"),
			"Unexpected sub element in tag \"vertices\"."},
		{Geometry(positions + "<triangles count=\"1\"><input semantic=\"TEXCOORD\" source=\"#n\" set=\"-1\"/>"
							  "</triangles>"),
			"Invalid index \"-1\" for set attribute"},
		{Geometry(positions + "<triangles count=\"1\">" + v +
				  "<input semantic=\"TEXCOORD\" source=\"#n\" offset=\"0\" set=\"1\"/><p>0 1 2</p></triangles>"),
			"Collada: too many texture coordinate sets. Skipping."},
		{std::string(header) + "<library_materials><material/></library_materials></COLLADA>",
			"Expected attribute \"id\" at element \"material\"."},
		{std::string(header) + "<scene><instance_visual_scene url=\"#none\"/></scene></COLLADA>",
			"Unable to resolve visual_scene reference \"#none\"."},
		{deep, "Nodes nested deeper than 256."},
	};
	for (const auto &c : cases) {
		const std::string error = ReadError(c.text);
		// Messages normally start with the document's path, which is added here. An entry that
		// brings its own "Collada: " is thrown without the path and is taken as it stands.
		const std::string expected = std::string(c.error).find("Collada: ") == 0
										 ? c.error
										 : std::string("Collada: models/test.dae - ") + c.error;
		// The text is cut for the failure message, because the nested one runs to some 1800
		// characters.
		EXPECT_EQ(expected, error) << c.text.substr(0, 300);
	}
}

// irrXML copies a declaration's text by a length it takes as closing three
// bytes before the comment's '>' or at the CDATA section's "]]>" after its
// eighth byte: a document with one that closes sooner is refused before it
// is read, as a document with nothing in it, and its model is the box; one
// just long enough is read.
TEST_F(ColladaTest, DeclarationsTooShortForTheXMLReaderAreRefused) {
	const std::string document = "<COLLADA version=\"1.4.1\"><library_nodes><node id=\"a\"/></library_nodes></COLLADA>";
	const struct {
		std::string text;
		// The byte where the short declaration starts, counted from the beginning of the file, or
		// -1 for a text that is read. In the entry with an XML header, the header and line feed
		// take 22 bytes and the first comment 8, which gives 30.
		int refusedAt;
	} cases[] = {
		{"<!2\"><COLLADA version=\"1.4.1\"></COLLADA><a/>", 0},
		{"<!>", 0},
		{"<!a>", 0},
		{"<!<>>", 0},
		{"<!abc>", 0},
		{"<![abcd]]>", 0},
		{"<![abcde]]>", 0},
		{"<?xml version=\"1.0\"?>\n<!-- --><!-->", 30},
		{"<!abcd>", -1},
		{"<!---->", -1},
		// Every "<!" is looked at, also one the reader would take inside a
		// comment.
		{"<!-- a <!x> b -->", 7},
		{"<![abcdef]]>", -1},
		{"<![CDATA[]]>", -1},
		{"<!DOCTYPE COLLADA>", -1},
	};
	EXPECT_EQ(44u, cases[0].text.size());
	for (const auto &c : cases) {
		common->Clear();
		// The declaration goes in front of a valid document, so a refusal can only come from the
		// declaration. The bounds lie one byte apart: "abc" is too short and "abcd" is read.
		auto parsed = Read(c.text + document);
		if (c.refusedAt >= 0) {
			EXPECT_EQ("Collada: models/test.dae - declaration at byte " + std::to_string(c.refusedAt) +
						  " too short to read, file refused.\n",
				common->printed)
				<< c.text;
			// The node in the valid part is not there either: nothing of the file is read, not
			// just the declaration left out.
			EXPECT_EQ(0, parsed->nodeLibrary.Num()) << c.text;
			// The version in the text was never reached, so the format is the one a document
			// starts with.
			EXPECT_EQ(V1_5, parsed->format) << c.text;
		} else {
			// Equality with the schema line alone also shows that no refusal was printed.
			EXPECT_EQ("Collada schema version is 1.4.n\n", common->printed) << c.text;
			EXPECT_NE(nullptr, parsed->nodeLibrary.Get("a")) << c.text;
		}
	}
	common->Clear();
	axRenderModel *model = Load("models/short.dae", cases[0].text + document);
	EXPECT_TRUE(model->IsDefaultModel());
	EXPECT_TRUE(Reported("Collada: models/short.dae - declaration at byte 0 too short to read, file refused.\n"));
	// The refusal is a printed line and not an exception, so the load itself reports no error
	// although the model is the default one.
	EXPECT_EQ("", loadError);
}

// irrXML converts a document that opens with a UTF-16 or UTF-32 byte order
// mark into fewer characters, the tail that ends its scans among them: such
// a document is refused before it is read. A UTF-8 one is read.
TEST_F(ColladaTest, DocumentsTheXMLReaderWouldConvertAreRefused) {
	const std::string document = "<COLLADA version=\"1.4.1\"><library_nodes><node id=\"a\"/></library_nodes></COLLADA>";
	// The two marks with zero bytes are built with an explicit length of 4, since a plain literal
	// would end at its first zero. The last entry has a single 0xfe, which is only half a mark and
	// doesn't count as one.
	const struct {
		std::string text;
		bool refused;
	} cases[] = {
		{"\xff\xfe<!-- <<<<<", true},
		{"\xff\xfe" + document, true},
		{"\xfe\xff" + document, true},
		{std::string("\xff\xfe\0\0", 4) + document, true},
		{std::string("\0\0\xfe\xff", 4) + document, true},
		{"\xef\xbb\xbf" + document, false},
		{"\xfe" + document, false},
	};
	// The refusal depends on the opening bytes alone: the first entry is cut inside a comment, the
	// others carry the same valid document.
	for (const auto &c : cases) {
		common->Clear();
		auto parsed = Read(c.text);
		if (c.refused) {
			// One message covers both encodings. The little-endian UTF-32 mark starts with the
			// same two bytes as the UTF-16 one.
			EXPECT_EQ("Collada: models/test.dae - UTF-16 and UTF-32 documents are not read, file refused.\n",
				common->printed)
				<< c.text;
			EXPECT_EQ(0, parsed->nodeLibrary.Num()) << c.text;
		} else {
			EXPECT_NE(nullptr, parsed->nodeLibrary.Get("a")) << c.text;
		}
	}
}

TEST_F(ColladaTest, LoadingReadsTheDocumentAndFallsBackToTheBox) {
	common->Clear();
	// The sources are valid but there is no primitive, so the document is read without error and
	// still gives nothing to draw.
	axRenderModel *model = Load("models/scene.dae", Geometry(positions));
	EXPECT_TRUE(model->IsDefaultModel());
	// Only the beginning is compared, because the time taken follows.
	EXPECT_TRUE(Reported("...loaded 'models/scene.dae' in "));
	// The polylist has neither a vertex input nor its list of sizes, so this file fails by
	// exception, unlike the one above.
	axRenderModel *bad = Load("models/bad.dae", Geometry(positions + "<polylist count=\"1\"><p>0</p></polylist>"));
	EXPECT_TRUE(bad->IsDefaultModel());
	// Both models end as the box; the recorded error is what tells a failed document from one
	// without triangles.
	EXPECT_EQ("Collada: models/bad.dae - Invalid primitive specification in element \"polylist\".", loadError);
	// The failed model stays registered under its own name and is marked in the list.
	EXPECT_NE(std::string::npos, Printed("listModels").find("models/bad.dae (DEFAULTED)"));
}

}  // namespace
