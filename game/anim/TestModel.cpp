// axTestModel and its console commands: spawning the preview with a head,
// testing anims, blends, frames, skins and shader parms, and completion.
#include "game/anim/TestModel.h"

#include <algorithm>
#include <cstdlib>

#include "framework/CmdSystem.h"
#include "framework/decl/DeclEntityDef.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/AnimBlend.h"
#include "game/anim/DeclModelDef.h"
#include "game/anim/ModelExport.h"
#include "game/entities/actor/Actor.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/physics/ClipModel.h"
#include "lib/core/Dict.h"
#include "lib/text/CmdArgs.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "framework/services/SoundSystem.h"

// The particles' stop time.
static const int SHADERPARM_PARTICLE_STOPTIME = 8;
static const int SCHANNEL_BODY = 3;
// A linear turn that never stops.
static const int TEST_MODEL_TURN = EXTRAP_LINEAR | EXTRAP_NO_STOP;
// Degrees a second per unit of g_testModelRotate: the float just above 6.
static const float TEST_MODEL_TURN_SPEED = 6.0000005f;

CLASS_DECLARATION(axAnimatedEntity, axTestModel)
	EVENT(EV_LeftFoot, axTestModel::Event_Footstep)
	EVENT(EV_RightFoot, axTestModel::Event_Footstep)
END_CLASS

// g_testModelBlend counts frames of 1/24 s.
static int BlendTime(int frames) {
	// Whole milliseconds, rounded toward zero: 12 frames give 500 and 4 give 166.
	return frames * 1000 / 24;
}

static int BlendTime() {
	return BlendTime(g_testModelBlend.GetInteger());
}

axTestModel::axTestModel() {
	jointCopies.SetGranularity(16);
}

axTestModel::~axTestModel() {
	StopSound(SCHANNEL_ANY, false);
	if (renderEntity.hModel) {
		gameLocal.Printf("Removing testmodel %s\n", renderEntity.hModel->Name());
	} else {
		gameLocal.Printf("Removing testmodel\n");
	}
	// A model that was kept is no longer the current one and must not unset the pointer to its
	// successor.
	if (gameLocal.testModelEntity == this) {
		gameLocal.testModelEntity = nullptr;
	}
	// The head is an entity of its own and would outlive the body; it is removed by an event, not
	// deleted here.
	if (axAnimatedEntity *head = headEntity.GetEntity()) {
		head->StopSound(SCHANNEL_ANY, false);
		head->PostEventMS(&EV_Remove, 0);
	}
}

// Nothing is written, because Restore drops the object and reads nothing back.
void axTestModel::Save(axSaveGame *) const {}

// A test model belongs to the session that made it: a restored game drops
// it, and its head, bound to it and listed right after it, with it.
void axTestModel::Restore(axRestoreGame *savefile) {
	if (axEntity *head = GetTeamChain()) {
		savefile->DeleteObjectLater(head);
	}
	savefile->DeleteObject(this);
}

// False for a model released by KeepTestModel_f: it stays in the world but no longer follows mode
// changes or prints its frame.
bool axTestModel::IsCurrent() const {
	return gameLocal.testModelEntity == this;
}

void axTestModel::Spawn() {
	// A defaulted render model is accepted when a model definition stands behind it. On failure
	// the entity only asks for its removal and returns before it is made active; its destructor
	// later clears gameLocal.testModelEntity.
	if (renderEntity.hModel && renderEntity.hModel->IsDefaultModel() && !animator.ModelDef()) {
		// The tool's own answers are printed: a warning reaches nobody.
		gameLocal.Printf("Unable to create testmodel for '%s' : model defaulted\n", spawnArgs.GetString("model"));
		PostEventMS(&EV_Remove, 0);
		return;
	}
	// Recorded as applied, so that Think calls ApplyMode only once the mode changes or a command
	// sets appliedMode to -1.
	appliedMode = g_testModelAnimate.GetInteger();
	animator.SetRemoveOriginOffset(appliedMode == 1);

	// previewPhysics takes the place of the physics the entity spawned with, so origin and axis
	// are copied before SetPhysics below changes what GetPhysics returns.
	previewPhysics.SetSelf(this);
	previewPhysics.SetOrigin(GetPhysics()->GetOrigin());
	previewPhysics.SetAxis(GetPhysics()->GetAxis());

	// The box only links the entity: it collides with nothing.
	axBounds bounds;
	bool hasBox = false;
	if (spawnArgs.FindKey("mins")) {
		bounds = axBounds(spawnArgs.GetVector("mins"), spawnArgs.GetVector("maxs"));
		hasBox = true;
	} else if (spawnArgs.FindKey("size")) {
		const axVec3 size = spawnArgs.GetVector("size");
		// A size is centred on x and y and stands on the origin: "32 32 64" gives -16 -16 0 to 16
		// 16 64. "mins" wins when both keys are there.
		bounds = axBounds(axVec3(-size.x * 0.5f, -size.y * 0.5f, 0.0f), axVec3(size.x * 0.5f, size.y * 0.5f, size.z));
		hasBox = true;
	}
	if (hasBox) {
		previewPhysics.SetClipBox(bounds, 1.0f);
		previewPhysics.SetContents(0);
	}

	if (spawnArgs.GetString("def_head")[0]) {
		SpawnHead(spawnArgs.GetVector("offsetModel", "0 0 0"));
	}

	// Minus the current time in seconds, so that a shader adding this parameter to its time starts
	// from zero at the spawn.
	renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = -static_cast<float>(gameLocal.time) * axMath::MS2SEC;
	SetPhysics(&previewPhysics);
	gameLocal.Printf("Added testmodel at origin = '%s',  angles = '%s'\n", GetPhysics()->GetOrigin().ToString(2),
		GetPhysics()->GetAxis().ToAngles().ToString(2));
	BecomeActive(THINK_RUN);
}

void axTestModel::SpawnHead(const axVec3 &modelOffset) {
	const char *jointName = spawnArgs.GetString("head_joint");
	const int joint = animator.GetJointHandle(jointName);
	// Without the joint there is no head, but the model still spawns; the methods that drive a
	// head test headAnimator first.
	if (joint < 0) {
		gameLocal.Printf("Joint '%s' not found for 'head_joint'\n", jointName);
		return;
	}
	axDict args;
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("snd_"); kv; kv = spawnArgs.MatchPrefix("snd_", kv)) {
		args.Set(kv->GetKey().Text(), kv->GetValue().Text());
	}
	axAnimatedEntity *head =
		static_cast<axAnimatedEntity *>(gameLocal.SpawnEntityType(axAnimatedEntity::Type, &args));
	if (!head) {
		return;
	}
	headEntity = head;

	axVec3 pos;
	axMat3 axis;
	animator.GetJointTransform(joint, gameLocal.time, pos, axis);
	// The joint's position is in the model's space; it is shifted by modelOffset, turned by the
	// body's axis and added to its origin. With origin 100 0 0, no turn, no offset and a joint at
	// 0 0 64, the head goes to 100 0 64.
	const axVec3 origin = GetPhysics()->GetOrigin() + (pos + modelOffset) * GetPhysics()->GetAxis();
	head->SetModel(spawnArgs.GetString("def_head"));
	head->SetOrigin(origin);
	head->SetAxis(GetPhysics()->GetAxis());
	head->BindToJoint(this, jointName, true);
	headAnimator = head->GetAnimator();

	for (const axKeyValue *kv = spawnArgs.MatchPrefix("copy_joint"); kv;
		 kv = spawnArgs.MatchPrefix("copy_joint", kv)) {
		axStr name = kv->GetKey();
		axJointCopy copy;
		// The joint's name is part of the key: "copy_joint_world eyes" gives "eyes" to be set in
		// model space, and "copy_joint eyes" gives the same joint to be set in local space.
		if (name.StripLeadingOnce("copy_joint_world ")) {
			copy.modKind = JMK_SET_MODEL;
		} else {
			name.StripLeadingOnce("copy_joint ");
			copy.modKind = JMK_SET_LOCAL;
		}
		copy.sourceJoint = animator.GetJointHandle(name.Text());
		// A pair is kept only when both skeletons have the joint, so CopyJointsToHead can use the
		// handles without testing them.
		if (copy.sourceJoint < 0) {
			gameLocal.Printf("Unknown copy_joint '%s'\n", name.Text());
			continue;
		}
		copy.headJoint = headAnimator->GetJointHandle(name.Text());
		if (copy.headJoint < 0) {
			gameLocal.Printf("Unknown copy_joint '%s' on head\n", name.Text());
			continue;
		}
		jointCopies.Append(copy);
	}
}

void axTestModel::RestartAnim(int blendTime) {
	// Body and head start at the same time to stay in step. With a body of 1000 ms and a head of
	// 2500 ms, the body loops until Think, in mode 0, restarts both after 2500 ms.
	animator.PlayAnim(0, testAnimNum, gameLocal.time, blendTime);
	if (testHeadAnimNum && headAnimator) {
		headAnimator->PlayAnim(0, testHeadAnimNum, gameLocal.time, blendTime);
		// The body loops until the head's longer pass ends.
		if (headAnimator->AnimLength(testHeadAnimNum) > animator.AnimLength(testAnimNum)) {
			animator.CurrentAnim(0)->SetCycleCount(-1);
		}
	}
}

void axTestModel::ApplyMode(int mode, int blendTime) {
	const int t = gameLocal.time;
	axAnimator *head = testHeadAnimNum ? headAnimator : nullptr;
	switch (mode) {
	case 0:
		// An animation of one frame has nothing to play through, so it is cycled to hold the pose.
		if (animator.NumFrames(testAnimNum) < 2) {
			animator.CycleAnim(0, testAnimNum, t, blendTime);
			if (head) {
				head->CycleAnim(0, testHeadAnimNum, t, blendTime);
			}
		} else {
			RestartAnim(blendTime);
		}
		break;
	// Modes 1 and 2 cycle alike and differ in the last line of this method: only mode 1 removes
	// the origin offset. That line runs for every mode, so leaving mode 1 turns the removal off
	// again.
	case 1:
	case 2:
		animator.CycleAnim(0, testAnimNum, t, blendTime);
		if (head) {
			head->CycleAnim(0, testHeadAnimNum, t, blendTime);
		}
		break;
	case 3:
		animator.SetFrame(0, testAnimNum, testFrame, t, blendTime);
		if (head) {
			head->SetFrame(0, testHeadAnimNum, testFrame, t, blendTime);
		}
		break;
	case 4:
		animator.PlayAnim(0, testAnimNum, t, blendTime);
		if (head) {
			head->PlayAnim(0, testHeadAnimNum, t, blendTime);
		}
		break;
	default:
		break;
	}
	animator.SetRemoveOriginOffset(mode == 1);
}

void axTestModel::CopyJointsToHead() {
	if (!headAnimator) {
		return;
	}
	const axVec3 &origin = GetPhysics()->GetOrigin();
	const axMat3 toLocal = GetPhysics()->GetAxis().Transpose();
	for (const axJointCopy &copy : jointCopies) {
		axVec3 pos;
		axMat3 axis;
		if (copy.modKind == JMK_SET_MODEL) {
			GetJointWorldTransform(copy.sourceJoint, gameLocal.time, pos, axis);
			// The joint comes in world space, but the head's joint is set in model space. The
			// transpose of a rotation is its inverse, so this undoes the body's place and turn:
			// with origin 100 0 0 and no turn, a joint at 110 0 64 becomes 10 0 64.
			pos = (pos - origin) * toLocal;
			axis = axis * toLocal;
		} else {
			animator.GetJointLocalTransform(copy.sourceJoint, gameLocal.time, pos, axis);
		}
		headAnimator->SetJointPos(copy.headJoint, copy.modKind, pos);
		headAnimator->SetJointAxis(copy.headJoint, copy.modKind, axis);
	}
}

// The collision box follows the animation's root; a skeleton without an
// "origin" joint leaves it at the model's origin.
void axTestModel::LinkClipToRoot() {
	axClipModel *clipModel = previewPhysics.GetClipModel();
	if (!clipModel || !animator.ModelDef()) {
		return;
	}
	axVec3 at = GetPhysics()->GetOrigin();
	axVec3 root;
	axMat3 axis;
	if (animator.GetJointTransform(animator.GetJointHandle("origin"), gameLocal.time, root, axis)) {
		// The model definition's offset is taken out of the joint's position before the rest is
		// turned into world space, so that only the root's own movement shifts the box.
		at += (root - animator.ModelDef()->GetOffset()) * GetPhysics()->GetAxis();
	}
	clipModel->Link(gameLocal.clip, this, 0, at, clipModel->GetAxis());
}

void axTestModel::Think() {
	if (thinkFlags & THINK_RUN) {
		const int t = gameLocal.time;
		const int blendTime = BlendTime();
		const int mode = g_testModelAnimate.GetInteger();
		// A kept model does not follow the mode any more. Without a chosen animation there is
		// nothing to apply, and appliedMode stays as it is.
		if (testAnimNum && IsCurrent() && mode != appliedMode) {
			StopSound(SCHANNEL_ANY, false);
			if (axAnimatedEntity *head = headEntity.GetEntity()) {
				head->StopSound(SCHANNEL_ANY, false);
			}
			ApplyMode(mode, blendTime);
			appliedMode = mode;
		}
		// TestAnim and StepAnim set testLength to the longer of body and head, so neither is cut
		// short. The test is on appliedMode and not on the cvar, so a model kept in mode 0 goes on
		// repeating.
		if (appliedMode == 0 && t >= testStartTime + testLength) {
			testStartTime = t;
			StopSound(SCHANNEL_ANY, false);
			RestartAnim(blendTime);
		}
		// Comes after any restart above, so the head follows the animation that now plays.
		CopyJointsToHead();
		RunPhysics();
		axAngles angles;
		// The turn is started afresh on each run from the angles RunPhysics has just reached, so a
		// change of g_testModelRotate acts at once and without a jump. A value of 15 turns about
		// 90 degrees a second.
		previewPhysics.GetAngles(angles);
		previewPhysics.SetAngularExtrapolation(TEST_MODEL_TURN, t, 0, angles,
			axAngles(0.0f, g_testModelRotate.GetFloat() * TEST_MODEL_TURN_SPEED, 0.0f), axAngles(0.0f, 0.0f, 0.0f));
		LinkClipToRoot();
	}
	UpdateAnimation();
	Present();
	PrintFrame();
}

void axTestModel::PrintFrame() const {
	if (!IsCurrent() || !g_showTestModelFrame.GetBool() || !testAnimNum) {
		return;
	}
	const int t = gameLocal.time;
	axAnimBlend *blend = const_cast<axAnimator &>(animator).CurrentAnim(0);
	gameLocal.Printf("^5 Anim: ^7%s  ^5Frame: ^7%d/%d  Time: %.3f\n", animator.AnimFullName(testAnimNum),
		blend->FrameNumberAt(t), blend->NumFrames(), (t - blend->GetStartTime()) * axMath::MS2SEC);
	if (testHeadAnimNum && headAnimator) {
		axAnimBlend *head = headAnimator->CurrentAnim(0);
		gameLocal.Printf("^5 Head: ^7%s  ^5Frame: ^7%d/%d  Time: %.3f\n\n", headAnimator->AnimFullName(testHeadAnimNum),
			head->FrameNumberAt(t), head->NumFrames(), (t - head->GetStartTime()) * axMath::MS2SEC);
	} else {
		gameLocal.Printf("\n\n");
	}
}

void axTestModel::Event_Footstep() {
	StartSound("snd_footstep", SCHANNEL_BODY, 0, false, nullptr);
}

static void PrintAnimLength(const char *what, const char *name, int length, int frames) {
	// The length is in milliseconds: 1234 prints as 1.234 and 1050 as 1.050.
	gameLocal.Printf("%s '%s', %d.%03d seconds, %d frames\n", what, name, length / 1000, length % 1000, frames);
}

// The head plays the animation of the body's name, else its idle.
static int HeadAnimFor(const axAnimator &head, const char *name) {
	// An unknown name gives 0, so 0 comes back when the head has no idle either.
	const int anim = head.GetAnimByName(name);
	return anim ? anim : head.GetAnimByName("idle");
}

void axTestModel::TestAnim(const axCmdArgs &args) {
	if (args.Argc() < 2) {
		gameLocal.Printf("usage: testanim <animname>\n");
		return;
	}
	const char *name = args.Argv(1);
	const int animNum = animator.GetAnimByName(name);
	if (!animNum) {
		gameLocal.Printf("Animation '%s' not found.\n", name);
		return;
	}
	testAnimNum = animNum;
	testStartTime = gameLocal.time;
	testLength = animator.AnimLength(animNum);
	if (headAnimator) {
		// Cleared first, so that nothing of the previous test goes on when the head has no match.
		headAnimator->ClearAllAnims(gameLocal.time, 0);
		testHeadAnimNum = HeadAnimFor(*headAnimator, name);
		if (!testHeadAnimNum) {
			gameLocal.Printf("Missing 'idle' anim for head.\n");
		} else {
			testLength = std::max(testLength, headAnimator->AnimLength(testHeadAnimNum));
		}
	}
	testAnimName = name;
	// Frame by frame starts on the first frame, as after a step of animation.
	testFrame = 1;
	PrintAnimLength("anim", name, animator.AnimLength(animNum), animator.NumFrames(animNum));
	// ApplyMode handles no mode -1, so the next Think sees a change and starts the animation in
	// the mode then set; nothing is played here.
	appliedMode = -1;
}

void axTestModel::StepAnim(int step) {
	// Animation 0 stands for none, so the numbers to step through run from 1 to NumAnims() - 1.
	// With 5 of them, a step on from 5 gives 1, and a step back from 1, or from none, gives 5.
	const int count = animator.NumAnims() - 1;
	if (count < 1) {
		return;
	}
	testHeadAnimNum = 0;
	testAnimNum += step;
	if (testAnimNum > count) {
		testAnimNum = 1;
	} else if (testAnimNum < 1) {
		testAnimNum = count;
	}
	testStartTime = gameLocal.time;
	testLength = animator.AnimLength(testAnimNum);
	testAnimName = animator.AnimFullName(testAnimNum);
	if (headAnimator) {
		headAnimator->ClearAllAnims(gameLocal.time, 0);
		testHeadAnimNum = HeadAnimFor(*headAnimator, testAnimName.Text());
		if (testHeadAnimNum) {
			testLength = std::max(testLength, headAnimator->AnimLength(testHeadAnimNum));
		}
	}
	PrintAnimLength("anim", testAnimName.Text(), animator.AnimLength(testAnimNum), animator.NumFrames(testAnimNum));
	if (testHeadAnimNum) {
		PrintAnimLength("head", headAnimator->AnimFullName(testHeadAnimNum), headAnimator->AnimLength(testHeadAnimNum),
			headAnimator->NumFrames(testHeadAnimNum));
	}
	appliedMode = -1;
	testFrame = 1;
}

void axTestModel::NextAnim(const axCmdArgs &) {
	StepAnim(1);
}

void axTestModel::PrevAnim(const axCmdArgs &) {
	StepAnim(-1);
}

void axTestModel::StepFrame(int step) {
	// Frames are stepped only in mode 3, the one in which ApplyMode passes testFrame to SetFrame.
	if (!testAnimNum || g_testModelAnimate.GetInteger() != 3) {
		return;
	}
	const int count = animator.NumFrames(testAnimNum);
	testFrame += step;
	if (testFrame > count) {
		testFrame = 1;
	} else if (testFrame < 1) {
		testFrame = count;
	}
	gameLocal.Printf("^5 Anim: ^7%s\n^5Frame: ^7%d/%d\n\n", animator.AnimFullName(testAnimNum), testFrame, count);
	// Makes the next Think apply mode 3 again, which sets the new frame.
	appliedMode = -1;
}

void axTestModel::NextFrame(const axCmdArgs &) {
	StepFrame(1);
}

void axTestModel::PrevFrame(const axCmdArgs &) {
	StepFrame(-1);
}

void axTestModel::TestBlend(const axCmdArgs &args) {
	if (args.Argc() < 4) {
		gameLocal.Printf("usage: testblend <anim1> <anim2> <frames>\n");
		return;
	}
	const int anim1 = animator.GetAnimByName(args.Argv(1));
	if (!anim1) {
		gameLocal.Printf("Animation '%s' not found.\n", args.Argv(1));
		return;
	}
	const int anim2 = animator.GetAnimByName(args.Argv(2));
	if (!anim2) {
		gameLocal.Printf("Animation '%s' not found.\n", args.Argv(2));
		return;
	}
	testAnimName = args.Argv(2);
	// The first animation starts with no blend and the second fades in over it from the same
	// moment; a third argument of 12 blends over 500 ms.
	animator.CycleAnim(0, anim1, gameLocal.time, 0);
	animator.CycleAnim(0, anim2, gameLocal.time, BlendTime(atoi(args.Argv(3))));
	testAnimNum = anim2;
	testHeadAnimNum = 0;
}

// A model name as the render model manager knows it, or empty when it can
// neither find nor load one.
static axStr TestModelName(const char *name) {
	axStr modelName = name;
	// A model definition is used by its own name, so this comes before an extension is added.
	if (declManager->FindType(DECL_MODELDEF, name, false)) {
		return modelName;
	}
	// "imp" becomes "imp.ase", while a name that has an extension keeps it. Names that begin with
	// an underscore are left as typed.
	if (name[0] != '_') {
		modelName.DefaultFileExtension(".ase");
	}
	// A Maya source is shown as the mesh its export writes beside it.
	if (modelName.FindText(".ma") >= 0 || modelName.FindText(".mb") >= 0) {
		axModelExport exporter;
		// The result is not tested: after a failed export a mesh that is already there can still
		// be shown, and CheckModel below decides.
		exporter.ExportMesh(modelName.Text());
		modelName.SetFileExtension("md5mesh");
	}
	const axRenderModel *model = renderModelManager->CheckModel(modelName.Text());
	if (!model || model->IsDefaultModel()) {
		return axStr();
	}
	return modelName;
}

void axTestModel::TestModel_f(const axCmdArgs &args) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	if (!player || !gameLocal.CheatsOk()) {
		return;
	}
	// The old model goes before the arguments are counted, so the command without a name just
	// removes it. C++ lets delete take a null pointer.
	delete gameLocal.testModelEntity;
	gameLocal.testModelEntity = nullptr;
	if (args.Argc() < 2) {
		return;
	}
	axDict dict;
	const char *name = args.Argv(1);
	// An entity definition wins over a model of the same name and brings all its keys with it,
	// "def_head" among them.
	if (const axDeclEntityDef *entityDef = gameLocal.FindEntityDef(name, false)) {
		dict = entityDef->dict;
	} else {
		const axStr modelName = TestModelName(name);
		if (modelName.Length() == 0) {
			gameLocal.Printf("Can't register model\n");
			return;
		}
		dict.Set("model", modelName.Text());
	}
	// A hundred units along the view, facing the player.
	const axAngles &view = player->GetViewAngles();
	const axVec3 origin = player->GetPhysics()->GetOrigin() + 100.0f * view.ToForward();
	dict.Set("origin", origin.ToString(2));
	// A view yaw of 30 gives 210, which looks back along the view.
	dict.Set("angle", axStr::FormatRotating("%f", view.yaw + 180.0f));
	axTestModel *model = static_cast<axTestModel *>(gameLocal.SpawnEntityType(axTestModel::Type, &dict));
	gameLocal.testModelEntity = model;
	if (!model) {
		return;
	}
	model->renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = -static_cast<float>(gameLocal.time) * axMath::MS2SEC;
}

void axTestModel::KeepTestModel_f(const axCmdArgs &) {
	if (!gameLocal.testModelEntity) {
		gameLocal.Printf("No active testModel.\n");
		return;
	}
	gameLocal.Printf("modelDef %p kept\n", static_cast<void *>(gameLocal.testModelEntity->renderEntity.hModel));
	// The entity stays and only the pointer is dropped, so the next test model does not delete it
	// and the console commands here no longer reach it.
	gameLocal.testModelEntity = nullptr;
}

// The skin and shader parameters change the world: they ask for cheats.
static axTestModel *CheatTestModel() {
	if (!gameLocal.GetLocalPlayer() || !gameLocal.CheatsOk()) {
		return nullptr;
	}
	if (!gameLocal.testModelEntity) {
		gameLocal.Printf("No active testModel\n");
	}
	return gameLocal.testModelEntity;
}

void axTestModel::TestSkin_f(const axCmdArgs &args) {
	axTestModel *model = CheatTestModel();
	if (!model) {
		return;
	}
	if (args.Argc() < 2) {
		gameLocal.Printf("removing testSkin.\n");
		model->SetSkin(nullptr);
		return;
	}
	model->SetSkin(declManager->FindSkin(args.Argv(1)));
}

void axTestModel::TestShaderParm_f(const axCmdArgs &args) {
	axTestModel *model = CheatTestModel();
	if (!model) {
		return;
	}
	if (args.Argc() != 3) {
		gameLocal.Printf("USAGE: testShaderParm <parmNum> <float | \"time\">\n");
		return;
	}
	const int parm = atoi(args.Argv(1));
	if (parm < 0 || parm >= MAX_ENTITY_SHADER_PARMS) {
		gameLocal.Printf("parmNum %i out of range\n", parm);
		return;
	}
	// "time" stores minus the current time in seconds, -12.5 at 12500 ms, so an effect that adds
	// the parameter to its time starts now.
	const float value = !axStr::CompareNoCase(args.Argv(2), "time")
							? -static_cast<float>(gameLocal.time) * axMath::MS2SEC
							: static_cast<float>(atof(args.Argv(2)));
	model->SetShaderParm(parm, value);
}

axTestModel *axTestModel::Active() {
	if (!gameLocal.testModelEntity) {
		gameLocal.Printf("No testModel active.\n");
	}
	return gameLocal.testModelEntity;
}

void axTestModel::TestParticleStopTime_f(const axCmdArgs &) {
	if (axTestModel *model = Active()) {
		// A positive time in seconds, 12.5 at 12500 ms, unlike the negative offset that "time"
		// gives in TestShaderParm_f.
		model->SetShaderParm(SHADERPARM_PARTICLE_STOPTIME, static_cast<float>(gameLocal.time) * axMath::MS2SEC);
	}
}

void axTestModel::ArgCompletion_TestModel(const axCmdArgs &args, void (*callback)(const char *s)) {
	// Entity and model definitions are offered before model files, since TestModel_f takes any of
	// the three as a name.
	for (const axDeclType type : {DECL_ENTITYDEF, DECL_MODELDEF}) {
		const int num = declManager->GetNumDecls(type);
		for (int i = 0; i < num; i++) {
			callback(axStr::FormatRotating("%s %s", args.Argv(0), declManager->DeclByIndex(type, i, false)->GetName()));
		}
	}
	cmdSystem->ArgCompletionFolderExtension(args, callback, "models/", false, ".ase", ".lwo", ".md5mesh", ".ma",
		".mb", nullptr);
}

void axTestModel::ArgCompletion_TestAnim(const axCmdArgs &args, void (*callback)(const char *s)) {
	const axTestModel *model = gameLocal.testModelEntity;
	// The names come from the current model's animator, so without a model there is nothing to
	// offer.
	if (!model) {
		return;
	}
	const int num = model->animator.NumAnims();
	for (int i = 0; i < num; i++) {
		callback(axStr::FormatRotating("%s %s", args.Argv(0), model->animator.AnimFullName(i)));
	}
}
