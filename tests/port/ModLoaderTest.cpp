// The module loader: the record of a file, orders and rows, edge cases and failures.
#include "tests/port/PortTest.h"

#include <cstdio>

#include "port/vitreo/AhiEngine.h"
#include "port/vitreo/Mod.h"
#include "tests/support/ModFileWriter.h"

using namespace vitreo;
namespace record = aos::record;

namespace {

// One module is loaded again and again within a test, from the same path, so Load releases the
// previous contents first and TearDown the last ones.
class ModLoaderTest : public axPortTest {
protected:
	std::string Write(const axModSpec &spec) {
		const std::string path = prefsDirectory + "/test.mod";
		WriteFile(path, MakeModFile(spec));
		return path;
	}
	void Load(const axModSpec &spec) {
		ModReleaseMemory(&module);
		const std::string path = Write(spec);
		// LoadMOD ends the process when it fails, which would take the tests with it; Load is for
		// files that must load. The assertion returns from Load only, not from the test.
		const axPortOutput output = Captured([&] { LoadMOD(path.c_str(), &module); });
		ASSERT_EQ(output.err, "");
	}
	void TearDown() override {
		ModReleaseMemory(&module);
		axPortTest::TearDown();
	}
	// Value-initialised because the first Load, or TearDown in a test that loads nothing, hands it
	// to ModReleaseMemory before anything was loaded.
	ModModule module{};
};

axModSample Square(int bytes, int volume = 64) {
	axModSample sample;
	sample.name = "square";
	// bytes has to be a multiple of 32, as the division drops the rest: 512 gives 16 times 32,
	// while 100 would give 96.
	sample.data = SquareSample(32, bytes / 32);
	sample.volume = volume;
	return sample;
}

// A song of one pattern that has the note in row 0 of the channel and a 512 byte square as sample
// 1, so the calls of a tick can be put down to that note.
axModSpec OneNote(axModNote note, int channel = 0) {
	axModSpec spec;
	spec.samples = {Square(512)};
	spec.patterns.assign(1, {});
	SetModNote(spec.patterns[0], 0, channel, note);
	return spec;
}

// The order and row a module is at after so many ticks.
struct position_t {
	int orderPos;
	int row;
	int playing;
	bool operator==(const position_t &other) const {
		return orderPos == other.orderPos && row == other.row && playing == other.playing;
	}
};

std::ostream &operator<<(std::ostream &out, const position_t &p) {
	return out << "order " << p.orderPos << " row " << p.row << " playing " << p.playing;
}

position_t PlayTicks(ModModule &module, int ticks) {
	// Loading leaves playing at 0, so it is set here, in place of the engine. PlayMOD clears it at
	// the end of the song, which the returned position shows.
	module.playing = 1;
	for (int i = 0; i < ticks; i++) {
		PlayMOD(&module);
	}
	return {module.orderPos, module.row, module.playing};
}

TEST_F(ModLoaderTest, TheRecordHoldsTheFilesValues) {
	axModSpec spec;
	spec.name = "a module's long name here";
	axModSample loud = Square(1024);
	loud.name = "loud";
	// Finetunes count by their low four bits, volumes above 64 are 64.
	loud.finetune = 0x1B;
	loud.volume = 99;
	loud.loopStart = 64;
	loud.loopLength = 128;
	spec.samples = {loud};
	spec.songLength = 200;
	spec.orders = {0, 2, 1};
	spec.patterns.assign(3, {});
	// The last cell of the last pattern, so a wrong pattern size or note order would show. 0x2F is
	// 47, past the 31 samples.
	SetModNote(spec.patterns[2], 63, 3, {0x2F, 428, 0xC, 0x40});
	Load(spec);
	EXPECT_EQ(std::string(module.name, 20), "a module's long name");
	EXPECT_EQ(module.channelCount, 4);
	EXPECT_EQ(module.songLength, 128);
	EXPECT_EQ(module.patternCount, 3);
	EXPECT_EQ(module.samples[0].length, 1024u);
	EXPECT_EQ(module.samples[0].finetune, 0x0B);
	EXPECT_EQ(module.samples[0].volume, 64);
	EXPECT_EQ(module.samples[0].loopStart, 64u);
	EXPECT_EQ(module.samples[0].loopLength, 128u);
	EXPECT_EQ(module.samples[0].data[0], 100);
	EXPECT_EQ(module.samples[1].data, nullptr);
	// Notes lie row by row, four channels to a row: 63 * 4 + 3 is 255, the last of 256.
	const ModNote &note = module.patterns[2][63 * 4 + 3];
	// Sample numbers past 31 name none.
	EXPECT_EQ(note.sample, 0);
	EXPECT_EQ(note.period, 428);
	EXPECT_EQ(note.effect, 0xC);
	EXPECT_EQ(note.param, 0x40);
	EXPECT_EQ(note.found, 1);
	EXPECT_EQ(note.noteIndex, 12);
	EXPECT_EQ(module.speed, 6);
	EXPECT_EQ(module.row, 0);
	EXPECT_EQ(module.playing.load(), 0);
	EXPECT_EQ(module.fileSize, MakeModFile(spec).size());
}

TEST_F(ModLoaderTest, OrdersPastTheSongLengthStillCountAndOrder255NeedsAll256Patterns) {
	axModSpec spec;
	spec.songLength = 1;
	// The song plays order 0 only, but order 1 names pattern 3 and the file holds the patterns up
	// to the highest one named, so four must be read.
	spec.orders = {0, 3};
	spec.patterns.assign(4, {});
	Load(spec);
	EXPECT_EQ(module.patternCount, 4);
	spec.orders = {0, 255};
	spec.patterns.assign(256, {});
	Load(spec);
	EXPECT_EQ(module.patternCount, 256);
	ASSERT_NE(module.patterns[255], nullptr);
}

TEST_F(ModLoaderTest, LoadingPutsTheTickCounterBackSoTheFirstTickPlaysRowZero) {
	Load(OneNote({1, 428, 0, 0}));
	// Three ticks stop in the middle of row 0, which lasts six. A counter carried over would let
	// the first tick after the second load pass without playing a row.
	PlayTicks(module, 3);
	EXPECT_EQ(module.row, 1);
	Load(OneNote({1, 428, 0, 0}));
	EXPECT_EQ(PlayTicks(module, 1), (position_t{0, 1, 1}));
}

TEST_F(ModLoaderTest, OrdersAndRowsAsTheEffectsMoveThem) {
	const struct {
		const char *name;
		std::function<void(axModSpec &)> arrange;
		// At the default speed of 6 a row is played on ticks 1, 7 and 13. Seven ticks therefore
		// leave row 2, and thirteen would leave row 3 if the pattern delay did not hold row 0.
		int ticks;
		position_t after;
	} cases[] = {
		{"speed 0: every tick a row", [](axModSpec &s) { SetModNote(s.patterns[0], 0, 0, {0, 0, 0xF, 0x00}); }, 3,
			{0, 3, 1}},
		{"speed 1: every tick a row", [](axModSpec &s) { SetModNote(s.patterns[0], 0, 0, {0, 0, 0xF, 0x01}); }, 3,
			{0, 3, 1}},
		{"F20 is ignored", [](axModSpec &s) { SetModNote(s.patterns[0], 0, 0, {0, 0, 0xF, 0x20}); }, 7, {0, 2, 1}},
		{"B past the song length restarts at order 0",
			[](axModSpec &s) { SetModNote(s.patterns[0], 0, 0, {0, 0, 0xB, 0x09}); }, 1, {0, 0, 1}},
		{"B to an order", [](axModSpec &s) { SetModNote(s.patterns[0], 0, 0, {0, 0, 0xB, 0x01}); }, 1, {1, 0, 1}},
		{"D on the last order wraps to order 0",
			[](axModSpec &s) {
				// Tick 1 jumps to order 1, where tick 7 plays the D. Its parameter is read as
				// decimal digits, so 0x12 means row 12, not 18.
				s.orders = {0, 1};
				SetModNote(s.patterns[1], 0, 0, {0, 0, 0xD, 0x12});
				SetModNote(s.patterns[0], 0, 0, {0, 0, 0xB, 0x01});
			},
			7, {0, 12, 1}},
		{"D with a row past 63 breaks to row 0", [](axModSpec &s) { SetModNote(s.patterns[0], 0, 0, {0, 0, 0xD, 0x70}); },
			1, {1, 0, 1}},
		{"B then D: the order from B, the row from D",
			[](axModSpec &s) {
				// Channels are taken from the lowest up, so the D comes second: it changes the row
				// to 5 and keeps the order B has chosen.
				SetModNote(s.patterns[0], 0, 0, {0, 0, 0xB, 0x00});
				SetModNote(s.patterns[0], 0, 1, {0, 0, 0xD, 0x05});
			},
			1, {0, 5, 1}},
		{"D then B: the order and the row from B",
			[](axModSpec &s) {
				SetModNote(s.patterns[0], 0, 0, {0, 0, 0xD, 0x05});
				SetModNote(s.patterns[0], 0, 1, {0, 0, 0xB, 0x01});
			},
			1, {1, 0, 1}},
		{"two D advance the order once",
			[](axModSpec &s) {
				// The third order makes a second advance visible: it would end at order 2. The row
				// is the last D's.
				s.orders = {0, 1, 0};
				SetModNote(s.patterns[0], 0, 0, {0, 0, 0xD, 0x03});
				SetModNote(s.patterns[0], 0, 2, {0, 0, 0xD, 0x07});
			},
			1, {1, 7, 1}},
		{"a pattern loop plays its rows again",
			[](axModSpec &s) {
				// E60 marks row 1 and E62 goes back to it twice. At speed 1 the seven ticks play
				// rows 0, 1, 2, 1, 2, 1, 2, which leaves row 3.
				SetModNote(s.patterns[0], 1, 0, {0, 0, 0xE, 0x60});
				SetModNote(s.patterns[0], 2, 0, {0, 0, 0xE, 0x62});
				SetModNote(s.patterns[0], 0, 0, {0, 0, 0xF, 0x01});
			},
			7, {0, 3, 1}},
		{"a pattern delay holds the row", [](axModSpec &s) { SetModNote(s.patterns[0], 0, 0, {0, 0, 0xE, 0xE2}); }, 13,
			{0, 1, 1}},
		{"running off the last pattern stops the song",
			[](axModSpec &s) { SetModNote(s.patterns[0], 0, 0, {0, 0, 0xF, 0x01}); }, 64 * 2, {2, 64, 0}},
		{"an empty song ends at its first tick", [](axModSpec &s) { s.songLength = 0; }, 1, {0, 0, 0}},
	};
	for (const auto &c : cases) {
		axModSpec spec;
		spec.songLength = 2;
		spec.orders = {0, 1};
		spec.patterns.assign(2, {});
		SetModNote(spec.patterns[0], 0, 3, {0, 0, 0, 0});
		c.arrange(spec);
		Load(spec);
		EXPECT_EQ(PlayTicks(module, c.ticks), c.after) << c.name;
	}
}

TEST_F(ModLoaderTest, TicksAfterTheEndReadNoOrder) {
	axModSpec spec;
	spec.songLength = 128;
	spec.orders.assign(128, 0);
	// With F00 in the first row each tick plays a row: 128 * 64 ticks use up the full order table,
	// and the ten more must not read an entry 128.
	SetModNote(spec.patterns[0], 0, 0, {0, 0, 0xF, 0x00});
	Load(spec);
	EXPECT_EQ(PlayTicks(module, 128 * 64 + 10), (position_t{128, 64, 0}));
}

// Each module played through the engine, its calls on the tick they fall.
class ModCallsTest : public ModLoaderTest {
protected:
	std::vector<std::string> Ticks(const axModSpec &spec, int ticks, int channel) {
		const std::string path = Write(spec);
		Captured([&] { StartAHIEngine(path.c_str()); });
		std::vector<std::string> calls;
		for (int tick = 0; tick < ticks; tick++) {
			// Cleared before each tick, so a line holds the calls of that tick alone; a tick
			// without calls for the channel gives an empty string.
			record::ClearCalls();
			record::RunPlayerTicks(1);
			std::string line;
			for (const record::call_t &call : record::Calls()) {
				// The name is tested first, so args[0] is read as the channel only for the AHI_Set
				// calls. The seven characters are then cut off, so an AHI_SetVol call on the
				// channel is written Vol 65536 65536 1.
				if (call.name.compare(0, 7, "AHI_Set") == 0 && call.args[0] == channel) {
					line += (line.empty() ? "" : ", ") + call.name.substr(7);
					for (size_t i = 1; i < call.args.size(); i++) {
						line += " " + std::to_string(call.args[i]);
					}
				}
			}
			calls.push_back(line);
		}
		StopAHIEngine("MODULE");
		return calls;
	}
};

TEST_F(ModCallsTest, TheEdgeCasesAndTheirCalls) {
	// A period outside the table: the volume only, then the slide.
	EXPECT_EQ(Ticks(OneNote({1, 855, 0xA, 0x20}), 3, 0),
		(std::vector<std::string>{"Vol 65536 65536 1", "Vol 65536 65536 1", "Vol 65536 65536 1"}));
	// 900 starts at the beginning, 9xx beyond the sample starts nothing.
	EXPECT_EQ(Ticks(OneNote({1, 428, 0x9, 0x00}), 1, 0),
		(std::vector<std::string>{"Vol 65536 65536 1, Freq 8287 1, Sound 0 0 512 1, Sound 65535 0 0 0"}));
	// The offset is 3 * 256 = 768, beyond the 512 bytes, so no Sound call follows.
	EXPECT_EQ(Ticks(OneNote({1, 428, 0x9, 0x03}), 1, 0), (std::vector<std::string>{"Vol 65536 65536 1, Freq 8287 1"}));
	// Volume slides stop at 0 and 64.
	axModSpec down = OneNote({1, 428, 0xC, 10});
	SetModNote(down.patterns[0], 1, 0, {0, 0, 0xA, 0x0F});
	// Row 1 starts at index 6 and the slide first acts at index 7: 10 - 15 stops at 0. Below, 60 +
	// 15 stops at 64, which is 65536.
	EXPECT_EQ(Ticks(down, 8, 0)[7], "Vol 0 65536 1");
	axModSpec up = OneNote({1, 428, 0xC, 60});
	SetModNote(up.patterns[0], 1, 0, {0, 0, 0xA, 0xF0});
	EXPECT_EQ(Ticks(up, 8, 0)[7], "Vol 65536 65536 1");
	axModSpec fineDown = OneNote({1, 428, 0xC, 3});
	SetModNote(fineDown.patterns[0], 1, 0, {0, 0, 0xE, 0xBF});
	// A fine slide acts on the row's first tick, hence index 6 and not 7: 3 - 15 stops at 0.
	EXPECT_EQ(Ticks(fineDown, 7, 0)[6], "Vol 0 65536 1, Freq 8287 1");
	// Panning effects change nothing heard: channel 1 stays left, channel 3 right.
	EXPECT_EQ(Ticks(OneNote({1, 428, 0x8, 0xFF}, 1), 1, 1)[0].substr(0, 15), "Vol 65536 0 1, ");
	EXPECT_EQ(Ticks(OneNote({1, 428, 0xE, 0x80}, 3), 1, 3)[0].substr(0, 19), "Vol 65536 65536 1, ");
	// A period slid to 0 sets no frequency.
	EXPECT_EQ(Ticks(OneNote({0, 0, 0x2, 0x00}), 2, 0), (std::vector<std::string>{"Vol 0 65536 1", ""}));
	// Before any note the arpeggio's nibbles are periods of their own, and
	// its plain step, on period 0, sets none.
	EXPECT_EQ(Ticks(OneNote({0, 0, 0x0, 0x37}), 4, 0),
		(std::vector<std::string>{"Vol 0 65536 1", "Freq 2650 1", "Freq 47947 1", ""}));
	EXPECT_EQ(Ticks(OneNote({0, 0, 0x4, 0x8F}), 3, 0),
		(std::vector<std::string>{"Vol 0 65536 1", "", "Freq 42224 1"}));
	// A note delay fires once, pattern delay or not.
	axModSpec delayed = OneNote({1, 428, 0xE, 0xD1});
	// The pattern delay on the other channel holds row 0 for another six ticks. Tick 7 is where
	// the delayed note would start again, so it must be empty.
	SetModNote(delayed.patterns[0], 0, 1, {0, 0, 0xE, 0xE1});
	const std::vector<std::string> delay = Ticks(delayed, 12, 0);
	EXPECT_EQ(delay[0], "");
	EXPECT_EQ(delay[1], "Freq 8287 1, Vol 65536 65536 1, Sound 0 0 512 1, Sound 65535 0 0 0");
	for (int tick : {2, 3, 4, 5, 7, 8, 9, 10, 11}) {
		EXPECT_EQ(delay[tick], "") << tick;
	}
	// The loop of a sample stays inside it.
	axModSpec looped = OneNote({1, 428, 0, 0});
	looped.samples[0].loopStart = 600;
	looped.samples[0].loopLength = 100;
	EXPECT_EQ(Ticks(looped, 1, 0)[0], "Vol 65536 65536 1, Freq 8287 1, Sound 0 0 512 1, Sound 65535 0 0 0");
	// From 500 only 512 - 500 = 12 bytes are left, so the loop of 100 is cut to 12.
	looped.samples[0].loopStart = 500;
	looped.samples[0].loopLength = 100;
	EXPECT_EQ(Ticks(looped, 1, 0)[0],
		"Vol 65536 65536 1, Freq 8287 1, Sound 0 0 512 1, Sound 65535 0 0 0, Sound 0 500 12 0");
	looped.samples[0].loopStart = 400;
	EXPECT_EQ(Ticks(looped, 1, 0)[0],
		"Vol 65536 65536 1, Freq 8287 1, Sound 0 0 512 1, Sound 65535 0 0 0, Sound 0 400 100 0");
}

TEST_F(ModLoaderTest, FailuresOfTheLoaderArePrintedAndEndWithOne) {
	axModSpec good;
	good.samples = {Square(512)};
	axModSpec notProtracker = good;
	notProtracker.signature = "FLT4";
	axModSpec longer = good;
	longer.extraBytes = 4;
	axModSpec shortSample = good;
	shortSample.cutBytes = 10;
	const std::string size = std::to_string(MakeModFile(good).size());
	const struct {
		const char *name;
		// The file of x has 1082 bytes. The signature takes bytes 1080 to 1083, so two of its four
		// reads go past the end, which gives the two ReadByte lines.
		std::string file;
		std::function<void()> arrange;
		std::string out, err;
	} cases[] = {
		{"not a ProTracker module", MakeModFile(notProtracker), [] {}, "",
			"Not a valid ProTracker [M.K.] mod with 31 samples and 4 channels\n"},
		{"four bytes too many", MakeModFile(longer), [] {}, "",
			"File size: <   " + std::to_string(MakeModFile(longer).size()) + ">, read bytes <   " + size +
				">\nEnd-of-file expected but not found\nLoadMOD() failed\n"},
		{"a sample cut short", MakeModFile(shortSample), [] {}, "", "fread() failed\nLoadMOD() failed\n"},
		{"no memory for a pattern", MakeModFile(good), [] { record::FailCall("AllocVecTags", 3); }, "",
			"calloc() failed\nLoadMOD() failed\n"},
		{"no memory for the file", MakeModFile(good), [] { record::FailCall("AllocVecTags", 1); }, "",
			"calloc() failed\nLoadMOD() failed\n"},
		{"a file shorter than its signature", std::string(1082, 'x'), [] {},
			"ReadByte: fread() end-of-file properly reached\nReadByte: fread() end-of-file properly reached\n",
			"Not a valid ProTracker [M.K.] mod with 31 samples and 4 channels\n"},
	};
	for (const auto &c : cases) {
		const std::string path = prefsDirectory + "/broken.mod";
		WriteFile(path, c.file);
		// Resetting before arrange starts the count of AllocVecTags afresh, so the 1 and 3 given
		// to FailCall do not depend on the cases before.
		record::Reset();
		c.arrange();
		const axPortExit result = RunToExit([&] { LoadMOD(path.c_str(), &module); });
		EXPECT_EQ(result.status, 1) << c.name;
		EXPECT_EQ(result.out, c.out) << c.name;
		EXPECT_EQ(result.err, c.err) << c.name;
	}
	const axPortExit missing = RunToExit([&] { LoadMOD((prefsDirectory + "/none.mod").c_str(), &module); });
	EXPECT_EQ(missing.status, 1);
	EXPECT_EQ(missing.err, "fopen() failed\nLoadMOD() failed\n");
	// A null pointer ends the process as the other failures do, with status 1 and the function's
	// name on the error output.
	const struct {
		const char *line;
		std::function<void()> call;
	} nulls[] = {
		{"LoadMOD() failed\n", [] { LoadMOD("x", nullptr); }},
		{"PrintDebug() failed\n", [] { PrintDebug(nullptr); }},
		{"FreeMemoryEGL() failed\n", [] { FreeMemoryEGL(nullptr); }},
		{"PlayMOD() failed\n", [] { PlayMOD(nullptr); }},
		{"UpdateNote() failed\n", [] { UpdateNote(nullptr, nullptr); }},
		{"UpdateEffect() failed\n", [] { UpdateEffect(nullptr, nullptr, 1); }},
	};
	for (const auto &c : nulls) {
		const axPortExit result = RunToExit(c.call);
		EXPECT_EQ(result.status, 1) << c.line;
		EXPECT_EQ(result.err, c.line);
	}
}

TEST_F(ModLoaderTest, TheLoadersProgressLinesShowWithTheAudioDebugSwitch) {
	audioDebug = 1;
	axModSpec spec;
	spec.samples = {Square(64)};
	const std::string path = Write(spec);
	const axPortOutput output = Captured([&] {
		LoadMOD(path.c_str(), &module);
		FreeMemoryEGL(&module);
	});
	EXPECT_EQ(output.out, "Loading now Amiga ProTracker MOD file ...\nEnd-of-file properly reached\n"
						  "LoadMOD() ................................................... [ OK ]\n"
						  "FreeMemoryEGL() ................................................ [ OK ]\n");
	// The pointer is cleared along with the memory, so the release in TearDown does not free the
	// patterns again.
	EXPECT_EQ(module.patterns, nullptr);
}

TEST_F(ModLoaderTest, TheDebugListingOfAFixture) {
	axModSpec spec;
	spec.name = "fixture";
	axModSample first = Square(2048, 48);
	first.name = "first sample";
	first.finetune = 5;
	first.loopStart = 1024;
	first.loopLength = 512;
	axModSample third = Square(64, 64);
	third.name = "third";
	// The empty second sample checks that a gap keeps the numbering. It lists a loop length of 0,
	// while the third, which has data but no loop, lists 2.
	spec.samples = {first, axModSample{"", {}, -1, 0, 0, 0, 0}, third};
	spec.songLength = 3;
	spec.orders = {0, 1, 0};
	spec.patterns.assign(2, {});
	Load(spec);
	std::string expected = "\n=========================================================\n\n";
	expected += "File size: <" + [&] {
		char text[16];
		std::snprintf(text, sizeof(text), "%7u", module.fileSize);
		return std::string(text);
	}() + ">\n";
	expected += "Name: <fixture             >\nNumber of channels: <4>\n\n";
	expected += "Sample N. | Sample name | Sample length | Fine tune | Volume | Loop start | Loop length\n";
	expected += std::string(87, '-') + "\n";
	expected += "<01> | <first sample          > | <  2048> | < 5> | <48> | <  1024> | <   512>\n";
	expected += "<02> | <                      > | <     0> | < 0> | < 0> | <     0> | <     0>\n";
	expected += "<03> | <third                 > | <    64> | < 0> | <64> | <     0> | <     2>\n";
	for (int i = 4; i <= 31; i++) {
		expected += "<" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
			"> | <                      > | <     0> | < 0> | < 0> | <     0> | <     0>\n";
	}
	expected += "\nSong length: <  3>\nNumber of patterns: <  2>\n\n";
	expected += "Order[ <  0> ]: <  0>\nOrder[ <  1> ]: <  1>\nOrder[ <  2> ]: <  0>\n";
	// The listing covers all 128 order entries, not just the three of the song length; the number
	// is padded to three columns.
	for (int i = 3; i < 128; i++) {
		expected += "Order[ <" + std::string(i < 10 ? "  " : i < 100 ? " " : "") + std::to_string(i) + "> ]: <  0>\n";
	}
	expected += "\n=========================================================\n\n";
	expected += "PrintDebug() ................................................ [ OK ]\n";
	EXPECT_EQ(Captured([&] { PrintDebug(&module); }).out, expected);
}

TEST_F(ModLoaderTest, TheBufferFormReturnsItsFailureAndLeavesNothingBehind) {
	axModSpec spec;
	spec.samples = {Square(512)};
	spec.extraBytes = 2;
	const std::string file = MakeModFile(spec);
	const uint8_t *data = reinterpret_cast<const uint8_t *>(file.data());
	const uint32_t size = static_cast<uint32_t>(file.size());
	// Unlike LoadMOD this returns the failure and the process goes on. The two extra bytes make it
	// stop at size - 2, with its allocations already given back.
	const modLoadResult_t longer = ModLoadBuffer(data, size, size, &module);
	EXPECT_EQ(longer.failure, MOD_SIZE_MISMATCH);
	EXPECT_EQ(longer.position, size - 2);
	EXPECT_EQ(module.patterns, nullptr);
	EXPECT_EQ(record::OpenCount("memory block"), 0);
	// The 600 bytes end before the signature at 1080, so the four bytes of it are the ones counted
	// as read past the end.
	const modLoadResult_t header = ModLoadBuffer(data, 600, 600, &module);
	EXPECT_EQ(header.failure, MOD_NOT_PROTRACKER);
	EXPECT_EQ(header.pastEnd, 4u);
	const modLoadResult_t loaded = ModLoadBuffer(data, size - 2, size - 2, &module);
	EXPECT_EQ(loaded.failure, MOD_LOADED);
	EXPECT_EQ(loaded.pastEnd, 0u);
}

}
