// Map entities read and written: key pairs, the origin, primitives, syntax and refusals.
#include "lib/text/MapEntity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "lib/core/Exception.h"
#include "lib/text/Lexer.h"
#include "lib/text/MapBrush.h"
#include "lib/text/MapPatch.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

const int MAP_FLAGS = LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES;

// The end of the text and a refused entity both come back as an empty pointer; the recorded
// reports tell them apart.
std::unique_ptr<axMapEntity> ParseEntity(const char *text, bool world = false, float version = 2.0f, int flags = 0) {
	axLexer src(text, static_cast<int>(std::strlen(text)), "test.map", MAP_FLAGS | flags);
	return std::unique_ptr<axMapEntity>(axMapEntity::Parse(src, world, version));
}

// static_cast checks nothing itself, so the type is compared first and a wrong one shows in the
// test result.
const axMapBrush *Brush(const axMapEntity &entity, int i) {
	EXPECT_EQ(axMapPrimitive::TYPE_BRUSH, entity.GetPrimitive(i)->GetType());
	return static_cast<const axMapBrush *>(entity.GetPrimitive(i));
}

TEST(MapEntity, PairsAndTheRunningOrigin) {
	axCommonRecording common;
	// An origin acts on the primitives that follow it. The first brush is read before one and
	// keeps d = 0; the second, after 0 0 10, has its points at z = -10 and so d = 10. The third
	// follows the origin 5, whose absent y and z count as 0.
	const std::unique_ptr<axMapEntity> entity = ParseEntity("{\n"
															"\"classname\" \"func_door\"\n"
															"\"nextline\"\n"
															"\"spaced \" \"value \t\"\n"
															"{\n brushDef\n {\n"
															"  ( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n"
															" }\n}\n"
															"\"origin\" \"0 0 10\"\n"
															"{\n brushDef\n {\n"
															"  ( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n"
															" }\n}\n"
															"\"origin\" \"5\"\n"
															"{\n BRUSHDEF3\n {\n"
															"  ( 0 0 1 -8 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n"
															" }\n}\n"
															"}\n");
	ASSERT_TRUE(entity);
	// A key whose value is on the next line gets the empty value, and the
	// token there is the next key; trailing blanks of keys and values go.
	EXPECT_STREQ("", entity->epairs.GetString("nextline", "absent"));
	EXPECT_STREQ("value", entity->epairs.GetString("spaced"));
	EXPECT_STREQ("5", entity->epairs.GetString("origin"));
	ASSERT_EQ(3, entity->GetNumPrimitives());
	EXPECT_EQ(axPlane(0.0f, 0.0f, 1.0f, 0.0f), Brush(*entity, 0)->GetSide(0)->GetPlane());
	EXPECT_EQ(axPlane(0.0f, 0.0f, 1.0f, 10.0f), Brush(*entity, 1)->GetSide(0)->GetPlane());
	// Planes given as numbers are not moved; the origin is only recorded.
	EXPECT_EQ(axPlane(0.0f, 0.0f, 1.0f, -8.0f), Brush(*entity, 2)->GetSide(0)->GetPlane());
	EXPECT_EQ(axVec3(5.0f, 0.0f, 0.0f), Brush(*entity, 2)->GetSide(0)->GetOrigin());
}

TEST(MapEntity, TheWorldReadsItsPrimitivesAtTheOrigin) {
	axCommonRecording common;
	// The class comes after an origin here. By then the first brush has been moved to d = 10 and
	// stays so; after the WorldSpawn pair, matched without regard to case, the second is read at a
	// zero origin and gets d = 0. The order of pairs in the file therefore changes planes.
	const std::unique_ptr<axMapEntity> world = ParseEntity("{\n"
														   "\"origin\" \"0 0 10\"\n"
														   "{\n brushDef\n {\n"
														   "  ( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n"
														   " }\n}\n"
														   "\"classname\" \"WorldSpawn\"\n"
														   "{\n brushDef\n {\n"
														   "  ( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n"
														   " }\n}\n"
														   "}\n",
														   true);
	ASSERT_TRUE(world);
	EXPECT_EQ(10.0f, Brush(*world, 0)->GetSide(0)->GetPlane().d);
	EXPECT_EQ(0.0f, Brush(*world, 1)->GetSide(0)->GetPlane().d);
}

TEST(MapEntity, KeywordsChooseTheSyntax) {
	axCommonRecording common;
	// A brush block is read like brushDef, from three points, and brushDef2 like brushDef3, from
	// plane numbers. A patch block is read like patchDef2, without subdivisions, and a block with
	// no keyword is the oldest syntax. Capitals in keywords make no difference. Version 1 puts
	// textures/ before the materials.
	const std::unique_ptr<axMapEntity> entity = ParseEntity("{\n"
															"{\n brush\n {\n"
															"  ( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n"
															" }\n}\n"
															"{\n BrushDef2\n {\n"
															"  ( 0 0 1 4 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n"
															" }\n}\n"
															"{\n patch\n {\n m\n ( 1 1 0 0 0 )\n ( ( ( 1 2 3 0 0 ) ) )\n }\n}\n"
															"{\n PatchDef3\n {\n m\n ( 1 1 6 7 0 0 0 )\n ( ( ( 1 2 3 0 0 ) ) )\n }\n}\n"
															"{\n ( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) stone 0 0 0 1 1\n}\n"
															"}\n",
															false, 1.0f);
	ASSERT_TRUE(entity);
	ASSERT_EQ(5, entity->GetNumPrimitives());
	EXPECT_EQ(axPlane(0.0f, 0.0f, 1.0f, 0.0f), Brush(*entity, 0)->GetSide(0)->GetPlane());
	EXPECT_EQ(axPlane(0.0f, 0.0f, 1.0f, 4.0f), Brush(*entity, 1)->GetSide(0)->GetPlane());
	EXPECT_STREQ("textures/a", Brush(*entity, 1)->GetSide(0)->GetMaterial());
	ASSERT_EQ(axMapPrimitive::TYPE_PATCH, entity->GetPrimitive(2)->GetType());
	EXPECT_FALSE(static_cast<const axMapPatch *>(entity->GetPrimitive(2))->GetExplicitlySubdivided());
	const axMapPatch *patch3 = static_cast<const axMapPatch *>(entity->GetPrimitive(3));
	EXPECT_TRUE(patch3->GetExplicitlySubdivided());
	EXPECT_EQ(6, patch3->GetHorzSubdivisions());
	EXPECT_STREQ("textures/stone", Brush(*entity, 4)->GetSide(0)->GetMaterial());
	// The entity's checksum is the XOR of those of its primitives, so their order does not matter
	// and two equal ones cancel out.
	EXPECT_EQ(Brush(*entity, 0)->GetGeometryCRC() ^ Brush(*entity, 1)->GetGeometryCRC() ^
				  static_cast<const axMapPatch *>(entity->GetPrimitive(2))->GetGeometryCRC() ^ patch3->GetGeometryCRC() ^
				  Brush(*entity, 4)->GetGeometryCRC(),
			  entity->GetGeometryCRC());

	// The pointers fetched from the entity above, patch3 among them, are not used past this call.
	entity->RemovePrimitiveData();
	EXPECT_EQ(0, entity->GetNumPrimitives());
	EXPECT_EQ(0u, entity->GetGeometryCRC());
}

// A patch block of the header numbers with a flat grid of width x height
// control points, as the third line of an entity.
std::string PatchEntity(const char *keyword, const char *header, int width, int height) {
	std::string text = std::string("{\n{\n ") + keyword + "\n {\n m\n ( " + header + " )\n (\n";
	for (int i = 0; i < width; i++) {
		text += "  (";
		for (int j = 0; j < height; j++) {
			text += " ( " + std::to_string(i) + " " + std::to_string(j) + " 0 0 0 )";
		}
		text += " )\n";
	}
	// A brush follows the patch, so a test can see whether reading goes on correctly behind a
	// refused one.
	return text + " )\n }\n}\n{\n brushDef3\n {\n  ( 0 0 1 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n }\n}\n}\n";
}

TEST(MapEntity, PatchesSubdividedFinerThanAnyTessellationAreRefusedAlone) {
	// Where n control points are split s times, (n - 1) / 2 * s + 1 columns or rows result. 3
	// points with 256 make 257 and stay; with 257 they make 258 and go. 5 points with 128 make
	// 257, with 129 they make 259. 301 points with 2 make 301, no more than the grid has, but with
	// 3 they make 451. Negative counts are kept, and one direction that is too fine is enough for
	// a refusal.
	struct axSubdivisionCase {
		const char *keyword;
		const char *header;
		int width;
		int height;
		bool kept;
	};
	// At most 257 columns and rows, or the control grid's own where larger.
	const axSubdivisionCase cases[] = {
		{ "patchDef3", "3 3 100000 100000 0 0 0", 3, 3, false },
		{ "patchDef3", "3 3 1000 1000 0 0 0", 3, 3, false },
		{ "patchDef3", "3 3 1e39 2 0 0 0", 3, 3, false },
		{ "patchDef3", "3 3 257 1 0 0 0", 3, 3, false },
		{ "patchDef3", "3 3 2 257 0 0 0", 3, 3, false },
		{ "patchDef3", "3 3 256 256 0 0 0", 3, 3, true },
		{ "patchDef3", "5 3 128 2 0 0 0", 5, 3, true },
		{ "patchDef3", "5 3 129 2 0 0 0", 5, 3, false },
		{ "patchDef3", "3 3 -100000 -1 0 0 0", 3, 3, true },
		{ "patchDef3", "301 3 2 2 0 0 0", 301, 3, true },
		{ "patchDef3", "301 3 3 2 0 0 0", 301, 3, false },
		{ "patchDef2", "301 3 0 0 0", 301, 3, true },
	};
	for (const axSubdivisionCase &c : cases) {
		axCommonRecording common;
		const std::string text = PatchEntity(c.keyword, c.header, c.width, c.height);
		const std::unique_ptr<axMapEntity> entity = ParseEntity(text.c_str());
		ASSERT_TRUE(entity) << c.header;
		// A refusal drops the patch alone: the brush behind it is read in both outcomes and stands
		// last.
		ASSERT_EQ(c.kept ? 2 : 1, entity->GetNumPrimitives()) << c.header;
		EXPECT_EQ(axMapPrimitive::TYPE_BRUSH, entity->GetPrimitive(entity->GetNumPrimitives() - 1)->GetType());
		if (c.kept) {
			EXPECT_EQ("", common->printed) << c.header;
		} else {
			// The refusal is printed, not raised as an error, so the entity is still returned
			// although the flags here do not turn errors into warnings.
			EXPECT_EQ(0u, common->printed.find("file test.map, line 3: patch with ")) << common->printed;
			EXPECT_NE(std::string::npos, common->printed.find(" refused\n")) << common->printed;
		}
	}
	axCommonRecording common;
	ParseEntity(PatchEntity("patchDef3", "3 3 100000 7 0 0 0", 3, 3).c_str());
	EXPECT_EQ("file test.map, line 3: patch with 100000 x 7 subdivisions of 3 x 3 refused\n", common->printed);
}

TEST(MapEntity, EndsAndRefusals) {
	{
		axCommonRecording common;
		// No token before the end is the normal end of a file, answered with null and no report,
		// so a caller reading one entity after another can stop there.
		EXPECT_FALSE(ParseEntity("  // nothing but a comment\n"));
		EXPECT_TRUE(common->errors.empty());
		EXPECT_TRUE(common->warnings.empty());
	}
	struct axRefusedCase {
		const char *text;
		const char *report;
	};
	// The texts fail at the opening brace, among the pairs, right after a primitive's brace and
	// inside a second brush. In the last one the report is the brush reader's own.
	const axRefusedCase cases[] = {
		{ "\"classname\" \"light\"", "axMapEntity::Parse: { not found, found classname" },
		{ "{\n\"classname\" \"light\"\n", "axMapEntity::Parse: EOF without closing brace" },
		{ "{\n{\n", "axMapEntity::Parse: unexpected EOF" },
		// A primitive that fails fails its entity, and what was read goes.
		{ "{\n{\n brushDef3\n {\n  ( 0 0 1 0 ) ( ( 1 0 0 ) ( 0 1 0 ) ) a\n }\n}\n{\n brushDef3\n {\n  name\n }\n}\n}\n",
		  "axMapBrush::Parse: unexpected name, expected ( or epair key string" },
	};
	for (const axRefusedCase &c : cases) {
		axCommonRecording common;
		EXPECT_FALSE(ParseEntity(c.text, false, 2.0f, LEXER_ERRORS_AS_WARNINGS)) << c.text;
		ASSERT_FALSE(common->warnings.empty()) << c.text;
		// This refers into the recorded warnings, so it is not used after Clear empties them.
		const std::string &last = common->warnings.back();
		EXPECT_EQ(c.report, last.substr(last.find(": ") + 2)) << c.text;
		common->Clear();
		EXPECT_THROW(ParseEntity(c.text), axException) << c.text;
	}
}

TEST(MapEntity, WritingWithTheOriginOfItsPairs) {
	axCommonRecording common;
	const std::unique_ptr<axMapEntity> entity =
		ParseEntity("{\n"
					"\"classname\" \"func_static\"\n"
					"\"origin\" \"10 20 30\"\n"
					"{\n patchDef2\n {\n m\n ( 1 1 0 0 0 )\n ( ( ( 11 20 30 0 0 ) ) )\n }\n}\n"
					"}\n");
	ASSERT_TRUE(entity);
	const axMapPatch *patch = static_cast<const axMapPatch *>(entity->GetPrimitive(0));
	// Patch points are held relative to the entity: 11 - 10 = 1, 20 - 20 = 0 and 30 - 30 = 0.
	// Write adds the origin back, so the text below has 11 20 30 again.
	EXPECT_EQ(axVec3(1.0f, 0.0f, 0.0f), (*patch)[0].xyz);
	axMemoryFile file("out.map");
	EXPECT_TRUE(entity->Write(&file, 4));
	EXPECT_EQ("// entity 4\n"
			  "{\n"
			  "\"classname\" \"func_static\"\n"
			  "\"origin\" \"10 20 30\"\n"
			  "// primitive 0\n"
			  "{\n"
			  " patchDef2\n"
			  " {\n"
			  "  \"m\"\n"
			  "  ( 1 1 0 0 0 )\n"
			  "  (\n"
			  "   (  ( 11 20 30 0 0 ) )\n"
			  "  )\n"
			  " }\n"
			  "}\n"
			  "}\n",
			  file.bytes);
}

}
