// Liquid models: their files, refused grids, drops, filters, catching up and flattening.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "renderer/material/Material.h"
#include "renderer/ViewDef.h"
#include "renderer/models/ModelLiquid.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/ModelTest.h"

namespace {

const char *const MODEL_NAME = "models/pool.liquid";

// Keeps one liquid model per test and a view whose time drives it. Tests either call StepWaves
// directly or let SnapshotAt advance the simulation to a time.
class ModelLiquidTest : public ModelTest {
protected:
	void TearDown() override {
		// The model has to go before the base class takes down the systems it was built on.
		model.reset();
		ModelTest::TearDown();
	}

	axRenderModelLiquid *Load(const std::string &text) {
		files.AddFile(MODEL_NAME, text);
		// Each load starts from a new object, so no setting of an earlier file can show through
		// where a key is absent.
		model.reset(new axRenderModelLiquid);
		common->Clear();
		model->InitFromFile(MODEL_NAME);
		return model.get();
	}

	// A snapshot at the view time; the test owns it.
	axRenderModel *SnapshotAt(int time) {
		view.renderView.time = time;
		return model->InstantiateDynamicModel(nullptr, &view, nullptr);
	}

	bool Refused(const char *warning) {
		// Exactly one warning is required, so a refusal that goes on to report a second problem
		// fails here. Only part of the text has to match.
		return model->IsDefaultModel() && common->warnings.size() == 1 &&
			   common->warnings[0].find(warning) != std::string::npos;
	}

	std::unique_ptr<axRenderModelLiquid> model;
	viewDef_t view = {};
};

TEST_F(ModelLiquidTest, AFileOfOnlyVertsXKeepsTheDefaultSizeAndOtherSide) {
	Load("verts_x 16\n");
	ASSERT_FALSE(model->IsDefaultModel());
	EXPECT_EQ(model->GridX(), 16);
	EXPECT_EQ(model->GridY(), 32);
	// A side of n vertices has n - 1 cells, hence 15 for the 16 given and 31 for the default 32.
	EXPECT_FLOAT_EQ(model->CellX(), 8192.0f / 15.0f);
	EXPECT_FLOAT_EQ(model->CellY(), 8192.0f / 31.0f);
	EXPECT_EQ(model->UpdatePeriod(), 33);
	EXPECT_EQ(model->IsDynamicModel(), DM_CONTINUOUS);
	const axBounds bounds = model->Bounds(nullptr);
	EXPECT_FLOAT_EQ(bounds[0].z, -40.0f);
	EXPECT_FLOAT_EQ(bounds[1].x, 8192.0f);
}

TEST_F(ModelLiquidTest, KeysAndValuesAreReadAsTheFileGivesThem) {
	// Values lie on both sides of each limit: 1.9 vertices are refused as 1 is, types run from 1
	// to 3, and rates of 0 and 61 fall just outside the range. Keys match in any letter case, and
	// several pairs may share a line.
	const struct {
		const char *text;
		bool loads;
		const char *warning;
	} cases[] = {
		{"verts_x 1.9", false, "Invalid # of verts.  Using default model."},
		{"verts_y 1", false, "Invalid # of verts.  Using default model."},
		{"liquid_type 0", false, "Invalid liquid_type.  Using default model."},
		{"liquid_type 4", false, "Invalid liquid_type.  Using default model."},
		{"liquid_type 3", true, nullptr},
		{"update_rate 60", true, nullptr},
		{"update_rate 0", false, "Invalid update_rate.  Must be between 0 and 60.  Using default model."},
		{"update_rate 61", false, "Invalid update_rate.  Must be between 0 and 60.  Using default model."},
		{"colour 1", false, "Unknown parameter 'colour'.  Using default model."},
		{"SIZE_X 512 Verts_X 9", true, nullptr},
		{"drop_delay 0.25 shader textures/water/pool", true, nullptr},
	};
	for (const auto &c : cases) {
		Load(c.text);
		if (c.loads) {
			EXPECT_FALSE(model->IsDefaultModel()) << c.text;
			EXPECT_TRUE(common->warnings.empty()) << c.text;
		} else {
			EXPECT_TRUE(Refused(c.warning)) << c.text;
			// A refused model hands out no snapshot, so callers must expect null.
			EXPECT_EQ(model->InstantiateDynamicModel(nullptr, &view, nullptr), nullptr) << c.text;
		}
	}
	// The file counts types from 1 while the model keeps them from 0, so 1 becomes 0 and 3 becomes
	// 2.
	Load("liquid_type 1");
	EXPECT_EQ(model->LiquidType(), 0);
	Load("liquid_type 3");
	EXPECT_EQ(model->LiquidType(), 2);
	Load("update_rate 60");
	// The period is whole milliseconds: 1000 / 60 = 16.67 is cut to 16.
	EXPECT_EQ(model->UpdatePeriod(), 16);
	Load("SIZE_X 512 Verts_X 9");
	EXPECT_FLOAT_EQ(model->CellX(), 64.0f);
	Load("drop_delay 0.25 shader textures/water/pool");
	// The file gives the delay in seconds and the model keeps milliseconds: 0.25 becomes 250.
	EXPECT_EQ(model->DropDelay(), 250);
	EXPECT_STREQ(model->LiquidMaterial()->GetName(), "textures/water/pool");
	// An empty file is valid and leaves all settings at their defaults, unlike a file that cannot
	// be opened, tested next.
	Load("");
	EXPECT_FALSE(model->IsDefaultModel());
	files.files.erase(MODEL_NAME);
	model.reset(new axRenderModelLiquid);
	model->InitFromFile(MODEL_NAME);
	EXPECT_TRUE(model->IsDefaultModel()) << "a file that cannot be opened";
}

TEST_F(ModelLiquidTest, GridsBeyondAnIntAndDropsWiderThanTheGridAreRefused) {
	// A drop covers 2 * radius + 1 vertices, which must fit the shorter side: radius 4 needs 9 and
	// fails on 8, radius 16 needs 33 and fails on the default 32. The vertex limits concern the
	// int range: 36e6 * 60 = 2.16e9 bytes is above 2147483647.
	const struct {
		const char *text;
		const char *warning;
	} cases[] = {
		// 2.5e9 vertices; then 36e6 vertices of 60 bytes; then a grid too narrow
		// for a drop's square and the border rows either side of it.
		{"verts_x 50000 verts_y 50000", "Invalid # of verts.  Using default model."},
		{"verts_x 6000 verts_y 6000", "Invalid # of verts.  Using default model."},
		{"verts_x 3e9 verts_y 3e9", "Invalid # of verts.  Using default model."},
		{"verts_x 8 verts_y 32 drop_radius 4", "Invalid drop_radius.  Using default model."},
		{"drop_radius 16", "Invalid drop_radius.  Using default model."},
		{"drop_radius -1", "Invalid drop_radius.  Using default model."},
	};
	for (const auto &c : cases) {
		Load(c.text);
		EXPECT_TRUE(Refused(c.warning)) << c.text;
		EXPECT_EQ(common->printed, std::string(MODEL_NAME) + ": " + c.warning + "\n") << c.text;
	}
	// The largest radii that fit: 15 needs 31 of 32 vertices, and 4 needs all 9 of 9.
	Load("drop_radius 15");
	EXPECT_FALSE(model->IsDefaultModel());
	Load("verts_x 9 verts_y 9 drop_radius 4");
	EXPECT_FALSE(model->IsDefaultModel());
}

TEST_F(ModelLiquidTest, DropsNearTheBorderNeverTouchTheBorderRows) {
	// The tightest grid for this radius, as the drop's square is as wide as the grid. The 1 ms
	// delay is far below the 33 ms step, so drops keep falling, and the seed fixes where they
	// land.
	Load("verts_x 9 verts_y 9 drop_radius 4 drop_delay 0.001 seed 7");
	ASSERT_FALSE(model->IsDefaultModel());
	for (int step = 0; step < 200; step++) {
		model->StepWaves();
		// Page 1 is the newest page and page 2 the one before. Both must keep zero borders, since
		// the filter reads border heights as neighbours.
		for (int page = 1; page <= 2; page++) {
			for (int i = 0; i < 9; i++) {
				ASSERT_EQ(model->Height(page, i, 0), 0.0f);
				ASSERT_EQ(model->Height(page, i, 8), 0.0f);
				ASSERT_EQ(model->Height(page, 0, i), 0.0f);
				ASSERT_EQ(model->Height(page, 8, i), 0.0f);
			}
		}
	}
	// The drop itself landed inside.
	bool moved = false;
	for (int y = 1; y < 8; y++) {
		for (int x = 1; x < 8; x++) {
			moved |= model->Height(2, x, y) != 0.0f;
		}
	}
	EXPECT_TRUE(moved);
}

TEST_F(ModelLiquidTest, EachFilterMixesTheNeighboursOfTheNewestPageIntoTheOldest) {
	for (int type = 1; type <= 3; type++) {
		// Unequal sides would expose a mix-up of rows and columns. The 1000 second delay keeps
		// further drops away from the step that is measured.
		Load("verts_x 7 verts_y 6 drop_radius 2 drop_delay 1000 density 0.9 liquid_type " + std::to_string(type));
		ASSERT_FALSE(model->IsDefaultModel());
		model->StepWaves();
		model->StepWaves();
		// Both pages are copied first because the next step overwrites the oldest one with its
		// result.
		std::vector<float> newest;
		std::vector<float> oldest;
		for (int y = 0; y < 6; y++) {
			for (int x = 0; x < 7; x++) {
				newest.push_back(model->Height(1, x, y));
				oldest.push_back(model->Height(2, x, y));
			}
		}
		// No drop is due: the step only filters.
		model->StepWaves();
		// Only inner vertices are compared; those on the border lack some of the eight neighbours.
		for (int y = 1; y < 5; y++) {
			for (int x = 1; x < 6; x++) {
				const int i = y * 7 + x;
				// With rows of 7, offsets -8 to -6 are the row above, -1 and +1 the same row, and
				// +6 to +8 the row below.
				const float s = newest[i - 8] + newest[i - 7] + newest[i - 6] + newest[i - 1] + newest[i + 1] +
								newest[i + 6] + newest[i + 7] + newest[i + 8];
				const float m = newest[i];
				const float o = oldest[i];
				// Types 1 and 2 subtract the oldest height, which carries the wave on; type 3 is a
				// damped mean of nine. If all heights are h, each gives 0.9 * h, for example type
				// 2: 0.9 * (8h / 4 - h).
				const float want = type == 1   ? 0.9f * ((s + m) * (2.0f / 9.0f) - o)
								   : type == 2 ? 0.9f * (s * 0.25f - o)
											   : (s + m) * (0.9f * (1.0f / 9.0f));
				EXPECT_FLOAT_EQ(model->Height(1, x, y), want) << type << " " << x << " " << y;
				// The former newest page becomes page 2 unchanged, so a step swaps the pages'
				// roles.
				EXPECT_EQ(model->Height(2, x, y), m);
			}
		}
	}
}

TEST_F(ModelLiquidTest, AViewFarAheadCatchesUpByFiveStepsAndForgetsTheRest) {
	Load("verts_x 8 verts_y 8 drop_radius 2");
	// 10000 / 33 gives 303 whole periods, and 303 * 33 = 9999. Five of them are simulated and the
	// other 298 only move the clock.
	axRenderModel *snapshot = SnapshotAt(10000);
	ASSERT_NE(snapshot, nullptr);
	// 298 periods skipped, 5 stepped: 1 ms behind the view.
	EXPECT_EQ(model->Time(), 9999);
	ASSERT_EQ(snapshot->NumSurfaces(), 1);
	const srfTriangles_t *first = snapshot->Surface(0)->geometry;
	ASSERT_EQ(first->numVerts, 64);
	// Vertices are stored row by row, so column 3 of row 3 on a grid 8 wide is number 27.
	const int k = 3 * 8 + 3;
	// The view is 1 ms into a 33 ms period, so the newest page counts for 1/33 and the previous
	// page for 32/33.
	EXPECT_FLOAT_EQ(first->verts[k].xyz.z,
		model->Height(1, 3, 3) * (1.0f / 33.0f) + model->Height(2, 3, 3) * (32.0f / 33.0f));

	// The same view time again: no step, the same heights.
	axRenderModel *again = SnapshotAt(10000);
	EXPECT_EQ(model->Time(), 9999);
	const srfTriangles_t *second = again->Surface(0)->geometry;
	for (int i = 0; i < 64; i++) {
		EXPECT_EQ(second->verts[i].xyz, first->verts[i].xyz);
	}
	// Compares the pointers, not the contents: both snapshots use one index array.
	EXPECT_EQ(second->indexes, first->indexes) << "the topology is shared";
	delete snapshot;
	delete again;

	// A view before the simulation steps nothing and blends below 0.
	axRenderModel *before = SnapshotAt(5000);
	EXPECT_EQ(model->Time(), 9999);
	delete before;
}

TEST_F(ModelLiquidTest, FlatteningLowersTheNewestHeightsUnderTheBox) {
	// Size 8 with 9 vertices makes cells 1 unit wide, so grid numbers and positions agree and the
	// box from 0 to 100 covers the whole grid.
	Load("verts_x 9 verts_y 9 drop_radius 3 size_x 8 size_y 8 seed 3");
	for (int i = 0; i < 3; i++) {
		model->StepWaves();
	}
	float highest = 0.0f;
	for (int y = 1; y < 8; y++) {
		for (int x = 1; x < 8; x++) {
			highest = std::max(highest, model->Height(1, x, y));
		}
	}
	// Without a height above 0 the check after the flattening could pass with nothing lowered.
	ASSERT_GT(highest, 0.0f);
	model->FlattenUnderBounds(axBounds(axVec3(0, 0, -0.001f), axVec3(100, 100, 1)));
	for (int y = 1; y < 8; y++) {
		for (int x = 1; x < 8; x++) {
			EXPECT_LE(model->Height(1, x, y), -0.001f + 1e-6f) << x << " " << y;
		}
	}
	// A box beside the grid changes nothing.
	model->FlattenUnderBounds(axBounds(axVec3(-100, -100, -50), axVec3(-10, -10, 1)));
}

}  // namespace
