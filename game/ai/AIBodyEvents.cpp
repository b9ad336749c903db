// The monster's body events: solidity, ragdoll, clip and gravity switches,
// burning, shrivelling, smoke emitters and waiting on an action.
#include <cmath>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/ai/AIBodyEvents.h"
#include "game/script/Script_Thread.h"

// Script switches that change the monster's body by setting contents, clip masks, think flags,
// render parameters and emitter times. The clip and gravity events share animateZ, so the last one
// called decides it. shrivel and waitAction span several frames: their handlers run again until
// they end the multi-frame event, and keep their progress in the monster's fields in between.
const axEventDef AI_CanBecomeSolid("canBecomeSolid", nullptr, 'f');
const axEventDef AI_BecomeSolid("becomeSolid");
const axEventDef AI_BecomeRagdoll("becomeRagdoll", nullptr, 'd');
const axEventDef AI_StopRagdoll("stopRagdoll");
const axEventDef AI_EnableClip("enableClip");
const axEventDef AI_DisableClip("disableClip");
const axEventDef AI_EnableGravity("enableGravity");
const axEventDef AI_DisableGravity("disableGravity");
const axEventDef AI_EnableAFPush("enableAFPush");
const axEventDef AI_DisableAFPush("disableAFPush");
const axEventDef AI_AllowMovement("allowMovement", "f");
const axEventDef AI_AllowHiddenMovement("allowHiddenMovement", "d");
const axEventDef AI_JumpFrame("<jumpframe>");
const axEventDef AI_SetBoneMod("setBoneMod", "d");
const axEventDef AI_StopThinking("stopThinking");
const axEventDef AI_PreBurn("preBurn");
const axEventDef AI_Burn("burn");
const axEventDef AI_ClearBurn("clearBurn");
const axEventDef AI_Shrivel("shrivel", "f");
const axEventDef AI_NumSmokeEmitters("numSmokeEmitters", nullptr, 'd');
const axEventDef AI_SetSmokeVisibility("setSmokeVisibility", "dd");
const axEventDef AI_TriggerParticles("triggerParticles", "s");
const axEventDef AI_WaitAction("waitAction", "s");

namespace {

const int MAX_TOUCHING_CLIP_MODELS = 4096;
const int SHADERPARM_BURN_TIME = 7;
const int SHADERPARM_SHRIVEL = 8;

}  // namespace

// What the monster's clip model counts as while solid. A big_monster gets 0 even then;
// useCombatBBox adds solid to body.
int axAI::SolidContents() const {
	if (spawnArgs.GetBool("big_monster", "0")) {
		return 0;
	}
	return useCombatBBox ? CONTENTS_BODY | CONTENTS_SOLID : CONTENTS_BODY;
}

void axAI::Event_CanBecomeSolid() {
	// Static, so that 4096 pointers do not sit on the stack. The next call overwrites them.
	static axClipModel *list[MAX_TOUCHING_CLIP_MODELS];
	const int num = gameLocal.clip.ClipModelsTouchingBounds(physicsObj.GetAbsBounds(),
		CONTENTS_SOLID | CONTENTS_MONSTERCLIP | CONTENTS_BODY, list, MAX_TOUCHING_CLIP_MODELS);
	bool blocked = false;
	for (int i = 0; i < num && !blocked; i++) {
		const axClipModel *cm = list[i];
		const axEntity *ent = cm->GetEntity();
		// Only entities that can take damage may block, and the monster must not block itself. The
		// bounds query just gathers candidates; ClipContents then tests each one left.
		if (cm->IsRenderModel() || ent == this || !ent || !ent->flags.takedamage) {
			continue;
		}
		blocked = physicsObj.ClipContents(cm) != 0;
	}
	axThread::ReturnFloat(blocked ? 0.0f : 1.0f);
}

// Undoes Event_BecomeNonSolid: contents are set again, the clip model is linked back in, and
// damage is allowed unless the noDamage key is set.
void axAI::Event_BecomeSolid() {
	physicsObj.EnableClip();
	physicsObj.SetContents(SolidContents());
	physicsObj.GetClipModel()->Link(gameLocal.clip);
	flags.takedamage = !spawnArgs.GetBool("noDamage");
}

void axAI::Event_BecomeNonSolid() {
	flags.takedamage = false;
	physicsObj.SetContents(0);
	physicsObj.GetClipModel()->Unlink();
}

void axAI::Event_BecomeRagdoll() {
	axThread::ReturnInt(StartRagdoll() ? 1 : 0);
}

void axAI::Event_StopRagdoll() {
	StopRagdoll();
	SetPhysics(&physicsObj);
}

void axAI::Event_EnableClip() {
	physicsObj.SetClipMask(CONTENTS_SOLID | CONTENTS_MONSTERCLIP | CONTENTS_BODY);
	animateZ = false;
}

// Also sets animateZ, which enableClip and enableGravity both clear. After disableClip,
// enableGravity therefore resets animateZ but leaves the clip mask at 0.
void axAI::Event_DisableClip() {
	physicsObj.SetClipMask(0);
	animateZ = true;
}

void axAI::Event_EnableGravity() {
	animateZ = false;
}

void axAI::Event_DisableGravity() {
	animateZ = true;
}

void axAI::Event_EnableAFPush() {
	afPushMoveables = true;
}

void axAI::Event_DisableAFPush() {
	afPushMoveables = false;
}

void axAI::Event_AllowMovement(float allow) {
	allowMove = allow != 0.0f;
}

void axAI::Event_AllowHiddenMovement(int allow) {
	allowHiddenMovement = allow != 0;
}

void axAI::Event_JumpFrame() {
	SetScriptBool(AI_JUMP, true);
}

void axAI::Event_SetBoneMod(int allow) {
	allowJointMod = allow != 0;
}

void axAI::Event_StopThinking() {
	BecomeInactive(THINK_RUN);
	// Called outside a script thread, the event only clears the think flag.
	if (axThread *thread = axThread::CurrentThread()) {
		thread->DoneProcessing();
	}
}

void axAI::Event_PreBurn() {
	renderEntity.noShadow = true;
}

void axAI::Event_Burn() {
	// Milliseconds become seconds: a game time of 12500 is stored as 12.5.
	renderEntity.shaderParms[SHADERPARM_BURN_TIME] = static_cast<float>(gameLocal.time) * 0.001f;
	SpawnParticles("smoke_burnParticleSystem");
	UpdateVisuals();
}

void axAI::Event_ClearBurn() {
	// Goes back to the spawn key and not to false, so a monster spawned without a shadow stays
	// without one.
	renderEntity.noShadow = spawnArgs.GetBool("noshadows", "0");
	renderEntity.shaderParms[SHADERPARM_BURN_TIME] = 0.0f;
	UpdateVisuals();
}

void axAI::Event_Shrivel(float duration) {
	if (axThread::BeginMultiFrameEvent(this, &AI_Shrivel)) {
		// NaN passes a "0 or less" test and an infinite time never ends:
		// both end at once, as a duration of 0 does.
		if (!(duration > 0.0f) || !std::isfinite(duration)) {
			axThread::EndMultiFrameEvent(this, &AI_Shrivel);
			return;
		}
		// Progress per millisecond, set on the first pass and reused by later ones. A duration of
		// 2 seconds gives 0.0005: after 1000 ms t is 0.5 and the parameter 0.75. The shadow goes
		// once t passes 0.25, and the parameter comes to rest at 0.5.
		shrivelRate = 0.001f / duration;
		shrivelStart = gameLocal.time;
	}
	const float t = static_cast<float>(gameLocal.time - shrivelStart) * shrivelRate;
	if (t > 0.25f) {
		renderEntity.noShadow = true;
	}
	if (t > 1.0f) {
		renderEntity.shaderParms[SHADERPARM_SHRIVEL] = 0.5f;
		axThread::EndMultiFrameEvent(this, &AI_Shrivel);
	} else {
		renderEntity.shaderParms[SHADERPARM_SHRIVEL] = 1.0f - t * 0.5f;
	}
	UpdateVisuals();
}

void axAI::Event_NumSmokeEmitters() {
	axThread::ReturnInt(particles.Num());
}

void axAI::Event_SetSmokeVisibility(int num, int on) {
	if (num >= particles.Num()) {
		gameLocal.Warning("Particle #%d out of range (%d particles) on entity '%s'", num, particles.Num(), GetName());
		return;
	}
	int time = 0;
	if (on) {
		time = gameLocal.time;
		BecomeActive(THINK_PARTICLES);
	}
	// A negative number means every emitter. With 2 emitters, 0 and 1 pick one, -1 picks both, and
	// 2 was refused above.
	if (num < 0) {
		for (particleEmitter_t &emitter : particles) {
			emitter.time = time;
		}
	} else {
		particles[num].time = time;
	}
	UpdateVisuals();
}

void axAI::TriggerParticles(const char *jointName) {
	const int joint = animator.GetJointHandle(jointName);
	if (joint == -1) {
		return;
	}
	for (particleEmitter_t &emitter : particles) {
		// Several emitters may sit on one joint, so the loop does not stop at the first match.
		if (emitter.joint == joint) {
			emitter.time = gameLocal.time;
		}
	}
	BecomeActive(THINK_PARTICLES);
}

void axAI::Event_WaitAction(const char *waitForState) {
	// The first pass sets the wait state; later passes only look whether it has been cleared, and
	// then end the event.
	if (axThread::BeginMultiFrameEvent(this, &AI_WaitAction)) {
		SetWaitState(waitForState);
	}
	if (!WaitState()) {
		axThread::EndMultiFrameEvent(this, &AI_WaitAction);
	}
}
