// axAnimState: one animation group's script thread and the play, cycle and
// stop calls it makes on its channel.
#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/framework/GameCVars.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"

namespace {

// Frames of 1/24 s as milliseconds, truncated.
int FramesToMsec(int frames) {
	return frames * 1000 / 24;
}

}  // namespace

axAnimState::~axAnimState() {
	delete thread;
}

// Can be called again on a live group: the thread is kept, and whatever it was running is ended
// before the new set-up.
void axAnimState::Init(axActor *owner, axAnimator *anim, int animChannel) {
	self = owner;
	animator = anim;
	channel = animChannel;
	if (!thread) {
		thread = new axThread();
		// The group owns the thread and deletes it in Shutdown or in the destructor.
		thread->ManualDelete();
	}
	thread->End();
	thread->ManualControl();
}

void axAnimState::Shutdown() {
	delete thread;
	// SetState and UpdateState test for null, and the destructor may then delete it again without
	// effect.
	thread = nullptr;
}

void axAnimState::SetState(const char *name, int blendFrames) {
	// Threads shut down for a map restart come back with the body's set-up.
	if (!self || !thread) {
		gameLocal.Error("axAnimState::SetState: '%s' on a group without a thread", name);
	}
	const axScriptFunction *func = self->scriptObject.GetFunction(name);
	if (!func) {
		gameLocal.Error("Can't find function '%s' in object '%s'", name, self->scriptObject.GetTypeName());
	}
	// Kept by name so that Enable can start the same state again later.
	state = name;
	disabled = false;
	animBlendFrames = blendFrames;
	lastAnimBlendFrames = blendFrames;
	thread->CallFunction(self, func, true);

	// Written once more after the call, so the new state starts with these values whatever the
	// call did to them.
	animBlendFrames = blendFrames;
	lastAnimBlendFrames = blendFrames;
	disabled = false;
	idleAnim = false;
	if (ai_debugScript.GetInteger() == self->entityNumber) {
		gameLocal.Printf("%d: %s: Animstate: %s\n", gameLocal.time, self->GetName(), state.Text());
	}
}

void axAnimState::StopAnim(int frames) {
	animBlendFrames = 0;
	animator->Clear(channel, gameLocal.time, FramesToMsec(frames));
}

// The blend counts for one animation only. It is reset even when anim is 0, while
// lastAnimBlendFrames stays for the groups that follow.
void axAnimState::PlayAnim(int anim) {
	if (anim) {
		animator->PlayAnim(channel, anim, gameLocal.time, FramesToMsec(animBlendFrames));
	}
	animBlendFrames = 0;
}

void axAnimState::CycleAnim(int anim) {
	if (anim) {
		animator->CycleAnim(channel, anim, gameLocal.time, FramesToMsec(animBlendFrames));
	}
	animBlendFrames = 0;
}

bool axAnimState::AnimDone(int blendFrames) const {
	const int animDoneTime = animator->CurrentAnim(channel)->GetEndTime();
	// A negative end time means the animation has no end, so it is never done.
	if (animDoneTime < 0) {
		return false;
	}
	// Reports done early by the blend, leaving time to fade into the next animation. With an end
	// time of 2000 and 4 frames (166 ms), it is done from 1834 on.
	return animDoneTime - FramesToMsec(blendFrames) <= gameLocal.time;
}

const axAnimFlags &axAnimState::GetAnimFlags() const {
	if (!disabled && !AnimDone(0)) {
		return animator->AnimFlags(animator->CurrentAnim(channel)->AnimNum());
	}
	// A disabled group or a finished animation gets the flags of animation 0, so an old
	// prevent_idle_override no longer holds the other groups back.
	return animator->AnimFlags(0);
}

// Restarts the stored state from its beginning; it doesn't resume where Disable left it. A group
// that was never given a state is just switched on.
void axAnimState::Enable(int blendFrames) {
	if (!disabled) {
		return;
	}
	disabled = false;
	animBlendFrames = blendFrames;
	lastAnimBlendFrames = blendFrames;
	if (state.Length()) {
		SetState(state.Text(), blendFrames);
	}
}

void axAnimState::Disable() {
	disabled = true;
	idleAnim = false;
}

bool axAnimState::UpdateState() {
	// Shut down threads run no more until the body is set up again.
	if (disabled || !thread) {
		return false;
	}
	if (ai_debugScript.GetInteger() == self->entityNumber) {
		thread->EnableDebugInfo();
	} else {
		thread->DisableDebugInfo();
	}
	thread->Execute();
	return true;
}

// Restore reads the fields in exactly this order, so a change here needs the same change there.
void axAnimState::Save(axSaveGame *savefile) const {
	savefile->WriteObject(self);
	// The animator is saved through the entity that owns it, and Restore asks that entity for it
	// again.
	savefile->WriteObject(animator ? animator->GetEntity() : nullptr);
	savefile->WriteObject(thread);
	savefile->WriteString(state.Text());
	savefile->WriteInt(animBlendFrames);
	savefile->WriteInt(lastAnimBlendFrames);
	savefile->WriteInt(channel);
	savefile->WriteBool(idleAnim);
	savefile->WriteBool(disabled);
}

void axAnimState::Restore(axRestoreGame *savefile) {
	self = savefile->ReadObjectOf<axActor>("axAnimState::Restore: the owner");
	axAnimatedEntity *animated = savefile->ReadObjectOf<axAnimatedEntity>("axAnimState::Restore: the animated entity");
	animator = animated ? animated->GetAnimator() : nullptr;
	thread = savefile->ReadObjectOf<axThread>("axAnimState::Restore: the thread");
	savefile->ReadString(state);
	savefile->ReadInt(animBlendFrames);
	savefile->ReadInt(lastAnimBlendFrames);
	savefile->ReadInt(channel);
	if (channel < 0 || channel >= ANIM_NumAnimChannels) {
		savefile->Error("axAnimState::Restore: channel %d", channel);
	}
	savefile->ReadBool(idleAnim);
	savefile->ReadBool(disabled);
}
