// MD3 models: loading, surface names, limits, damaged files, frames, bounds and instances.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "lib/core/Exception.h"
#include "renderer/material/Material.h"
#include "renderer/RenderParms.h"
#include "renderer/models/ModelMD3.h"
#include "renderer/trisurf/TriSurf.h"
#include "tests/renderer/models/ModelTest.h"
#include "tests/support/Md3Writer.h"

namespace {

const char *const MODEL_NAME = "models/sample.md3";

// Keeps one MD3 model and one entity per test. Load reads bytes into a new model, and Snapshot
// builds the drawable model for the entity, whose shader parameters choose the frames.
class ModelMD3Test : public ModelTest {
protected:
	void SetUp() override {
		ModelTest::SetUp();
		entity = renderEntity_t{};
		// Value initialisation leaves the axis all zero, which is no valid rotation, so it is set
		// to the identity.
		entity.axis.Identity();
	}
	void TearDown() override {
		// The model is freed while the systems set up by the base class still exist.
		model.reset();
		ModelTest::TearDown();
	}

	// A fresh model read from the bytes.
	axRenderModelMD3 *Load(const std::string &bytes) {
		files.AddFile(MODEL_NAME, bytes);
		model.reset(new axRenderModelMD3);
		// Drops messages of earlier loads, so the tests can check exact counts and texts for this
		// one.
		common->Clear();
		model->InitFromFile(MODEL_NAME);
		return model.get();
	}

	// The snapshot for the entity; the test owns it.
	axRenderModel *Snapshot() { return model->InstantiateDynamicModel(&entity, nullptr, nullptr); }

	std::unique_ptr<axRenderModelMD3> model;
	renderEntity_t entity;
};

TEST_F(ModelMD3Test, TheSampleLoadsItsFramesSurfacesAndSharedMaterial) {
	Load(WriteMd3(SampleMd3()));
	ASSERT_TRUE(model->HasFileData());
	EXPECT_EQ(model->IsDynamicModel(), DM_CACHED);
	ASSERT_EQ(model->NumMD3Surfaces(), 2);
	EXPECT_EQ(model->NumShaders(), 1) << "both surfaces name the same material";
	EXPECT_EQ(model->MD3Surface(0).shaderIndex, 0);
	EXPECT_EQ(model->MD3Surface(1).shaderIndex, 0);
	EXPECT_EQ(model->MD3Surface(0).numVerts, 4);
	EXPECT_EQ(model->MD3Surface(0).indexes.Num(), 6);
	EXPECT_TRUE(common->printed.empty()) << common->printed;
	EXPECT_TRUE(common->warnings.empty());
}

TEST_F(ModelMD3Test, SurfaceNamesAreLowerCasedAndLoseATrailingUnderscoreAndCharacter) {
	// The last two characters go when the first of them is an underscore, as with Head_1. An
	// underscore further forward stays, as in Arm_Left, and the two-character _x is kept whole,
	// since cutting it would leave nothing.
	const struct {
		const char *written;
		const char *kept;
	} cases[] = {{"Head_1", "head"}, {"a_b", "a"}, {"ab", "ab"}, {"_x", "_x"}, {"Arm_Left", "arm_left"}};
	for (const auto &c : cases) {
		axMd3Desc desc = SampleMd3();
		desc.surfaces[0].name = c.written;
		Load(WriteMd3(desc));
		ASSERT_TRUE(model->HasFileData()) << c.written;
		EXPECT_STREQ(model->MD3Surface(0).name.Text(), c.kept) << c.written;
	}
}

TEST_F(ModelMD3Test, NamesFillingTheirWholeFieldStayWithinIt) {
	axMd3Desc desc = SampleMd3();
	// 64 characters fill the field and leave no room for a closing zero, so reading up to a zero
	// would run into the next field. The material name is 9 + 55 = 64 long for the same reason.
	desc.surfaces[0].name = std::string(64, 'N');
	desc.surfaces[0].shaders[0] = "textures/" + std::string(55, 'm');
	Load(WriteMd3(desc));
	ASSERT_TRUE(model->HasFileData());
	EXPECT_EQ(std::string(model->MD3Surface(0).name.Text()), std::string(64, 'n'));
	axRenderModel *snapshot = Snapshot();
	ASSERT_NE(snapshot->Surface(0)->material, nullptr);
	EXPECT_EQ(std::string(snapshot->Surface(0)->material->GetName()), "textures/" + std::string(55, 'm'));
	delete snapshot;
}

TEST_F(ModelMD3Test, ASurfaceWithoutAShaderRecordHasNoMaterial) {
	axMd3Desc desc = SampleMd3();
	desc.surfaces[1].shaders.clear();
	Load(WriteMd3(desc));
	ASSERT_TRUE(model->HasFileData());
	// -1 marks a surface without a material. It must not be used as an index into the shaders.
	EXPECT_EQ(model->MD3Surface(1).shaderIndex, -1);
	axRenderModel *snapshot = Snapshot();
	// The surface still appears in the snapshot, with a null material, so surface numbers stay
	// those of the file.
	ASSERT_EQ(snapshot->NumSurfaces(), 2);
	EXPECT_NE(snapshot->Surface(0)->material, nullptr);
	EXPECT_EQ(snapshot->Surface(1)->material, nullptr);
	delete snapshot;
}

// One square surface of the vertex and triangle counts.
std::string SurfaceOf(int numVerts, int numTris) {
	axMd3Desc desc;
	// One frame is the least a file may have, since a file without frames is refused.
	desc.frames.push_back({{0, 0, 0}, {1, 1, 1}});
	axMd3Desc::surface_t s;
	s.name = "big";
	s.shaders.push_back("textures/md3/skin");
	s.numVerts = numVerts;
	for (int i = 0; i < numTris; i++) {
		for (int k = 0; k < 3; k++) {
			// Wrapping by the vertex count keeps each index in range, whatever the number of
			// triangles, so the limit on counts is what the tests meet and not a bad index.
			s.tris.push_back((i + k) % numVerts);
		}
	}
	desc.surfaces.push_back(s);
	return WriteMd3(desc);
}

TEST_F(ModelMD3Test, ASurfaceOfAThousandVertsAndTwoThousandTrianglesIsTheLargest) {
	// Exactly 1000 vertices and 2000 triangles must still load; the cases below exceed one limit
	// by a single unit each.
	Load(SurfaceOf(1000, 2000));
	EXPECT_TRUE(model->HasFileData());
	const struct {
		int verts;
		int tris;
		const char *error;
	} limits[] = {
		{1001, 10, "InitFromFile: models/sample.md3 has more than 1000 verts on a surface (1001)"},
		{10, 2001, "InitFromFile: models/sample.md3 has more than 2000 triangles on a surface (2001)"},
	};
	// The file is replaced and read by the same model, not through Load, which would make a new
	// one. So the first refusal has the data of the large surface to throw away.
	for (const auto &limit : limits) {
		files.AddFile(MODEL_NAME, SurfaceOf(limit.verts, limit.tris));
		common->Clear();
		EXPECT_THROW(model->InitFromFile(MODEL_NAME), axException);
		ASSERT_EQ(common->errors.size(), 1u);
		EXPECT_EQ(common->errors[0], limit.error);
		EXPECT_FALSE(model->HasFileData()) << "the earlier load's data is gone too";
	}
	// Three times a count near 2^31 wraps to a small number: the count
	// itself is what is compared.
	std::string huge = SurfaceOf(4, 2);
	// 0x55555556 is 1431655766, and three times that is 2^32 + 2, which wraps to 2 in 32 bits. A
	// check on the number of indexes would let it pass. The offset skips the header and the single
	// frame to reach the first surface.
	SetMd3Long(huge, MD3_HEADER_BYTES + MD3_FRAME_BYTES + MD3_SURFACE_NUM_TRIANGLES, 0x55555556);
	files.AddFile(MODEL_NAME, huge);
	common->Clear();
	EXPECT_THROW(model->InitFromFile(MODEL_NAME), axException);
	ASSERT_EQ(common->errors.size(), 1u);
	EXPECT_EQ(common->errors[0], "InitFromFile: models/sample.md3 has more than 2000 triangles on a surface (1431655766)");
}

TEST_F(ModelMD3Test, WrongVersionsFramelessAndShortFilesKeepNoData) {
	axMd3Desc desc = SampleMd3();
	desc.version = 16;
	Load(WriteMd3(desc));
	EXPECT_FALSE(model->HasFileData());
	// A wrong version is a warning, not an error: InitFromFile returns normally and the model
	// simply has no data.
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "InitFromFile: models/sample.md3 has wrong version (16 should be 15)");

	desc = SampleMd3();
	desc.frames.clear();
	Load(WriteMd3(desc));
	EXPECT_FALSE(model->HasFileData());
	ASSERT_EQ(common->warnings.size(), 1u);
	EXPECT_EQ(common->warnings[0], "InitFromFile: models/sample.md3 has no frames");

	// A file of nothing but the header is dropped silently, with neither a warning nor a printed
	// line.
	Load(WriteMd3(SampleMd3()).substr(0, MD3_HEADER_BYTES));
	EXPECT_FALSE(model->HasFileData());
	EXPECT_TRUE(common->warnings.empty());
	EXPECT_TRUE(common->printed.empty());

	// A model without data answers the box of 10 and an empty snapshot.
	entity.shaderParms[7] = 1.0f;
	const axBounds box = model->Bounds(&entity);
	EXPECT_EQ(box[0], axVec3(-10, -10, -10));
	EXPECT_EQ(box[1], axVec3(10, 10, 10));
	// The snapshot is empty but not null, so it still has to be deleted.
	axRenderModel *snapshot = Snapshot();
	EXPECT_EQ(snapshot->NumSurfaces(), 0);
	delete snapshot;
}

// The surface header of the sample's first surface.
const int SURFACE0 = MD3_HEADER_BYTES + 3 * MD3_FRAME_BYTES;

TEST_F(ModelMD3Test, DamagedFilesAreRefusedWithTheirReasonAndKeepNoData) {
	const std::string good = WriteMd3(SampleMd3());
	const int size = static_cast<int>(good.size());
	// A surface's offsets count from its own header, so the second surface starts at the first
	// one's position plus its end offset.
	const int surface1 = SURFACE0 + Md3Long(good, SURFACE0 + MD3_SURFACE_OFS_END);
	// Each case spoils one thing in a good file and names the reason expected. The sample has 2
	// surfaces and 3 frames, so a surface count of 3 asks for one header too many and a surface
	// frame count of 2 is one too few. Very large counts such as 1 << 30 frames test that sizes
	// are not multiplied into a wrapped number, and negative offsets that nothing is read before
	// the file's start.
	const struct {
		const char *reason;
		std::function<void(std::string &)> damage;
	} cases[] = {
		{"end offset beyond the file", [&](std::string &f) { SetMd3Long(f, MD3_HEADER_OFS_END, size + 1); }},
		{"end offset beyond the file", [&](std::string &f) { f.resize(static_cast<size_t>(size - 1)); }},
		{"header outside the block", [](std::string &f) { SetMd3Long(f, MD3_HEADER_OFS_END, 100); }},
		{"frames outside the block", [&](std::string &f) { SetMd3Long(f, MD3_HEADER_OFS_FRAMES, size - 100); }},
		{"frames outside the block", [](std::string &f) { SetMd3Long(f, MD3_HEADER_OFS_FRAMES, -56); }},
		{"tags outside the block", [](std::string &f) { SetMd3Long(f, MD3_HEADER_NUM_TAGS, 1000); }},
		{"negative count", [](std::string &f) { SetMd3Long(f, MD3_HEADER_NUM_SURFACES, -1); }},
		{"negative count", [](std::string &f) { SetMd3Long(f, MD3_HEADER_NUM_TAGS, -2); }},
		{"surface header outside the block", [](std::string &f) { SetMd3Long(f, MD3_HEADER_NUM_SURFACES, 3); }},
		{"surface header outside the block",
			[&](std::string &f) { SetMd3Long(f, MD3_HEADER_OFS_SURFACES, size - 50); }},
		{"surface header outside the block",
			[&](std::string &f) { SetMd3Long(f, SURFACE0 + MD3_SURFACE_OFS_END, size); }},
		{"negative surface count", [](std::string &f) { SetMd3Long(f, SURFACE0 + MD3_SURFACE_NUM_VERTS, -1); }},
		{"negative surface count",
			[&](std::string &f) { SetMd3Long(f, surface1 + MD3_SURFACE_NUM_SHADERS, -1); }},
		{"surface frame count below the header's",
			[](std::string &f) { SetMd3Long(f, SURFACE0 + MD3_SURFACE_NUM_FRAMES, 2); }},
		{"surface shaders outside the block",
			[](std::string &f) { SetMd3Long(f, SURFACE0 + MD3_SURFACE_NUM_SHADERS, 1000); }},
		{"surface triangles outside the block",
			[](std::string &f) { SetMd3Long(f, SURFACE0 + MD3_SURFACE_OFS_TRIANGLES, 100000); }},
		{"surface texture coordinates outside the block",
			[](std::string &f) { SetMd3Long(f, SURFACE0 + MD3_SURFACE_OFS_ST, -SURFACE0 - 8); }},
		{"surface vertices outside the block",
			[&](std::string &f) { SetMd3Long(f, surface1 + MD3_SURFACE_NUM_FRAMES, 1 << 30); }},
		{"triangle vertex number out of range",
			[&](std::string &f) {
				// 8 bytes into the triangles is the third index of the first one. The surface has
				// 4 vertices, numbered 0 to 3, so 4 is the first number out of range.
				SetMd3Long(f, SURFACE0 + Md3Long(f, SURFACE0 + MD3_SURFACE_OFS_TRIANGLES) + 8, 4);
			}},
		{"triangle vertex number out of range",
			[&](std::string &f) { SetMd3Long(f, surface1 + Md3Long(f, surface1 + MD3_SURFACE_OFS_TRIANGLES), -1); }},
		{"surface end offset inside its header",
			[](std::string &f) { SetMd3Long(f, SURFACE0 + MD3_SURFACE_OFS_END, 0); }},
		{"surface end offset inside its header",
			[](std::string &f) { SetMd3Long(f, SURFACE0 + MD3_SURFACE_OFS_END, -SURFACE0); }},
	};
	for (const auto &c : cases) {
		// The damage is done in place, so each case needs its own copy of the good bytes.
		std::string damaged = good;
		c.damage(damaged);
		// A load that worked first: the refusal must throw its data away.
		Load(good);
		ASSERT_TRUE(model->HasFileData());
		files.AddFile(MODEL_NAME, damaged);
		common->Clear();
		model->InitFromFile(MODEL_NAME);
		EXPECT_FALSE(model->HasFileData()) << c.reason;
		// Damage is reported as one printed line and not raised as an error, unlike the limits on
		// vertices and triangles, which throw.
		EXPECT_EQ(common->printed, std::string("InitFromFile: models/sample.md3 is damaged: ") + c.reason + "\n");
		EXPECT_TRUE(common->errors.empty()) << c.reason;
	}
}

TEST_F(ModelMD3Test, FramesComeFromShaderParmsAndBlendByTheBackLerp) {
	Load(WriteMd3(SampleMd3()));
	// Positions are stored as whole numbers in steps of 1/64, so 2048 stands for a height of 32.
	const float unit = 1.0f / 64.0f;
	// Frame 2 lies 2048 units of 1/64 up.
	const struct {
		// The frame's fraction is cut off: 2.9 shows frame 2 and does not blend towards a next
		// one. Not a number gives frame 0.
		float frame;
		float oldFrame;
		// The weight of the old frame, with the rest going to the current one. 0.25 between frames
		// 1 and 2 gives (256 + 1536) / 64 = 28, and 1 shows the old frame alone.
		float backLerp;
		float z;
	} cases[] = {
		{2.9f, 0.0f, 0.0f, 2048 * unit},
		{2.0f, 1.0f, 0.25f, (0.25f * 1024 + 0.75f * 2048) * unit},
		{1.0f, 2.0f, 1.0f, 2048 * unit},
		// Out of the file: clamped into the surface's frames.
		{5.0f, 0.0f, 0.0f, 2048 * unit},
		{-3.0f, 0.0f, 0.0f, 0.0f},
		{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f},
		{1e30f, -1e30f, 0.5f, 1024 * unit},
	};
	for (const auto &c : cases) {
		// Parameters 7, 8 and 9 carry the frame, the old frame and the back lerp.
		entity.shaderParms[7] = c.frame;
		entity.shaderParms[8] = c.oldFrame;
		entity.shaderParms[9] = c.backLerp;
		axRenderModel *snapshot = Snapshot();
		ASSERT_EQ(snapshot->NumSurfaces(), 2);
		const srfTriangles_t *head = snapshot->Surface(0)->geometry;
		ASSERT_EQ(head->numVerts, 4);
		// All frames agree in x, here 512 / 64 = 8, so only the height changes with the frame.
		EXPECT_FLOAT_EQ(head->verts[2].xyz.x, 512 * unit);
		EXPECT_FLOAT_EQ(head->verts[2].xyz.z, c.z) << c.frame << " " << c.oldFrame << " " << c.backLerp;
		EXPECT_EQ(head->verts[2].st, axVec2(1, 1));
		delete snapshot;
	}
}

TEST_F(ModelMD3Test, BoundsAreTheFramesBoxClampedIntoTheFileAndTenWithoutAnEntity) {
	Load(WriteMd3(SampleMd3()));
	// Without an entity no frame is known, so the answer is the same box of 10 that a model
	// without data gives.
	const axBounds none = model->Bounds(nullptr);
	EXPECT_EQ(none[0], axVec3(-10, -10, -10));
	EXPECT_EQ(none[1], axVec3(10, 10, 10));
	const struct {
		float parm;
		// The sample's box rises by 16 with each frame and is 4 high. 1.7 is cut to frame 1,
		// giving 16, while 9 is clamped to frame 2, giving 32.
		float bottom;
	} cases[] = {{0.0f, 0.0f}, {1.7f, 16.0f}, {2.0f, 32.0f}, {9.0f, 32.0f}, {-1.0f, 0.0f}};
	for (const auto &c : cases) {
		entity.shaderParms[7] = c.parm;
		const axBounds box = model->Bounds(&entity);
		EXPECT_EQ(box[0], axVec3(-8, -8, c.bottom)) << c.parm;
		EXPECT_EQ(box[1], axVec3(8, 8, c.bottom + 4)) << c.parm;
	}
}

TEST_F(ModelMD3Test, EveryInstantiationDeletesTheCachedModelAndNumbersItsSurfacesInFileOrder) {
	Load(WriteMd3(SampleMd3()));
	// Ownership of this snapshot passes to the next instantiation, so the test must neither use
	// nor delete it afterwards.
	axRenderModel *first = Snapshot();
	// The first snapshot handed back is deleted (the leak check sees it).
	axRenderModel *second = model->InstantiateDynamicModel(&entity, nullptr, first);
	ASSERT_NE(second, nullptr);
	ASSERT_EQ(second->NumSurfaces(), 2);
	// surfaceNum is the position in the file, so it can lead from a snapshot's surface back to the
	// model's.
	for (int i = 0; i < 2; i++) {
		EXPECT_EQ(second->Surface(i)->surfaceNum, i);
	}
	const srfTriangles_t *body = second->Surface(1)->geometry;
	EXPECT_EQ(body->numIndexes, 3);
	EXPECT_EQ(body->indexes[1], 1);
	// The snapshot's bounds come from frame 0, as the entity's parameters are zero: x starts at -8
	// and z ends at 4.
	const axBounds bounds = second->Bounds(nullptr);
	EXPECT_FLOAT_EQ(bounds[0].x, -8.0f);
	EXPECT_FLOAT_EQ(bounds[1].z, 4.0f);
	delete second;
}

TEST_F(ModelMD3Test, TheManagerMakesMD3AndLiquidModelsByExtension) {
	files.AddFile("models/a.md3", WriteMd3(SampleMd3()));
	// Radius 1 needs 3 vertices a side, so it fits this grid of 4; the default radius is not
	// relied on.
	files.AddFile("models/b.liquid", "verts_x 4 verts_y 4 drop_radius 1\n");
	axRenderModel *md3 = renderModelManager->FindModel("models/a.md3");
	axRenderModel *liquid = renderModelManager->FindModel("models/b.liquid");
	ASSERT_NE(md3, nullptr);
	ASSERT_NE(liquid, nullptr);
	EXPECT_EQ(md3->IsDynamicModel(), DM_CACHED);
	EXPECT_EQ(liquid->IsDynamicModel(), DM_CONTINUOUS);
	EXPECT_FALSE(md3->IsDefaultModel());
	EXPECT_FALSE(liquid->IsDefaultModel());
	// A file refused by an error stays listed without data, for a reload
	// to read again.
	files.AddFile("models/big.md3", SurfaceOf(1001, 3));
	// The exception leaves FindModel before it can return a model, so the listed one has to be
	// fetched through CheckModel.
	EXPECT_THROW(renderModelManager->FindModel("models/big.md3"), axException);
	axRenderModel *big = renderModelManager->CheckModel("models/big.md3");
	ASSERT_NE(big, nullptr);
	// The cast relies on the manager having made an axRenderModelMD3 for the md3 extension.
	EXPECT_FALSE(static_cast<axRenderModelMD3 *>(big)->HasFileData());
	// The listing's 4 and 2 are the head's vertices and triangles, its 6 indexes divided by 3, and
	// the 3 equals the sample's frame count.
	EXPECT_NE(Printed("printModel models/a.md3").find(" 4     2     3 head textures/md3/skin"), std::string::npos)
		<< Printed("printModel models/a.md3");
}

}  // namespace
