// The compiled level's BSP as the navigation compiler reads it, and the
// brush sides it buries in opaque space.

#include <string>

#include "lib/core/Exception.h"
#include "tests/tools/aas/AasTest.h"

namespace {

class AasProcBSPTest : public axAasTest {
protected:
	void SetUp() override {
		axAasTest::SetUp();
		build.reset(new axTestBuild(settings));
	}
	void TearDown() override {
		list.Free();
		build.reset();
		axAasTest::TearDown();
	}
	// Loads the text as maps/level.proc; "" when it loads, "refused" when it
	// is refused, else the error it stops with.
	std::string Load(const std::string &text, int32_t procTime = 0, int32_t sourceTime = 0) {
		files.AddFile("maps/level.proc", text, procTime);
		try {
			return build->LoadProcBSP("maps/level.map", sourceTime) ? "" : "refused";
		} catch (const axException &e) {
			return e.GetError();
		}
	}
	// The cube's sides that the loaded nodes bury: the printed count.
	std::string Clip() {
		list.Free();
		list.AddToTail(Box(axVec3(-8, -8, -8), axVec3(8, 8, 8)));
		common->Clear();
		build->ClipBrushSidesWithProcBSP(list);
		return common->printed;
	}

	axAASSettings settings;
	std::unique_ptr<axTestBuild> build;
	axBrushList list;
};

TEST_F(AasProcBSPTest, TheFileIsReadUpToItsNodes) {
	struct procCase_t {
		const char *text;
		const char *loaded;
		const char *clipped;
	};
	const procCase_t cases[] = {
		// A single node with opaque space on both sides buries every side,
		// with areas on both sides none.
		{"mapProcFile003\nnodes { 1 ( 0 0 1 0 ) 0 0 }\n", "", "     6 brush sides clipped\n"},
		{"mapProcFile003\nnodes { 1 ( 0 0 1 0 ) -1 -2 }\n", "", "     0 brush sides clipped\n"},
		// The identifier in capitals; sections skipped, nodes before models
		// and anything after them ignored.
		{"MAPPROCFILE003\nmodel { \"_area0\" { nested } }\nshadowModel { }\ninterAreaPortals { 1 }\n"
		 "nodes { 1 ( 1 0 0 0 ) 0 0 }\nmodel { } garbage ( ) }",
			"", "     6 brush sides clipped\n"},
		{"mapProcFile003 nodes { /* numNodes = */ 1 ( 1 0 0 0 ) 0 0 } Model { }", "", "     6 brush sides clipped\n"},
		// A file without nodes loads and clips nothing.
		{"mapProcFile003 model { }", "", ""},
		{"mapProcFile003 Model { }", "file maps/level.proc, line 1: axAASBuild::LoadProcBSP: bad token \"Model\"", ""},
		{"mapProcFile002 nodes { 1 ( 1 0 0 0 ) 0 0 }", "refused", ""},
		{"", "refused", ""},
		{"mapProcFile003 nodes { -1 }", "file maps/level.proc, line 1: axAASBuild::ParseProcNodes: bad numProcNodes", ""},
		{"mapProcFile003 nodes { 1 ( 1 0 0 ) 0 0 }", "file maps/level.proc, line 1: expected float value, found ')'", ""},
	};
	for (const procCase_t &c : cases) {
		const std::string loaded = Load(c.text);
		EXPECT_EQ(loaded, c.loaded) << c.text;
		// An error ends the command: no clipping follows it.
		if (loaded.empty() || loaded == "refused") {
			EXPECT_EQ(Clip(), c.clipped) << c.text;
		}
		build->FreeProcNodes();
	}
	// Missing, or older than the level source.
	files.files.erase("maps/level.proc");
	EXPECT_EQ(build->LoadProcBSP("maps/level.map", 0), false);
	EXPECT_EQ(Load("mapProcFile003 nodes { 1 ( 1 0 0 0 ) 0 0 }", 99, 100), "refused");
	EXPECT_EQ(Load("mapProcFile003 nodes { 1 ( 1 0 0 0 ) 0 0 }", 100, 100), "");
}

// Each refusal says why: the navigation built without the compiled level is
// another file.
TEST_F(AasProcBSPTest, EveryRefusalIsPrinted) {
	const struct {
		const char *text;
		int32_t procTime, sourceTime;
		const char *printed;
	} cases[] = {
		{"mapProcFile002 nodes { 1 ( 1 0 0 0 ) 0 0 }", 0, 0,
			"WARNING: axAASBuild::LoadProcBSP: bad id 'mapProcFile002' instead of 'mapProcFile003'\n"},
		{"", 0, 0, "WARNING: axAASBuild::LoadProcBSP: bad id '' instead of 'mapProcFile003'\n"},
		{"mapProcFile003 nodes { 1 ( 1 0 0 0 ) 0 0 }", 99, 100,
			"WARNING: axAASBuild::LoadProcBSP: maps/level.proc is older than its map\n"},
	};
	for (const auto &c : cases) {
		common->Clear();
		EXPECT_EQ(Load(c.text, c.procTime, c.sourceTime), "refused") << c.text;
		EXPECT_EQ(common->printed, c.printed) << c.text;
	}
	files.files.erase("maps/level.proc");
	common->Clear();
	EXPECT_FALSE(build->LoadProcBSP("maps/level.map", 0));
	EXPECT_EQ(common->printed, "WARNING: axAASBuild::LoadProcBSP: couldn't load maps/level.proc\n");
}

TEST_F(AasProcBSPTest, NodesThatLeadOutsideTheArrayOrRoundAreRefused) {
	struct hostileCase_t {
		const char *text;
		const char *printed;
	};
	const hostileCase_t cases[] = {
		{"mapProcFile003 nodes { 2000000000 ( 1 0 0 0 ) 0 0 }",
			"WARNING: file maps/level.proc: 2000000000 proc nodes are more than the 18 bytes left can hold\n"},
		{"mapProcFile003 nodes { 1 ( 1 0 0 0 ) 1 0 }",
			"WARNING: file maps/level.proc, line 1: proc node 0 has the child 1 outside 1 to 0\n"},
		{"mapProcFile003 nodes { 2 ( 1 0 0 0 ) 1 0 ( 0 1 0 0 ) 0 1 }",
			"WARNING: file maps/level.proc, line 1: proc node 1 has the child 1 outside 2 to 1\n"},
		{"mapProcFile003 nodes { 2 ( 1 0 0 0 ) 1 0\n( 0 1 0 0 ) 0 -7 }\n( 0 0 1 0 ) 0 0", ""},
	};
	for (const hostileCase_t &c : cases) {
		common->Clear();
		EXPECT_EQ(Load(c.text), c.printed[0] ? "refused" : "") << c.text;
		EXPECT_EQ(common->printed, c.printed) << c.text;
		// A refused file leaves no nodes: the clipping is skipped.
		EXPECT_EQ(Clip().empty(), c.printed[0] != '\0') << c.text;
		build->FreeProcNodes();
	}
}

TEST_F(AasProcBSPTest, SidesFollowTheNodesPiecesAndAll) {
	// Node 0 across x: opaque in front, node 1 behind; node 1 across y:
	// opaque in front, an area behind.
	ASSERT_EQ(Load("mapProcFile003 nodes { 2 ( 1 0 0 0 ) 0 1 ( 0 1 0 0 ) 0 -1 }"), "");
	auto inside = [&](const axWinding &w, const axVec3 &normal) {
		axBounds bounds;
		w.GetBounds(bounds);
		return build->WindingInsideProcSolid(0, w, normal, bounds.GetCenter(),
			(bounds[1] - bounds[0]).Length() * 0.5f + 0.1f);
	};
	auto square = [](float x0, float x1, float y0, float y1, float z) {
		const axVec3 points[4] = {axVec3(x0, y0, z), axVec3(x0, y1, z), axVec3(x1, y1, z), axVec3(x1, y0, z)};
		return axWinding(points, 4);
	};
	// In front of node 0, wholly; behind it and in front of node 1; across
	// node 1 into its area.
	EXPECT_TRUE(inside(square(1, 9, -4, 4, 0), axVec3(0, 0, 1)));
	EXPECT_TRUE(inside(square(-9, -1, 1, 9, 0), axVec3(0, 0, 1)));
	EXPECT_FALSE(inside(square(-9, -1, -4, 4, 0), axVec3(0, 0, 1)));
	// Across node 0: the piece behind still reaches the area.
	EXPECT_FALSE(inside(square(-9, 9, -4, 4, 0), axVec3(0, 0, 1)));
	EXPECT_TRUE(inside(square(-9, 9, 1, 4, 0), axVec3(0, 0, 1)));
	// On node 0's plane: the side's own normal decides.
	const axVec3 onPlane[4] = {axVec3(0, -4, -4), axVec3(0, -4, 4), axVec3(0, 4, 4), axVec3(0, 4, -4)};
	EXPECT_TRUE(inside(axWinding(onPlane, 4), axVec3(1, 0, 0)));
	EXPECT_FALSE(inside(axWinding(onPlane, 4), axVec3(-1, 0, 0)));
	// A side of more points than a fixed winding holds is split all the same.
	axWinding round;
	for (int i = 0; i < 80; i++) {
		const float a = i * 2.0f * axMath::PI / 80;
		round.AddPoint(axVec3(5.0f + 4.0f * std::cos(a), 2.0f + std::sin(a), 0));
	}
	EXPECT_TRUE(inside(round, axVec3(0, 0, 1)));
	for (int i = 0; i < round.GetNumPoints(); i++) {
		round[i].x -= 9.0f;
	}
	EXPECT_TRUE(inside(round, axVec3(0, 0, 1)));
	for (int i = 0; i < round.GetNumPoints(); i++) {
		round[i].y -= 2.0f;
	}
	EXPECT_FALSE(inside(round, axVec3(0, 0, 1)));
	EXPECT_FALSE(Printed("MAX_POINTS_ON_WINDING"));

	// Crossing a node with opaque space behind and an area in front.
	ASSERT_EQ(Load("mapProcFile003 nodes { 1 ( 1 0 0 0 ) -1 0 }"), "");
	EXPECT_FALSE(inside(square(-9, 9, -4, 4, 0), axVec3(0, 0, 1)));
	EXPECT_TRUE(inside(square(-9, -1, -4, 4, 0), axVec3(0, 0, 1)));
}

} // namespace
