// An actor's animation groups: which state each runs, which animator plays
// it and how the idle groups follow the busy one.
#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/script/Script_Thread.h"

namespace {

// Multiplying before dividing keeps the fraction until the last step, where it is cut off: 1 frame
// gives 41 ms, 5 frames give 208 and 24 give 1000.
int FramesToMsec(int frames) {
	return frames * 1000 / 24;
}

}  // namespace

// Hands out the member itself, so what a caller writes through the reference changes the actor's
// group. There is no return after the Error call, so this relies on that call not coming back.
axAnimState &axActor::AnimStateFor(int channel) {
	switch (channel) {
	case ANIMCHANNEL_HEAD: return headAnim;
	case ANIMCHANNEL_TORSO: return torsoAnim;
	case ANIMCHANNEL_LEGS: return legsAnim;
	default: gameLocal.Error("Unknown anim group");
	}
}

// Starts a script state on one group. The function is looked up before the switch, so an unknown
// name is reported while the groups are still untouched.
void axActor::SetAnimState(int channel, const char *statename, int blendFrames) {
	if (!scriptObject.GetFunction(statename)) {
		gameLocal.Error("Can't find function '%s' in object '%s'", statename, scriptObject.GetTypeName());
	}
	switch (channel) {
	case ANIMCHANNEL_HEAD:
		headAnim.SetState(statename, blendFrames);
		allowEyeFocus = true;
		break;
	case ANIMCHANNEL_TORSO:
		torsoAnim.SetState(statename, blendFrames);
		// Lifts an earlier Event_OverrideAnim from the other half of the body. Enable does nothing
		// unless the legs are disabled; if they are, it restarts their stored state with the same
		// blend. It goes through the group's own SetState and not through this method, so torso
		// and legs don't keep enabling each other.
		legsAnim.Enable(blendFrames);
		allowPain = true;
		allowEyeFocus = true;
		break;
	case ANIMCHANNEL_LEGS:
		legsAnim.SetState(statename, blendFrames);
		torsoAnim.Enable(blendFrames);
		allowPain = true;
		allowEyeFocus = true;
		break;
	default: gameLocal.Error("axActor::SetAnimState: Unknown anim group");
	}
}

const char *axActor::GetAnimState(int channel) const {
	switch (channel) {
	case ANIMCHANNEL_HEAD: return headAnim.State();
	case ANIMCHANNEL_TORSO: return torsoAnim.State();
	case ANIMCHANNEL_LEGS: return legsAnim.State();
	default: gameLocal.Error("axActor::GetAnimState: Unknown anim group");
	}
}

// Compares with the name stored by the last SetState. Disabling a group keeps that name, so an
// overridden group still reports the state it had.
bool axActor::InAnimState(int channel, const char *statename) const {
	switch (channel) {
	case ANIMCHANNEL_HEAD: return headAnim.state == statename;
	case ANIMCHANNEL_TORSO: return torsoAnim.state == statename;
	case ANIMCHANNEL_LEGS: return legsAnim.state == statename;
	default: gameLocal.Error("axActor::InAnimState: Unknown anim group");
	}
}

// Runs the three scripts in a fixed order. A state that the head's script sets on the torso or
// legs is therefore picked up in the same pass, while one that the legs' script sets on the torso
// waits for the next call. Disabled groups are skipped inside UpdateState.
void axActor::UpdateAnimState() {
	headAnim.UpdateState();
	torsoAnim.UpdateState();
	legsAnim.UpdateState();
}

// Torso and legs share the actor's own animator, while the head plays on the animator of the
// attached head entity. The result is null for the head channel when no head is attached.
axAnimator *axActor::AnimatorFor(int channel) {
	if (channel != ANIMCHANNEL_HEAD) {
		return &animator;
	}
	axAFAttachment *headEnt = head.GetEntity();
	return headEnt ? headEnt->GetAnimator() : nullptr;
}

// Returns 0 both when the name is unknown and when there is no head to search. With the prefix
// "torch" and the name "walk", "torch_walk" is tried first and plain "walk" second, so a prefix
// needs only the animations that differ.
int axActor::GetAnim(int channel, const char *animname) {
	const axAnimator *anims = AnimatorFor(channel);
	if (!anims) {
		return 0;
	}
	if (animPrefix.Length()) {
		axStr prefixed;
		axStr::Format(prefixed, "%s_%s", animPrefix.Text(), animname);
		if (const int anim = anims->GetAnimByName(prefixed.Text())) {
			return anim;
		}
	}
	return anims->GetAnimByName(animname);
}

// Makes one channel play what another is playing. Torso and legs sit on one animator, which can
// sync them itself. Between head and body there are two animators with their own animation
// numbers, so the animation is found again by name and its timing is copied over.
void axActor::SyncAnimChannels(int channel, int syncToChannel, int blendFrames) {
	const int blendTime = FramesToMsec(blendFrames);
	axAFAttachment *headEnt = head.GetEntity();
	if (channel == ANIMCHANNEL_HEAD) {
		if (!headEnt) {
			return;
		}
		axAnimator *headAnimator = headEnt->GetAnimator();
		const axAnimBlend *followed = animator.CurrentAnim(syncToChannel);
		int anim = 0;
		// Nothing playing on the followed channel leaves anim at 0, which leads to the head's idle
		// animation below.
		if (followed->Anim()) {
			anim = headAnimator->GetAnimByName(followed->AnimFullName());
			if (!anim) {
				anim = headAnimator->GetAnimByName(followed->AnimName());
			}
		}
		// A head without a matching animation falls back to its idle one, so it doesn't stay in
		// whatever it played before.
		if (!anim) {
			headEnt->PlayIdleAnim(blendTime);
			return;
		}
		headAnimator->PlayAnim(ANIMCHANNEL_ALL, anim, gameLocal.time, blendTime);
		// Fetched after PlayAnim, so that the cycle count and start time go to the animation just
		// started. Copying the start time puts both in phase: if the body began at 1000 and it is
		// now 1500, the head continues 500 ms in instead of at its first frame.
		axAnimBlend *started = headAnimator->CurrentAnim(ANIMCHANNEL_ALL);
		started->SetCycleCount(followed->CycleCount());
		started->SetStartTime(followed->GetStartTime());
	} else if (syncToChannel == ANIMCHANNEL_HEAD) {
		if (!headEnt) {
			return;
		}
		// The head entity's animations are started on ANIMCHANNEL_ALL of its own animator, so that
		// is the channel to read.
		const axAnimBlend *followed = headEnt->GetAnimator()->CurrentAnim(ANIMCHANNEL_ALL);
		if (!followed->Anim()) {
			return;
		}
		// The lookup goes through GetAnim, so the body's animation prefix applies here, which it
		// doesn't in the other direction.
		int anim = GetAnim(channel, followed->AnimFullName());
		if (!anim) {
			anim = GetAnim(channel, followed->AnimName());
		}
		// Without a match the body channel keeps what it is playing; there is no idle fallback as
		// there is for the head.
		if (anim) {
			animator.PlayAnim(channel, anim, gameLocal.time, blendTime);
			axAnimBlend *started = animator.CurrentAnim(channel);
			started->SetCycleCount(followed->CycleCount());
			started->SetStartTime(followed->GetStartTime());
		}
	} else {
		animator.SyncToChannel(channel, syncToChannel, gameLocal.time, blendTime);
	}
}

// A missing animation gives a developer message and 0, not an error, so scripts can carry on.
// Event_CheckAnim is the strict counterpart.
int axActor::FindAnimOrWarn(int channel, const char *animname) {
	const int anim = GetAnim(channel, animname);
	if (!anim) {
		// A missing head animation is reported against the head's definition, but only if a head
		// is attached; otherwise the actor's own definition is named.
		const bool onHead = channel == ANIMCHANNEL_HEAD && head.GetEntity();
		gameLocal.DPrintf("missing '%s' animation on '%s' (%s)\n", animname, GetName(),
			onHead ? spawnArgs.GetString("def_head") : GetEntityDefName());
	}
	return anim;
}

// The idle groups follow the group that started an animation, unless the
// animation forbids it; the head follows the legs or the head's followers
// only while the torso does.
void axActor::FollowPlayed(int channel) {
	axAnimState &played = AnimStateFor(channel);
	// These are the flags of the animation now on the channel, so this must run after the group
	// has started it.
	if (played.GetAnimFlags().prevent_idle_override) {
		return;
	}
	// animBlendFrames is already back to 0 here, because starting the animation used it up.
	// lastAnimBlendFrames still holds the blend that was set for it.
	const int blend = played.lastAnimBlendFrames;
	auto follow = [this, channel, blend](axAnimState &group, int groupChannel) {
		// The follower keeps the blend as well, so the next animation it plays by itself fades in
		// over the same number of frames.
		group.animBlendFrames = blend;
		SyncAnimChannels(groupChannel, channel, blend);
	};
	switch (channel) {
	case ANIMCHANNEL_TORSO:
		if (headAnim.IsIdle()) {
			follow(headAnim, ANIMCHANNEL_HEAD);
		}
		if (legsAnim.IsIdle()) {
			follow(legsAnim, ANIMCHANNEL_LEGS);
		}
		break;
	case ANIMCHANNEL_LEGS:
		if (torsoAnim.IsIdle()) {
			follow(torsoAnim, ANIMCHANNEL_TORSO);
			if (headAnim.IsIdle()) {
				follow(headAnim, ANIMCHANNEL_HEAD);
			}
		}
		break;
	// This is the head channel, since AnimStateFor has turned away unknown ones. The legs are
	// reached only through an idle torso, so a busy torso shields them.
	default:
		if (torsoAnim.IsIdle()) {
			follow(torsoAnim, ANIMCHANNEL_TORSO);
			if (legsAnim.IsIdle()) {
				follow(legsAnim, ANIMCHANNEL_LEGS);
			}
		}
		break;
	}
}

// Plays an animation once or in a loop and tells the calling script 1 or 0. If the animation is
// missing, the group keeps both its idle mark and its current animation.
void axActor::PlayGroupAnim(int channel, const char *animname, bool cycle) {
	const int anim = FindAnimOrWarn(channel, animname);
	if (!anim) {
		axThread::ReturnInt(0);
		return;
	}
	axAnimState &group = AnimStateFor(channel);
	// Cleared so that the other groups no longer treat this one as free to follow them.
	group.idleAnim = false;
	if (cycle) {
		group.CycleAnim(anim);
	} else {
		group.PlayAnim(anim);
	}
	FollowPlayed(channel);
	axThread::ReturnInt(1);
}

void axActor::Event_PlayAnim(int channel, const char *animname) {
	PlayGroupAnim(channel, animname, false);
}

void axActor::Event_PlayCycle(int channel, const char *animname) {
	PlayGroupAnim(channel, animname, true);
}

// Marks a group idle and then decides whether it plays the requested animation or joins a busy
// neighbour. The requested one is used only when the neighbour is idle too or forbids overriding;
// otherwise it merely has to exist.
void axActor::Event_IdleAnim(int channel, const char *animname) {
	const int anim = FindAnimOrWarn(channel, animname);
	axAnimState &group = AnimStateFor(channel);
	// Done before the check for a missing animation, so the group becomes idle even when the
	// script gets 0.
	group.BecomeIdle();
	if (!anim) {
		axThread::ReturnInt(0);
		return;
	}
	switch (channel) {
	case ANIMCHANNEL_HEAD:
		if (torsoAnim.GetAnimFlags().prevent_idle_override) {
			headAnim.CycleAnim(anim);
		} else if (torsoAnim.IsIdle() && legsAnim.IsIdle()) {
			// With the whole body idle, the head's animation leads and torso and legs copy it.
			// CycleAnim resets animBlendFrames, which is why the followers get
			// lastAnimBlendFrames.
			headAnim.CycleAnim(anim);
			torsoAnim.animBlendFrames = headAnim.lastAnimBlendFrames;
			SyncAnimChannels(ANIMCHANNEL_TORSO, ANIMCHANNEL_HEAD, headAnim.lastAnimBlendFrames);
			legsAnim.animBlendFrames = headAnim.lastAnimBlendFrames;
			SyncAnimChannels(ANIMCHANNEL_LEGS, ANIMCHANNEL_HEAD, headAnim.lastAnimBlendFrames);
		} else if (torsoAnim.IsIdle()) {
			// The legs are busy and the torso is idle, so head and torso both take the animation
			// of the legs.
			SyncAnimChannels(ANIMCHANNEL_HEAD, ANIMCHANNEL_LEGS, headAnim.animBlendFrames);
			torsoAnim.animBlendFrames = headAnim.lastAnimBlendFrames;
			SyncAnimChannels(ANIMCHANNEL_TORSO, ANIMCHANNEL_LEGS, headAnim.lastAnimBlendFrames);
		} else {
			SyncAnimChannels(ANIMCHANNEL_HEAD, ANIMCHANNEL_TORSO, headAnim.animBlendFrames);
		}
		break;
	case ANIMCHANNEL_TORSO:
		if (legsAnim.GetAnimFlags().prevent_idle_override) {
			torsoAnim.CycleAnim(anim);
		} else if (legsAnim.IsIdle()) {
			torsoAnim.CycleAnim(anim);
			legsAnim.animBlendFrames = torsoAnim.lastAnimBlendFrames;
			SyncAnimChannels(ANIMCHANNEL_LEGS, ANIMCHANNEL_TORSO, torsoAnim.lastAnimBlendFrames);
		} else {
			// Busy legs lead. The blend is still in animBlendFrames here, as no CycleAnim of this
			// group has used it up.
			SyncAnimChannels(ANIMCHANNEL_TORSO, ANIMCHANNEL_LEGS, torsoAnim.animBlendFrames);
		}
		// Comes after the torso has settled on its animation, so an idle head copies the new one
		// and not the one being replaced.
		if (headAnim.IsIdle()) {
			SyncAnimChannels(ANIMCHANNEL_HEAD, ANIMCHANNEL_TORSO, torsoAnim.lastAnimBlendFrames);
		}
		break;
	default:
		if (torsoAnim.GetAnimFlags().prevent_idle_override) {
			legsAnim.CycleAnim(anim);
		} else if (torsoAnim.IsIdle()) {
			legsAnim.CycleAnim(anim);
			torsoAnim.animBlendFrames = legsAnim.lastAnimBlendFrames;
			SyncAnimChannels(ANIMCHANNEL_TORSO, ANIMCHANNEL_LEGS, legsAnim.lastAnimBlendFrames);
			if (headAnim.IsIdle()) {
				SyncAnimChannels(ANIMCHANNEL_HEAD, ANIMCHANNEL_LEGS, legsAnim.lastAnimBlendFrames);
			}
		} else {
			// A busy torso leads, and the legs copy it instead of playing the requested animation.
			SyncAnimChannels(ANIMCHANNEL_LEGS, ANIMCHANNEL_TORSO, legsAnim.animBlendFrames);
		}
		break;
	}
	axThread::ReturnInt(1);
}

// Switches a group's script off and lets the group copy a neighbour. Disable also clears the idle
// mark, so FollowPlayed leaves the group alone until Enable or a new state brings it back.
void axActor::Event_OverrideAnim(int channel) {
	switch (channel) {
	case ANIMCHANNEL_TORSO:
		torsoAnim.Disable();
		SyncAnimChannels(ANIMCHANNEL_TORSO, ANIMCHANNEL_LEGS, legsAnim.lastAnimBlendFrames);
		// The torso has just taken over the legs' animation, so an idle head has to be matched to
		// it again.
		if (headAnim.IsIdle()) {
			SyncAnimChannels(ANIMCHANNEL_HEAD, ANIMCHANNEL_TORSO, torsoAnim.lastAnimBlendFrames);
		}
		break;
	case ANIMCHANNEL_LEGS:
		legsAnim.Disable();
		SyncAnimChannels(ANIMCHANNEL_LEGS, ANIMCHANNEL_TORSO, torsoAnim.lastAnimBlendFrames);
		break;
	case ANIMCHANNEL_HEAD:
		headAnim.Disable();
		// The torso is the head's first choice; if it is idle, the legs are followed instead.
		if (!torsoAnim.IsIdle()) {
			SyncAnimChannels(ANIMCHANNEL_HEAD, ANIMCHANNEL_TORSO, torsoAnim.lastAnimBlendFrames);
		} else {
			SyncAnimChannels(ANIMCHANNEL_HEAD, ANIMCHANNEL_LEGS, legsAnim.lastAnimBlendFrames);
		}
		break;
	default: gameLocal.Error("Unknown anim group");
	}
}

// Sets the weight of one synced animation on the named group and passes it on to idle neighbours.
// A busy torso stops it from passing between head and legs, the same rule FollowPlayed keeps.
void axActor::Event_SetSyncedAnimWeight(int channel, int anim, float weight) {
	axAFAttachment *headEnt = head.GetEntity();
	auto weigh = [this, anim, weight](int animChannel) {
		animator.CurrentAnim(animChannel)->SetSyncedAnimWeight(anim, weight);
	};
	switch (channel) {
	case ANIMCHANNEL_HEAD:
		weigh(headEnt ? ANIMCHANNEL_ALL : ANIMCHANNEL_HEAD);
		if (torsoAnim.IsIdle()) {
			weigh(ANIMCHANNEL_TORSO);
			if (legsAnim.IsIdle()) {
				weigh(ANIMCHANNEL_LEGS);
			}
		}
		break;
	case ANIMCHANNEL_TORSO:
		weigh(ANIMCHANNEL_TORSO);
		if (legsAnim.IsIdle()) {
			weigh(ANIMCHANNEL_LEGS);
		}
		if (headEnt && headAnim.IsIdle()) {
			weigh(ANIMCHANNEL_ALL);
		}
		break;
	case ANIMCHANNEL_LEGS:
		weigh(ANIMCHANNEL_LEGS);
		if (torsoAnim.IsIdle()) {
			weigh(ANIMCHANNEL_TORSO);
			if (headEnt && headAnim.IsIdle()) {
				weigh(ANIMCHANNEL_ALL);
			}
		}
		break;
	default: gameLocal.Error("Unknown anim group");
	}
}

void axActor::Event_StopAnim(int channel, int frames) {
	AnimStateFor(channel).StopAnim(frames);
}

void axActor::Event_EnableAnim(int channel, int blendFrames) {
	AnimStateFor(channel).Enable(blendFrames);
}

void axActor::Event_AnimDone(int channel, int blendFrames) {
	axThread::ReturnInt(AnimStateFor(channel).AnimDone(blendFrames) ? 1 : 0);
}

// Both fields are set because they serve different readers: the next play call uses up
// animBlendFrames, while following groups read lastAnimBlendFrames afterwards.
void axActor::Event_SetBlendFrames(int channel, int blendFrames) {
	axAnimState &group = AnimStateFor(channel);
	group.animBlendFrames = blendFrames;
	group.lastAnimBlendFrames = blendFrames;
}

// Reads the blend still waiting to be used, so it gives 0 once the group has played or stopped an
// animation.
void axActor::Event_GetBlendFrames(int channel) {
	axThread::ReturnInt(AnimStateFor(channel).animBlendFrames);
}

void axActor::Event_AnimState(int channel, const char *statename, int blendFrames) {
	SetAnimState(channel, statename, blendFrames);
}

void axActor::Event_GetAnimState(int channel) {
	axThread::ReturnString(GetAnimState(channel));
}

void axActor::Event_InAnimState(int channel, const char *statename) {
	axThread::ReturnInt(InAnimState(channel, statename) ? 1 : 0);
}

// Affects later lookups only; an animation already playing goes on. An empty prefix turns the
// prefixed lookup off.
void axActor::Event_SetAnimPrefix(const char *prefix) {
	animPrefix = prefix;
}

void axActor::Event_HasAnim(int channel, const char *animname) {
	axThread::ReturnFloat(GetAnim(channel, animname) ? 1.0f : 0.0f);
}

void axActor::Event_CheckAnim(int channel, const char *animname) {
	if (GetAnim(channel, animname)) {
		return;
	}
	// GetAnim has tried the plain name as well, but the message gives the prefixed one, which was
	// the first choice.
	if (animPrefix.Length()) {
		gameLocal.Error("Can't find anim '%s_%s' for '%s'", animPrefix.Text(), animname, GetName());
	}
	gameLocal.Error("Can't find anim '%s' for '%s'", animname, GetName());
}

void axActor::Event_ChooseAnim(int channel, const char *animname) {
	const int anim = GetAnim(channel, animname);
	// A nonzero number means GetAnim found an animator, so AnimatorFor can't be null in that
	// branch.
	axThread::ReturnString(anim ? AnimatorFor(channel)->AnimFullName(anim) : "");
}

void axActor::Event_AnimLength(int channel, const char *animname) {
	const int anim = GetAnim(channel, animname);
	// The animator counts in milliseconds and scripts in seconds: 1500 becomes 1.5. A missing
	// animation has length 0.
	axThread::ReturnFloat(anim ? static_cast<float>(AnimatorFor(channel)->AnimLength(anim)) * 0.001f : 0.0f);
}

void axActor::Event_AnimDistance(int channel, const char *animname) {
	const int anim = GetAnim(channel, animname);
	axThread::ReturnFloat(anim ? AnimatorFor(channel)->TotalMovementDelta(anim).Length() : 0.0f);
}
