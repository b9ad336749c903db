// The sample graph's ring buffer and where it draws.
#include <gtest/gtest.h>

#include <vector>

#include "game/framework/SampleGraph.h"
#include "tests/game/entities/player/PlayerLevelTest.h"
#include "tests/support/NullRenderWorld.h"

namespace {

class axGraphWorld : public axNullRenderWorld {
public:
	struct line_t {
		axVec3 start;
		axVec3 end;
		int lifetime;
	};
	void DebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int lifetime, bool depthTest) override {
		EXPECT_EQ(color, axVec4(0, 1, 0, 1));
		EXPECT_FALSE(depthTest);
		lines.push_back({start, end, lifetime});
	}
	std::vector<line_t> lines;
};

TEST(SampleGraph, TheRingBufferWrapsOverTheOldestValue) {
	axSampleGraph graph;
	graph.SetSampleCount(4);
	for (const float value : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
		graph.AddSample(value);
	}
	ASSERT_EQ(graph.NumSamples(), 4);
	EXPECT_EQ(graph.Index(), 1);
	const float held[] = {5.0f, 2.0f, 3.0f, 4.0f};
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(graph.Sample(i), held[i]) << i;
	}
	// A new count starts over with zeros; none leaves the buffer empty.
	graph.SetSampleCount(2);
	EXPECT_EQ(graph.Index(), 0);
	EXPECT_EQ(graph.Sample(1), 0.0f);
	graph.SetSampleCount(0);
	EXPECT_EQ(graph.NumSamples(), 0);
	// A sample for an empty buffer has nowhere to go.
	graph.AddSample(1.0f);
	EXPECT_EQ(graph.NumSamples(), 0);
	EXPECT_EQ(graph.Index(), 0);
	// Without a level there is no player to draw for.
	graph.SetSampleCount(3);
	graph.Draw(axVec4(0, 1, 0, 1), 1.0f);
}

class SampleGraphLevelTest : public axPlayerLevelTest {
protected:
	void SetUp() override {
		axPlayerLevelTest::SetUp();
		roomRenderWorld = &world;
	}
	axGraphWorld world;
};

TEST_F(SampleGraphLevelTest, OldestLeftNewestRightStandingNUnitsAhead) {
	StartRoom();
	Frames(1);
	player->viewAxis = axMat3::identity;
	world.lines.clear();
	axSampleGraph graph;
	graph.SetSampleCount(4);
	for (const float value : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
		graph.AddSample(value);
	}
	graph.Draw(axVec4(0, 1, 0, 1), 10.0f);
	ASSERT_EQ(world.lines.size(), 3u);
	// Forward x, left y: four units ahead, from two units to the left.
	const axVec3 base = Origin() + axVec3(4.0f, 2.0f, 0.0f);
	const float values[] = {20.0f, 30.0f, 40.0f, 50.0f};
	for (int i = 0; i < 3; i++) {
		EXPECT_TRUE(world.lines[i].start.Compare(base + axVec3(0, -static_cast<float>(i), values[i]), 1e-4f)) << i;
		EXPECT_TRUE(world.lines[i].end.Compare(base + axVec3(0, -static_cast<float>(i + 1), values[i + 1]), 1e-4f)) << i;
		EXPECT_EQ(world.lines[i].lifetime, 16);
	}
	// One sample makes no graph.
	world.lines.clear();
	graph.SetSampleCount(1);
	graph.AddSample(3.0f);
	graph.Draw(axVec4(0, 1, 0, 1), 1.0f);
	EXPECT_TRUE(world.lines.empty());
}

}
