// axActor's spawning: attachments, the script object, and the transform
// from physics to the visual model.
#include <cstring>

#include "game/entities/actor/Actor.h"

#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/DeclModelDef.h"
#include "game/framework/SaveGame.h"
#include "game/script/Script_Thread.h"
#include "lib/math/Math.h"
#include "lib/text/Lexer.h"

namespace {

// Attachments whose own definitions attach more: a chain deeper than this,
// or one that comes back to a definition it is spawning, is refused.
const int MAX_ATTACH_DEPTH = 8;
// The entries in use are those below attachDepth. They are borrowed pointers, not copies, so each
// name has to outlive the spawn it stands for.
const char *attachChain[MAX_ATTACH_DEPTH];
int attachDepth = 0;

// Keeps a definition on the chain while it spawns, errors included.
class axAttachChainEntry {
public:
	// There is no bounds check here: the caller must first have seen attachDepth below
	// MAX_ATTACH_DEPTH.
	explicit axAttachChainEntry(const char *defName) { attachChain[attachDepth++] = defName; }
	~axAttachChainEntry() { attachDepth--; }
	axAttachChainEntry(const axAttachChainEntry &) = delete;
	axAttachChainEntry &operator=(const axAttachChainEntry &) = delete;
};

// Letter case is ignored, so two spellings of one definition name count as the same link.
bool OnAttachChain(const char *defName) {
	for (int i = 0; i < attachDepth; i++) {
		if (axStr::CompareNoCase(attachChain[i], defName) == 0) {
			return true;
		}
	}
	return false;
}

// Seconds of a spawn key as milliseconds, truncated.
int KeyMsec(const axDict &args, const char *key, const char *defaultValue) {
	// For example "0.5" gives 500 and "8" gives 8000.
	return axMath::TruncateToInt(args.GetFloat(key, defaultValue) * 1000.0f);
}

// The part of a state function's full name behind its object's "::".
axStr StateName(const axScriptFunction *func) {
	// A function named "monster::state_Idle" gives "state_Idle". No function gives an empty name,
	// which Restore takes as no state to look up.
	if (!func) {
		return "";
	}
	axLexer src(func->Name(), static_cast<int>(strlen(func->Name())), "axAI::Save");
	axToken token;
	src.ReadTokenOnLine(&token);
	src.ExpectTokenString("::");
	src.ReadTokenOnLine(&token);
	return token;
}

// A joint from lowest (-1 for none) up to the model's count.
void CheckJoint(axRestoreGame *savefile, int joint, int lowest, int numJoints, const char *what) {
	// With lowest -1 and 30 joints, -1 to 29 pass and 30 is refused; with lowest 0, -1 is refused
	// too.
	if (joint < lowest || joint >= numJoints) {
		savefile->Error("axActor::Restore: %s joint %d outside the model", what, joint);
	}
}

}  // namespace

axActor::axActor() {
	// The links need their owner before use, because walking an enemy list has to yield actors.
	enemyNode.SetOwner(this);
	enemyList.SetOwner(this);
	damageGroups.SetGranularity(16);
	damageScale.SetGranularity(16);
	copyJoints.SetGranularity(16);
	attachments.SetGranularity(1);
}

axActor::~axActor() {
	// The script object is taken down first, while the head, the attachments and the threads still
	// exist; the threads go last.
	DeconstructScriptObject();
	scriptObject.Free();
	StopSound(SCHANNEL_ANY, false);
	delete combatModel;
	combatModel = nullptr;
	// The head is removed by a posted event and so outlives this destructor. It has to let go of
	// the body before that.
	if (axAFAttachment *headEnt = head.GetEntity()) {
		headEnt->ClearBody();
		headEnt->PostEventMS(&EV_Remove, 0);
	}
	// An attachment may already be gone, in which case its entity pointer yields null.
	for (const axAttachInfo &info : attachments) {
		if (axEntity *ent = info.ent.GetEntity()) {
			ent->PostEventMS(&EV_Remove, 0);
		}
	}
	ShutdownThreads();
}

void axActor::Spawn() {
	animPrefix = "";
	state = nullptr;
	idealState = nullptr;

	rank = spawnArgs.GetInt("rank", "0");
	team = spawnArgs.GetInt("team", "0");
	modelOffset = spawnArgs.GetVector("offsetModel", "0 0 0");
	useCombatBBox = spawnArgs.GetBool("use_combat_bbox", "0");

	// The facing starts from the physics axis and is kept apart from it afterwards.
	viewAxis = GetPhysics()->GetAxis();

	SetFOV(spawnArgs.GetFloat("fov", "90"));
	painDebounceTime = 0;
	painDelay = KeyMsec(spawnArgs, "pain_delay", "0");
	painThreshold = spawnArgs.GetInt("pain_threshold", "0");

	LoadAF();

	walkIK.Init(this, "ik_pose", modelOffset);
	animator.ClearAllAnims(gameLocal.time, 0);
	// The model is held in "ik_pose" while the attachments, damage groups and head are set up. The
	// second ClearAllAnims below ends the pose, so a step that relies on it belongs between the
	// two.
	animator.SetFrame(ANIMCHANNEL_ALL, animator.GetAnimByName("ik_pose"), 0, 0, 0);

	SpawnAttachments();
	SetupDamageGroups();
	SetupHead();

	animator.ClearAllAnims(gameLocal.time, 0);
	// From here the head's animations are looked up on the head entity when SetupHead has made
	// one, otherwise on the body. Copy joints are read only for a separate head, since they link
	// two models.
	axAnimator *headAnimator = &animator;
	if (axAFAttachment *headEnt = head.GetEntity()) {
		headAnimator = headEnt->GetAnimator();
		ReadCopyJoints(headAnimator);
	}

	blinkAnim = headAnimator->GetAnimByName("blink");
	blinkTime = 0;
	blinkMin = KeyMsec(spawnArgs, "blink_min", "0.5");
	blinkMax = KeyMsec(spawnArgs, "blink_max", "8");
	// A maximum below the minimum would schedule blinks in the past.
	if (blinkMax < blinkMin) {
		blinkMax = blinkMin;
	}

	// Index 0 means there is no such animation. A separate head plays the idle on its whole model,
	// while a head that is part of the body uses only the head channel, leaving the other channels
	// free.
	if (const int headIdle = headAnimator->GetAnimByName("def_head")) {
		headAnimator->CycleAnim(head.GetEntity() ? ANIMCHANNEL_ALL : ANIMCHANNEL_HEAD, headIdle, gameLocal.time, 0);
	}

	if (const axKeyValue *kv = spawnArgs.FindKey("sound_bone")) {
		soundJoint = animator.GetJointHandle(kv->GetValue().Text());
		// A joint that isn't found falls back to -1, the value that stands for no joint and that
		// Restore accepts as well.
		if (soundJoint < 0 || soundJoint >= animator.NumJoints()) {
			soundJoint = -1;
			gameLocal.Warning("axAnimated '%s' at (%s): cannot find joint '%s' for sound playback", GetName(),
				GetPhysics()->GetOrigin().ToString(0), kv->GetValue().Text());
		}
	}

	finalBoss = spawnArgs.GetInt("finalBoss", "0") != 0;

	// The head already exists at this point, and the body is set up after the script object.
	// SetupScriptObject repeats these three steps in the same order.
	SetupScriptObjectType();

	SetupBody();
}

void axActor::SpawnAttachments() {
	// Each attached entity may run this method in its own spawn, which is how the chain grows. Say
	// A attaches B and B attaches A: spawning A puts B on the chain, B then spawns a second A, and
	// that one's B is refused because B is still on the chain. A definition that attaches itself
	// is refused at once by the comparison with the entity's own name.
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("def_attach"); kv; kv = spawnArgs.MatchPrefix("def_attach", kv)) {
		const char *defName = kv->GetValue().Text();
		axEntity *ent = nullptr;
		if (attachDepth < MAX_ATTACH_DEPTH && axStr::CompareNoCase(defName, GetEntityDefName()) != 0 &&
			!OnAttachChain(defName)) {
			axDict args;
			args.Set("classname", defName);
			args.Set("no_touch", "1");
			args.Set("dropToFloor", "0");
			// The entry has to stay in scope across the spawn call, so that nested attachments see
			// this definition; it leaves the chain at the end of the block.
			const axAttachChainEntry entry(defName);
			gameLocal.SpawnEntityDef(args, &ent);
		}
		// A refused definition and a failed spawn both leave ent null and end in this error.
		if (!ent) {
			gameLocal.Error("Couldn't spawn '%s' to attach to entity '%s'", defName, GetName());
		}
		Attach(ent);
	}
}

void axActor::SetupScriptObjectType() {
	// Without the key the actor simply gets no script object.
	if (const axKeyValue *kv = spawnArgs.FindKey("scriptobject")) {
		if (!scriptObject.SetType(kv->GetValue().Text())) {
			gameLocal.Error("Script object '%s' not found on entity '%s'.", kv->GetValue().Text(), GetName());
		}
		ConstructScriptObject();
	}
}

void axActor::SetupScriptObject() {
	SetupHead();
	SetupScriptObjectType();
	SetupBody();
}

bool axActor::GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) {
	// While the ragdoll is active it decides where the model goes. Otherwise the model is shifted
	// by modelOffset and turned by viewAxis, since the physics itself does not carry the facing.
	if (af.IsActive()) {
		af.GetPhysicsToVisualTransform(origin, axis);
		return true;
	}
	origin = modelOffset;
	axis = viewAxis;
	return true;
}

int axActor::HeadJointCount() const {
	const char *headModel = spawnArgs.GetString("def_head");
	// The spawn id is tested rather than the entity, because it tells that there is a head even
	// before that entity can be resolved.
	if (!head.GetSpawnId() || !headModel[0]) {
		return animator.NumJoints();
	}
	const axDeclModelDef *modelDef =
		static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, headModel, false));
	// With no definition the count is 0, so CheckJoint then refuses every head joint except an eye
	// joint of -1.
	return modelDef ? modelDef->NumJoints() : 0;
}

void axActor::Save(axSaveGame *savefile) const {
	// The stream has no field names: Restore must read the same values in the same order and with
	// the same types.
	savefile->WriteInt(team);
	savefile->WriteInt(rank);
	savefile->WriteMat3(viewAxis);

	// The count goes first, so that Restore knows how many enemies to read.
	savefile->WriteInt(enemyList.Num());
	for (const axActor *ent = enemyList.Next(); ent; ent = ent->enemyNode.Next()) {
		savefile->WriteObject(ent);
	}

	savefile->WriteFloat(fovDot);
	savefile->WriteVec3(eyeOffset);
	savefile->WriteVec3(modelOffset);
	savefile->WriteAngles(deltaViewAngles);

	savefile->WriteInt(painDebounceTime);
	savefile->WriteInt(painDelay);
	savefile->WriteInt(painThreshold);

	savefile->WriteInt(damageGroups.Num());
	for (const axStr &group : damageGroups) {
		savefile->WriteString(group.Text());
	}
	savefile->WriteInt(damageScale.Num());
	for (const float scale : damageScale) {
		savefile->WriteFloat(scale);
	}

	savefile->WriteBool(useCombatBBox);
	head.Save(savefile);

	savefile->WriteInt(copyJoints.Num());
	for (const axCopyJoint &copy : copyJoints) {
		savefile->WriteInt(copy.mod);
		savefile->WriteJoint(copy.from);
		savefile->WriteJoint(copy.to);
	}

	savefile->WriteJoint(leftEyeJoint);
	savefile->WriteJoint(rightEyeJoint);
	savefile->WriteJoint(soundJoint);

	walkIK.Save(savefile);

	savefile->WriteString(animPrefix.Text());
	savefile->WriteString(painAnim.Text());

	savefile->WriteInt(blinkAnim);
	savefile->WriteInt(blinkTime);
	savefile->WriteInt(blinkMin);
	savefile->WriteInt(blinkMax);

	savefile->WriteObject(scriptThread);
	savefile->WriteString(waitState.Text());

	headAnim.Save(savefile);
	torsoAnim.Save(savefile);
	legsAnim.Save(savefile);

	savefile->WriteBool(allowPain);
	savefile->WriteBool(allowEyeFocus);
	savefile->WriteInt(painTime);

	savefile->WriteInt(attachments.Num());
	for (const axAttachInfo &info : attachments) {
		info.ent.Save(savefile);
		savefile->WriteInt(info.channel);
	}

	savefile->WriteBool(finalBoss);

	// Function pointers mean nothing in another run, so both states are saved by name and looked
	// up again on restore.
	savefile->WriteString(StateName(state).Text());
	savefile->WriteString(StateName(idealState).Text());
}

void axActor::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(team);
	savefile->ReadInt(rank);
	savefile->ReadMat3(viewAxis);

	int num;
	savefile->ReadInt(num);
	savefile->CheckCount(num, 4, "axActor::Restore: enemies");
	for (int i = 0; i < num; i++) {
		if (axActor *ent = savefile->ReadObjectOf<axActor>("axActor::Restore: an enemy")) {
			// The node leaves any list it is in before joining this one. Appending keeps the saved
			// order, which is the order in which the enemies chose this actor.
			ent->enemyNode.Remove();
			ent->enemyNode.AddToEnd(enemyList);
		}
	}

	savefile->ReadFloat(fovDot);
	savefile->ReadVec3(eyeOffset);
	savefile->ReadVec3(modelOffset);
	savefile->ReadAngles(deltaViewAngles);

	savefile->ReadInt(painDebounceTime);
	savefile->ReadInt(painDelay);
	savefile->ReadInt(painThreshold);

	// Both are indexed by joint.
	const int numJoints = animator.NumJoints();
	savefile->ReadInt(num);
	// The count must match the current model exactly, so the animator needs its model before this
	// point.
	if (num != numJoints) {
		savefile->Error("axActor::Restore: %d damage groups for %d joints", num, numJoints);
	}
	damageGroups.SetNum(num);
	for (axStr &group : damageGroups) {
		savefile->ReadString(group);
	}
	savefile->ReadInt(num);
	if (num != numJoints) {
		savefile->Error("axActor::Restore: %d damage scales for %d joints", num, numJoints);
	}
	damageScale.SetNum(num);
	for (float &scale : damageScale) {
		savefile->ReadFloat(scale);
	}

	savefile->ReadBool(useCombatBBox);
	head.Restore(savefile);

	savefile->ReadInt(num);
	savefile->CheckCount(num, 12, "axActor::Restore: copy joints");
	copyJoints.SetNum(num);
	// The head entity may be restored after the actor: its joints are
	// checked against its model definition.
	const int headJoints = HeadJointCount();
	for (axCopyJoint &copy : copyJoints) {
		savefile->ReadInt(copy.mod);
		savefile->ReadJoint(copy.from);
		savefile->ReadJoint(copy.to);
		// The two ends belong to different models: the source is a body joint, the target a head
		// joint. Neither may be -1, as a copy always needs both.
		CheckJoint(savefile, copy.from, 0, numJoints, "copy");
		CheckJoint(savefile, copy.to, 0, headJoints, "copy");
	}

	savefile->ReadJoint(leftEyeJoint);
	savefile->ReadJoint(rightEyeJoint);
	savefile->ReadJoint(soundJoint);
	// The eyes are looked up on the head's model and the sound joint on the body's. Here -1 is
	// valid and means there is none.
	CheckJoint(savefile, leftEyeJoint, -1, headJoints, "eye");
	CheckJoint(savefile, rightEyeJoint, -1, headJoints, "eye");
	CheckJoint(savefile, soundJoint, -1, numJoints, "sound");

	walkIK.Restore(savefile);

	savefile->ReadString(animPrefix);
	savefile->ReadString(painAnim);

	savefile->ReadInt(blinkAnim);
	savefile->ReadInt(blinkTime);
	savefile->ReadInt(blinkMin);
	savefile->ReadInt(blinkMax);

	scriptThread = savefile->ReadObjectOf<axThread>("axActor::Restore: the script thread");
	savefile->ReadString(waitState);

	headAnim.Restore(savefile);
	torsoAnim.Restore(savefile);
	legsAnim.Restore(savefile);

	savefile->ReadBool(allowPain);
	savefile->ReadBool(allowEyeFocus);
	savefile->ReadInt(painTime);

	savefile->ReadInt(num);
	savefile->CheckCount(num, 8, "axActor::Restore: attachments");
	attachments.SetNum(num);
	for (axAttachInfo &info : attachments) {
		info.ent.Restore(savefile);
		savefile->ReadInt(info.channel);
		// Valid channels run from 0 to ANIM_NumAnimChannels - 1; a value outside them is refused
		// here, before anything uses it.
		if (info.channel < 0 || info.channel >= ANIM_NumAnimChannels) {
			savefile->Error("axActor::Restore: attachment channel %d", info.channel);
		}
	}

	savefile->ReadBool(finalBoss);

	// The names come in the order Save wrote them, state before idealState. An empty name leaves
	// its pointer untouched.
	for (const axScriptFunction **func : {&state, &idealState}) {
		axStr name;
		savefile->ReadString(name);
		if (name.Length()) {
			*func = GetScriptFunction(name.Text());
		}
	}
}

// Drops the pointers to other restored objects, so that this actor's destructor does not reach for
// threads that are deleted separately.
void axActor::ForgetRestoredLinks() {
	axAFEntity_Gibbable::ForgetRestoredLinks();
	// The threads and the other actors are restored objects deleted apart.
	scriptThread = nullptr;
	headAnim.ForgetThread();
	torsoAnim.ForgetThread();
	legsAnim.ForgetThread();
	// This takes the actor out of its enemy's list, and the next line empties its own, so neither
	// side keeps a link to the other.
	enemyNode.Remove();
	enemyList.Clear();
}
