// A monster's particle emitters on joints, its cinematic entrance and the
// launch offsets its missiles leave from.
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "game/SmokeParticles.h"
#include "game/ai/AI.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/player/Player.h"
#include "game/framework/GameCVars.h"

// For example, "smoke-jaw" has its dash at 5 and splits into particle "smoke" and joint "jaw".
// Without a dash the whole value names both the particle and the joint.
void axAI::SpawnParticles(const char *keyPrefix) {
	for (const axKeyValue *kv = spawnArgs.MatchPrefix(keyPrefix); kv; kv = spawnArgs.MatchPrefix(keyPrefix, kv)) {
		const axStr &value = kv->GetValue();
		if (!value.Length()) {
			continue;
		}
		// "particle-joint"; a dash in the first place is part of both names.
		axStr particleName = value;
		axStr jointName = value;
		const int dash = value.FindChar('-');
		if (dash > 0) {
			particleName = value.Left(dash);
			jointName = value.Right(value.Length() - dash - 1);
		}
		// The emitter is appended even if its setup fails. UpdateParticles skips such an entry, so
		// the list keeps one entry for each key that has a value.
		particleEmitter_t emitter;
		SetupParticle(emitter, particleName.Text(), jointName.Text());
		particles.Append(emitter);
	}
}

// Fills the emitter and sends out its first smoke at once; later smoke comes from UpdateParticles.
// A null result means that the name was empty, the joint unknown or the particle not found.
const axDeclParticle *axAI::SetupParticle(particleEmitter_t &emitter, const char *particleName, const char *jointName) {
	emitter = particleEmitter_t();
	if (!particleName[0]) {
		emitter.joint = 0;
		return nullptr;
	}
	emitter.joint = animator.GetJointHandle(jointName);
	if (emitter.joint == -1) {
		gameLocal.Warning("Unknown particleJoint '%s' on '%s'", jointName, GetName());
		return nullptr;
	}
	axVec3 origin;
	axMat3 axis;
	EmitterPlace(emitter.joint, origin, axis);
	BecomeActive(THINK_PARTICLES);
	// Zero marks a stopped emitter in UpdateParticles, so one that starts at game time 0 is
	// stamped 1 instead.
	emitter.time = gameLocal.time ? gameLocal.time : 1;
	emitter.particle = static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, particleName));
	gameLocal.smokeParticles->EmitSmoke(emitter.particle, emitter.time, gameLocal.random.CRandomFloat(), origin, axis);
	return emitter.particle;
}

void axAI::EmitterPlace(int joint, axVec3 &origin, axMat3 &axis) {
	// Once the ragdoll is active the joint is ignored, and the smoke leaves from the body's origin
	// with an unrotated axis.
	if (af.IsActive()) {
		origin = physicsObj.GetOrigin();
		axis.Identity();
		return;
	}
	animator.GetJointTransform(joint, gameLocal.time, origin, axis);
	// The joint position is relative to the model, so the model offset is added first, then the
	// sum is turned by the body's axis and moved to its origin.
	origin = physicsObj.GetOrigin() + (origin + modelOffset) * physicsObj.GetAxis();
	axis = axis * renderEntity.axis;
}

void axAI::UpdateParticles() {
	// Returning before the check at the end keeps THINK_PARTICLES set, so the emitters carry on
	// when the monster is shown again.
	if (IsHidden()) {
		return;
	}
	const int numJoints = animator.NumJoints();
	bool running = false;
	for (particleEmitter_t &emitter : particles) {
		// The skeleton may have changed under the emitter since.
		if (!emitter.particle || !emitter.time || emitter.joint < 0 || emitter.joint >= numJoints) {
			continue;
		}
		axVec3 origin;
		axMat3 axis;
		EmitterPlace(emitter.joint, origin, axis);
		// A false result means this emission cycle has ended. It either begins again from the
		// current time or is marked stopped with 0.
		if (!gameLocal.smokeParticles->EmitSmoke(
				emitter.particle, emitter.time, gameLocal.random.CRandomFloat(), origin, axis)) {
			emitter.time = restartParticles ? gameLocal.time : 0;
		}
		running |= emitter.time != 0;
	}
	// With no emitter left running the thinking is switched off. SetupParticle switches it on
	// again for a new emitter.
	if (!running) {
		BecomeInactive(THINK_PARTICLES);
	}
}

// Each call from Activate moves the sequence on by one step. With two animations the first call
// plays "anim1", the second "anim2", and the third ends the scene, fires the targets and resets
// the counter so that it can be played again.
void axAI::PlayCinematic() {
	if (currentCinematic >= numCinematics) {
		if (g_debugCinematic.GetBool()) {
			axLib::common->Printf("%d: '%s' stop\n", gameLocal.framenum, GetName());
		}
		if (!spawnArgs.GetInt("cinematic_no_hide", "0")) {
			Hide();
		}
		currentCinematic = 0;
		ActivateTargets(gameLocal.GetLocalPlayer());
		flags.neverDormant = false;
		return;
	}
	Show();
	allowJointMod = false;
	allowEyeFocus = false;
	// Counted up before the key is built because the keys start at 1. A missing key has thus used
	// up its step, and the next activation tries the following number.
	currentCinematic++;
	const char *animname = spawnArgs.GetString(axStr::FormatRotating("anim%d", currentCinematic), "");
	if (!animname[0]) {
		gameLocal.Warning("missing 'anim%d' key on %s", currentCinematic, GetName());
		return;
	}
	if (g_debugCinematic.GetBool()) {
		axLib::common->Printf("%d: '%s' start '%s'\n", gameLocal.framenum, GetName(), animname);
	}
	// Zero blend frames make the new animation cut in instead of blending from the old pose.
	headAnim.animBlendFrames = 0;
	headAnim.lastAnimBlendFrames = 0;
	headAnim.Disable();
	torsoAnim.animBlendFrames = 0;
	torsoAnim.lastAnimBlendFrames = 0;
	legsAnim.animBlendFrames = 0;
	legsAnim.lastAnimBlendFrames = 0;
	legsAnim.Disable();
	ProcessEvent(&AI_PlayAnim, static_cast<int>(ANIMCHANNEL_TORSO), animname);
	PresentAtOnce();
	// Keeps the monster from going dormant between the steps; the end of the sequence takes this
	// back.
	flags.neverDormant = true;
}

// The body must be finished before the head, which is attached to it and would otherwise be shown
// at the old place.
void axAI::PresentAtOnce() {
	animator.ForceUpdate();
	UpdateAnimation();
	UpdateVisuals();
	Present();
	if (axAFAttachment *headEnt = GetHead()) {
		// The head follows the body's new place.
		RunPhysics();
		headEnt->GetAnimator()->ForceUpdate();
		headEnt->UpdateAnimation();
		headEnt->UpdateVisuals();
		headEnt->Present();
	}
}

// Works out ahead of time, for each animation, where its missile joint is on the first frame that
// launches one. launchOffsets is indexed by animation number, and animations without a launch
// command keep a zero offset.
void axAI::SetupLaunchOffsets() {
	const axDeclModelDef *modelDef = animator.ModelDef();
	if (!modelDef) {
		return;
	}
	// The origin offset stays in the poses while they are sampled and is removed again once the
	// table is complete.
	animator.SetRemoveOriginOffset(false);
	const int numAnims = animator.NumAnims();
	launchOffsets.SetGranularity(1);
	launchOffsets.SetNum(numAnims);
	for (axVec3 &offset : launchOffsets) {
		offset.Zero();
	}
	for (int i = 1; i < numAnims; i++) {
		const axAnim *anim = animator.GetAnim(i);
		if (!anim) {
			continue;
		}
		const axFrameCommand *command = nullptr;
		const int frame = anim->FirstFrameWithCommand(FC_LAUNCHMISSILE, &command);
		if (frame < 0) {
			continue;
		}
		const int joint = animator.GetJointHandle(command->text.Text());
		if (joint == -1) {
			gameLocal.Error("Invalid joint '%s' on 'launch_missile' frame command on frame %d of model '%s'",
				command->text.Text(), frame, modelDef->GetName());
			return;
		}
		// Frames become milliseconds at 24 per second: frame 12 gives 500. Multiplying before
		// dividing keeps the precision, as frame 5 gives 208 where 5 * (1000 / 24) would give 205.
		axMat3 axis;
		GetJointTransformForAnim(joint, i, frame * 1000 / 24, launchOffsets[i], axis);
	}
	animator.SetRemoveOriginOffset(true);
}
