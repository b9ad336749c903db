// axAnimated's scripted scenes: its animation or numbered sequence, blends
// and activations, the ragdoll it may turn into and its sound transform.
#include "game/entities/entity/Animated.h"

#include <algorithm>

#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "renderer/RenderParms.h"

// Plays scripted animations on one channel, driven by events. An activation starts an animation,
// CycleWithEnd posts an event for the moment it ends, and Event_AnimDone then removes the entity,
// plays the next animation or allows a new activation, and triggers the targets. A nonzero
// numAnims selects a numbered sequence that moves one step per activation; otherwise a single
// animation plays, and the activated flag blocks further activations until it ends.
const axEventDef EV_StartRagdoll("startRagdoll", nullptr);
const axEventDef EV_LaunchMissiles("launchMissiles", "ssssdf");

namespace {

const axEventDef EV_AnimatedStart("<start>", nullptr);
const axEventDef EV_AnimatedAnimDone("<AnimDone>", "d");

const int ANIM_CHANNEL = 0;
// Blends are counted in frames of this rate.
const int BLEND_FRAME_RATE = 24;

}  // namespace

CLASS_DECLARATION(axAFEntity_Gibbable, axAnimated)
	EVENT(EV_Activate, axAnimated::Event_Activate)
	EVENT(EV_AnimatedStart, axAnimated::Event_Start)
	EVENT(EV_StartRagdoll, axAnimated::Event_StartRagdoll)
	EVENT(EV_AnimatedAnimDone, axAnimated::Event_AnimDone)
	EVENT(EV_Footstep, axAnimated::Event_Footstep)
	EVENT(EV_LeftFoot, axAnimated::Event_Footstep)
	EVENT(EV_RightFoot, axAnimated::Event_Footstep)
	EVENT(EV_LaunchMissiles, axAnimated::Event_LaunchMissiles)
	EVENT(EV_LaunchMissilesUpdate, axAnimated::Event_LaunchMissilesUpdate)
END_CLASS

void axAnimated::Spawn() {
	const char *jointName = spawnArgs.GetString("sound_bone", "origin");
	soundJoint = animator.GetJointHandle(jointName);
	if (soundJoint == -1) {
		gameLocal.Warning("axAnimated '%s' at (%s): cannot find joint '%s' for sound playback", GetName(),
			GetPhysics()->GetOrigin().ToString(0), jointName);
	}
	LoadAF();
	if (spawnArgs.GetBool("combatModel")) {
		SetCombatModel();
	}
	if (spawnArgs.GetBool("takeDamage")) {
		flags.takedamage = true;
	}
	currentAnimIndex = 0;
	numAnims = spawnArgs.GetInt("num_anims", "0");
	blendFrames = spawnArgs.GetInt("blend_in", "0");
	// An animation number of 0 stands for none throughout the class. An empty name gives 0 here,
	// while a name the model lacks is an error through FindAnim.
	const char *animName = spawnArgs.GetString(numAnims ? "anim1" : "anim");
	anim = animName[0] ? FindAnim(animName) : 0;

	// A single animation that begins hidden or from its own first frame loses its blend. With
	// start_anim the blend is kept, so the scene's animation can blend out of the one cycling
	// until then. A numbered sequence keeps its blend in each case, as every later step uses it.
	if (spawnArgs.GetBool("hide")) {
		Hide();
		if (!numAnims) {
			blendFrames = 0;
		}
	} else if (const char *startAnim = spawnArgs.GetString("start_anim", nullptr)) {
		animator.CycleAnim(ANIM_CHANNEL, FindAnim(startAnim), gameLocal.time, 0);
	} else if (anim) {
		animator.SetFrame(ANIM_CHANNEL, anim, 1, gameLocal.time, 0);
		if (!numAnims) {
			blendFrames = 0;
		}
	}
	const float wait = spawnArgs.GetFloat("wait", "-1");
	// The default of -1 means no timed start, while 0 still posts one. The entity is then its own
	// activator.
	if (wait >= 0.0f) {
		PostEventSec(&EV_Activate, wait, static_cast<axEntity *>(this));
	}
}

int axAnimated::FindAnim(const char *name) const {
	const int num = animator.GetAnimByName(name);
	if (!num) {
		gameLocal.Error("axAnimated '%s' at (%s): cannot find anim '%s'", GetName(),
			const_cast<axAnimated *>(this)->GetPhysics()->GetOrigin().ToString(0), name);
	}
	return num;
}

bool axAnimated::LoadAF() {
	return LoadRagdollFigure();
}

bool axAnimated::StartRagdoll() {
	return StartRagdollFigure();
}

bool axAnimated::GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) {
	// Without the joint the sound plays at the entity's origin.
	origin.Zero();
	animator.GetJointTransform(soundJoint, gameLocal.time, origin, axis);
	// The joint's own orientation is overwritten, so only the position comes from the joint.
	axis = renderEntity.axis;
	return true;
}

void axAnimated::DebugAnim(const char *what) const {
	if (g_debugCinematic.GetBool()) {
		const char *animName = anim ? animator.AnimName(anim) : "";
		gameLocal.Printf("%d: '%s' %s anim '%s'\n", gameLocal.framenum, GetName(), what, animName ? animName : "");
	}
}

void axAnimated::CycleWithEnd(int cycles, int index) {
	// Multiplying before dividing keeps the integer precision: 12 frames give 12 * 1000 / 24 = 500
	// ms, and 5 frames give 208.
	animator.CycleAnim(ANIM_CHANNEL, anim, gameLocal.time, blendFrames * 1000 / BLEND_FRAME_RATE);
	axAnimBlend *blend = animator.CurrentAnim(ANIM_CHANNEL);
	// The cycle count is set before the length is read, as the length depends on it. An endless
	// animation has a negative length and posts no end, so Event_AnimDone does not run for it.
	blend->SetCycleCount(cycles);
	const int length = blend->PlayLength();
	if (length >= 0) {
		PostEventMS(&EV_AnimatedAnimDone, length, index);
	}
}

// The time offset becomes minus the current time in seconds, -5 at 5000 ms, so material effects
// timed by it start from zero. ForceUpdate must come before UpdateAnimation, which otherwise
// returns early when the pose seems unchanged.
void axAnimated::RefreshPose() {
	renderEntity.shaderParms[SHADERPARM_TIMEOFFSET] = -axMath::MS2SEC * gameLocal.time;
	animator.ForceUpdate();
	UpdateAnimation();
	UpdateVisuals();
	Present();
}

// The index is the number of the animation started last, 0 before the first. With num_anims 2, two
// activations play anim1 and anim2, the third hides the entity and sets the index back to 0, and a
// fourth starts anim1 again, unless "remove" has ended the entity.
void axAnimated::PlayNextAnim() {
	if (currentAnimIndex >= numAnims) {
		Hide();
		if (spawnArgs.GetBool("remove")) {
			PostEventMS(&EV_Remove, 0);
		} else {
			currentAnimIndex = 0;
		}
		return;
	}
	Show();
	currentAnimIndex++;
	axStr key;
	axStr::Format(key, "anim%d", currentAnimIndex);
	const char *animName = spawnArgs.GetString(key.Text(), nullptr);
	// A number without a key is a pause: the channel blends out, and as no end is posted the
	// sequence waits for the next activation, even with auto_advance.
	if (!animName) {
		anim = 0;
		animator.Clear(ANIM_CHANNEL, gameLocal.time, blendFrames * 1000 / BLEND_FRAME_RATE);
		return;
	}
	anim = animator.GetAnimByName(animName);
	// The index has already moved on, so the next activation tries the following number.
	if (!anim) {
		gameLocal.Warning("missing anim '%s' on %s", animName, GetName());
		return;
	}
	DebugAnim("start");
	int cycles = spawnArgs.GetInt("cycle", "1");
	// A looping last animation posts no end, so it triggers no targets; another activation is what
	// ends the sequence.
	if (currentAnimIndex == numAnims && spawnArgs.GetBool("loop_last_anim")) {
		cycles = -1;
	}
	CycleWithEnd(cycles, currentAnimIndex);
	RefreshPose();
}

void axAnimated::Event_Activate(axEntity *activatedBy) {
	if (numAnims) {
		PlayNextAnim();
		activator = activatedBy;
		return;
	}
	if (activated) {
		return;
	}
	activated = true;
	// The activator is stored before the start because Event_AnimDone later passes it to the
	// targets.
	activator = activatedBy;
	ProcessEvent(&EV_AnimatedStart);
}

void axAnimated::Event_Start() {
	Show();
	if (numAnims) {
		PlayNextAnim();
		return;
	}
	if (anim) {
		DebugAnim("start");
		// The index 1 is at least numAnims, which is 0 here, so the end of a single animation
		// counts as the last and "remove" applies.
		CycleWithEnd(spawnArgs.GetInt("cycle", "1"), 1);
	}
	RefreshPose();
}

// The index is that of the animation that ended, not the current one. If anim2 of three was
// started early, the end of anim1 still arrives with 1 and does not count as the last.
void axAnimated::Event_AnimDone(int animIndex) {
	DebugAnim("end");
	if (animIndex >= numAnims && spawnArgs.GetBool("remove")) {
		Hide();
		// Removal is posted rather than done at once, so the entity still exists for
		// ActivateTargets below.
		PostEventMS(&EV_Remove, 0);
	} else if (spawnArgs.GetBool("auto_advance")) {
		PlayNextAnim();
	} else {
		activated = false;
	}
	ActivateTargets(activator.GetEntity());
}

void axAnimated::Event_StartRagdoll() {
	StartRagdoll();
}

void axAnimated::Event_Footstep() {
	StartSound("snd_footstep", SND_CHANNEL_BODY, 0, false, nullptr);
}

// Restore reads these values in the same order, so both must change together.
void axAnimated::Save(axSaveGame *savefile) const {
	savefile->WriteInt(currentAnimIndex);
	savefile->WriteInt(numAnims);
	savefile->WriteInt(anim);
	savefile->WriteInt(blendFrames);
	savefile->WriteJoint(soundJoint);
	activator.Save(savefile);
	savefile->WriteBool(activated);
}

void axAnimated::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(currentAnimIndex);
	savefile->ReadInt(numAnims);
	savefile->ReadInt(anim);
	savefile->ReadInt(blendFrames);
	savefile->ReadJoint(soundJoint);
	activator.Restore(savefile);
	savefile->ReadBool(activated);
	// An index equal to numAnims is valid, as it means the last animation has started: with three,
	// 0 to 3 pass and 4 is an error. The checks below compare with the animator's counts, so its
	// model must be in place by now.
	if (currentAnimIndex < 0 || currentAnimIndex > std::max(numAnims, 0)) {
		savefile->Error("axAnimated '%s': animation %d of %d", GetName(), currentAnimIndex, numAnims);
	}
	if (anim < 0 || anim >= animator.NumAnims()) {
		savefile->Error("axAnimated '%s': no animation %d", GetName(), anim);
	}
	if (soundJoint < -1 || soundJoint >= animator.NumJoints()) {
		savefile->Error("axAnimated '%s': no joint %d", GetName(), soundJoint);
	}
}
