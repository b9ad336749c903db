// An actor's head entity, the joints copied from body to head, eye
// placement and blinking.
#include <cstdint>

#include "game/GameWorld.h"
#include "game/entities/actor/Actor.h"
#include "game/script/Script_Thread.h"

namespace {

// Eyes this far below the top of the bounds when nothing else places them.
const float EYE_BELOW_TOP = 6.0f;
// The eyelids open over two frames when eye focus ends.
const int EYELID_OPEN_MSEC = 2 * 1000 / 24;

}  // namespace

axAFAttachment *axActor::GetHead() const {
	return head.GetEntity();
}

// An actor without a head entity has its face on the body's skeleton, so the body's own animator
// is the fallback and callers need no case of their own.
axAnimator *axActor::GetHeadAnimator() {
	axAFAttachment *headEnt = head.GetEntity();
	return headEnt ? headEnt->GetAnimator() : &animator;
}

// Leaves head and attachments untouched when "def_head" is empty or the spawn yields nothing. An
// unknown "head_joint" is a game error instead of a silent return.
void axActor::SetupHead() {
	// The head spawns once; the map restart runs this again.
	if (gameLocal.isClient || head.GetEntity()) {
		return;
	}
	const char *headModel = spawnArgs.GetString("def_head");
	if (!headModel[0]) {
		return;
	}
	const char *jointName = spawnArgs.GetString("head_joint");
	const int joint = animator.GetJointHandle(jointName);
	if (joint < 0) {
		gameLocal.Error("Joint '%s' not found for 'head_joint' on '%s'", jointName, GetName());
	}
	// SetBody gets the first joint whose damage group is "head". With the groups "legs", "chest",
	// "head", "head" that is index 2; without such a group the attachment joint stands in.
	int damageJoint = joint;
	for (int i = 0; i < damageGroups.Num(); i++) {
		if (damageGroups[i] == "head") {
			damageJoint = i;
			break;
		}
	}
	// The head's frame commands play the actor's sounds.
	axDict args;
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("snd_"); kv; kv = spawnArgs.MatchPrefix("snd_", kv)) {
		args.Set(kv->GetKey().Text(), kv->GetValue().Text());
	}
	axAFAttachment *headEnt = static_cast<axAFAttachment *>(gameLocal.SpawnEntityType(axAFAttachment::Type, &args));
	if (!headEnt) {
		return;
	}
	axStr headName;
	axStr::Format(headName, "%s_head", GetName());
	headEnt->SetName(headName.Text());
	headEnt->SetBody(this, headModel, damageJoint);
	head = headEnt;

	axAttachInfo &info = attachments[attachments.Append(axAttachInfo{})];
	info.ent = headEnt;
	info.channel = animator.GetChannelForJoint(joint);
	axVec3 origin;
	axMat3 axis;
	animator.GetJointTransform(joint, gameLocal.time, origin, axis);
	// The joint's position is in the model's frame, so modelOffset is added before the turn into
	// the world. An unrotated actor at (100, 0, 0) with no offset and the joint at (0, 0, 60) puts
	// the head at (100, 0, 60).
	origin = renderEntity.origin + (origin + modelOffset) * renderEntity.axis;
	headEnt->SetOrigin(origin);
	headEnt->SetAxis(renderEntity.axis);
	headEnt->BindToJointHandle(this, joint, true);
}

// A key holds the mode and the body's joint, its value the head's joint: "copy_joint_world neck"
// with the value "neck2" copies the body's neck onto the head's neck2 in model mode. A pair with
// an unknown joint is warned about and skipped, and the rest still go in.
void axActor::ReadCopyJoints(axAnimator *headAnimator) {
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("copy_joint"); kv; kv = spawnArgs.MatchPrefix("copy_joint", kv)) {
		if (kv->GetValue().Length() == 0) {
			continue;
		}
		axStr jointName = kv->GetKey();
		axCopyJoint copy;
		if (jointName.StripLeadingOnce("copy_joint_world ")) {
			copy.mod = JMK_SET_MODEL;
		} else {
			jointName.StripLeadingOnce("copy_joint ");
			copy.mod = JMK_SET_LOCAL;
		}
		copy.from = animator.GetJointHandle(jointName.Text());
		if (copy.from < 0) {
			gameLocal.Warning("Unknown copy_joint '%s' on entity %s", jointName.Text(), GetName());
			continue;
		}
		// The two indices belong to different skeletons: from counts in the body's animator, to in
		// the head's. They must not be swapped or compared.
		copy.to = headAnimator->GetJointHandle(kv->GetValue().Text());
		if (copy.to < 0) {
			gameLocal.Warning("Unknown copy_joint '%s' on head of entity %s", kv->GetValue().Text(), GetName());
			continue;
		}
		copyJoints.Append(copy);
	}
}

void axActor::CopyJointsFromBodyToHead() {
	axAFAttachment *headEnt = head.GetEntity();
	if (!headEnt) {
		return;
	}
	axAnimator *headAnimator = headEnt->GetAnimator();
	const axVec3 headOrigin = headEnt->GetPhysics()->GetOrigin();
	// The transpose of a rotation is its inverse, so multiplying by headAxis takes world vectors
	// into the head's frame. With an unrotated head at (0, 0, 60), a body joint at (2, 0, 65)
	// becomes (2, 0, 5).
	const axMat3 headAxis = headEnt->GetPhysics()->GetAxis().Transpose();
	for (const axCopyJoint &copy : copyJoints) {
		axVec3 pos;
		axMat3 axis;
		if (copy.mod == JMK_SET_MODEL) {
			GetJointWorldTransform(copy.from, gameLocal.time, pos, axis);
			headAnimator->SetJointPos(copy.to, copy.mod, (pos - headOrigin) * headAxis);
			headAnimator->SetJointAxis(copy.to, copy.mod, axis * headAxis);
		} else {
			// A local transform does not depend on where the head stands, so it is handed over
			// unchanged.
			animator.GetJointLocalTransform(copy.from, gameLocal.time, pos, axis);
			headAnimator->SetJointPos(copy.to, copy.mod, pos);
			headAnimator->SetJointAxis(copy.to, copy.mod, axis);
		}
	}
}

// The order matters: SetupEyes reads leftEyeJoint, and it may play and clear animations on the
// body's animator, so the three animation states are set up after it.
void axActor::SetupBody() {
	animator.ClearAllAnims(gameLocal.time, 0);
	animator.ClearAllJoints();
	axAFAttachment *headEnt = head.GetEntity();
	axAnimator *headAnimator = GetHeadAnimator();
	leftEyeJoint = headAnimator->GetJointHandle(spawnArgs.GetString("bone_leftEye"));
	rightEyeJoint = headAnimator->GetJointHandle(spawnArgs.GetString("bone_rightEye"));
	if (headEnt) {
		SetupEyes(headAnimator, headEnt->GetPhysics()->GetOrigin() - GetPhysics()->GetOrigin());
		// A separate head has a skeleton to itself, so its state takes all channels. On a shared
		// skeleton it keeps to the head channel beside the torso and legs.
		headAnim.Init(this, headAnimator, ANIMCHANNEL_ALL);
	} else {
		SetupEyes(headAnimator, axVec3(0.0f, 0.0f, 0.0f));
		headAnim.Init(this, headAnimator, ANIMCHANNEL_HEAD);
	}
	waitState = "";
	torsoAnim.Init(this, &animator, ANIMCHANNEL_TORSO);
	legsAnim.Init(this, &animator, ANIMCHANNEL_LEGS);
}

// The eye height comes from "eye_height", else from the left eye joint in the idle pose, else from
// the bounds. Only the pose sets the whole offset; the other two change z alone.
void axActor::SetupEyes(axAnimator *eyeAnimator, const axVec3 &origin) {
	if (spawnArgs.FindKey("eye_height")) {
		eyeOffset.z = spawnArgs.GetFloat("eye_height");
		return;
	}
	const int idle = eyeAnimator->GetAnimByName("idle");
	if (!idle || leftEyeJoint < 0) {
		// Bounds reaching up to 74 put the eyes at 68.
		eyeOffset.z = GetPhysics()->GetBounds()[1].z - EYE_BELOW_TOP;
		return;
	}
	// The idle pose is played just long enough to read the joint, then cleared again.
	eyeAnimator->PlayAnim(ANIMCHANNEL_ALL, idle, gameLocal.time, 0);
	axVec3 eyePos;
	axMat3 axis;
	eyeAnimator->GetJointTransform(leftEyeJoint, gameLocal.time, eyePos, axis);
	eyeAnimator->ClearAllAnims(gameLocal.time, 0);
	eyeAnimator->ForceUpdate();
	eyeOffset = eyePos + origin + modelOffset;
}

void axActor::ScheduleBlink() {
	// Sums of the keys' times wide, the time held to the int range: a
	// "blink_min" of 1e30 never blinks instead of wrapping.
	const float span = static_cast<float>(static_cast<int64_t>(blinkMax) - blinkMin);
	const float start = static_cast<float>(static_cast<int64_t>(gameLocal.time) + blinkMin);
	// With blinkMin 500, blinkMax 8000, a time of 10000 and a random value of 0.5 this is 3750 +
	// 10500 = 14250.
	blinkTime = axMath::TruncateToInt(span * gameLocal.random.RandomFloat() + start);
}

void axActor::CheckBlink() {
	// A blink is due as soon as blinkTime equals the current time. Each one played draws the time
	// of the next.
	if (!blinkAnim || health <= 0 || !allowEyeFocus || blinkTime > gameLocal.time) {
		return;
	}
	GetHeadAnimator()->PlayAnim(ANIMCHANNEL_EYELIDS, blinkAnim, gameLocal.time, 1);
	ScheduleBlink();
}

bool axActor::GetPhysicsToSoundTransform(axVec3 &origin, axMat3 &axis) {
	if (soundJoint != -1) {
		animator.GetJointTransform(soundJoint, gameLocal.time, origin, axis);
		// The joint gives just the position; its axis is replaced by the view axis.
		origin += modelOffset;
		axis = viewAxis;
	} else {
		// Without a sound joint the sound comes from eye height, against gravity: pulling along
		// (0, 0, -1) with an eye height of 68 gives (0, 0, 68).
		origin = GetPhysics()->GetGravityNormal() * -eyeOffset.z;
		axis = axMat3::identity;
	}
	return true;
}

void axActor::Event_EnableEyeFocus() {
	allowEyeFocus = true;
	// The old blinkTime may have passed while focus was off, which would make the actor blink at
	// once.
	ScheduleBlink();
}

void axActor::Event_DisableEyeFocus() {
	allowEyeFocus = false;
	GetHeadAnimator()->Clear(ANIMCHANNEL_EYELIDS, gameLocal.time, EYELID_OPEN_MSEC);
}

void axActor::Event_GetHead() {
	axThread::ReturnEntity(head.GetEntity());
}
