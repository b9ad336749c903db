// axAnimator's model and rest pose, animation and joint lookups, and
// starting, cycling, syncing and clearing animations on its channels.
#include "game/anim/Animator.h"

#include "game/GameWorld.h"
#include "game/anim/MD5Anim.h"
#include "game/entities/entity/Entity.h"
#include "lib/core/Heap.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"

namespace {

// Keeps one entity's animation channels and answers lookups on its model definition. SetModel
// frees the old state, takes the new definition, builds the rest pose and resets the blends. The
// calls that start an animation go through NewBlend and PushBlends, which move the channel's older
// blends down to fade out, and then wake the entity. ServiceAnims then runs the frame commands
// and, once nothing animates, asks for one last frame and lets the entity rest. Changes that must
// show in the joints call ForceUpdate, which makes CreateFrame forget the time it last built for.
void CheckChannel(int channel, const char *operation) {
	// As unsigned, a negative channel becomes a huge number (-1 becomes 4294967295 in 32 bits), so
	// one comparison covers both ends of the range.
	if (static_cast<unsigned>(channel) >= ANIM_NumAnimChannels) {
		gameLocal.Error("axAnimator::%s : channel out of range", operation);
	}
}

// The lookups return these two by reference when there is no anim, so they have to outlive the
// call.
const axAnimFlags noFlags;
const axVec3 noDelta(0.0f, 0.0f, 0.0f);

}  // namespace

// A time of -1 means none yet: with lastTransformTime at -1, CreateFrame builds its first frame
// even if nothing animates.
axAnimator::axAnimator()
	: modelDef(nullptr), entity(nullptr), numJoints(0), joints(nullptr), lastTransformTime(-1),
	  finalFramePending(false), removeOriginOffset(false), forceUpdate(false), AFPoseBlendWeight(1.0f),
	  AFPoseJoints(1), AFPoseJointMods(1), AFPoseJointFrame(1), AFPoseTime(0), lastBlendTime(-1),
	  keepBlends(false), blendedTime(-1), blendedAnything(false), blendedBasePose(nullptr),
	  blendedRemoveOriginOffset(false) {
	frameBounds.Clear();
	AFPoseBounds.Clear();
}

axAnimator::~axAnimator() {
	FreeData();
}

// Returns the animator to having no model. The entity pointer and removeOriginOffset are kept, so
// SetModel can change the model without their being set again.
void axAnimator::FreeData() {
	if (entity) {
		entity->BecomeInactive(THINK_ANIMATE);
	}
	for (axAnimBlend(&channel)[ANIM_MaxAnimsPerChannel] : channels) {
		for (axAnimBlend &blend : channel) {
			blend.Reset(nullptr);
		}
	}
	ClearAllJoints();
	// A pose of the figure belongs to the skeleton that goes.
	ClearAFPose();
	Mem_FreeAligned(joints);
	// Cleared with the count, because the destructor runs FreeData again and must not find the
	// freed block.
	joints = nullptr;
	numJoints = 0;
	modelDef = nullptr;
	lastBlendTime = -1;
	keepBlends = false;
	ForgetBlend();
	blendedJoints.Clear();
	ForceUpdate();
}

// The old model is gone even when the new name fails: a null, empty or unknown name, or a
// definition without a render model, leaves the animator empty.
axRenderModel *axAnimator::SetModel(const char *modelName) {
	FreeData();
	if (!modelName || !modelName[0]) {
		return nullptr;
	}
	modelDef = static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, modelName, false));
	if (!modelDef) {
		return nullptr;
	}
	axRenderModel *renderModel = modelDef->ModelHandle();
	if (!renderModel) {
		// Dropped again, so that the lookups answer as they do without a model.
		modelDef = nullptr;
		return nullptr;
	}
	renderModelManager->FindModel(renderModel->Name());
	BuildRestPose();
	renderModel->Reset();
	for (axAnimBlend(&channel)[ANIM_MaxAnimsPerChannel] : channels) {
		for (axAnimBlend &blend : channel) {
			blend.Reset(modelDef);
		}
	}
	return renderModel;
}

void axAnimator::BuildRestPose() {
	// The kept blend was made for the joints about to be replaced, so it must not be copied over
	// the new ones.
	ForgetBlend();
	modelDef->BuildDefaultPose(numJoints, joints, frameBounds, removeOriginOffset);
	// Tells CreateFrame that the joints already hold the rest pose, so with nothing to pose them
	// it need not write it again.
	jointsPosed = false;
}

axRenderModel *axAnimator::ModelHandle() const {
	return modelDef ? modelDef->ModelHandle() : nullptr;
}

int axAnimator::GetJoints(axJointMat **jointsPtr) const {
	*jointsPtr = joints;
	return numJoints;
}

size_t axAnimator::Allocated() const {
	return jointMods.Allocated() + AFPoseJoints.Allocated() + AFPoseJointMods.Allocated() +
		   AFPoseJointFrame.Allocated() + blendedJoints.Allocated() + jointMods.Num() * sizeof(axJointMod *) +
		   static_cast<size_t>(numJoints) * sizeof(axJointMat);
}

size_t axAnimator::Size() const {
	return sizeof(*this) + Allocated();
}

int axAnimator::NumAnims() const {
	return modelDef ? modelDef->NumAnims() : 0;
}

const axAnim *axAnimator::GetAnim(int index) const {
	return modelDef ? modelDef->GetAnim(index) : nullptr;
}

int axAnimator::GetAnimByName(const char *name) const {
	return modelDef ? modelDef->AnimNumberByName(name) : 0;
}

bool axAnimator::HasAnim(const char *name) const {
	return modelDef && modelDef->HasAnim(name);
}

const axAnimFlags &axAnimator::AnimFlags(int animNum) const {
	const axAnim *anim = GetAnim(animNum);
	return anim ? anim->Flags() : noFlags;
}

int axAnimator::NumFrames(int animNum) const {
	const axAnim *anim = GetAnim(animNum);
	return anim ? anim->NumFrames() : 0;
}

int axAnimator::NumSyncedAnims(int animNum) const {
	const axAnim *anim = GetAnim(animNum);
	return anim ? anim->NumAnims() : 0;
}

const char *axAnimator::AnimName(int animNum) const {
	const axAnim *anim = GetAnim(animNum);
	return anim ? anim->Name() : "";
}

const char *axAnimator::AnimFullName(int animNum) const {
	const axAnim *anim = GetAnim(animNum);
	return anim ? anim->FullName() : "";
}

int axAnimator::AnimLength(int animNum) const {
	const axAnim *anim = GetAnim(animNum);
	return anim ? anim->Length() : 0;
}

const axVec3 &axAnimator::TotalMovementDelta(int animNum) const {
	const axAnim *anim = GetAnim(animNum);
	return anim ? anim->TotalMovementDelta() : noDelta;
}

int axAnimator::GetJointHandle(const char *name) const {
	const axRenderModel *model = ModelHandle();
	// A mesh with more joints than the skeleton the animator poses.
	const int joint = model ? model->GetJointHandle(name) : -1;
	// With 60 joints posed, a mesh handle of 65 becomes -1, as it would index past the joints. A
	// handle of -1 passes the comparison and stays -1.
	return joint < numJoints ? joint : -1;
}

const char *axAnimator::GetJointName(int handle) const {
	const axRenderModel *model = ModelHandle();
	return model ? model->GetJointName(handle) : "";
}

void axAnimator::GetJointList(const char *jointNames, axList<int> &jointList) const {
	if (modelDef) {
		modelDef->JointListFromNames(jointNames, jointList);
	}
}

// Unlike the lookups above, this raises an error when there is no model or the joint lies outside
// 0 to numJoints - 1.
int axAnimator::GetChannelForJoint(int joint) const {
	if (!modelDef) {
		gameLocal.Error("axAnimator::GetChannelForJoint: NULL model");
	}
	if (joint < 0 || joint >= numJoints) {
		gameLocal.Error("axAnimator::GetChannelForJoint: invalid joint num (%d)", joint);
	}
	return modelDef->GetJoint(joint)->channel;
}

int axAnimator::FirstChildJoint(const char *name) const {
	return FirstChildJoint(GetJointHandle(name));
}

// The first child in the definition's order. A joint without children returns itself, and without
// a model the result is -1.
int axAnimator::FirstChildJoint(int joint) const {
	if (!modelDef) {
		return -1;
	}
	const axList<axModelDefJoint> &defJoints = modelDef->Joints();
	for (int i = 0; i < defJoints.Num(); i++) {
		if (defJoints[i].parentNum == joint) {
			return defJoints[i].jointNum;
		}
	}
	return joint;
}

axAnimBlend *axAnimator::CurrentAnim(int channel) {
	CheckChannel(channel, "CurrentAnim");
	return &channels[channel][0];
}

// Frees entry 0 for a new animation. With A, B and C in entries 0 to 2, C is dropped, B moves to
// 2, A moves to 1 and fades out over blendTime, and entry 0 is reset.
void axAnimator::PushBlends(int channel, int currentTime, int blendTime) {
	axAnimBlend *blend = channels[channel];
	// A current blend that weighs nothing, or that started at this very time, is left in place for
	// the caller to overwrite. Two starts at one time thus use a single entry and do not push out
	// a blend still fading.
	if (blend[0].WeightAt(currentTime) == 0.0f || blend[0].startTime == currentTime) {
		return;
	}
	// Runs from the last entry down, so each blend is copied before it is overwritten.
	for (int i = ANIM_MaxAnimsPerChannel - 1; i > 0; i--) {
		blend[i] = blend[i - 1];
	}
	blend[0].Reset(modelDef);
	blend[1].Clear(currentTime, blendTime);
	ForceUpdate();
}

axAnimBlend *axAnimator::NewBlend(int channel, int animNum, int currentTime, int blendTime, const char *caller) {
	CheckChannel(channel, caller);
	// Turned away before the shift, so an unknown animation leaves the channel as it was.
	if (!GetAnim(animNum)) {
		return nullptr;
	}
	PushBlends(channel, currentTime, blendTime);
	return &channels[channel][0];
}

void axAnimator::WakeEntity() {
	// An entity already thinking its animation, as one whose joints are
	// modified every frame is, has nothing to change.
	if (entity && !((entity->thinkFlags & THINK_ANIMATE) && entity->IsActive())) {
		entity->BecomeActive(THINK_ANIMATE);
	}
}

void axAnimator::PlayAnim(int channel, int animNum, int currentTime, int blendTime) {
	// With no blend to start, the entity is not woken either.
	if (axAnimBlend *blend = NewBlend(channel, animNum, currentTime, blendTime, "PlayAnim")) {
		blend->PlayAnim(modelDef, animNum, currentTime, blendTime);
		WakeEntity();
	}
}

void axAnimator::CycleAnim(int channel, int animNum, int currentTime, int blendTime) {
	if (axAnimBlend *blend = NewBlend(channel, animNum, currentTime, blendTime, "CycleAnim")) {
		blend->CycleAnim(modelDef, animNum, currentTime, blendTime);
		WakeEntity();
	}
}

void axAnimator::SetFrame(int channel, int animNum, int frame, int currentTime, int blendTime) {
	if (axAnimBlend *blend = NewBlend(channel, animNum, currentTime, blendTime, "SetFrame")) {
		blend->SetFrame(modelDef, animNum, frame, currentTime, blendTime);
		WakeEntity();
	}
}

void axAnimator::SyncToChannel(int channel, int fromChannel, int currentTime, int blendTime) {
	CheckChannel(channel, "SyncToChannel");
	CheckChannel(fromChannel, "SyncToChannel");
	const axAnimBlend &from = channels[fromChannel][0];
	const float weight = from.TargetWeight();
	axAnimBlend &to = channels[channel][0];
	// The same animation with the same start and end is already in step: only its fade is set
	// again, and no entry is pushed down.
	if (from.Anim() != to.Anim() || from.GetStartTime() != to.GetStartTime() ||
		from.GetEndTime() != to.GetEndTime()) {
		PushBlends(channel, currentTime, blendTime);
		to = channels[fromChannel][0];
		// The copy brings the source's weights along; at zero, it fades in from nothing.
		to.fadeFromWeight = to.fadeToWeight = 0.0f;
	}
	// At a currentTime of 1000 the fade is dated 999, so the present already lies inside it.
	to.FadeTo(weight, currentTime - 1, blendTime);
	// The copy must not run the frame commands a second time.
	to.allowFrameCommands = false;
	WakeEntity();
}

void axAnimator::Clear(int channel, int currentTime, int clearTime) {
	CheckChannel(channel, "Clear");
	// Fades the older blends too, not just the current one.
	for (axAnimBlend &blend : channels[channel]) {
		blend.Clear(currentTime, clearTime);
	}
	ForceUpdate();
}

void axAnimator::ClearAllAnims(int currentTime, int clearTime) {
	for (axAnimBlend(&channel)[ANIM_MaxAnimsPerChannel] : channels) {
		for (axAnimBlend &blend : channel) {
			blend.Clear(currentTime, clearTime);
		}
	}
	// Clear, which handles one channel, leaves the figure's pose alone; clearing everything drops
	// it as well.
	ClearAFPose();
	ForceUpdate();
}

void axAnimator::ServiceAnims(int fromTime, int toTime) {
	if (!modelDef) {
		return;
	}
	// A definition without a render model has nothing to play and goes straight to the final step.
	if (modelDef->ModelHandle()) {
		for (const axAnimBlend(&channel)[ANIM_MaxAnimsPerChannel] : channels) {
			for (const axAnimBlend &blend : channel) {
				// Commands come before the tests below, so a blend that ends in this interval
				// still runs its last ones, and an animation started by a command is seen by the
				// tests.
				blend.RunFrameCommands(entity, fromTime, toTime);
			}
		}
		// The pose holds through its own time: with AFPoseTime 500, a toTime of 500 returns here
		// and 501 goes on to the blends.
		if (AFPoseJoints.Num() && toTime <= AFPoseTime) {
			return;
		}
		for (const axAnimBlend(&channel)[ANIM_MaxAnimsPerChannel] : channels) {
			for (const axAnimBlend &blend : channel) {
				if (!blend.IsFinished(toTime)) {
					return;
				}
			}
		}
	}
	// Nothing animates any more: one last frame is built, then the entity
	// stops thinking about animation.
	finalFramePending = true;
	if (entity) {
		entity->BecomeInactive(THINK_ANIMATE);
		// The entity no longer thinks its animation but still its visuals. CreateFrame lets the
		// pending frame past its test for running animations and then clears the flag.
		entity->BecomeActive(THINK_VISUALS);
	}
}

bool axAnimator::AnyBlend(int currentTime, bool (*test)(const axAnimBlend &blend, int currentTime)) const {
	if (!modelDef || !modelDef->ModelHandle()) {
		return false;
	}
	// A figure's pose counts as animation whatever the blends say, so both callers report true
	// while it holds.
	if (AFPoseActive(currentTime)) {
		return true;
	}
	for (const axAnimBlend(&channel)[ANIM_MaxAnimsPerChannel] : channels) {
		for (const axAnimBlend &blend : channel) {
			if (test(blend, currentTime)) {
				return true;
			}
		}
	}
	return false;
}

bool axAnimator::IsAnimating(int currentTime) const {
	// The lambda captures nothing, so it converts to the plain function pointer AnyBlend takes;
	// the time reaches it as an argument.
	return AnyBlend(currentTime, [](const axAnimBlend &blend, int time) { return !blend.IsFinished(time); });
}

bool axAnimator::FrameChanged(int currentTime) const {
	// A forced update counts only while something animates. After the last blend has finished,
	// forceUpdate alone does not report a change.
	return AnyBlend(currentTime, [](const axAnimBlend &blend, int time) { return blend.FrameChanged(time); }) ||
		   (forceUpdate && IsAnimating(currentTime));
}
