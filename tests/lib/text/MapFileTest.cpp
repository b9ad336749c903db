// Map files: versions, errors, world keys, entity operations, writing and reading back.
#include "lib/text/MapFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "lib/core/Exception.h"
#include "lib/text/MapBrush.h"
#include "lib/text/MapPatch.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

namespace {

// A whole primitive with both of its braces, six lines long; the line number in the syntax error
// test depends on that length.
const char *const oneBrush = "{\n brushDef3\n {\n  ( 0 0 1 -64 ) ( ( 0.0078125 0 0 ) ( 0 0.0078125 0 ) ) \"common/caulk\" 0 0 0\n }\n}\n";

// Each argument has to bring its own line ends. Pairs come first because an origin or class acts
// on the primitives after it.
std::string Entity(const std::string &pairs, const std::string &primitives = "") {
	return "{\n" + pairs + primitives + "}\n";
}

const axMapBrush *Brush(const axMapEntity *entity, int i) {
	return static_cast<const axMapBrush *>(entity->GetPrimitive(i));
}

TEST(MapFile, VersionsAndRegions) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	// This file has no version line, blank.map has the word without a number, and base exists both
	// as .map and as .reg. The last argument is the file time.
	fs.AddFile("maps/old.map", Entity("\"classname\" \"worldspawn\"\n", oneBrush), 100);
	fs.AddFile("maps/blank.map", "Version\n" + Entity("\"classname\" \"worldspawn\"\n", oneBrush));
	fs.AddFile("maps/empty.map", "Version 2\n");
	fs.AddFile("maps/base.map", "Version 2\n" + Entity("\"from\" \"map\"\n"));
	fs.AddFile("maps/base.reg", "Version 2\n" + Entity("\"from\" \"region\"\n"));

	axMapFile map;
	EXPECT_EQ(2.0f, map.GetVersion());
	EXPECT_FALSE(map.HasPrimitiveData());
	ASSERT_TRUE(map.Parse("maps/old.map"));
	// A missing version line counts as version 1, and the bare word further down as 0. Both make
	// the reader put textures/ before materials.
	EXPECT_EQ(1.0f, map.GetVersion());
	EXPECT_EQ(100, map.GetFileTime());
	EXPECT_STREQ("maps/old", map.GetName());
	EXPECT_STREQ("textures/common/caulk", Brush(map.GetEntity(0), 0)->GetSide(0)->GetMaterial());
	EXPECT_EQ(Brush(map.GetEntity(0), 0)->GetGeometryCRC(), map.GetGeometryCRC());
	EXPECT_TRUE(map.HasPrimitiveData());

	ASSERT_TRUE(map.Parse("maps/blank.map"));
	EXPECT_EQ(0.0f, map.GetVersion());
	EXPECT_STREQ("textures/common/caulk", Brush(map.GetEntity(0), 0)->GetSide(0)->GetMaterial());

	// The name comes without an extension and the .map is found. A file with nothing but its
	// version line reads well: no entities, checksum 0, and HasPrimitiveData true, which says that
	// a read went through, not that primitives exist.
	ASSERT_TRUE(map.Parse("maps/empty"));
	EXPECT_EQ(2.0f, map.GetVersion());
	EXPECT_EQ(0, map.GetNumEntities());
	EXPECT_EQ(0u, map.GetGeometryCRC());
	EXPECT_TRUE(map.HasPrimitiveData());

	// The .reg beside the named .map is read in its place, while GetName is the same for both. The
	// second argument set to true turns this off.
	ASSERT_TRUE(map.Parse("maps/base.map"));
	EXPECT_STREQ("region", map.GetEntity(0)->epairs.GetString("from"));
	EXPECT_STREQ("maps/base", map.GetName());
	ASSERT_TRUE(map.Parse("maps/base.map", true));
	EXPECT_STREQ("map", map.GetEntity(0)->epairs.GetString("from"));

	// A version newer than the reader knows is refused with its line.
	fs.AddFile("maps/newer.map", "Version 99\n" + Entity("\"classname\" \"worldspawn\"\n", oneBrush));
	common->printed.clear();
	EXPECT_FALSE(map.Parse("maps/newer.map"));
	EXPECT_EQ(common->printed, "axMapFile::Parse: maps/newer.map is of version 99, newer than 2: it is not read\n");
	EXPECT_FALSE(map.HasPrimitiveData());
	// This read gives the map one entity again, which the missing file below has to leave in
	// place.
	ASSERT_TRUE(map.Parse("maps/base.map", true));

	// No file: the entities stay, the name is the new one.
	EXPECT_FALSE(map.Parse("maps/missing.map"));
	EXPECT_STREQ("maps/missing", map.GetName());
	EXPECT_EQ(1, map.GetNumEntities());
	EXPECT_FALSE(map.HasPrimitiveData());

	fs.AddOSFile("/tmp/level.map", Entity("\"from\" \"os\"\n"));
	ASSERT_TRUE(map.Parse("/tmp/level.map", false, true));
	EXPECT_STREQ("os", map.GetEntity(0)->epairs.GetString("from"));
	// The count covers the refused and the missing file as well: whatever was opened on those ways
	// out has been closed.
	EXPECT_EQ(0, fs.openFiles);
}

TEST(MapFile, SyntaxErrorsKeepTheEntitiesReadBefore) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	fs.AddFile("maps/bad.map", "Version 2\n" + Entity("\"classname\" \"worldspawn\"\n", oneBrush) +
								   Entity("\"classname\" \"light\"\n", oneBrush) +
								   "{\n\"classname\" \"broken\"\n{\n brushDef3\n {\n  name\n }\n}\n}\n");
	axMapFile map;
	EXPECT_THROW(map.Parse("maps/bad.map"), axException);
	ASSERT_EQ(1u, common->errors.size());
	EXPECT_EQ("file maps/bad.map, line 25: axMapBrush::Parse: unexpected name, expected ( or epair key string",
			  common->errors[0]);
	// An entity joins the list once it has been read whole, so the broken third is not there.
	// HasPrimitiveData stays false, which lets a caller who catches the exception tell that the
	// read was cut short.
	EXPECT_EQ(2, map.GetNumEntities());
	EXPECT_FALSE(map.HasPrimitiveData());
}

TEST(MapFile, WorldEntityKeys) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	const std::string brush = oneBrush;
	// The world names its own class among those to remove: it stays.
	fs.AddFile("maps/rules.map",
			   "Version 2\n" +
				   Entity("\"classname\" \"worldspawn\"\n\"removeEntities\" \"light\"\n\"REMOVEENTITIES2\" \"speaker\"\n"
						  "\"removeEntities3\" \"WorldSpawn\"\n\"forceEntityNames\" \"1\"\n\"moveFuncGroups\" \"1\"\n",
						  brush) +
				   Entity("\"classname\" \"light\"\n") + Entity("\"classname\" \"func_group\"\n", brush + brush + brush) +
				   Entity("\"classname\" \"speaker\"\n") + Entity("\"classname\" \"worldspawn\"\n") + Entity("") +
				   Entity("\"classname\" \"info_null\"\n\"name\" \"kept\"\n") +
				   Entity("\"classname\" \"FUNC_GROUP\"\n",
						  "{\n patchDef2\n {\n m\n ( 1 1 0 0 0 )\n ( ( ( 1 2 3 0 0 ) ) )\n }\n}\n" + brush) +
				   Entity("\"classname\" \"light\"\n"));
	axMapFile map;
	ASSERT_TRUE(map.Parse("maps/rules.map"));
	// Of nine entities the two lights, the speaker and the second worldspawn go. Keys that start
	// with removeEntities count whatever follows and in any case, and the class names in them
	// match without regard to case too.
	ASSERT_EQ(5, map.GetNumEntities());
	const axMapEntity *world = map.GetEntity(0);
	EXPECT_STREQ("worldspawn", world->epairs.GetString("classname"));
	// Its own brush, then the three and the two of the func_groups, in order.
	ASSERT_EQ(6, world->GetNumPrimitives());
	// Place 0 is the world's own brush, 1 to 3 come from the first group, and 4 and 5 are the
	// patch and the brush of the second.
	EXPECT_EQ(axMapPrimitive::TYPE_PATCH, world->GetPrimitive(4)->GetType());
	EXPECT_EQ(0, map.GetEntity(1)->GetNumPrimitives());
	// A forced name is the class and the place in the list after the removals: this group was
	// third in the file and now stands at 1. An entity without a class gets forcedName, and an
	// existing name stays. The groups lose their primitives but remain as entities.
	EXPECT_STREQ("func_group1", map.GetEntity(1)->epairs.GetString("name"));
	EXPECT_STREQ("forcedName2", map.GetEntity(2)->epairs.GetString("name"));
	EXPECT_STREQ("kept", map.GetEntity(3)->epairs.GetString("name"));
	EXPECT_STREQ("FUNC_GROUP4", map.GetEntity(4)->epairs.GetString("name"));
	EXPECT_EQ(0, map.GetEntity(4)->GetNumPrimitives());
	EXPECT_EQ(map.GetEntity(3), map.FindEntity("KEPT"));
	EXPECT_EQ(map.GetEntity(2), map.FindEntity("forcedname2"));
	EXPECT_EQ(nullptr, map.FindEntity("nobody"));

	// Material override, an empty one too, for every side and patch.
	fs.AddFile("maps/override.map",
			   "Version 2\n" + Entity("\"classname\" \"worldspawn\"\n\"overrideMaterial\" \"\"\n", brush) +
				   Entity("\"classname\" \"func_static\"\n",
						  "{\n patchDef2\n {\n m\n ( 1 1 0 0 0 )\n ( ( ( 1 2 3 0 0 ) ) )\n }\n}\n"));
	// The key counts by being there, so its empty value blanks the materials, those of other
	// entities included. The map's checksum is taken before that happens.
	ASSERT_TRUE(map.Parse("maps/override.map"));
	EXPECT_STREQ("", Brush(map.GetEntity(0), 0)->GetSide(0)->GetMaterial());
	EXPECT_STREQ("", static_cast<const axMapPatch *>(map.GetEntity(1)->GetPrimitive(0))->GetMaterial());
	// The checksum is the one of the file as read.
	EXPECT_NE(map.GetEntity(0)->GetGeometryCRC() ^ map.GetEntity(1)->GetGeometryCRC(), map.GetGeometryCRC());

	// Rules that are off change nothing; no name is forced on the world.
	fs.AddFile("maps/off.map", "Version 2\n" +
								   Entity("\"classname\" \"worldspawn\"\n\"forceEntityNames\" \"0\"\n\"moveFuncGroups\" \"no\"\n") +
								   Entity("\"classname\" \"func_group\"\n", brush));
	// Both 0 and no count as off, so for these two keys, unlike overrideMaterial, being there is
	// not enough.
	ASSERT_TRUE(map.Parse("maps/off.map"));
	EXPECT_EQ(1, map.GetEntity(1)->GetNumPrimitives());
	EXPECT_EQ(nullptr, map.GetEntity(1)->epairs.FindKey("name"));
	EXPECT_EQ(nullptr, map.GetEntity(0)->epairs.FindKey("name"));
}

TEST(MapFile, EntityOperations) {
	axCommonRecording common;
	axMapFile map;
	for (const char *cls : { "worldspawn", "light", "Light", "speaker", "light" }) {
		// The map takes over what AddEntity is given, and nothing here deletes it. The result of
		// AddEntity is the place of the new entity, equal to the count before the call.
		axMapEntity *entity = new axMapEntity;
		entity->epairs.Set("classname", cls);
		const int next = map.GetNumEntities();
		EXPECT_EQ(next, map.AddEntity(entity));
	}
	axMapEntity *speaker = map.GetEntity(3);
	map.RemoveEntity(speaker);
	EXPECT_EQ(4, map.GetNumEntities());
	map.RemoveEntity(new axMapEntity);
	EXPECT_EQ(4, map.GetNumEntities());
	// Classes match without regard to case, so light and Light both go, three of the four left.
	map.RemoveEntities("LIGHT");
	ASSERT_EQ(1, map.GetNumEntities());
	// Called directly, RemoveEntities does not spare the world. The exemption seen with the
	// removeEntities keys belongs to reading a map.
	map.RemoveEntities("worldspawn");
	EXPECT_EQ(0, map.GetNumEntities());

	axMapEntity *entity = new axMapEntity;
	entity->AddPrimitive(new axMapBrush);
	map.AddEntity(entity);
	// Just the primitives go and the entities stay, so the pointer can still be asked for its
	// count before Clear.
	map.RemovePrimitiveData();
	EXPECT_EQ(0, entity->GetNumPrimitives());
	EXPECT_FALSE(map.HasPrimitiveData());
	map.Clear();
	EXPECT_EQ(0, map.GetNumEntities());
}

TEST(MapFile, Writing) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	fs.AddFile("maps/one.map", "Version 2\n" + Entity("\"classname\" \"worldspawn\"\n", oneBrush));
	axMapFile map;
	ASSERT_TRUE(map.Parse("maps/one.map"));
	ASSERT_TRUE(map.Write("maps/out", "map"));
	EXPECT_EQ("writing maps/out.map...\n", common->printed);
	ASSERT_EQ(1u, fs.files.count("maps/out.map"));
	EXPECT_EQ(std::vector<std::string>{ "fs_devpath" }, fs.writeBasePaths);
	EXPECT_EQ("Version 2\n"
			  "// entity 0\n"
			  "{\n"
			  "\"classname\" \"worldspawn\"\n"
			  "// primitive 0\n"
			  "{\n"
			  " brushDef3\n"
			  " {\n"
			  "  ( 0 0 1 -64 ) ( ( 0.0078125 0 0 ) ( 0 0.0078125 0 ) ) \"common/caulk\" 0 0 0\n"
			  " }\n"
			  "}\n"
			  "}\n",
			  fs.files["maps/out.map"].bytes);

	// The extension may come with or without its dot and replaces one already in the name:
	// /tmp/out.reg with .map becomes /tmp/out.map. The last argument set to false takes the name
	// as a path of the operating system.
	ASSERT_TRUE(map.Write("/tmp/out.reg", ".map", false));
	EXPECT_EQ(fs.files["maps/out.map"].bytes, fs.osFiles["/tmp/out.map"].bytes);

	fs.refuseWrites = true;
	common->Clear();
	EXPECT_FALSE(map.Write("maps/denied", "map"));
	ASSERT_EQ(1u, common->warnings.size());
	EXPECT_EQ("Couldn't open maps/denied.map\n", common->warnings[0]);
	EXPECT_EQ(0, fs.openFiles);
}

// Key/values no plain quoted string holds: each is written escaped and
// read back as it was, and the text written again is the same.
TEST(MapFile, QuotesBackslashesAndLineBreaksReadBackAsWritten) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	const std::pair<const char *, const char *> pairs[] = {
		{ "message", "say \"hi\" and go" },
		{ "text", "line one\nline two\n\nline four" },
		{ "path", "textures\\base\\floor" },
		{ "folder", "models\\" },
		{ "quoted path", "a\\\"b" },
		{ "path before a break", "a\\\nb" },
		{ "share", "\\\\server\\share" },
		{ "lookalikes", "\\n \\t \\x41 \\\" \\\\\" \\" },
		{ "carriage", "a\r\nb" },
		{ "key \"with\"\nall", "\"" },
	};
	axMapFile map;
	axMapEntity *world = new axMapEntity;
	world->epairs.Set("classname", "worldspawn");
	map.AddEntity(world);
	axMapEntity *entity = new axMapEntity;
	for (const auto &pair : pairs) {
		entity->epairs.Set(pair.first, pair.second);
	}
	// A plain pair behind the difficult ones: if a string were closed too early or too late, this
	// one would be misread as well.
	entity->epairs.Set("after", "1");
	map.AddEntity(entity);
	ASSERT_TRUE(map.Write("maps/escaped", "map"));
	const std::string written = fs.files["maps/escaped.map"].bytes;
	// Backslashes that start no escape are written as they stand.
	EXPECT_NE(std::string::npos, written.find("\"path\" \"textures\\base\\floor\"\n")) << written;

	axMapFile read;
	ASSERT_TRUE(read.Parse("maps/escaped.map")) << written;
	ASSERT_EQ(2, read.GetNumEntities());
	const axDict &epairs = read.GetEntity(1)->epairs;
	// A string broken in two would change the number of pairs, so the count is compared before the
	// values.
	ASSERT_EQ(entity->epairs.GetNumKeyVals(), epairs.GetNumKeyVals()) << written;
	for (const auto &pair : pairs) {
		const axKeyValue *kv = epairs.FindKey(pair.first);
		ASSERT_NE(nullptr, kv) << pair.first;
		// Keys are found without regard to case, so the exact spelling is checked on its own.
		EXPECT_STREQ(pair.first, kv->GetKey().Text());
		EXPECT_STREQ(pair.second, kv->GetValue().Text()) << pair.first;
	}
	EXPECT_STREQ("1", epairs.GetString("after"));
	// Without this a map could change a little with each save, even if a single read gave the
	// right values.
	ASSERT_TRUE(read.Write("maps/again", "map"));
	EXPECT_EQ(written, fs.files["maps/again.map"].bytes);
	EXPECT_TRUE(common->errors.empty());
}

// A source as maps were written before: backslashes plain, escape-like
// pairs included, read as they stand.
TEST(MapFile, BackslashesOfExistingMapsStayPlain) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	// A doubled backslash here is one backslash in the file, so gui_text holds a backslash and a
	// t, not a tab, and the reader has to give back both characters.
	const std::string source = "Version 2\n"
							   "{\n\"classname\" \"worldspawn\"\n"
							   "\"model\" \"models\\mapobjects\\chair.lwo\"\n"
							   "\"gui_text\" \"one\\ttwo \\x41 \\0 \\a\"\n"
							   "\"\\key\" \"\\value\"\n"
							   "}\n";
	fs.AddFile("maps/old.map", source);
	axMapFile map;
	ASSERT_TRUE(map.Parse("maps/old.map"));
	const axDict &epairs = map.GetEntity(0)->epairs;
	EXPECT_STREQ("models\\mapobjects\\chair.lwo", epairs.GetString("model"));
	EXPECT_STREQ("one\\ttwo \\x41 \\0 \\a", epairs.GetString("gui_text"));
	EXPECT_STREQ("\\value", epairs.GetString("\\key"));
	ASSERT_TRUE(map.Write("maps/old2", "map"));
	EXPECT_NE(std::string::npos, fs.files["maps/old2.map"].bytes.find(
		"\"model\" \"models\\mapobjects\\chair.lwo\"\n\"gui_text\" \"one\\ttwo \\x41 \\0 \\a\"\n"));
}

TEST(MapFile, NeedsReloadLooksAtTheFileRead) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	axMapFile map;
	// A map that has read nothing has no file to compare with and asks to be loaded.
	EXPECT_TRUE(map.NeedsReload());

	fs.AddFile("maps/base.map", Entity("\"from\" \"map\"\n"), 100);
	fs.AddFile("maps/base.reg", Entity("\"from\" \"region\"\n"), 300);
	// The region was read, so its time of 300 is the one that counts: the newer map at 400 goes
	// unnoticed, the region at 500 does not.
	ASSERT_TRUE(map.Parse("maps/base.map"));
	EXPECT_FALSE(map.NeedsReload());
	// The region was read: a newer map beside it changes nothing.
	fs.AddFile("maps/base.map", Entity("\"from\" \"map\"\n"), 400);
	EXPECT_FALSE(map.NeedsReload());
	fs.AddFile("maps/base.reg", Entity("\"from\" \"region\"\n"), 500);
	EXPECT_TRUE(map.NeedsReload());

	ASSERT_TRUE(map.Parse("maps/base.map", true));
	EXPECT_FALSE(map.NeedsReload());
	// A file that is no longer there also asks for a reload.
	fs.files.erase("maps/base.map");
	EXPECT_TRUE(map.NeedsReload());

	fs.AddOSFile("/tmp/level.map", Entity(""), 50);
	// The map has to remember that this path was read from the operating system, because
	// NeedsReload looks there again and finds 60 against 50.
	ASSERT_TRUE(map.Parse("/tmp/level.map", false, true));
	EXPECT_FALSE(map.NeedsReload());
	fs.AddOSFile("/tmp/level.map", Entity(""), 60);
	EXPECT_TRUE(map.NeedsReload());

	EXPECT_FALSE(map.Parse("maps/gone.map"));
	EXPECT_TRUE(map.NeedsReload());
	EXPECT_EQ(0, fs.openFiles);
}

// ---------------------------------------------------------------------------
// Round trip of generated maps
// ---------------------------------------------------------------------------

// Maps with every brush and patch syntax, numbers that print exactly, and
// none of the world keys that change geometry.
class axMapGenerator {
public:
	// The seed alone decides the draws, so a map that fails can be made again by running its seed.
	explicit axMapGenerator(uint32_t seed) : random(seed) {}

	// One bit for each syntax written so far: the oldest, brushDef,
	// brushDef2, brushDef3, patchDef2 and patchDef3.
	int syntaxes = 0;

	std::string Map(bool versioned) {
		std::string out = versioned ? "Version 2\n" : "";
		// Two to six entities. The first is the world and gets no origin; of the others about half
		// do, which moves the planes given by three points.
		const int entities = 2 + static_cast<int>(Below(5));
		for (int e = 0; e < entities; e++) {
			out += "// entity " + std::to_string(e) + "\n{\n";
			if (e == 0) {
				out += "\"classname\" \"worldspawn\"\n";
			} else {
				out += "\"classname\" \"func_static\"\n";
				if (Below(2)) {
					out += "\"origin\" \"" + Eighths(4096) + " " + Eighths(4096) + " " + Eighths(4096) + "\"\n";
				}
			}
			out += "\"name\" \"thing_" + std::to_string(e) + "\"\n";
			const int primitives = static_cast<int>(Below(8));
			for (int p = 0; p < primitives; p++) {
				Primitive(out);
			}
			out += "}\n";
		}
		return out;
	}

private:
	std::mt19937 random;

	// The result lies in 0 to n - 1, so n must not be 0. Callers cast it to int, which their small
	// limits allow.
	uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random()) % n; }

	// A multiple of 1/8 in (-range, range).
	std::string Eighths(int range) {
		char text[32];
		// The cast to int comes before the subtraction, because an unsigned difference would wrap
		// instead of going below zero. With a range of 8 the draw is 0 to 127, less 64 and over 8,
		// which gives -8 to 7.875.
		std::snprintf(text, sizeof(text), "%g", (static_cast<int>(Below(static_cast<uint32_t>(16 * range))) - 8 * range) / 8.0);
		return text;
	}

	std::string Material() {
		// Bare and quoted names, and one with a backslash. None may hold a percent sign, since Box
		// uses the line built from them as a printf format; the same goes for the rows of TexMat.
		static const char *const names[] = { "base_wall/panel", "common/caulk", "\"quoted/name\"", "floor\\tile" };
		return names[Below(4)];
	}

	std::string TexMat() {
		// These values are whole multiples of powers of two that a float holds exactly, so the
		// rows can be compared for equality after the trip through text.
		static const char *const rows[] = { "( ( 0.0078125 0 0 ) ( 0 0.0078125 0 ) )", "( ( 0.015625 -0.5 8 ) ( 0.25 0 -16 ) )",
											"( ( -1 0 0.125 ) ( 0 1 0.375 ) )" };
		return rows[Below(3)];
	}

	// An axial box of six sides from three points each.
	void Box(std::string &out, const char *side) {
		const int x = static_cast<int>(Below(64)) - 32;
		const int y = static_cast<int>(Below(64)) - 32;
		const int z = static_cast<int>(Below(64)) - 32;
		const int s = 1 + static_cast<int>(Below(16));
		char text[512];
		// Each plane through three corners of the box.
		const int planes[6][9] = {
			{ x, y, z + s, x + 1, y, z + s, x, y + 1, z + s },
			{ x, y, z, x, y + 1, z, x + 1, y, z },
			{ x, y, z, x, y, z + 1, x, y + 1, z },
			{ x + s, y, z, x + s, y + 1, z, x + s, y, z + 1 },
			{ x, y, z, x + 1, y, z, x, y, z + 1 },
			{ x, y + s, z, x, y + s, z + 1, x + 1, y + s, z },
		};
		// The format takes nine numbers for one side. By the rule shown in ThreePointPlanes the
		// normals point into the box: for the top, (0, 1, 0) x (1, 0, 0) is (0, 0, -1).
		for (const int *p : planes) {
			std::snprintf(text, sizeof(text), side, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
			out += text;
		}
	}

	void Primitive(std::string &out) {
		// Draws 2 and 3 share a branch, as do 4 and 5, and a second draw picks one of its two
		// keywords. Each of the six syntaxes thus comes up about equally often.
		switch (Below(6)) {
		case 0: // the oldest syntax
			syntaxes |= 1;
			out += "{\n";
			// The temporary string lasts until Box returns, so its pointer holds for the six
			// sides, which share one material.
			Box(out, ("( %d %d %d ) ( %d %d %d ) ( %d %d %d ) " + Material() + " 16 8 90 0.5 0.5\n").c_str());
			out += "}\n";
			break;
		case 1: // brushDef: three points
			syntaxes |= 2;
			out += "{\nbrushDef\n{\n";
			Box(out, ("( %d %d %d ) ( %d %d %d ) ( %d %d %d ) " + TexMat() + " " + Material() + " 0 0 0\n").c_str());
			out += "}\n}\n";
			break;
		case 2:
		case 3: { // brushDef2 and brushDef3: plane numbers, pairs among the sides
			const bool def3 = Below(2);
			syntaxes |= def3 ? 8 : 4;
			out += def3 ? "{\nbrushDef3\n{\n" : "{\nbrushDef2\n{\n";
			// The slanted normals have length 1 as well: 0.36 + 0.64 = 1 and 0.2304 + 0.36 +
			// 0.4096 = 1. The sides are drawn independently and need not close a solid; the reader
			// does not ask for that.
			static const char *const normals[] = { "0 0 1", "0 0 -1", "1 0 0", "0.6 0.8 0", "0 -0.6 0.8", "0.48 0.6 0.64" };
			const int sides = 4 + static_cast<int>(Below(4));
			for (int i = 0; i < sides; i++) {
				// The side number in the key keeps keys apart within a brush, so no pair replaces
				// another.
				if (Below(4) == 0) {
					out += "\"key" + std::to_string(i) + "\" \"value " + std::to_string(i) + "\"\n";
				}
				out += "( " + std::string(normals[Below(6)]) + " " + Eighths(2048) + " ) " + TexMat() + " " + Material() +
					   (Below(2) ? " 0 0 0\n" : "\n");
			}
			out += "}\n}\n";
			break;
		}
		default: { // patchDef2 and patchDef3
			const bool def3 = Below(2);
			syntaxes |= def3 ? 32 : 16;
			// Sizes are 1, 3 or 5. With at most 8 subdivisions that makes no more than (5 - 1) / 2
			// * 8 + 1 = 17 columns, far below 257, so no patch is refused for being too fine.
			const int width = 1 + 2 * static_cast<int>(Below(3));
			const int height = 1 + 2 * static_cast<int>(Below(3));
			out += def3 ? "{\npatchDef3\n{\n" : "{\npatchDef2\n{\n";
			out += Material() + "\n( " + std::to_string(width) + " " + std::to_string(height) + " ";
			if (def3) {
				out += std::to_string(Below(9)) + " " + std::to_string(Below(9)) + " ";
			}
			out += "0 0 0 )\n(\n";
			for (int c = 0; c < width; c++) {
				out += "( ";
				for (int r = 0; r < height; r++) {
					out += "( " + Eighths(1024) + " " + Eighths(1024) + " " + Eighths(1024) + " " + Eighths(8) + " " +
						   Eighths(8) + " ) ";
				}
				out += ")\n";
			}
			out += ")\n}\n}\n";
			break;
		}
		}
	}
};

// The two maps hold equal entities with equal primitives.
void ExpectSameMaps(const axMapFile &a, const axMapFile &b, const std::string &source) {
	// Counts are compared with ASSERT before the loops, because the sizes of one map index into
	// the other. A failed ASSERT leaves this function, not the test that called it.
	ASSERT_EQ(a.GetNumEntities(), b.GetNumEntities()) << source;
	for (int e = 0; e < a.GetNumEntities(); e++) {
		const axMapEntity *ea = a.GetEntity(e);
		const axMapEntity *eb = b.GetEntity(e);
		ASSERT_EQ(ea->epairs.GetNumKeyVals(), eb->epairs.GetNumKeyVals());
		for (int i = 0; i < ea->epairs.GetNumKeyVals(); i++) {
			EXPECT_STREQ(ea->epairs.GetKeyVal(i)->GetKey().Text(), eb->epairs.GetKeyVal(i)->GetKey().Text());
			EXPECT_STREQ(ea->epairs.GetKeyVal(i)->GetValue().Text(), eb->epairs.GetKeyVal(i)->GetValue().Text());
		}
		ASSERT_EQ(ea->GetNumPrimitives(), eb->GetNumPrimitives());
		for (int p = 0; p < ea->GetNumPrimitives(); p++) {
			const axMapPrimitive *pa = ea->GetPrimitive(p);
			const axMapPrimitive *pb = eb->GetPrimitive(p);
			// Once the types are equal, the branch on the first one serves the casts of both.
			ASSERT_EQ(pa->GetType(), pb->GetType());
			if (pa->GetType() == axMapPrimitive::TYPE_BRUSH) {
				const axMapBrush *ba = static_cast<const axMapBrush *>(pa);
				const axMapBrush *bb = static_cast<const axMapBrush *>(pb);
				ASSERT_EQ(ba->GetNumSides(), bb->GetNumSides());
				EXPECT_EQ(ba->epairs.GetNumKeyVals(), bb->epairs.GetNumKeyVals());
				for (int i = 0; i < ba->epairs.GetNumKeyVals(); i++) {
					EXPECT_STREQ(ba->epairs.GetKeyVal(i)->GetValue().Text(), bb->epairs.GetKeyVal(i)->GetValue().Text());
				}
				for (int s = 0; s < ba->GetNumSides(); s++) {
					const axMapBrushSide *sa = ba->GetSide(s);
					const axMapBrushSide *sb = bb->GetSide(s);
					EXPECT_STREQ(sa->GetMaterial(), sb->GetMaterial());
					EXPECT_TRUE(sa->GetPlane().Compare(sb->GetPlane())) << sa->GetPlane().ToString(9) << " / "
																		 << sb->GetPlane().ToString(9);
					axVec3 ra[2];
					axVec3 rb[2];
					sa->GetTextureMatrix(ra[0], ra[1]);
					sb->GetTextureMatrix(rb[0], rb[1]);
					EXPECT_EQ(ra[0], rb[0]);
					EXPECT_EQ(ra[1], rb[1]);
					// The written brush text holds no origin, so the second read has to take it
					// from the entity's pair again.
					EXPECT_EQ(sa->GetOrigin(), sb->GetOrigin());
				}
			} else {
				const axMapPatch *qa = static_cast<const axMapPatch *>(pa);
				const axMapPatch *qb = static_cast<const axMapPatch *>(pb);
				EXPECT_STREQ(qa->GetMaterial(), qb->GetMaterial());
				ASSERT_EQ(qa->GetWidth(), qb->GetWidth());
				ASSERT_EQ(qa->GetHeight(), qb->GetHeight());
				EXPECT_EQ(qa->GetExplicitlySubdivided(), qb->GetExplicitlySubdivided());
				EXPECT_EQ(qa->GetHorzSubdivisions(), qb->GetHorzSubdivisions());
				EXPECT_EQ(qa->GetVertSubdivisions(), qb->GetVertSubdivisions());
				for (int v = 0; v < qa->GetWidth() * qa->GetHeight(); v++) {
					EXPECT_EQ((*qa)[v].xyz, (*qb)[v].xyz);
					EXPECT_EQ((*qa)[v].st, (*qb)[v].st);
				}
			}
		}
	}
}

TEST(MapFile, GeneratedMapsSurviveWriteAndRead) {
	axCommonRecording common;
	axMemoryFileSystem fs;
	int syntaxes = 0;
	for (uint32_t seed = 1; seed <= 60; seed++) {
		axMapGenerator generator(seed);
		// Every third seed leaves out the version line, so its materials gain textures/ on the
		// first read. Write puts Version 2 on top, which keeps the second read from adding it
		// again.
		const std::string source = generator.Map(seed % 3 != 0);
		syntaxes |= generator.syntaxes;
		fs.AddFile("maps/generated.map", source);
		axMapFile first;
		ASSERT_TRUE(first.Parse("maps/generated.map")) << source;
		ASSERT_TRUE(first.Write("maps/written", "map"));
		axMapFile second;
		ASSERT_TRUE(second.Parse("maps/written.map"));
		EXPECT_EQ(2.0f, second.GetVersion());
		ExpectSameMaps(first, second, source);
		// The checksum works on the bits of the floats, so even a last digit of a plane lost in
		// writing could show here.
		EXPECT_EQ(first.GetGeometryCRC(), second.GetGeometryCRC()) << source;
		// Written again, the text is the same.
		ASSERT_TRUE(second.Write("maps/again", "map"));
		EXPECT_EQ(fs.files["maps/written.map"].bytes, fs.files["maps/again.map"].bytes);
	}
	// 63 is 1 + 2 + 4 + 8 + 16 + 32: the sixty maps together used all six syntaxes. Without this
	// check, a change to the draws could drop one from the test unnoticed.
	EXPECT_EQ(63, syntaxes);
	EXPECT_TRUE(common->warnings.empty());
	EXPECT_EQ(0, fs.openFiles);
}

}
