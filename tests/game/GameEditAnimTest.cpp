// The editing interface's lookups of class models and animations, the posed
// copies of a class's model, and the posed mesh of a figure declaration.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/decl/DeclAF.h"
#include "framework/decl/DeclManager.h"
#include "framework/services/GameEdit.h"
#include "game/anim/Anim.h"
#include "game/anim/AnimManager.h"
#include "game/anim/DeclModelDef.h"
#include "game/anim/MD5Anim.h"
#include "lib/core/Dict.h"
#include "lib/math/Angles.h"
#include "lib/math/JointTransform.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderParms.h"
#include "renderer/models/Model.h"
#include "tests/game/anim/AnimTest.h"

namespace {

// Checks what gameEdit returns against the same models, animations and poses reached directly
// through the declarations, the model manager and joint math. Each of the two fixtures puts small
// text declarations into the in-memory file system, and the tests then ask by class name or by a
// dictionary of arguments. Posed meshes are compared by their bounds. A mesh that gameEdit creates
// belongs to the test, which frees it, while a model that is looked up is left alone.
const char CLASSES[] = "entityDef figure_class { \"model\" \"figure\" \"skin\" \"\" }\n"
					   "entityDef plain_class { \"model\" \"" FIGURE_MESH "\" \"anim stroll\" \"models/test/walk.md5anim\" }\n"
					   "entityDef missing_class { \"model\" \"models/test/none.md5mesh\" }\n";

class GameEditAnimLookupTest : public axAnimTest {
protected:
	const axDeclModelDef *Start() {
		// The class file goes in before Figure(), the last step before classes are looked up, so
		// each test calls Start() first.
		files.AddFile("def/classes.def", CLASSES);
		return Figure();
	}
	static const axDict *Class(const char *name) { return gameEdit->FindEntityDefDict(name, false); }
	// The model of the class's anim posed at the time, as a tool would make it.
	static axBounds PosedBounds(axRenderModel *model, const axMD5Anim *anim, int time, const axVec3 &offset) {
		renderEntity_t ent;
		std::memset(&ent, 0, sizeof(ent));
		// Zeroed bounds would be a point at the origin, so they are cleared separately after the
		// memset.
		ent.bounds.Clear();
		ent.numJoints = model->NumJoints();
		// The entity only borrows this array, which has to live until the posed model has been
		// made from it.
		std::unique_ptr<axJointMat[]> joints(new axJointMat[ent.numJoints]);
		ent.joints = joints.get();
		gameEdit->ANIM_CreateAnimFrame(model, anim, ent.numJoints, ent.joints, time, offset, false);
		std::unique_ptr<axRenderModel> posed(model->InstantiateDynamicModel(&ent, nullptr, nullptr));
		return posed->Bounds();
	}
	static axBounds MeshBounds(axRenderModel *mesh) {
		// Ownership is taken before the check, so the mesh is freed on return. A null mesh fails
		// the check and gives default bounds instead of being dereferenced.
		std::unique_ptr<axRenderModel> owned(mesh);
		EXPECT_NE(mesh, nullptr);
		return mesh ? mesh->Bounds() : axBounds();
	}
};

TEST_F(GameEditAnimLookupTest, ModelsAnimsAndNamesOfClassesAndTheirEmptyResults) {
	const axDeclModelDef *def = Start();
	axRenderModel *mesh = renderModelManager->FindModel(FIGURE_MESH);
	EXPECT_EQ(gameEdit->ANIM_GetModelFromEntityDef("figure_class"), def->ModelHandle());
	EXPECT_EQ(gameEdit->ANIM_GetModelFromEntityDef("plain_class"), mesh) << "a plain render model";
	EXPECT_EQ(gameEdit->ANIM_GetModelFromEntityDef("missing_class"), nullptr) << "the default model is none";
	EXPECT_EQ(gameEdit->ANIM_GetModelFromEntityDef("no_class"), nullptr);
	EXPECT_EQ(gameEdit->ANIM_GetModelFromName("figure"), def->ModelHandle());
	// The path is the one missing_class names: asked for by name it gives the default model, where
	// the class lookup above gave null.
	const axRenderModel *missing = gameEdit->ANIM_GetModelFromName("models/test/none.md5mesh");
	ASSERT_NE(missing, nullptr);
	EXPECT_TRUE(missing->IsDefaultModel()) << "whatever the manager gives";

	// The offset comes from the model definition, so a class with a plain mesh, or no class at
	// all, has none.
	EXPECT_EQ(gameEdit->ANIM_GetModelOffsetFromEntityDef("figure_class"), axVec3(1, 2, 3));
	EXPECT_EQ(gameEdit->ANIM_GetModelOffsetFromEntityDef("plain_class"), axVec3(0, 0, 0));
	EXPECT_EQ(gameEdit->ANIM_GetModelOffsetFromEntityDef("no_class"), axVec3(0, 0, 0));

	const axMD5Anim *run = def->GetAnim(5)->MD5Anim(0);
	EXPECT_EQ(gameEdit->ANIM_GetAnimFromEntityDef("figure_class", "run"), run);
	EXPECT_EQ(gameEdit->ANIM_GetAnimFromEntityDef("figure_class", "swim"), nullptr);
	EXPECT_EQ(gameEdit->ANIM_GetAnimFromEntityDef("plain_class", "stroll"), nullptr) << "no model definition";
	EXPECT_EQ(gameEdit->ANIM_GetAnimFromEntityDef("no_class", "run"), nullptr);
	EXPECT_EQ(gameEdit->ANIM_GetAnim("models/test/run.md5anim"), run) << "the cached load";

	EXPECT_EQ(gameEdit->ANIM_GetNumAnimsFromEntityDef(Class("figure_class")), 6);
	EXPECT_EQ(gameEdit->ANIM_GetNumAnimsFromEntityDef(Class("plain_class")), 0);
	const struct {
		// The count of 6 above includes number 0, which names no animation: 1 to 5 are the usable
		// numbers, and 6 is already past the end.
		int num;
		const char *name;
	} names[] = {{5, "run"}, {1, "idle"}, {0, ""}, {6, ""}, {-1, ""}};
	for (const auto &n : names) {
		EXPECT_STREQ(gameEdit->ANIM_GetAnimNameFromEntityDef(Class("figure_class"), n.num), n.name) << n.num;
	}
	EXPECT_STREQ(gameEdit->ANIM_GetAnimNameFromEntityDef(Class("plain_class"), 1), "");

	// The length spans the gaps between frames: 16 frames have 15 gaps, and 15 * 1000 / 24 is 625
	// ms.
	EXPECT_EQ(gameEdit->ANIM_GetLength(run), 625);
	EXPECT_EQ(gameEdit->ANIM_GetNumFrames(run), 16);
	EXPECT_EQ(gameEdit->ANIM_GetLength(nullptr), 0);
	EXPECT_EQ(gameEdit->ANIM_GetNumFrames(nullptr), 0);
}

// A frame counts 1000/24 ms from the anim's start (frame 12 is 500 ms, not
// the frame before it); without a model definition the anim's file comes
// from the class's "anim <name>" key unless the name is a file itself.
TEST_F(GameEditAnimLookupTest, AMeshForAnAnimIsPosedAtItsFrameOf24ASecond) {
	const axDeclModelDef *def = Start();
	axRenderModel *model = def->ModelHandle();
	const axMD5Anim *walk = def->GetAnim(2)->MD5Anim(0);
	// The offset has to be the one figure_class gets from its model definition, or the bounds
	// would be shifted against the created mesh.
	const axBounds at500 = PosedBounds(model, walk, 500, axVec3(1, 2, 3));
	EXPECT_TRUE(MeshBounds(gameEdit->ANIM_CreateMeshForAnim(model, "figure_class", "walk", 12, false)).Compare(at500, 1e-3f));
	// Frame 11 begins at 11 * 1000 / 24, or 458 ms. Its bounds must differ by more than the
	// tolerance, or the match above could not tell frame 12 from the one before it.
	EXPECT_FALSE(PosedBounds(model, walk, 458, axVec3(1, 2, 3)).Compare(at500, 1e-3f)) << "the frames differ";

	// plain_class has no model definition and so no offset, which calls for a second reference
	// posed at zero. Both calls below reach the same walk file, one through the "anim stroll" key
	// and one by its path.
	const axBounds plain500 = PosedBounds(model, walk, 500, axVec3(0, 0, 0));
	EXPECT_TRUE(MeshBounds(gameEdit->ANIM_CreateMeshForAnim(model, "plain_class", "stroll", 12, false)).Compare(plain500, 1e-3f));
	EXPECT_TRUE(MeshBounds(gameEdit->ANIM_CreateMeshForAnim(model, "plain_class", "models/test/walk.md5anim", 12, false))
					.Compare(plain500, 1e-3f));

	// Each row spoils one input: no model, the default model, an unknown class, an animation the
	// definition lacks, and a name that is neither a key of the class nor a file.
	const struct {
		axRenderModel *model;
		const char *classname, *anim;
	} nothing[] = {
		{nullptr, "figure_class", "walk"},
		{renderModelManager->DefaultModel(), "figure_class", "walk"},
		{model, "no_class", "walk"},
		{model, "figure_class", "swim"},
		{model, "plain_class", "amble"},
	};
	for (const auto &n : nothing) {
		EXPECT_EQ(gameEdit->ANIM_CreateMeshForAnim(n.model, n.classname, n.anim, 1, false), nullptr)
			<< n.classname << " " << n.anim;
	}
}

// A figure of two bodies over the test skeleton, posed on its "af_pose"; a
// third body names a joint the model lacks.
const char POSED_DEFS[] = "model posed { mesh " FIGURE_MESH " anim af_pose models/test/run.md5anim }\n"
						  "model unposed { mesh " FIGURE_MESH " anim idle models/test/idle.md5anim }\n";
// "base" sits on the joint "origin" and is the body that moves the whole mesh; "head" sits on
// "neck" and poses only that joint and those below it.
const char POSED_AF[] =
	"articulatedFigure posed {\n"
	" settings { model \"posed\" }\n"
	" body \"base\" { joint \"origin\" mod orientation model box( ( -4, -4, -4 ), ( 4, 4, 4 ) ) origin joint( \"hips\" ) density 0.2 }\n"
	" body \"head\" { joint \"neck\" mod both model bone( joint( \"neck\" ), joint( \"head\" ), 2 ) "
	"origin bonecenter( \"neck\", \"head\" ) density 0.2 }\n"
	" body \"stray\" { joint \"tail\" mod orientation model box( ( -1, -1, -1 ), ( 1, 1, 1 ) ) origin ( 0, 0, 0 ) density 0.2 }\n"
	"}\n";

class GameEditFigureMeshTest : public axAnimTest {
protected:
	void SetUp() override {
		axAnimTest::SetUp();
		AddFigureFiles();
		files.AddFile("def/posed.def", POSED_DEFS);
		files.AddFile("af/posed.af", POSED_AF);
		ReloadDecls();
		// The figure file is already in the file system when its folder is registered.
		declManager->RegisterDeclFolder("af", ".af", DECL_AF);
	}
	// What one AF_CreateMesh call gives back. The model is the caller's to delete, and may be
	// null.
	struct mesh_t {
		axRenderModel *model;
		axVec3 origin;
		axMat3 axis;
		bool poseIsSet;
	};
	static mesh_t Mesh(const axDict &args) {
		mesh_t m;
		// The origin and the flag start at values the tests do not expect, so a later zero or
		// false shows that the call wrote them.
		m.origin.Set(9, 9, 9);
		m.poseIsSet = true;
		m.model = gameEdit->AF_CreateMesh(args, m.origin, m.axis, m.poseIsSet);
		return m;
	}
	static axDict Args(std::initializer_list<std::pair<const char *, const char *>> pairs) {
		axDict args;
		args.Set("articulatedFigure", "posed");
		args.Set("model", "posed");
		// The pairs are set after the defaults, so a pair with the key "model" replaces "posed".
		for (const auto &p : pairs) {
			args.Set(p.first, p.second);
		}
		return args;
	}
};

TEST_F(GameEditFigureMeshTest, BodiesPlaceTheMeshOrTheirJoints) {
	const mesh_t still = Mesh(Args({}));
	ASSERT_NE(still.model, nullptr);
	EXPECT_FALSE(still.poseIsSet);
	EXPECT_EQ(still.origin, axVec3(0, 0, 0));
	EXPECT_TRUE(still.axis.IsIdentity());
	// Kept by value, since the model is deleted on the next line and the bounds are needed again
	// for the turned mesh.
	const axBounds stillBounds = still.model->Bounds();
	delete still.model;

	// The origin body moves the whole mesh: yaw 90 about where it stands.
	const axDeclAF *af = static_cast<const axDeclAF *>(declManager->FindType(DECL_AF, "posed"));
	// Relies on "base" being the first body in the declaration.
	const axVec3 base = af->bodies[0]->origin.ToVec3();
	// A body's value is its position followed by its angles, here yaw 90 at (10, 20, 30). "nobody"
	// matches no body of the figure and must not affect the result.
	const mesh_t moved = Mesh(Args({{"body base", "10 20 30 0 90 0"}, {"body nobody", "1 2 3 4 5 6"}}));
	ASSERT_NE(moved.model, nullptr);
	EXPECT_TRUE(moved.poseIsSet);
	const axMat3 yaw90 = axAngles(0, 90, 0).ToMat3();
	EXPECT_TRUE(moved.axis.Compare(yaw90, 1e-5f));
	// Turning the mesh carries the body's own origin round with it, so the mesh goes where that
	// turned point lands on the position asked for. With a base of (4, 0, 0), yaw 90 gives (0, 4,
	// 0) and the mesh origin would be (10, 16, 30).
	EXPECT_TRUE(moved.origin.Compare(axVec3(10, 20, 30) - base * yaw90, 1e-4f));
	delete moved.model;

	// A body on a joint turns and places that joint (and its children).
	const mesh_t turned = Mesh(Args({{"body head", "0 0 40 90 0 0"}, {"body stray", "5 5 5 0 0 0"}}));
	ASSERT_NE(turned.model, nullptr);
	// The flag reports the origin body alone, so posing "head" leaves it false. "stray", whose
	// joint the model lacks, does not stop the mesh from being made.
	EXPECT_FALSE(turned.poseIsSet);
	EXPECT_FALSE(turned.model->Bounds().Compare(stillBounds, 1e-3f)) << "the head's triangle turned";
	delete turned.model;

	// One model lacks the "af_pose" animation and the other does not exist. Both give no mesh, yet
	// the flag and the axis are still written.
	for (const axDict &args : {Args({{"model", "unposed"}}), Args({{"model", "no_model"}})}) {
		const mesh_t none = Mesh(args);
		EXPECT_EQ(none.model, nullptr) << args.GetString("model");
		EXPECT_FALSE(none.poseIsSet);
		EXPECT_TRUE(none.axis.IsIdentity());
	}
}

}  // namespace
