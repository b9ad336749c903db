// The save writer: byte order, record sizes, objects and closing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collision/CollisionModel.h"
#include "framework/UsercmdGen.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "lib/core/Dict.h"
#include "lib/geometry/Bounds.h"
#include "lib/geometry/TraceModel.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Angles.h"
#include "renderer/RenderWorld.h"
#include "tests/game/GameTest.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// The bytes one writer call leaves, as hex pairs.
std::string Hex(const std::string &bytes) {
	// Each byte becomes two digits, high half first: 0x19 gives digits[1] and digits[9], "19".
	static const char digits[] = "0123456789abcdef";
	std::string out;
	// The byte must be unsigned here: 0xfe then shifts to 15 and prints as "fe", while a negative
	// signed char would index in front of the table.
	for (unsigned char c : bytes) {
		if (!out.empty()) {
			out += ' ';
		}
		out += digits[c >> 4];
		out += digits[c & 15];
	}
	return out;
}

// Each call of Written has its own memory file and its own writer, so neither bytes nor added
// objects carry over from one check to the next.
class SaveGameTest : public axGameTest {
protected:
	// What the calls write, without the trailer Close adds.
	std::string Written(const std::function<void(axSaveGame &)> &write) {
		axMemoryFile file("test.sav");
		{
			axSaveGame save(&file);
			write(save);
			// The size is taken before Close so that the resize can cut off exactly what Close
			// appends. The writer is destroyed only after the resize, so the expected bytes also
			// rely on a destructor that adds nothing once Close has run.
			const size_t size = file.bytes.size();
			save.Close();
			file.bytes.resize(size);
		}
		return file.bytes;
	}
};

TEST_F(SaveGameTest, PrimitivesAreLittleEndianOnEveryHost) {
	struct Case {
		const char *what;
		std::function<void(axSaveGame &)> write;
		const char *hex;
	};
	// The bytes are spelled out, so the host's own order cannot leak into the expectation: 1305 is
	// 0x0519 and must come out as 19 05 00 00. A string is a four byte length and its characters
	// without a terminating zero. Null pointers have their own forms: -1 for a dict, a zero byte
	// for a clip model, four zero bytes for the others.
	const Case cases[] = {
		{"int", [](axSaveGame &s) { s.WriteInt(1305); }, "19 05 00 00"},
		{"build", [](axSaveGame &s) { s.WriteBuildNumber(); }, "19 05 00 00"},
		{"negative", [](axSaveGame &s) { s.WriteInt(-2); }, "fe ff ff ff"},
		{"short", [](axSaveGame &s) { s.WriteShort(-2); }, "fe ff"},
		{"byte", [](axSaveGame &s) { s.WriteByte(0xab); }, "ab"},
		{"signed char", [](axSaveGame &s) { s.WriteSignedChar(-1); }, "ff"},
		{"bool", [](axSaveGame &s) { s.WriteBool(true); s.WriteBool(false); }, "01 00"},
		{"float", [](axSaveGame &s) { s.WriteFloat(1.0f); }, "00 00 80 3f"},
		{"string", [](axSaveGame &s) { s.WriteString("ab"); }, "02 00 00 00 61 62"},
		{"empty string", [](axSaveGame &s) { s.WriteString(""); }, "00 00 00 00"},
		{"vec2", [](axSaveGame &s) { s.WriteVec2(axVec2(1, -2)); }, "00 00 80 3f 00 00 00 c0"},
		{"angles", [](axSaveGame &s) { s.WriteAngles(axAngles(0, 1, 0)); }, "00 00 00 00 00 00 80 3f 00 00 00 00"},
		{"null dict", [](axSaveGame &s) { s.WriteDict(nullptr); }, "ff ff ff ff"},
		{"null material", [](axSaveGame &s) { s.WriteMaterial(nullptr); }, "00 00 00 00"},
		{"null model definition", [](axSaveGame &s) { s.WriteModelDef(nullptr); }, "00 00 00 00"},
		{"null object", [](axSaveGame &s) { s.WriteObject(nullptr); }, "00 00 00 00"},
		{"null clip model", [](axSaveGame &s) { s.WriteClipModel(nullptr); }, "00"},
		{"no objects", [](axSaveGame &s) { s.WriteObjectList(); }, "00 00 00 00"},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Hex(Written(c.write)), c.hex) << c.what;
	}
	// An empty dict writes a count of 0 and a null one writes -1, so the two stay distinct in the
	// file. With one pair the count is 1, followed by the key and the value, each as a string:
	// length 1 and 6b for "k", length 1 and 76 for "v".
	axDict dict;
	EXPECT_EQ(Hex(Written([&](axSaveGame &s) { s.WriteDict(&dict); })), "00 00 00 00");
	dict.Set("k", "v");
	EXPECT_EQ(Hex(Written([&](axSaveGame &s) { s.WriteDict(&dict); })), "01 00 00 00 01 00 00 00 6b 01 00 00 00 76");
}

TEST_F(SaveGameTest, RecordsHaveTheirFixedSizes) {
	axWinding winding(3);
	winding.SetNumPoints(3);
	EXPECT_EQ(Written([&](axSaveGame &s) { s.WriteWinding(winding); }).size(), 64u);
	EXPECT_EQ(Written([](axSaveGame &s) { s.WriteMat3(axMat3::identity); }).size(), 36u);
	EXPECT_EQ(Written([](axSaveGame &s) { s.WriteBounds(axBounds(axVec3(0, 0, 0))); }).size(), 24u);
	EXPECT_EQ(Written([](axSaveGame &s) { s.WriteVec6(axVec6(1, 2, 3, 4, 5, 6)); }).size(), 24u);
	renderView_t view = {};
	EXPECT_EQ(Written([&](axSaveGame &s) { s.WriteRenderView(view); }).size(), 129u);
	renderLight_t light = {};
	EXPECT_EQ(Written([&](axSaveGame &s) { s.WriteRenderLight(light); }).size(), 204u);
	axUsercmd cmd = {};
	EXPECT_EQ(Written([&](axSaveGame &s) { s.WriteUsercmd(cmd); }).size(), 32u);
	axTraceResult trace = {};
	EXPECT_EQ(Written([&](axSaveGame &s) { s.WriteContactInfo(trace.c); }).size(), 56u);
	EXPECT_EQ(Written([&](axSaveGame &s) { s.WriteTrace(trace); }).size(), 108u);
	// The trace above has a null material, which takes the four bytes of an empty string. Naming
	// "stone" adds its five letters, 108 + 5 = 113, so a trace's size depends on the length of the
	// material's name.
	trace.c.material = decls.FindMaterial("stone", true);
	EXPECT_EQ(Written([&](axSaveGame &s) { s.WriteTrace(trace); }).size(), 113u);
	axTraceModel box;
	box.SetupBox(8.0f);
	// The first check ties the writer to the constant, the second ties the constant to a number.
	// Changing writer and constant together would still pass the first, but not the second.
	EXPECT_EQ(Written([&](axSaveGame &s) { s.WriteTraceModel(box); }).size(), static_cast<size_t>(SAVEGAME_TRACEMODEL_SIZE));
	EXPECT_EQ(SAVEGAME_TRACEMODEL_SIZE, 2828);
}

TEST_F(SaveGameTest, AnObjectNeverAddedIsWrittenAsNoObject) {
	axClass *stray = axClass::CreateInstanceByName("axItem");
	developer.SetBool(true);
	EXPECT_EQ(Hex(Written([&](axSaveGame &s) { s.WriteObject(stray); })), "00 00 00 00");
	developer.SetBool(false);
	// The match is exact and nothing is cleared beforehand, so creating the item must not print
	// anything either.
	EXPECT_EQ(common->printed, "axSaveGame::WriteObject - WriteObject FindIndex failed\n");
	// The writer does not own the objects it is given; the test frees them itself.
	delete stray;
}

TEST_F(SaveGameTest, AddingTwiceKeepsTheFirstIndex) {
	axClass *a = axClass::CreateInstanceByName("axItem");
	axClass *b = axClass::CreateInstanceByName("axThread");
	const std::string bytes = Written([&](axSaveGame &s) {
		s.AddObject(a);
		s.AddObject(b);
		s.AddObject(a);
		// Index 0 stands for no object, so a gets 1 and b gets 2. Adding a again must not move it:
		// b is written as 2 and then a as 1.
		EXPECT_EQ(s.NumObjects(), 3);
		s.WriteObject(b);
		s.WriteObject(a);
	});
	EXPECT_EQ(Hex(bytes), "02 00 00 00 01 00 00 00");
	delete a;
	delete b;
}

// A fresh writer that is destroyed still writes the trailer; one destroyed
// by an error unwinding writes nothing more and does not throw again.
TEST_F(SaveGameTest, DestructorClosesUnlessAnErrorUnwinds) {
	// The trace model cache is shared, not part of one writer, so models left by earlier code
	// could reach the trailer. With the cache empty the trailer is just four zero bytes.
	axClipModel::ClearTraceModelCache();
	axMemoryFile file("test.sav");
	{ axSaveGame save(&file); }
	EXPECT_EQ(Hex(file.bytes), "00 00 00 00");

	axMemoryFile unwound("test.sav");
	// The writer's destructor runs while the exception is on its way out. A second throw at that
	// point would end the whole program through std::terminate instead of failing one test. Only
	// the four bytes of the 7 may remain.
	EXPECT_THROW(
		{
			axSaveGame save(&unwound);
			save.WriteInt(7);
			gameLocal.Error("disk trouble");
		},
		axException);
	EXPECT_EQ(Hex(unwound.bytes), "07 00 00 00");
}

}
