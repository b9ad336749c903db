// Animated entities: posing, servicing, joint events and wounds.
#include <cstring>
#include <string>
#include <vector>

#include "framework/services/GameEdit.h"
#include "game/GameLocal.h"
#include "game/anim/Animator.h"
#include "game/SmokeParticles.h"
#include "game/anim/MD5Anim.h"
#include "game/entities/entity/AnimatedEntity.h"
#include "game/framework/GameCVars.h"
#include "lib/core/BitMsg.h"
#include "renderer/models/Model.h"
#include "tests/game/anim/AnimTest.h"
#include "tests/game/entities/entity/EntityTest.h"

namespace {

using AnimatedEntityTest = axAnimTest;

TEST_F(AnimatedEntityTest, AJointOfAnAnimsFrameIsTheEditorsBuildOfThatFrame) {
	const axDeclModelDef *def = Figure();
	axAnimatedEntity ent;
	axVec3 offset;
	axMat3 axis;
	// Without a model there is nothing to pose.
	EXPECT_FALSE(ent.GetJointTransformForAnim(TJ_HEAD, 5, 300, offset, axis));
	ASSERT_NE(ent.GetAnimator()->SetModel("figure"), nullptr);
	for (bool removeOrigin : {false, true}) {
		ent.GetAnimator()->SetRemoveOriginOffset(removeOrigin);
		axJointMat frame[TJ_COUNT];
		gameEdit->ANIM_CreateAnimFrame(
			def->ModelHandle(), def->GetAnim(5)->MD5Anim(0), TJ_COUNT, frame, 300, def->GetOffset(), removeOrigin);
		for (int joint : {TJ_ORIGIN, TJ_HEAD, TJ_KNEE_RIGHT}) {
			ASSERT_TRUE(ent.GetJointTransformForAnim(joint, 5, 300, offset, axis)) << joint;
			EXPECT_EQ(offset, frame[joint].ToVec3()) << joint;
			EXPECT_EQ(axis, frame[joint].ToMat3()) << joint;
		}
	}
	// The animator's own pose is left alone.
	EXPECT_FALSE(ent.GetAnimator()->IsAnimating(300));
	const struct {
		int joint;
		int anim;
	} refused[] = {{-1, 5}, {TJ_COUNT, 5}, {TJ_HEAD, 6}, {TJ_HEAD, -1}};
	for (const auto &r : refused) {
		EXPECT_FALSE(ent.GetJointTransformForAnim(r.joint, r.anim, 300, offset, axis)) << r.joint << " " << r.anim;
	}
}

}  // namespace

namespace {

// Animated entities spawned in the game's room, over a figure of the test
// skeleton whose one anim runs 625 ms.
class AnimatedEntityGameTest : public axEntityTest {
protected:
	void SetUp() override {
		axEntityTest::SetUp();
		decls.AddFile(FIGURE_MESH, WriteMd5Mesh(TestMesh()));
		decls.AddFile("models/test/run.md5anim", WriteMd5Anim(TestAnim(16, 24, 63, WavyValue)));
		decls.AddDeclFile("def/figure.def", "model figure { mesh " FIGURE_MESH " anim run models/test/run.md5anim }\n"
											"entityDef animated_test { \"spawnclass\" \"axAnimatedEntity\" }\n");
		declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
	}
	axAnimatedEntity *Spawn(const char *name, const char *model) {
		axDict args;
		args.Set("classname", "animated_test");
		args.Set("name", name);
		args.Set("model", model);
		axEntity *ent = nullptr;
		EXPECT_TRUE(gameLocal.SpawnEntityDef(args, &ent)) << name;
		return static_cast<axAnimatedEntity *>(ent);
	}
};

TEST_F(AnimatedEntityGameTest, AModelDefinitionIsPosedAndAnyOtherNameIsAPlainModel) {
	axAnimatedEntity *figure = Spawn("figure1", "figure");
	ASSERT_NE(figure->GetAnimator()->ModelHandle(), nullptr);
	EXPECT_EQ(figure->renderEntity.hModel, figure->GetAnimator()->ModelHandle());
	EXPECT_EQ(figure->renderEntity.callback, &axEntity::ModelCallback);
	EXPECT_EQ(figure->renderEntity.numJoints, TJ_COUNT);
	axAnimatedEntity *plain = Spawn("plain1", "models/box.lwo");
	EXPECT_EQ(plain->GetAnimator()->ModelHandle(), nullptr);
	EXPECT_NE(plain->renderEntity.hModel, nullptr);
	EXPECT_EQ(plain->renderEntity.callback, nullptr);
	EXPECT_EQ(plain->renderEntity.numJoints, 0);
}

TEST_F(AnimatedEntityGameTest, AHiddenEntityRunsNoServiceButTakesItsNewBounds) {
	axAnimatedEntity *figure = Spawn("figure1", "figure");
	figure->GetAnimator()->PlayAnim(ANIMCHANNEL_ALL, 1, gameLocal.time, 0);
	ASSERT_TRUE(figure->thinkFlags & THINK_ANIMATE);
	figure->Hide();
	const int start = gameLocal.time;
	gameLocal.previousTime = start + 900;
	gameLocal.time = start + 1000;
	figure->GetAnimator()->ForceUpdate();
	figure->UpdateAnimation();
	// The finished anim was not serviced, so the entity still animates.
	EXPECT_TRUE(figure->thinkFlags & THINK_ANIMATE);
	axBounds bounds;
	figure->GetAnimator()->GetBounds(gameLocal.time, bounds);
	EXPECT_EQ(figure->renderEntity.bounds, bounds);
	figure->Show();
	figure->UpdateAnimation();
	EXPECT_FALSE(figure->thinkFlags & THINK_ANIMATE);
}

TEST_F(AnimatedEntityGameTest, GetJointPosAnswersTheWorldPlaceOrWarnsOfABadJoint) {
	axAnimatedEntity *figure = Spawn("figure1", "figure");
	figure->SetOrigin(axVec3(10, 20, 0));
	axVec3 offset;
	axMat3 axis;
	ASSERT_TRUE(figure->GetJointWorldTransform(TJ_HEAD, gameLocal.time, offset, axis));
	EXPECT_TRUE(offset.Compare(axVec3(10, 20, 64), 1e-4f)) << offset.ToString();
	common->warnings.clear();
	for (int joint : {-1, static_cast<int>(TJ_COUNT)}) {
		figure->ProcessEvent(&EV_GetJointPos, joint);
	}
	ASSERT_EQ(common->warnings.size(), 2u);
	EXPECT_EQ(common->warnings[0], "Joint # -1 out of range on entity 'figure1'");
	EXPECT_EQ(common->warnings[1], "Joint # 12 out of range on entity 'figure1'");
}

TEST_F(AnimatedEntityGameTest, AnEntityBoundToAJointFollowsItWhenItsTeamRuns) {
	axAnimatedEntity *figure = Spawn("figure1", "figure");
	axAnimatedEntity *held = Spawn("held1", "models/box.lwo");
	// Placed at the head as a weapon's world model is at the hand.
	held->BindToJointHandle(figure, TJ_HEAD, true);
	held->SetOrigin(axVec3(0, 0, 0));
	figure->SetOrigin(axVec3(10, 20, 0));
	gameLocal.previousTime = gameLocal.time;
	gameLocal.time += 16;
	ASSERT_TRUE(figure->RunPhysics());
	EXPECT_TRUE(held->GetPhysics()->GetOrigin().Compare(axVec3(10, 20, 64), 1e-4f))
		<< held->GetPhysics()->GetOrigin().ToString();
}

// The master of a joint bind is the joint's place in the world; the spawn
// arguments' joint and the master's bind anim must exist, and the bind
// anim's first frame is what the bind is taken against.
TEST_F(AnimatedEntityGameTest, ASpawnBindToAJointNeedsTheJointAndTakesTheBindAnimsFirstFrame) {
	axAnimatedEntity *figure = Spawn("figure1", "figure");
	figure->SetOrigin(axVec3(10, 20, 0));
	figure->UpdateModelTransform();
	axTestEntity *rider = SpawnTest("rider", {{"origin", "10 20 70"}});
	rider->BindToJoint(figure, "head", true);
	axVec3 origin;
	axMat3 axis;
	ASSERT_TRUE(rider->GetMasterPosition(origin, axis));
	EXPECT_TRUE(origin.Compare(axVec3(10, 20, 64), 1e-4f)) << origin.ToString();
	EXPECT_TRUE(rider->GetLocalCoordinates(axVec3(10, 20, 70)).Compare(axVec3(0, 0, 6), 1e-4f));
	rider->Unbind();

	// An error stops the map: each case spawns its own pair.
	const struct {
		const char *joint;
		const char *anim;
		const char *error;
	} cases[] = {
		{"nose", "", "Joint 'nose' not found for bind on 'figure1'"},
		{"head", "walk", "Anim 'walk' not found for bind on 'figure1'"},
		{"head", "run", ""},
	};
	for (const auto &c : cases) {
		DeleteEntities();
		figure = Spawn("figure1", "figure");
		figure->spawnArgs.Set("bindanim", c.anim);
		rider = SpawnTest("rider", {{"origin", "10 20 70"}, {"bind", "figure1"}, {"bindToJoint", c.joint}});
		std::string error;
		try {
			rider->ProcessEvent(&EV_SpawnBind);
		} catch (const axException &err) {
			error = err.GetError();
		}
		EXPECT_EQ(error, c.error) << c.joint << " " << c.anim;
	}
	ASSERT_EQ(rider->GetBindMaster(), figure);
	// The master shows the bind anim's first frame until it builds its next.
	const axDeclModelDef *def = figure->GetAnimator()->ModelDef();
	axJointMat frame[TJ_COUNT];
	gameEdit->ANIM_CreateAnimFrame(def->ModelHandle(), def->GetAnim(1)->MD5Anim(0), TJ_COUNT, frame, 0,
		def->GetOffset(), figure->GetAnimator()->GetRemoveOriginOffset());
	ASSERT_EQ(figure->renderEntity.numJoints, TJ_COUNT);
	EXPECT_EQ(figure->renderEntity.joints[TJ_HEAD].ToVec3(), frame[TJ_HEAD].ToVec3());
	EXPECT_TRUE(rider->GetPhysics()->GetOrigin().Compare(axVec3(10, 20, 70), 1e-4f));
}

axVec3 ReturnedVector() {
	axVec3 v;
	std::memcpy(&v.x, gameLocal.program.returnDef->value.vectorPtr, sizeof(float) * 3);
	return v;
}

// The joint events of scripts: a joint laid where a script puts it in the
// model's space reads back in the world, and clearing gives the pose back.
TEST_F(AnimatedEntityGameTest, JointEventsSetReadAndClearTheModifiers) {
	axAnimatedEntity *figure = Spawn("figure1", "figure");
	figure->SetOrigin(axVec3(10, 20, 0));
	const auto jointPos = [figure](int joint) {
		figure->ProcessEvent(axEventDef::FindEvent("getJointPos"), joint);
		return ReturnedVector();
	};
	const auto jointAngle = [figure](int joint) {
		figure->ProcessEvent(axEventDef::FindEvent("getJointAngle"), joint);
		return ReturnedVector();
	};
	const axVec3 headPos = jointPos(TJ_HEAD);
	const axVec3 headAngle = jointAngle(TJ_HEAD);
	const axVec3 kneePos = jointPos(TJ_KNEE_RIGHT);
	EXPECT_TRUE(headPos.Compare(axVec3(10, 20, 64), 1e-4f)) << headPos.ToString();

	figure->ProcessEvent(axEventDef::FindEvent("setJointPos"), static_cast<int>(TJ_HEAD),
		static_cast<int>(JMK_SET_MODEL), axVec3(5, 0, 30));
	figure->ProcessEvent(axEventDef::FindEvent("setJointAngle"), static_cast<int>(TJ_HEAD),
		static_cast<int>(JMK_SET_MODEL), axVec3(0, 90, 0));
	EXPECT_TRUE(jointPos(TJ_HEAD).Compare(axVec3(15, 20, 30), 1e-4f)) << jointPos(TJ_HEAD).ToString();
	EXPECT_TRUE(jointAngle(TJ_HEAD).Compare(axVec3(0, 90, 0), 1e-3f)) << jointAngle(TJ_HEAD).ToString();

	figure->ProcessEvent(axEventDef::FindEvent("clearJoint"), static_cast<int>(TJ_HEAD));
	EXPECT_TRUE(jointPos(TJ_HEAD).Compare(headPos, 1e-4f)) << jointPos(TJ_HEAD).ToString();
	EXPECT_TRUE(jointAngle(TJ_HEAD).Compare(headAngle, 1e-3f)) << jointAngle(TJ_HEAD).ToString();

	for (int joint : {static_cast<int>(TJ_HEAD), static_cast<int>(TJ_KNEE_RIGHT)}) {
		figure->ProcessEvent(axEventDef::FindEvent("setJointPos"), joint, static_cast<int>(JMK_SET_MODEL),
			axVec3(0, 0, 1));
	}
	figure->ProcessEvent(axEventDef::FindEvent("clearAllJoints"));
	EXPECT_TRUE(jointPos(TJ_HEAD).Compare(headPos, 1e-4f)) << jointPos(TJ_HEAD).ToString();
	EXPECT_TRUE(jointPos(TJ_KNEE_RIGHT).Compare(kneePos, 1e-4f)) << jointPos(TJ_KNEE_RIGHT).ToString();

	// A joint the model lacks: the warning and the zero vector; setting and
	// clearing it change nothing.
	common->warnings.clear();
	figure->ProcessEvent(axEventDef::FindEvent("setJointPos"), static_cast<int>(TJ_COUNT),
		static_cast<int>(JMK_SET_MODEL), axVec3(1, 2, 3));
	figure->ProcessEvent(axEventDef::FindEvent("clearJoint"), -1);
	EXPECT_EQ(jointAngle(TJ_COUNT), axVec3(0, 0, 0));
	EXPECT_EQ(common->warnings, std::vector<std::string>{"Joint # 12 out of range on entity 'figure1'"});
	EXPECT_TRUE(jointPos(TJ_HEAD).Compare(headPos, 1e-4f));
}

}  // namespace

namespace {

// Wounds on the figure's joints, from a damage definition that sounds,
// decals and smokes on metal.
class AnimatedEntityWoundTest : public AnimatedEntityGameTest {
protected:
	void SetUp() override {
		AnimatedEntityGameTest::SetUp();
		decls.AddDeclFile("def/wound.def", "entityDef damage_wound { \"snd_metal\" \"tone\" \"mtr_wound_metal\" "
										   "\"wound_a\" \"smoke_wound_metal\" \"smoke_a\" }\n");
		declManager->RegisterDeclType("model", DECL_MODELDEF, axDeclAllocatorOf<axDeclModelDef>);
		declManager->RegisterDeclFolder("def", ".def", DECL_ENTITYDEF);
		figure = Spawn("figure1", "figure");
		figure->Present();
	}
	void TearDown() override {
		gameLocal.isServer = false;
		g_bloodEffects.SetBool(true);
		AnimatedEntityGameTest::TearDown();
	}
	// A hit with that clip-model identifier on the figure's head height.
	static axTraceResult Hit(int identifier) {
		axTraceResult hit = {};
		hit.c.point.Set(4.0f, 0.0f, 40.0f);
		hit.c.normal.Set(1.0f, 0.0f, 0.0f);
		hit.c.clipIdentifier = identifier;
		return hit;
	}
	int NumWounds() const {
		int n = 0;
		for (const axAnimatedEntity::damageEffect_t *de = figure->DamageEffects(); de; de = de->next) {
			n++;
		}
		return n;
	}

	axAnimatedEntity *figure = nullptr;
};

TEST_F(AnimatedEntityWoundTest, OnlyHitsOnJointsTheFigureHasWound) {
	const struct {
		int identifier;
		bool blood;
		int wounds;
	} cases[] = {
		{0, true, 0},
		{3, true, 0},
		// One past the last joint, as a forged or stale identifier gives.
		{-1 - TJ_COUNT, true, 0},
		{-1 - TJ_HEAD, false, 0},
		{-1 - TJ_HEAD, true, 1},
	};
	for (const auto &c : cases) {
		g_bloodEffects.SetBool(c.blood);
		renderWorld.overlays.clear();
		const int before = NumWounds();
		figure->AddDamageEffect(Hit(c.identifier), axVec3(-10.0f, 0.0f, 0.0f), "damage_wound");
		EXPECT_EQ(NumWounds() - before, c.wounds) << c.identifier;
		EXPECT_EQ(renderWorld.overlays.size(), static_cast<size_t>(c.wounds)) << c.identifier;
	}
	// The wound's sound, on channel 3, and its smoke from the hit joint.
	ASSERT_EQ(soundWorld.emitters.size(), 1u);
	EXPECT_EQ(soundWorld.Emitter(1)->calls, (std::vector<std::string>{"start tone 3 0"}));
	const axAnimatedEntity::damageEffect_t *wound = figure->DamageEffects();
	ASSERT_NE(wound, nullptr);
	EXPECT_EQ(wound->jointNum, TJ_HEAD);
	EXPECT_EQ(wound->time, gameLocal.time);
	EXPECT_STREQ(renderWorld.overlays[0].material.c_str(), "wound_a");
	// Smoke that has ended (a particle without stages) is dropped by the
	// next update.
	axSmokeParticles smoke;
	gameLocal.smokeParticles = &smoke;
	figure->UpdateDamageEffects();
	EXPECT_EQ(NumWounds(), 1);
	EXPECT_EQ(wound->time, 0);
	figure->UpdateDamageEffects();
	gameLocal.smokeParticles = nullptr;
	EXPECT_EQ(NumWounds(), 0);
}

TEST_F(AnimatedEntityWoundTest, OverlaysGoOnlyOntoDynamicModels) {
	axAnimatedEntity *plain = Spawn("plain1", "models/box.lwo");
	plain->Present();
	plain->ProjectOverlay(axVec3(0.0f, 0.0f, 0.0f), axVec3(1.0f, 0.0f, 0.0f), 20.0f, "wound_a");
	EXPECT_TRUE(renderWorld.overlays.empty());
	figure->ProjectOverlay(axVec3(0.0f, 0.0f, 40.0f), axVec3(1.0f, 0.0f, 0.0f), 20.0f, "wound_a");
	ASSERT_EQ(renderWorld.overlays.size(), 1u);
	// The texture runs 0 to 1 across 20 units about the point.
	const axPlane *planes = renderWorld.overlays[0].planes;
	for (int i = 0; i < 2; i++) {
		EXPECT_NEAR(planes[i].Normal().Length(), 1.0f / 20.0f, 1e-6f);
		EXPECT_NEAR(planes[i].Normal() * axVec3(0.0f, 0.0f, 40.0f) + planes[i][3], 0.5f, 1e-5f);
		EXPECT_NEAR(planes[i].Normal() * axVec3(1.0f, 0.0f, 0.0f), 0.0f, 1e-6f);
	}
}

TEST_F(AnimatedEntityWoundTest, AWoundReachesTheClientsAndForgedOnesAreDropped) {
	axRecordingNetworkSystem net;
	gameLocal.isServer = true;
	figure->AddDamageEffect(Hit(-1 - TJ_HEAD), axVec3(-10.0f, 0.0f, 0.0f), "damage_wound");
	gameLocal.isServer = false;
	ASSERT_EQ(net.sent.size(), 1u);
	EXPECT_EQ(net.sent[0].to, "all");
	std::vector<unsigned char> bytes = net.sent[0].bytes;
	// Type 24, the handle, event 2, the time, then the payload's 28 bytes.
	ASSERT_EQ(bytes.size(), 11u + 28u);
	EXPECT_EQ(bytes[0], 24);
	EXPECT_EQ(bytes[5], 2);
	EXPECT_EQ(bytes[10], 28);

	// The server's reset message has come: file declarations keep their
	// indexes.
	gameLocalObject.ResetClientDeclRemap(0);
	const auto receive = ClientTakesMessage;
	EXPECT_TRUE(receive(bytes));
	ASSERT_EQ(NumWounds(), 2);
	EXPECT_EQ(figure->DamageEffects()->jointNum, TJ_HEAD);
	EXPECT_TRUE(figure->DamageEffects()->localOrigin.Compare(figure->DamageEffects()->next->localOrigin, 1e-4f));

	// A joint the figure lacks, a damage definition beyond the list: each
	// dropped. A material the server never named abandons the game. Cut
	// short: not an event at all.
	struct forged_t {
		size_t at;
		std::vector<unsigned char> value;
	};
	const forged_t forged[] = {{11, {0xff, 0x7f}}, {11, {0xff, 0xff}}, {31, {0x00, 0x00, 0x01, 0x00}}};
	const auto copyWith = [&](const forged_t &f) {
		std::vector<unsigned char> copy = bytes;
		std::copy(f.value.begin(), f.value.end(), copy.begin() + static_cast<long>(f.at));
		return copy;
	};
	for (const forged_t &f : forged) {
		EXPECT_TRUE(receive(copyWith(f))) << f.at;
		EXPECT_EQ(NumWounds(), 2) << f.at;
	}
	std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 10);
	EXPECT_FALSE(receive(cut));
	EXPECT_EQ(NumWounds(), 2);
	// Last: the error shuts the map down.
	EXPECT_THROW(receive(copyWith({35, {0x00, 0x00, 0x01, 0x00}})), axException);
	EXPECT_NE(TestCommon().errors.back().find("client received unmapped material decl index 65536 from server"),
		std::string::npos);
}

} // namespace
