// The pulse rifle's view model and item from the generator.
#include <string>
#include <vector>

#include "framework/decl/DeclEntityDef.h"
#include "game/anim/Anim.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "tests/game/anim/AnimTest.h"
#include "tests/support/PulseRifle.h"
#include "tests/support/ShippedData.h"

namespace {

// The shipped view model definition over the generator's rifle.
class PulseRifleTest : public axAnimTest {
protected:
	// The mesh and animations have to be among the test's files before ReloadDecls, since the
	// model definition is looked up right after it and must come back parsed. A failed assert here
	// ends SetUp and gtest then skips the test body, so the tests can use view without a null
	// check.
	void SetUp() override {
		axAnimTest::SetUp();
		const axMd5Desc rifle = PulseRifle(true);
		files.AddFile("models/md5/weapons/pulse/view.md5mesh", WriteMd5Mesh(rifle));
		for (const axPulseRifleAnim &anim : PulseRifleAnims(rifle)) {
			files.AddFile("models/md5/weapons/pulse/" + anim.name + ".md5anim", WriteMd5Anim(anim.desc));
		}
		const std::string def = ShippedSourceFile("def/weapon_pulse.def");
		ASSERT_FALSE(def.empty());
		files.AddFile("def/weapon_pulse.def", def);
		ReloadDecls();
		view = ModelDef("viewmodel_pulse");
		ASSERT_NE(view, nullptr);
		ASSERT_EQ(view->GetState(), DS_PARSED);
	}
	const axDeclModelDef *view = nullptr;
};

TEST_F(PulseRifleTest, TheViewModelHasItsJointsAndAnimations) {
	// The order matters, as the parent checks below go by index: origin 0, barrel 1, flash 2,
	// eject 3.
	const char *joints[] = {"origin", "barrel", "flash", "eject"};
	ASSERT_EQ(view->NumJoints(), 4);
	for (int j = 0; j < 4; j++) {
		EXPECT_STREQ(view->GetJointName(j), joints[j]);
	}
	// The muzzle and the port hang on the barrel.
	EXPECT_EQ(view->GetJoint(2)->parentNum, 1);
	EXPECT_EQ(view->GetJoint(3)->parentNum, 1);
	const struct {
		const char *name;
		int frames;
	} anims[] = {{"idle", 48}, {"fire", 7}, {"raise", 8}, {"lower", 8}, {"reload", 24}};
	for (const auto &a : anims) {
		// Animation numbers start at 1 and 0 stands for not found, so the assert has to come
		// before GetAnim(num).
		const int num = view->AnimNumberByFullName(a.name);
		ASSERT_GT(num, 0) << a.name;
		EXPECT_EQ(view->GetAnim(num)->NumFrames(), a.frames) << a.name;
	}
	EXPECT_FALSE(Warned(""));
}

TEST_F(PulseRifleTest, EveryWeaponHoldsAWorldModelWithItsJoints) {
	const char *weapons[] = {"pulse", "nova", "seeker", "spiritorb", "pda"};
	files.AddFile("models/md5/weapons/pulse/world.md5mesh", WriteMd5Mesh(PulseRifle(false)));
	for (const char *weapon : weapons) {
		files.AddFile(std::string("def/weapon_") + weapon + ".def", ShippedSourceFile(std::string("def/weapon_") + weapon + ".def"));
	}
	// SetUp's reload ran when the test had added just the pulse definition and the view mesh, so
	// the declarations are read a second time.
	ReloadDecls();
	for (const char *weapon : weapons) {
		const axDeclEntityDef *def = static_cast<const axDeclEntityDef *>(
			declManager->FindType(DECL_ENTITYDEF, (std::string("weapon_") + weapon).c_str(), false));
		ASSERT_NE(def, nullptr) << weapon;
		// A model declaration, so that the animator poses the mesh's joints.
		const axDeclModelDef *world = ModelDef(def->dict.GetString("model_world"));
		ASSERT_NE(world, nullptr) << weapon;
		// The world mesh needs a "muzzle" joint besides flash and eject, a name the view mesh does
		// not have.
		for (const char *joint : {"flash", "muzzle", "eject"}) {
			EXPECT_NE(world->FindJointByName(joint), nullptr) << weapon << " " << joint;
		}
	}
}

TEST_F(PulseRifleTest, TheItemLiesAsAStaticModelOfTheWorldRiflesShape) {
	// A skeletal mesh on the item would have no joints to be drawn with.
	files.AddFile("models/weapons/pulse/world.obj", WriteOBJ(PulseRifleLying()));
	const axDeclEntityDef *item = static_cast<const axDeclEntityDef *>(
		declManager->FindType(DECL_ENTITYDEF, "weapon_pulse", false));
	ASSERT_NE(item, nullptr);
	axRenderModel *model = renderModelManager->FindModel(item->dict.GetString("model"));
	ASSERT_NE(model, nullptr);
	// A non-null pointer does not prove that the OBJ was read, as the manager can hand out a
	// default model instead.
	EXPECT_FALSE(model->IsDefaultModel());
	EXPECT_EQ(model->IsDynamicModel(), DM_STATIC);
	EXPECT_EQ(model->NumJoints(), 0);
	// From the receiver's back and the clip's foot to the muzzle, the rear
	// sight and the cell on the left.
	const axBounds bounds = model->Bounds();
	// The corners make a box 25 long, 3.8 wide and 8.7 high; y reaches 2.2 on the cell's side
	// against 1.6 on the other, so a mirrored mesh would fail here.
	EXPECT_TRUE(bounds[0].Compare(axVec3(0.0f, -1.6f, -5.5f), 0.01f)) << bounds[0].ToString();
	EXPECT_TRUE(bounds[1].Compare(axVec3(25.0f, 2.2f, 3.2f), 0.01f)) << bounds[1].ToString();
}

TEST_F(PulseRifleTest, TheGeneratorWritesTheSameBytesEveryRun) {
	// The two rifles are built separately and compared as written text, so a value or an order
	// that varies between two runs shows as a difference.
	const axMd5Desc a = PulseRifle(true), b = PulseRifle(true);
	EXPECT_EQ(WriteMd5Mesh(a), WriteMd5Mesh(b));
	const std::vector<axPulseRifleAnim> first = PulseRifleAnims(a), second = PulseRifleAnims(b);
	ASSERT_EQ(first.size(), 5u);
	for (size_t i = 0; i < first.size(); i++) {
		EXPECT_EQ(WriteMd5Anim(first[i].desc), WriteMd5Anim(second[i].desc)) << first[i].name;
	}
}

}
