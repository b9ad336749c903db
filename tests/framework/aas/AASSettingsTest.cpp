// A navigation type's build settings from its definition and its file.
#include <gtest/gtest.h>

#include <string>

#include "framework/decl/DeclManager.h"
#include "framework/aas/AASFile.h"
#include "lib/core/Exception.h"
#include "lib/text/Lexer.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// Every key of a navigation type's definition.
axDict FullDefinition() {
	axDict dict;
	// The heights and the tt_ values all differ from one another, so a value stored under the
	// wrong key can be noticed.
	const char *const pairs[][2] = {{"mins", "-48 -48 0"}, {"maxs", "48 48 96"}, {"usePatches", "1"},
		{"writeBrushMap", "0"}, {"playerFlood", "1"}, {"allowSwimReachabilities", "0"},
		{"allowFlyReachabilities", "1"}, {"fileExtension", "aas96"}, {"gravity", "0 0 -800"},
		{"maxStepHeight", "18"}, {"maxBarrierHeight", "33"}, {"maxWaterJumpHeight", "21"}, {"maxFallHeight", "100"},
		{"minFloorCos", "0.5"}, {"tt_barrierJump", "101"}, {"tt_startCrouching", "102"}, {"tt_waterJump", "103"},
		{"tt_startWalkOffLedge", "104"}};
	for (const auto &pair : pairs) {
		dict.Set(pair[0], pair[1]);
	}
	return dict;
}

// Turns the exception into its text, with an empty result meaning success. The settings are passed
// by reference, so a caller can also look at what a failed read left in them.
std::string FromDictError(const axDict &dict, axAASSettings &settings) {
	try {
		settings.FromDict("aas_test", &dict);
	} catch (const axException &e) {
		return e.GetError();
	}
	return "";
}

class AASSettingsTest : public testing::Test {
protected:
	// The block text read through a loaded file's lexer flags.
	bool Parse(const std::string &block, axAASSettings &settings) {
		// With these flags a syntax error comes back as a false return and a stored message
		// instead of an exception, which is why Parse needs no try block.
		axLexer src(LEXER_ERRORS_AS_WARNINGS | LEXER_NO_STRING_JOIN | LEXER_RAW_BACKSLASH | LEXER_PATH_NAMES);
		src.LoadMemory(block.c_str(), static_cast<int>(block.size()), "block");
		const bool read = settings.FromParser(src);
		// Taken before src goes out of scope, so tests can compare the message after Parse
		// returns.
		lastError = src.GetLastError();
		return read;
	}

	axCommonRecording common;
	axMemoryFileSystem files;
	std::string lastError;
};

TEST_F(AASSettingsTest, DefaultsAreThoseOfTheHumanSizedType) {
	const axAASSettings s;
	EXPECT_EQ(s.numBoundingBoxes, 1);
	EXPECT_TRUE(s.boundingBoxes[0].Compare(axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 72))));
	EXPECT_EQ(s.fileExtension, "aas48");
	EXPECT_TRUE(s.gravity.Compare(axVec3(0, 0, -1066)));
	// The three gravity members must agree: gravityDir is the unit vector of gravity,
	// invGravityDir its opposite and gravityValue its length, here 1066.
	EXPECT_TRUE(s.gravityDir.Compare(axVec3(0, 0, -1)));
	EXPECT_TRUE(s.invGravityDir.Compare(axVec3(0, 0, 1)));
	EXPECT_EQ(s.gravityValue, 1066.0f);
	EXPECT_EQ(s.maxStepHeight, 14.0f);
	EXPECT_EQ(s.maxFallHeight, 64.0f);
	EXPECT_EQ(s.minFloorCos, 0.7f);
	EXPECT_FALSE(s.usePatches || s.writeBrushMap || s.playerFlood || s.noOptimize || s.allowSwimReachabilities ||
				 s.allowFlyReachabilities);
	EXPECT_EQ(s.tt_barrierJump + s.tt_startCrouching + s.tt_waterJump + s.tt_startWalkOffLedge, 400);
}

TEST_F(AASSettingsTest, FromDictReadsEveryKeyAndOneBox) {
	axAASSettings s;
	// Set before the read to show what FromDict overwrites. The box count returns to 1, since a
	// definition describes one box, while noOptimize has no key in the definition and keeps its
	// value.
	s.numBoundingBoxes = 3;
	s.noOptimize = true;
	const axDict dict = FullDefinition();
	ASSERT_EQ(FromDictError(dict, s), "");
	EXPECT_EQ(s.numBoundingBoxes, 1);
	EXPECT_TRUE(s.boundingBoxes[0].Compare(axBounds(axVec3(-48, -48, 0), axVec3(48, 48, 96))));
	EXPECT_TRUE(s.usePatches && s.playerFlood && s.allowFlyReachabilities && !s.writeBrushMap);
	EXPECT_TRUE(s.noOptimize);
	EXPECT_EQ(s.fileExtension, "aas96");
	EXPECT_TRUE(s.gravityDir.Compare(axVec3(0, 0, -1)));
	// The length of (0, 0, -800), so it is positive although the vector points down.
	EXPECT_EQ(s.gravityValue, 800.0f);
	EXPECT_EQ(s.maxBarrierHeight, 33.0f);
	EXPECT_EQ(s.minFloorCos, 0.5f);
	EXPECT_EQ(s.tt_startWalkOffLedge, 104);
}

TEST_F(AASSettingsTest, FromDictNamesTheFirstMissingKey) {
	const char *const keys[] = {"mins", "maxs", "usePatches", "writeBrushMap", "playerFlood",
		"allowSwimReachabilities", "allowFlyReachabilities", "fileExtension", "gravity", "maxStepHeight",
		"maxBarrierHeight", "maxWaterJumpHeight", "maxFallHeight", "minFloorCos", "tt_barrierJump",
		"tt_startCrouching", "tt_waterJump", "tt_startWalkOffLedge"};
	for (const char *key : keys) {
		// Built anew for each key, so exactly one is missing and the message can name no other. A
		// key added to FullDefinition belongs in this list too.
		axDict dict = FullDefinition();
		dict.Delete(key);
		axAASSettings s;
		EXPECT_EQ(FromDictError(dict, s), std::string("Missing '") + key + "' in entityDef 'aas_test'") << key;
	}
	// A failed read is not rolled back: the default extension is already gone when the exception
	// arrives. Settings should not be used after FromDict throws.
	axDict dict = FullDefinition();
	dict.Delete("fileExtension");
	axAASSettings s;
	FromDictError(dict, s);
	EXPECT_EQ(s.fileExtension, "");
}

TEST_F(AASSettingsTest, FromDictSettlesZeroGravityAndRefusesPathCharacters) {
	axDict dict = FullDefinition();
	// A zero vector has no direction to normalise, so the direction falls back to straight down
	// while the strength stays 0.
	dict.Set("gravity", "0 0 0");
	axAASSettings s;
	ASSERT_EQ(FromDictError(dict, s), "");
	EXPECT_TRUE(s.gravityDir.Compare(axVec3(0, 0, -1)));
	EXPECT_TRUE(s.invGravityDir.Compare(axVec3(0, 0, 1)));
	EXPECT_EQ(s.gravityValue, 0.0f);
	// Dots, slashes and spaces are refused, so the extension cannot carry a path into a file name.
	// The message quotes the value as it was given.
	for (const char *extension : {"../x", "a/b", "aas.48", "", "a b"}) {
		dict.Set("fileExtension", extension);
		EXPECT_EQ(FromDictError(dict, s), std::string("fileExtension '") + extension +
											 "' in entityDef 'aas_test' holds more than letters, digits and '_'");
	}
	// Capitals, digits and the underscore are all allowed, and the same settings object can be
	// read into again after the failures above.
	dict.Set("fileExtension", "aas_48B");
	EXPECT_EQ(FromDictError(dict, s), "");
}

// A value no float holds would be written into the compiled file: refused,
// naming the definition and the key.
TEST_F(AASSettingsTest, FromDictRefusesValuesThatAreNoFiniteNumbers) {
	// The largest float is about 3.4e38, so 1e39 becomes infinity once stored, just like the
	// spelled-out inf. One bad component is enough to refuse a vector, and the message quotes the
	// whole string, not the component.
	const struct {
		const char *key;
		const char *value;
	} cases[] = {{"gravity", "0 0 nan"}, {"gravity", "0 1e39 0"}, {"mins", "-16 -16 -inf"}, {"maxs", "16 nan 72"},
		{"maxStepHeight", "nan"}, {"maxBarrierHeight", "1e39"}, {"maxWaterJumpHeight", "-1e39"},
		{"maxFallHeight", "inf"}, {"minFloorCos", "nan"}};
	for (const auto &c : cases) {
		axDict dict = FullDefinition();
		// The other keys keep valid values, so the error can only come from this one.
		dict.Set(c.key, c.value);
		axAASSettings s;
		EXPECT_EQ(FromDictError(dict, s), std::string("'") + c.key + "' in entityDef 'aas_test' is \"" + c.value +
											 "\", not a finite number")
			<< c.key << " " << c.value;
	}
}

TEST_F(AASSettingsTest, ValidForBoundsIsInclusive) {
	const axAASSettings s;
	// The box fits itself, since equal sides count as inside. A lower box fits too, but one side
	// beyond the limit is enough to refuse: -1 lies below the floor at 0, and 16.5 is past 16.
	EXPECT_TRUE(s.ValidForBounds(s.boundingBoxes[0]));
	EXPECT_TRUE(s.ValidForBounds(axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 64))));
	EXPECT_FALSE(s.ValidForBounds(axBounds(axVec3(-16, -16, -1), axVec3(16, 16, 64))));
	EXPECT_FALSE(s.ValidForBounds(axBounds(axVec3(-16, -16, 0), axVec3(16, 16.5f, 64))));
}

TEST_F(AASSettingsTest, ValidEntityLooksUpTheClassWhenThePlayerDoesNotFlood) {
	// A "size" is centred in x and y and stands on z = 0: "32 32 64" becomes (-16 -16 0)-(16 16
	// 64) and fits the default box, while "96 96 96" reaches 48 to each side and does not. "AAS48"
	// shows that use_aas is matched to the extension without regard to case.
	files.AddFile("def/monsters.def",
		"entityDef monster_small { \"use_aas\" \"AAS48\" \"size\" \"32 32 64\" }\n"
		"entityDef monster_boxed { \"use_aas\" \"aas48\" \"mins\" \"-8 -8 0\" \"maxs\" \"8 8 8\" }\n"
		"entityDef monster_big { \"use_aas\" \"aas48\" \"size\" \"96 96 96\" }\n"
		"entityDef monster_other { \"use_aas\" \"aas96\" }\n"
		"entityDef monster_none { \"size\" \"8 8 8\" }\n"
		"entityDef info_player_start { \"use_aas\" \"aas48\" }\n");
	// The definitions are added above, before the folder is registered, so that they are there to
	// be found. Init has to come before the registration.
	declManager->Init();
	declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	axAASSettings s;
	// While the player floods, the start and teleporter classes are accepted by name.
	// func_teleporter has no definition here, so only the name can let it through.
	s.playerFlood = true;
	EXPECT_TRUE(s.ValidEntity("info_player_start"));
	EXPECT_TRUE(s.ValidEntity("func_teleporter"));
	// Case-sensitive before the lookup; none of these is defined.
	EXPECT_FALSE(s.ValidEntity("INFO_PLAYER_DEATHMATCH"));
	EXPECT_FALSE(s.ValidEntity("func_teleporter2"));
	// Now only the definitions decide. func_teleporter is refused for lack of one, while
	// info_player_start passes through its own use_aas.
	s.playerFlood = false;
	EXPECT_FALSE(s.ValidEntity("func_teleporter"));
	EXPECT_TRUE(s.ValidEntity("info_player_start"));
	EXPECT_TRUE(s.ValidEntity("monster_small"));
	EXPECT_TRUE(s.ValidEntity("monster_boxed"));
	EXPECT_FALSE(s.ValidEntity("monster_other"));
	EXPECT_FALSE(s.ValidEntity("monster_none"));
	// A class that asks for this navigation type but does not fit its box is an error, not a plain
	// false, so callers must expect an exception. ADD_FAILURE marks the test failed if none comes.
	try {
		s.ValidEntity("monster_big");
		ADD_FAILURE() << "a class too big for the box is accepted";
	} catch (const axException &e) {
		EXPECT_STREQ(e.GetError(), "monster_big cannot use aas48\n");
	}
	// declManager is global and outlives the fixture, so it is shut down here rather than left
	// holding these definitions for later tests.
	declManager->Shutdown();
}

TEST_F(AASSettingsTest, SettingsBlockCases) {
	axAASSettings s;
	// Without "bboxes" the boxes stay; a key given twice keeps its last value.
	ASSERT_TRUE(Parse("{ maxStepHeight = 10 maxStepHeight = 12 playerFlood = 3 fileExtension = \"aas_x\" }", s));
	EXPECT_EQ(s.maxStepHeight, 12.0f);
	// The block gives 3, and any nonzero number reads as true.
	EXPECT_TRUE(s.playerFlood);
	EXPECT_EQ(s.fileExtension, "aas_x");
	EXPECT_TRUE(s.boundingBoxes[0].Compare(axBounds(axVec3(-16, -16, 0), axVec3(16, 16, 72))));
	// An empty box list reads, with the lexer's complaint.
	ASSERT_TRUE(Parse("{ bboxes { } }", s));
	// Zero boxes is therefore a possible result of a successful read, and code that uses
	// boundingBoxes[0] has to check the count first.
	EXPECT_EQ(s.numBoundingBoxes, 0);
	EXPECT_EQ(lastError, "no valid bounding box");
	ASSERT_TRUE(Parse("{ bboxes { (1 2 3)-(4 5 6) (-1 -2 -3)-(0 0 0) } gravity = (0 0 -10) }", s));
	EXPECT_EQ(s.numBoundingBoxes, 2);
	EXPECT_TRUE(s.boundingBoxes[1].Compare(axBounds(axVec3(-1, -2, -3), axVec3(0, 0, 0))));
	EXPECT_EQ(s.gravityValue, 10.0f);
	// Unknown keys are complained about and passed over.
	ASSERT_TRUE(Parse("{ speed tt_waterJump = 7 }", s));
	// Only the unknown word itself is skipped. "speed" has no value here, and the key right after
	// it is still read.
	EXPECT_EQ(s.tt_waterJump, 7);
	struct failCase_t {
		const char *block;
		const char *error;
	};
	// The first block lists five boxes, one more than the array takes. The others break off or
	// lack a sign, and each message names what was expected or what was found.
	const failCase_t failures[] = {
		{"{ bboxes { (0 0 0)-(1 1 1) (0 0 0)-(1 1 1) (0 0 0)-(1 1 1) (0 0 0)-(1 1 1) (0 0 0)-(1 1 1) } }",
			"too many bounding boxes"},
		{"{ bboxes { (0 0 0) (1 1 1) } }", "expected '-' but found '('"},
		{"{ bboxes { (0 0 0)-(1 1 1)", "end of file in the bounding boxes"},
		{"{ maxFallHeight 5 }", "expected '=' but found '5'"},
		{"maxFallHeight", "expected '{' but found 'maxFallHeight'"},
		{"{ fileExtension = \"a/b\" }", "fileExtension \"a/b\" holds more than letters, digits and '_'"},
	};
	for (const failCase_t &f : failures) {
		axAASSettings other;
		EXPECT_FALSE(Parse(f.block, other)) << f.block;
		EXPECT_EQ(lastError, f.error) << f.block;
		// Even after a failure the count must stay within the array, as later loops over the boxes
		// rely on it.
		EXPECT_LE(other.numBoundingBoxes, MAX_AAS_BOUNDING_BOXES);
	}
}

TEST_F(AASSettingsTest, FromFileRaisesErrorsForFilesThatAreNoSettings) {
	// Returns the text of the exception, or an empty string if the file was read. Each call uses
	// new settings, so no case depends on the one before.
	auto error = [](const char *name) -> std::string {
		axAASSettings s;
		try {
			s.FromFile(name);
		} catch (const axException &e) {
			return e.GetError();
		}
		return "";
	};
	files.AddFile("aas/good.settings", "settings { maxFallHeight = 90 }");
	files.AddFile("aas/other.settings", "options { }");
	files.AddFile("aas/bad.settings", "settings { maxFallHeight 90 }");
	files.AddFile("aas/short.settings", "settings { bboxes {");
	EXPECT_EQ(error("aas/good.settings"), "");
	// A missing file is reported as a warning, which reaches the caller here as an exception with
	// the prefix in its text.
	EXPECT_EQ(error("aas/none.settings"), "WARNING: couldn't load aas/none.settings\n");
	EXPECT_EQ(error("aas/other.settings"), "aas/other.settings is not a settings file");
	// Read through FromFile, the lexer's errors are thrown and carry the file name and line,
	// unlike the bare messages that Parse collects above.
	EXPECT_EQ(error("aas/short.settings"), "file aas/short.settings, line 1: end of file in the bounding boxes");
	EXPECT_EQ(error("aas/bad.settings"), "file aas/bad.settings, line 1: expected '=' but found '90'");
}

} // namespace
