// The marker window: markers of screenshots, its bar and the graph.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/KeyInput.h"
#include "gui/MarkerWindow.h"
#include "gui/SimpleWindow.h"
#include "renderer/GLConfig.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/image/TextureUpload.h"
#include "renderer/backend/BackEnd.h"
#include "tests/gui/KindTest.h"
#include "tests/support/ImageFileWriter.h"

namespace {

using sample_t = std::array<int, 4>;

// The statistics file: a big-endian count, then four big-endian 16-bit
// values a sample.
std::string StatFile(int count, const std::vector<sample_t> &samples) {
	// Bytes go out highest first whatever the host's order: a count of 3 becomes 00 00 00 03.
	// Two-byte values keep only their low 16 bits, so -3 is stored as ff fd.
	std::string bytes;
	auto put = [&bytes](uint32_t v, int n) {
		for (int i = n - 1; i >= 0; i--) {
			bytes += static_cast<char>((v >> (8 * i)) & 0xff);
		}
	};
	// The count is written as given and not taken from the samples, so a test can announce more
	// samples than follow, or a negative number.
	put(static_cast<uint32_t>(count), 4);
	for (const sample_t &s : samples) {
		for (int v : s) {
			put(static_cast<uint32_t>(v), 2);
		}
	}
	return bytes;
}

// The bar spans 512 units for 2048 ms of demo: a unit is 4 ms.
const char *const markerGui = R"(windowDef Desktop { rect 0, 0, 640, 480
	markerDef M { rect 0, 400, 512, 64 font "fonts/marked" background "guis/graph" markerMat "guis/marker"
		markerStop "guis/stop" markerColor 1, 0.5, 0.5, 1 }
	windowDef markerText { rect 0, 0, 100, 20 visible 0 }
	windowDef markerBackground { rect 0, 100, 100, 100 }
})";

// Fixture that loads the GUI above over in-memory files and a recording texture back end. Tests
// call Start, move the cursor, redraw or send events, then read the results from the window, the
// GUI state, the recorded quads or the uploaded graph.
class MarkerWindowTest : public KindTest {
protected:
	void SetUp() override {
		KindTest::SetUp();
		files.AddFile("guis/graph.tga", MakeTGA(MakeTestPicture(4, 4), 2, 32, false));
		// The file's name is the marker's time in milliseconds, and it lies in the folder where
		// Start puts the statistics.
		files.AddFile("demos/run/1234.tga", MakeTGA(MakeTestPicture(4, 4), 2, 32, false));
		// Images make textures in the recorder, as with a GL context.
		textureRecorder.Clear();
		// Back end state and texture bindings are global, so they are reset here to keep one
		// test's bindings out of the next.
		backEnd = rbState_t();
		RB_ResetTextureBindings();
		glConfig = axGLConfig();
		glConfig.isInitialized = true;
		glConfig.maxTextureUnits = MAX_TEXTURE_UNITS;
	}
	void TearDown() override {
		// The GUIs go first and the images after them, while glConfig still reports a context;
		// only then are the configuration and the recorder cleared.
		uiManagerLocal.Shutdown();
		imageManager->ReleaseAll();
		glConfig = axGLConfig();
		textureRecorder.Clear();
		KindTest::TearDown();
	}
	// Both state variables are set before Activate, since the samples and markers are expected to
	// be there once it returns. The result is null if the GUI does not load or "M" is no marker
	// window.
	axMarkerWindow *Start(const std::string &stats, const char *loadLength = "2048") {
		files.AddFile("demos/run/stats.bin", stats);
		gui = Load(markerGui);
		if (!gui) {
			return nullptr;
		}
		gui->SetStateString("statData", "demos/run/stats.bin");
		gui->SetStateString("loadLength", loadLength);
		gui->Activate(true, 10);
		return dynamic_cast<axMarkerWindow *>(Win(gui, "M"));
	}
	// An entry holds either a simple window or a full one, so the variable is looked up in
	// whichever is set. The named window must exist in the GUI; an unknown variable gives
	// "(none)".
	std::string Var(const char *window, const char *var) {
		axDrawEntry *entry = gui->GetDesktop()->FindWindowByName(window);
		axWinVar *v = entry->simp ? entry->simp->GetWinVarByName(var) : entry->win->GetWinVarByName(var);
		return v ? v->ToString() : "(none)";
	}
	// The pixels last uploaded into the graph's image.
	std::vector<uint8_t> Graph() {
		// The texture is reached through the material's first stage. The size 512 x 64 tells the
		// drawn graph from the 4 x 4 picture in the file; without such a level the result is empty
		// and the callers' size check fails.
		const axMaterial *graph = declManager->FindMaterial("guis/graph");
		const axTextureRecorder::texture_t *texture =
			textureRecorder.Texture(graph->GetStage(0)->texture.image->textureId);
		if (!texture) {
			return {};
		}
		for (const axTextureRecorder::level_t &level : texture->levels) {
			if (level.width == 512 && level.height == 64) {
				return level.pixels;
			}
		}
		return {};
	}

	axUserInterfaceLocal *gui = nullptr;
};

// The graph's pixels for horizontal lines: row 63 - y in the colour's bytes.
std::vector<uint8_t> Rows(const std::vector<std::pair<int, uint32_t>> &lines) {
	std::vector<uint8_t> pixels(512 * 64 * 4, 0);
	for (const auto &line : lines) {
		for (int x = 0; x < 512; x++) {
			// Graph heights count from the bottom but image rows from the top: height 0 lands in
			// row 63, height 63 in row 0.
			uint8_t *p = &pixels[((63 - line.first) * 512 + x) * 4];
			for (int b = 0; b < 4; b++) {
				// The highest byte comes first, so 0xff0000ff is stored as ff 00 00 ff on any
				// host.
				p[b] = static_cast<uint8_t>(line.second >> (24 - 8 * b));
			}
		}
	}
	return pixels;
}

// The full Bresenham walk of every point, keeping those on the image.
void WalkedLine(std::vector<uint8_t> &pixels, int x1, int y1, int x2, int y2, uint32_t color) {
	const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
	const int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
	const bool xMajor = dx >= dy;
	const int steps = xMajor ? dx : dy, minor = xMajor ? dy : dx;
	// Starting at half the length puts the minor step mid-run: from (0, 0) to (4, 1) the heights
	// are 0, 0, 1, 1, 1.
	int acc = steps / 2, offset = 0;
	for (int k = 0; k <= steps; k++) {
		const int x = x1 + sx * (xMajor ? k : offset), y = y1 + sy * (xMajor ? offset : k);
		// Points off the image are skipped but still advance the error term, so the visible pixels
		// are those of the unclipped line.
		if (x >= 0 && x < 512 && y >= 0 && y < 64) {
			for (int b = 0; b < 4; b++) {
				pixels[((63 - y) * 512 + x) * 4 + b] = static_cast<uint8_t>(color >> (24 - 8 * b));
			}
		}
		acc += minor;
		// When both ends coincide, steps is 0 and the loop plots its single point without stepping
		// aside.
		if (acc >= steps && steps) {
			acc -= steps;
			offset++;
		}
	}
}

} // namespace

TEST_F(MarkerWindowTest, AScreenshotBesideTheStatisticsIsAMarkerAtItsTime) {
	axMarkerWindow *m = Start(StatFile(3, {{1, 2, 3, 4}, {5, 6, 7, 8}, {-3, 9, 10, 11}}));
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->NumStats(), 3);
	// The third sample was written with -3 as its first value; negative values read back as 0.
	EXPECT_EQ(m->Stat(2).values[0], 0);
	EXPECT_EQ(m->Stat(2).values[3], 11);
	ASSERT_EQ(m->NumMarkers(), 1);
	EXPECT_EQ(m->Marker(0).time, 1234);
	ASSERT_NE(m->Marker(0).mat, nullptr);
	EXPECT_STREQ(m->Marker(0).mat->GetName(), "demos/run/1234");
	EXPECT_EQ(m->Marker(0).mat->GetSort(), SS_GUI);

	// Over the marker the time shows as minutes and seconds of the marker's
	// fields: 1234 / 3600 and (1234 / 60) mod 60.
	gui->SetCursor(308.5f, 450);
	EXPECT_EQ(Redraw(gui, 20), "00:20");
	const axRectangle &rect = m->Marker(0).rect;
	EXPECT_EQ(rect.x, 1234 / 4.0f - 8);
	EXPECT_EQ(rect.y, 444);
	EXPECT_EQ(rect.w, 16);
	// The marker is drawn in its colour.
	bool drawn = false;
	for (const recordedQuad_t &q : recorder.quads) {
		drawn |= q.X() == rect.x && q.W() == 16 && q.color == axVec4(1, 0.5f, 0.5f, 1);
	}
	EXPECT_TRUE(drawn);
}

TEST_F(MarkerWindowTest, ClicksPickMarkersOrTimesAndAskToJump) {
	struct clickStep_t {
		float cursorX;
		int key;
		bool down;
		const char *loadPct;
		const char *result;
		int currentMarker;
		int stopTime;
		const char *stateMarker;
		const char *markerText;
		const char *preview;
	} const steps[] = {
		// On the marker, beyond the loaded part.
		{308.5f, K_MOUSE1, true, "0.5", "cmdDemoGotoMarker", 0, 1234, "1234", "Marker set at 00:20", "1 1 1 1"},
		// Within the loaded part: picked, but no jump.
		{308.5f, K_MOUSE1, true, "0.75", "", 0, 1234, "1234", "Marker set at 00:20", "1 1 1 1"},
		// Beside every marker: the time under the cursor, without preview.
		{100, K_MOUSE1, true, "0", "cmdDemoGotoMarker", -1, 400, "400", "Marker set at 00:06", "0 0 0 0"},
		{100, K_MOUSE1, false, "0", "", -1, 400, "400", "Marker set at 00:06", "0 0 0 0"},
		{100, K_SPACE, true, "0", "cmdDemoPauseFrame", -1, 400, "400", "Marker set at 00:06", "0 0 0 0"},
		{100, K_MOUSE2, true, "0", "cmdDemoGotoMarker", -1, -1, "-1", "", "0 0 0 0"},
	};
	// The steps run on one window and build on each other: the release and the space key leave the
	// picked 400 ms in place, and the right button then clears it to -1.
	axMarkerWindow *m = Start(StatFile(2, {{1, 2, 3, 4}, {5, 6, 7, 8}}));
	ASSERT_NE(m, nullptr);
	int time = 100;
	for (const clickStep_t &step : steps) {
		SCOPED_TRACE(time);
		gui->SetCursor(step.cursorX, 450);
		// The loaded part is this fraction of 2048 ms: 0.5 reaches 1024, short of the marker at
		// 1234, so a jump is asked for; 0.75 reaches 1536 and covers it.
		gui->SetStateString("loadPct", step.loadPct);
		Redraw(gui, time);
		sysEvent_t event{SE_KEY, step.key, step.down ? 1 : 0, 0, nullptr};
		EXPECT_STREQ(m->HandleEvent(&event, nullptr), step.result);
		EXPECT_EQ(m->CurrentMarker(), step.currentMarker);
		EXPECT_EQ(m->StopTime(), step.stopTime);
		EXPECT_EQ(gui->GetStateString("currentMarker"), std::string(step.stateMarker));
		EXPECT_EQ(Var("markerText", "text"), step.markerText);
		EXPECT_EQ(Var("markerBackground", "matcolor"), step.preview);
		time += 100;
	}
	EXPECT_EQ(Var("markerBackground", "text"), "No Preview");
	// The GUI declares this window with visible 0, so the 1 comes from the marker window.
	EXPECT_EQ(Var("markerText", "visible"), "1");

	// Hovering previews the marker under the cursor, then the pick again.
	gui->SetCursor(308.5f, 450);
	m->RouteMouseCoords(0, 0);
	EXPECT_EQ(Var("markerBackground", "background"), "demos/run/1234");
	EXPECT_EQ(Var("markerBackground", "matcolor"), "1 1 1 1");
	// The last click cleared the pick, so leaving the marker falls back to no preview.
	gui->SetCursor(100, 450);
	m->RouteMouseCoords(0, 0);
	EXPECT_EQ(Var("markerBackground", "text"), "No Preview");
}

TEST_F(MarkerWindowTest, WithoutALoadLengthTheBarSpansOneMillisecond) {
	axMarkerWindow *m = Start(StatFile(2, {{1, 2, 3, 4}, {5, 6, 7, 8}}), "0");
	ASSERT_NE(m, nullptr);
	gui->SetCursor(511, 450);
	Redraw(gui, 20);
	sysEvent_t click{SE_KEY, K_MOUSE1, 1, 0, nullptr};
	m->HandleEvent(&click, nullptr);
	// At 511 of 512 units the time is 0.998 ms, which truncates to 0. The marker's place is not
	// limited to the bar and lies far to its right.
	EXPECT_EQ(m->StopTime(), 0);
	EXPECT_EQ(m->Marker(0).rect.x, 512 * 1234 - 8);
}

TEST_F(MarkerWindowTest, TheGraphIsUploadedAsBigEndianPixels) {
	// Constant samples draw one row a value: 50 x 0.63, 0 x 0.504, 12 x 62 / 12, 100 x 0.63.
	ASSERT_NE(Start(StatFile(2, {{50, 0, 12, 100}, {50, 0, 12, 100}})), nullptr);
	// Heights are truncated, so 31.5 gives row 31. The four values fall on different rows and no
	// line hides another.
	const std::vector<uint8_t> expected =
		Rows({{31, 0xff0000ffu}, {0, 0xff00ff00u}, {62, 0xffff0000u}, {63, 0xff00ffffu}});
	const std::vector<uint8_t> graph = Graph();
	ASSERT_EQ(graph.size(), expected.size());
	EXPECT_TRUE(graph == expected);
}

TEST_F(MarkerWindowTest, LinesAboveTheImageAreClippedToTheSamePixels) {
	// 32767 is the largest signed 16-bit value; scaled by 0.63 it reaches 20643, far above the top
	// height of 63.
	const std::vector<sample_t> samples = {{0, 32767, 100, 0}, {32767, 0, 5, 60}, {40, 32767, 0, 32767},
		{60, 120, 12, 20}};
	ASSERT_NE(Start(StatFile(4, samples)), nullptr);
	std::vector<uint8_t> expected(512 * 64 * 4, 0);
	const float step = 511.0f / 3;
	// Starting one step below zero makes the first segment begin at 0. The step is summed in
	// floats because rounding can decide the column an end truncates to.
	float x1 = -step;
	for (int i = 0; i < 3; i++) {
		x1 += step;
		const int a = static_cast<int>(x1), b = static_cast<int>(x1 + step);
		const float scales[4] = {0.63f, 0.504f, 62.0f / 12.0f, 0.63f};
		const uint32_t colors[4] = {0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0xff00ffffu};
		// Where lines cross, the later one overwrites the earlier, so segments and their four
		// values must be walked in the order the window draws them.
		for (int j = 0; j < 4; j++) {
			WalkedLine(expected, a, static_cast<int>(samples[i][j] * scales[j]), b,
				static_cast<int>(samples[i + 1][j] * scales[j]), colors[j]);
		}
	}
	const std::vector<uint8_t> graph = Graph();
	ASSERT_EQ(graph.size(), expected.size());
	EXPECT_TRUE(graph == expected);
}

TEST_F(MarkerWindowTest, SamplesAreReadAsFarAsTheFileHoldsThem) {
	// More samples than the 7200 the window keeps, so the array's limit ends the reading, not the
	// end of the file.
	std::vector<sample_t> many(7300, sample_t{1, 2, 3, 4});
	struct statCase_t {
		const char *name;
		std::string file;
		int stats;
		int markers;
	} const cases[] = {
		{"as announced", StatFile(2, {{1, 2, 3, 4}, {5, 6, 7, 8}}), 2, 1},
		{"announcing more", StatFile(10, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 9, 9, 9}}), 3, 1},
		{"a cut sample", StatFile(3, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 9, 9, 9}}).substr(0, 4 + 8 * 2 + 5), 2, 1},
		{"beyond the array", StatFile(9000, many), 7200, 1},
		{"a negative count", StatFile(-1, {{1, 2, 3, 4}, {5, 6, 7, 8}}), 0, 0},
		{"a cut count", std::string("\0\0", 2), 0, 0},
		{"one sample", StatFile(1, {{1, 2, 3, 4}}), 1, 0},
	};
	for (const statCase_t &c : cases) {
		SCOPED_TRACE(c.name);
		axMarkerWindow *m = Start(c.file);
		ASSERT_NE(m, nullptr);
		EXPECT_EQ(m->NumStats(), c.stats);
		// A sample counts only when all eight of its bytes are there: the cut file holds two and
		// five bytes of a third, giving 2. A single sample is kept but yields no marker, although
		// the screenshot is present.
		EXPECT_EQ(m->NumMarkers(), c.markers);
		// Each case overwrites the same statistics file, so its GUI is released and the next one
		// reads the file afresh.
		uiManager->DeAlloc(gui);
	}
}

TEST_F(MarkerWindowTest, WithoutAStatisticsFileTheBarStillShowsTimes) {
	// Start would write a statistics file, so the steps are repeated here with a path that has
	// none.
	gui = Load(markerGui);
	ASSERT_NE(gui, nullptr);
	gui->SetStateString("statData", "demos/missing/stats.bin");
	gui->SetStateString("loadLength", "2048");
	gui->Activate(true, 10);
	auto *m = dynamic_cast<axMarkerWindow *>(Win(gui, "M"));
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->NumStats(), 0);
	EXPECT_EQ(m->NumMarkers(), 0);
	gui->SetCursor(100, 450);
	// The time needs only the bar and the load length: 100 units are 400 ms, and 400 / 60 gives 6.
	EXPECT_EQ(Redraw(gui, 20), "00:06");
}
