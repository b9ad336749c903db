// axTestModel, the model preview artists drive from the console.
#ifndef VORN3_GAME_ANIM_TESTMODEL_H
#define VORN3_GAME_ANIM_TESTMODEL_H

#include "game/EntityPtr.h"
#include "game/entities/entity/AnimatedEntity.h"
#include "game/physics/Physics_Parametric.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"

class axCmdArgs;

// A joint of the body whose pose the head copies each frame.
struct axJointCopy {
	axJointModKind modKind;
	int sourceJoint;
	int headJoint;
};

// The artists' preview: a model spawned in front of the player, whose
// animations the console plays, blends and steps. It never outlives a save:
// its save writes nothing and its restore removes it.
class axTestModel : public axAnimatedEntity {
	CLASS_PROTOTYPE(axTestModel);

public:
	axTestModel();
	~axTestModel() override;

	void Spawn();
	void Save(axSaveGame *savefile) const;
	void Restore(axRestoreGame *savefile);

	void Think() override;
	bool ConstructScriptObjectAtSpawn() override { return false; }

	void TestAnim(const axCmdArgs &args);
	void TestBlend(const axCmdArgs &args);
	void NextAnim(const axCmdArgs &args);
	void PrevAnim(const axCmdArgs &args);
	void NextFrame(const axCmdArgs &args);
	void PrevFrame(const axCmdArgs &args);

	// The console commands, each on the game's current test model.
	static void TestModel_f(const axCmdArgs &args);
	static void TestSkin_f(const axCmdArgs &args);
	static void TestShaderParm_f(const axCmdArgs &args);
	static void KeepTestModel_f(const axCmdArgs &args);
	static void TestParticleStopTime_f(const axCmdArgs &args);
	// The other commands: the operation on the current test model.
	template <void (axTestModel::*op)(const axCmdArgs &)> static void OnActive_f(const axCmdArgs &args) {
		if (axTestModel *model = Active()) {
			(model->*op)(args);
		}
	}
	static void ArgCompletion_TestModel(const axCmdArgs &args, void (*callback)(const char *s));
	static void ArgCompletion_TestAnim(const axCmdArgs &args, void (*callback)(const char *s));

private:
	// The game's current test model, or none with the message.
	static axTestModel *Active();

	axEntityPtr<axAnimatedEntity> headEntity;
	axAnimator *headAnimator = nullptr;
	axPhysics_Parametric previewPhysics;
	axStr testAnimName;
	int testAnimNum = 0;
	int testHeadAnimNum = 0;
	// The g_testModelAnimate value last applied; -1 applies it again.
	int appliedMode = 0;
	int testFrame = 0;
	int testStartTime = 0;
	int testLength = 0;
	axList<axJointCopy> jointCopies;

	bool IsCurrent() const;
	void SpawnHead(const axVec3 &modelOffset);
	// The tested animation (and the head's) played once from now.
	void RestartAnim(int blendTime);
	void ApplyMode(int mode, int blendTime);
	void CopyJointsToHead();
	void LinkClipToRoot();
	void PrintFrame() const;
	// Steps through the animations: the body's in order, the head's by name.
	void StepAnim(int step);
	void StepFrame(int step);
	void Event_Footstep();
};

#endif
