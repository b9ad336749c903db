// Smoke particle systems: emission, expiry, the pool and the model.
#include <cstring>
#include <memory>
#include <string>

#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "lib/core/Exception.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/game/entities/FxTest.h"

namespace {

const char *const SYSTEMS =
	// 10 particles of 1 s, one every 100 ms of the first second.
	"particle steady { { count 10 material textures/t time 1.0 bunching 1.0 } }\n"
	// All at once.
	"particle burst { { count 5 material textures/t time 0.5 bunching 0 } }\n"
	// More at once than the pool holds.
	"particle flood { { count 12000 material textures/t time 0.5 bunching 0 } }\n"
	// Aimed, with the longest trail a stage may have.
	"particle trails { { count 200 material textures/t time 0.5 bunching 0 orientation aimed 1e10 0.5 } }\n";

// A stage that says it made more vertices than it wrote.
class axOverclaimingStage : public axParticleStage {
public:
	explicit axOverclaimingStage(const axParticleStage &other) : axParticleStage(other) {}
	int BuildParticle(particleEval_t *, axDrawVert *verts) const override {
		std::memset(static_cast<void *>(verts), 0, 4 * sizeof(axDrawVert));
		return 8;
	}
};

class SmokeParticlesTest : public axFxTest {
protected:
	void SetUp() override {
		axFxTest::SetUp();
		AddDecls("particles/test.prt", SYSTEMS);
		pool = std::make_unique<axSmokeParticles>();
		pool->Init();
		gameLocal.time = 1000;
		gameLocal.localClientNum = 0;
		gameLocal.isNewFrame = true;
	}
	void TearDown() override {
		pool->Shutdown();
		pool.reset();
		axFxTest::TearDown();
	}
	const axDeclParticle *System(const char *name) {
		return static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, name, false));
	}
	bool Emit(const char *name, int start) {
		return pool->EmitSmoke(System(name), start, 0.25f, axVec3(1, 2, 3), axMat3::identity);
	}
	// The model built for a view at the time.
	bool Update(int time, bool force = false) {
		renderView_t view;
		std::memset(&view, 0, sizeof(view));
		view.time = time;
		view.forceUpdate = force;
		return pool->UpdateRenderEntity(&pool->RenderEntity(), &view);
	}
	int Verts() const {
		int n = 0;
		const axRenderModel *model = pool->RenderEntity().hModel;
		for (int i = 0; i < model->NumSurfaces(); i++) {
			n += model->Surface(i)->geometry->numVerts;
		}
		return n;
	}

	std::unique_ptr<axSmokeParticles> pool;
};

TEST_F(SmokeParticlesTest, SystemsEmitWhatIsDueAndSayWhenTheyAreDone) {
	EXPECT_NE(pool->RenderEntityHandle(), -1);
	// At its start a steady system emits particle 0 and goes on; each frame
	// emits those due in its last 16 ms.
	EXPECT_TRUE(Emit("steady", 1000));
	EXPECT_EQ(pool->NumActiveSmokes(), 1);
	for (gameLocal.time = 1016; gameLocal.time <= 1316; gameLocal.time += 16) {
		EXPECT_TRUE(Emit("steady", 1000));
	}
	EXPECT_EQ(pool->NumActiveSmokes(), 4);
	for (; gameLocal.time < 1900; gameLocal.time += 16) {
		Emit("steady", 1000);
	}
	gameLocal.time = 1900;
	EXPECT_FALSE(Emit("steady", 1000));
	EXPECT_EQ(pool->NumActiveSmokes(), 10);
	// A burst comes out whole in its first frame, and only then.
	EXPECT_FALSE(Emit("burst", 1900));
	EXPECT_EQ(pool->NumActiveSmokes(), 15);
	gameLocal.time = 1916;
	EXPECT_FALSE(Emit("burst", 1900));
	EXPECT_EQ(pool->NumActiveSmokes(), 15);
	EXPECT_EQ(pool->NumActiveStages(), 2);

	// Nothing is emitted for a start to come, without a local client, or
	// while a frame is run again.
	const struct {
		int start, client;
		bool newFrame;
	} refused[] = {{1917, 0, true}, {1916, -1, true}, {1916, 0, false}};
	for (const auto &r : refused) {
		gameLocal.localClientNum = r.client;
		gameLocal.isNewFrame = r.newFrame;
		EXPECT_FALSE(Emit("burst", r.start));
		EXPECT_EQ(pool->NumActiveSmokes(), 15);
	}
	gameLocal.localClientNum = 0;
	gameLocal.isNewFrame = true;
	EXPECT_FALSE(pool->EmitSmoke(nullptr, 1000, 0.0f, axVec3(0, 0, 0), axMat3::identity));
}

TEST_F(SmokeParticlesTest, ExpiredParticlesGoBackAndEmptyStagesLeaveTheList) {
	Emit("steady", 1000);
	Emit("burst", 1000);
	EXPECT_EQ(pool->NumActiveStages(), 2);
	gameLocal.time = 1500;
	pool->FreeExpiredSmokes();
	// The burst's half second is over; the steady particle lives a second.
	EXPECT_EQ(pool->NumActiveSmokes(), 1);
	EXPECT_EQ(pool->NumActiveStages(), 1);
	// Emitted again, the burst's stage comes after the steady one.
	Emit("burst", 1500);
	EXPECT_EQ(pool->NumActiveStages(), 2);
	gameLocal.time = 2100;
	pool->FreeExpiredSmokes();
	EXPECT_EQ(pool->NumActiveSmokes(), 0);
	EXPECT_EQ(pool->NumActiveStages(), 0);
}

TEST_F(SmokeParticlesTest, APoolRunDryRefusesTheRestUntilParticlesExpire) {
	EXPECT_TRUE(Emit("flood", 1000));
	EXPECT_EQ(pool->NumActiveSmokes(), axSmokeParticles::MAX_SMOKE_PARTICLES);
	EXPECT_EQ(common->printed, "axSmokeParticles::EmitSmoke: no free smokes with 1 active stages\n");
	common->Clear();
	// The caller is told to try again.
	EXPECT_TRUE(Emit("burst", 1000));
	EXPECT_EQ(common->printed, "axSmokeParticles::EmitSmoke: no free smokes with 2 active stages\n");
	gameLocal.time = 1500;
	pool->FreeExpiredSmokes();
	EXPECT_EQ(pool->NumActiveSmokes(), 0);
	common->Clear();
	EXPECT_FALSE(Emit("burst", 1500));
	EXPECT_EQ(pool->NumActiveSmokes(), 5);
	EXPECT_EQ(common->printed, "");
}

TEST_F(SmokeParticlesTest, TheModelIsBuiltOncePerViewTime) {
	Emit("burst", 1000);
	gameLocal.time = 1100;
	ASSERT_TRUE(Update(1100));
	ASSERT_EQ(pool->RenderEntity().hModel->NumSurfaces(), 1);
	const srfTriangles_t *tri = pool->RenderEntity().hModel->Surface(0)->geometry;
	EXPECT_EQ(tri->numVerts, 20);
	EXPECT_EQ(tri->numIndexes, 30);
	EXPECT_EQ(tri->indexes[0], 0);
	EXPECT_EQ(tri->indexes[1], 2);
	EXPECT_EQ(tri->indexes[2], 3);
	EXPECT_EQ(tri->indexes[5], 1);
	// The same time again leaves the model empty, unless forced.
	EXPECT_FALSE(Update(1100));
	EXPECT_EQ(Verts(), 0);
	EXPECT_TRUE(Update(1100, true));
	EXPECT_EQ(Verts(), 20);
	// Past their life the particles go while the model is built.
	gameLocal.time = 1600;
	EXPECT_TRUE(Update(1600));
	EXPECT_EQ(Verts(), 0);
	EXPECT_EQ(pool->NumActiveSmokes(), 0);
	EXPECT_EQ(pool->NumActiveStages(), 0);
	EXPECT_FALSE(pool->UpdateRenderEntity(&pool->RenderEntity(), nullptr));
}

TEST_F(SmokeParticlesTest, AStageThatMiscountsIsStoppedBeforeItWritesPastTheSurface) {
	axDeclParticle *burst = const_cast<axDeclParticle *>(System("burst"));
	axParticleStage *stage = burst->stages[0];
	axOverclaimingStage lying(*stage);
	burst->stages[0] = &lying;
	Emit("burst", 1000);
	std::string error;
	try {
		Update(1100);
	} catch (const axException &e) {
		error = e.GetError();
	}
	burst->stages[0] = stage;
	EXPECT_EQ(error, "axSmokeParticles::UpdateRenderEntity: miscounted verts");
}

TEST_F(SmokeParticlesTest, AStagesSurfaceIsBoundedAndItsParticlesPastThatStillExpire) {
	Emit("trails", 1000);
	ASSERT_EQ(pool->NumActiveSmokes(), 200);
	gameLocal.time = 1100;
	ASSERT_TRUE(Update(1100));
	ASSERT_EQ(pool->RenderEntity().hModel->NumSurfaces(), 1);
	const int quads = System("trails")->stages[0]->QuadsPerParticle();
	EXPECT_EQ(Verts(), 4 * quads * (axSmokeParticles::MAX_SMOKE_STAGE_QUADS / quads));
	gameLocal.time = 1600;
	EXPECT_TRUE(Update(1600));
	EXPECT_EQ(pool->NumActiveSmokes(), 0);
}

}  // namespace
