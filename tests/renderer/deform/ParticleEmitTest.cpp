// Emitting particles: bunching, cycles, stop times, diversity and the room given.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/DeclParticle.h"
#include "renderer/RenderParms.h"
#include "renderer/deform/ParticleEmit.h"

namespace {

// A stage that records what each particle is emitted with and writes the
// vertices it is told to.
class axRecordingStage : public axParticleStage {
public:
	axRecordingStage() {
		count = 10;
		time = 1.0f;
		cycleMs = 1000;
	}
	int QuadsPerParticle() const override { return quads; }
	int BuildParticle(particleEval_t *g, axDrawVert *verts) const override {
		ages.push_back(g->age);
		randoms.push_back(g->random);
		indexes.push_back(g->index);
		for (int i = 0; i < written; i++) {
			std::memset(static_cast<void *>(&verts[i]), 0, sizeof(axDrawVert));
			verts[i].color[0] = 255;
		}
		return written;
	}
	int quads = 1;
	int written = 4;
	mutable std::vector<float> ages;
	mutable std::vector<uint32_t> randoms;
	mutable std::vector<int> indexes;
};

class ParticleEmitTest : public testing::Test {
protected:
	void SetUp() override {
		std::memset(static_cast<void *>(&entity), 0, sizeof(entity));
		std::memset(static_cast<void *>(&view), 0, sizeof(view));
	}
	int Emit(const axRecordingStage &stage, int timeMs) {
		view.time = timeMs;
		verts.assign(static_cast<size_t>(4 * stage.quads * (stage.count > 0 ? stage.count : 1)), axDrawVert());
		return R_EmitParticleStage(&stage, &entity, &view, stage.count, verts.data(), static_cast<int>(verts.size()),
			nullptr, nullptr);
	}

	renderEntity_t entity;
	renderView_t view;
	std::vector<axDrawVert> verts;
};

TEST_F(ParticleEmitTest, BunchingSpreadsTheAgesOverOneLife) {
	axRecordingStage together;
	together.bunching = 0.0f;
	EXPECT_EQ(40, Emit(together, 500));
	ASSERT_EQ(10u, together.ages.size());
	for (float age : together.ages) {
		EXPECT_FLOAT_EQ(0.5f, age);
	}
	axRecordingStage spread;
	spread.bunching = 1.0f;
	Emit(spread, 999);
	// Particle i was born i tenths of a life later.
	ASSERT_EQ(10u, spread.ages.size());
	for (int i = 0; i < 10; i++) {
		EXPECT_NEAR(0.999f - 0.1f * static_cast<float>(i), spread.ages[static_cast<size_t>(i)], 1e-4f) << i;
	}
}

TEST_F(ParticleEmitTest, CyclesAndTheStopTimeEndTheEmission) {
	axRecordingStage once;
	once.cycles = 1.0f;
	once.bunching = 1.0f;
	Emit(once, 1500);
	// The four born latest are still in their first cycle.
	EXPECT_EQ(4u, once.ages.size());
	once.ages.clear();
	EXPECT_EQ(0, Emit(once, 2100));

	// Stop at 2 s, seen at 5 s: a cycle begun before 2000 still shows.
	axRecordingStage stopped;
	stopped.count = 2;
	stopped.bunching = 1.0f;
	stopped.time = 6.0f;
	stopped.cycleMs = 6000;
	entity.shaderParms[8] = 2.0f;
	Emit(stopped, 5000);
	// Particle 0's cycle began at 0, particle 1's (born 3000 later) at 3000.
	ASSERT_EQ(1u, stopped.indexes.size());
	EXPECT_EQ(0, stopped.indexes[0]);
}

TEST_F(ParticleEmitTest, DiversityPicksTheSequenceAndNoLifeOrCountEmitsNothing) {
	axRecordingStage a, b, c;
	entity.shaderParms[5] = 0.25f;
	Emit(a, 300);
	Emit(b, 300);
	entity.shaderParms[5] = 0.5f;
	Emit(c, 300);
	EXPECT_EQ(a.randoms, b.randoms);
	EXPECT_NE(a.randoms, c.randoms);

	axRecordingStage lifeless;
	lifeless.time = 0.0f;
	EXPECT_EQ(0, Emit(lifeless, 300));
	axRecordingStage negative;
	negative.count = -5;
	EXPECT_EQ(0, Emit(negative, 300));
	axRecordingStage noQuads;
	noQuads.quads = 0;
	EXPECT_EQ(0, Emit(noQuads, 300));
	EXPECT_TRUE(lifeless.ages.empty() && negative.ages.empty() && noQuads.ages.empty());
}

TEST_F(ParticleEmitTest, HugeTimesAndSeedsStayDefined) {
	// The cycle's bits above the seed come out of an unsigned product.
	axRecordingStage stage;
	entity.shaderParms[4] = 1e7f;
	entity.shaderParms[5] = 1e9f;
	Emit(stage, 2000000000);
	EXPECT_FALSE(stage.ages.empty());
	entity.shaderParms[4] = -1e7f;
	axRecordingStage early;
	EXPECT_EQ(0, Emit(early, 0));
}

TEST_F(ParticleEmitTest, AShortQuadIsFilledOutAndNothingPassesTheRoomGiven) {
	axRecordingStage six;
	six.quads = 2;
	six.count = 1;
	six.written = 6;
	EXPECT_EQ(8, Emit(six, 300));
	std::vector<int> indexes(12);
	EXPECT_EQ(12, R_ParticleQuadIndexes(8, indexes.data()));
	EXPECT_EQ((std::vector<int>{0, 2, 3, 0, 3, 1, 4, 6, 7, 4, 7, 5}), indexes);
	// The padding is cleared.
	EXPECT_EQ(0, verts[6].color[0]);

	axRecordingStage many;
	many.count = 10;
	view.time = 300;
	std::vector<axDrawVert> room(12);
	EXPECT_EQ(12, R_EmitParticleStage(&many, &entity, &view, 10, room.data(), 12, nullptr, nullptr));
}

}  // namespace
