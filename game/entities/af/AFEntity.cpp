// axAFEntity_Base: loading its figure, ragdoll start-up, thinking and the
// bounce sounds of its bodies' impacts.
#include "game/entities/af/AFEntity.h"

#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclSkin.h"
#include "game/GameWorld.h"
#include "game/framework/SaveGame.h"
#include "lib/math/Rotation.h"
#include "framework/services/SoundSystem.h"

// Runs an entity whose body may be an articulated figure. LoadAF starts the figure at once at the
// spawn place, while LoadRagdollFigure only loads it and StartRagdollFigure starts it later from
// the current pose. While the figure is active it supplies the skeleton's pose, the visual
// transform and the impact data; otherwise the animated base class does. A separate combat model
// follows the render entity for hits on the mesh, and DropAFs spawns further figures posed like a
// given entity.
const axEventDef EV_SetConstraintPosition("SetConstraintPosition", "sv");

CLASS_DECLARATION(axAnimatedEntity, axAFEntity_Base)
	EVENT(EV_SetConstraintPosition, axAFEntity_Base::Event_SetConstraintPosition)
END_CLASS

namespace {

// A hit along the normal slower than this plays no bounce; one faster than
// the loud speed plays at full volume.
const float BOUNCE_SPEED = 80.0f;
const float BOUNCE_LOUD_SPEED = 200.0f;
// In milliseconds, the unit of gameLocal.time.
const int BOUNCE_INTERVAL = 500;
const int CONTENTS_COMBAT_MODEL = 0x800;

}  // namespace

axAFEntity_Base::axAFEntity_Base() = default;

axAFEntity_Base::~axAFEntity_Base() {
	delete combatModel;
	combatModel = nullptr;
}

void axAFEntity_Base::Spawn() {
	// LoadAF places the figure with these values, so they must be set before it runs.
	spawnOrigin = GetPhysics()->GetOrigin(0);
	spawnAxis = GetPhysics()->GetAxis(0);
	nextSoundTime = 0;
}

bool axAFEntity_Base::LoadAF() {
	const axKeyValue *kv = spawnArgs.FindKey("articulatedFigure");
	if (!kv) {
		return false;
	}
	const axStr fileName = kv->GetValue();
	af.SetAnimator(GetAnimator());
	if (!af.Load(this, fileName.Text())) {
		gameLocal.Error("axAFEntity_Base::LoadAF: Couldn't load af file '%s' on entity '%s'", fileName.Text(),
			GetName());
	}
	af.Start();
	// The figure is turned first and then moved to the spawn origin. LoadState follows, so a pose
	// held in the spawn args is applied after the placement, and the forced animation frame then
	// shows the result.
	af.GetPhysics()->Rotate(spawnAxis.ToRotation());
	af.GetPhysics()->Translate(spawnOrigin);
	af.LoadState(spawnArgs);
	af.UpdateAnimation();
	animator.CreateFrame(gameLocal.time, true);
	UpdateVisuals();
	return true;
}

bool axAFEntity_Base::LoadRagdollFigure() {
	const char *fileName = spawnArgs.GetString("ragdoll");
	if (!fileName[0]) {
		return false;
	}
	af.SetAnimator(GetAnimator());
	// The figure is loaded but not started, and a failed load is returned to the caller, where
	// LoadAF raises an error.
	return af.Load(this, fileName);
}

bool axAFEntity_Base::StartRagdollFigure(bool *started) {
	if (started) {
		*started = false;
	}
	if (!af.IsLoaded()) {
		return false;
	}
	// A figure already running is left alone, so a second call neither poses it again nor reports
	// a start.
	if (af.IsActive()) {
		return true;
	}
	GetPhysics()->DisableClip();
	af.StartFromCurrentPose(spawnArgs.GetInt("velocityTime", "0"));
	if (started) {
		*started = true;
	}
	return true;
}

void axAFEntity_Base::Think() {
	RunPhysics();
	UpdateAnimation();
	// The combat model is linked again only when the visuals need updating, and after Present,
	// because it is placed from the render entity.
	if (thinkFlags & THINK_VISUALS) {
		Present();
		LinkCombat();
	}
}

bool axAFEntity_Base::UpdateAnimationControllers() {
	// With an inactive figure the test stops at the first half and the skeleton keeps its plain
	// animation.
	return af.IsActive() && af.UpdateAnimation();
}

bool axAFEntity_Base::GetPhysicsToVisualTransform(axVec3 &origin, axMat3 &axis) {
	if (af.IsActive()) {
		af.GetPhysicsToVisualTransform(origin, axis);
		return true;
	}
	return axAnimatedEntity::GetPhysicsToVisualTransform(origin, axis);
}

axImpactInfo axAFEntity_Base::GetImpactInfo(axEntity *ent, int id, const axVec3 &point) {
	if (af.IsActive()) {
		return af.GetImpactInfo(ent, id, point);
	}
	return axAnimatedEntity::GetImpactInfo(ent, id, point);
}

void axAFEntity_Base::ApplyImpulse(axEntity *ent, int id, const axVec3 &point, const axVec3 &impulse) {
	// Loaded and active are tested separately: a figure that is loaded but not yet active gets the
	// impulse, and so does the entity's ordinary physics. AddForce works the same way.
	if (af.IsLoaded()) {
		af.ApplyImpulse(ent, id, point, impulse);
	}
	if (!af.IsActive()) {
		axAnimatedEntity::ApplyImpulse(ent, id, point, impulse);
	}
}

void axAFEntity_Base::AddForce(axEntity *ent, int id, const axVec3 &point, const axVec3 &force) {
	if (af.IsLoaded()) {
		af.AddForce(ent, id, point, force);
	}
	if (!af.IsActive()) {
		axAnimatedEntity::AddForce(ent, id, point, force);
	}
}

bool axAFEntity_Base::Collide(const axTraceResult &collision, const axVec3 &velocity) {
	if (!af.IsActive()) {
		return false;
	}
	// The product is negative when the body moves into the surface, so a harder hit gives a lower
	// value.
	const float v = velocity * collision.c.normal;
	if (v >= -BOUNCE_SPEED || gameLocal.time <= nextSoundTime) {
		return false;
	}
	// The volume rises with the square root of the speed above the threshold. At v = -110 it is
	// sqrt(30 / 120) = 0.5, and at -200 it reaches 1, where the loud case takes over without a
	// jump.
	const float f = v < -BOUNCE_LOUD_SPEED
						? 1.0f
						: axMath::Sqrt((-v - BOUNCE_SPEED) / (BOUNCE_LOUD_SPEED - BOUNCE_SPEED));
	if (StartSound("snd_bounce", SCHANNEL_ANY, 0, false, nullptr)) {
		SetSoundVolume(f);
	}
	// The wait starts even when no sound was played, so the next try comes no sooner than 500 ms
	// later.
	nextSoundTime = gameLocal.time + BOUNCE_INTERVAL;
	return false;
}

void axAFEntity_Base::ShowEditingDialog() {
	axLib::common->StartEditorTool(EDITOR_AF, &spawnArgs);
}

// The pointer is taken by reference because a null one is filled with a new clip model that the
// caller must delete. An existing one is unlinked before its shape is loaded again.
void SetRenderClipModel(axClipModel *&model, int renderModelHandle) {
	if (model) {
		model->Unlink();
		model->LoadModel(renderModelHandle);
	} else {
		model = new axClipModel(renderModelHandle);
	}
}

void axAFEntity_Base::SetCombatModel() {
	SetRenderClipModel(combatModel, modelDefHandle);
}

void axAFEntity_Base::TakeFigurePhysics() {
	SetCombatModel();
	SetPhysics(af.GetPhysics());
	af.GetPhysics()->PutToRest();
	if (!spawnArgs.GetBool("nodrop")) {
		af.GetPhysics()->Activate();
	}
	flags.takedamage = true;
}

void axAFEntity_Base::LinkCombatModel() {
	// The combat model must exist here; LinkCombat checks that, and hiding, before it calls.
	combatModel->Link(gameLocal.clip, this, 0, renderEntity.origin, renderEntity.axis, modelDefHandle);
}

void axAFEntity_Base::LinkCombat() {
	if (IsHidden() || !combatModel) {
		return;
	}
	LinkCombatModel();
}

void axAFEntity_Base::UnlinkCombat() {
	if (combatModel) {
		combatModel->Unlink();
	}
}

void axAFEntity_Base::FreeModelDef() {
	// The combat model is linked with the model definition's handle, so it is unlinked before the
	// definition is freed.
	UnlinkCombat();
	axAnimatedEntity::FreeModelDef();
}

void axAFEntity_Base::SetCombatContents(bool enable) {
	if (!combatModel) {
		return;
	}
	// A non-zero combatModelContents means hits are switched off and holds the value to put back.
	// A second disable finds contents of 0 and changes nothing, so the stored value is not
	// overwritten; a second enable likewise does nothing.
	if (!enable && combatModel->GetContents()) {
		combatModelContents = combatModel->GetContents();
		combatModel->SetContents(0);
	} else if (enable && combatModelContents) {
		combatModel->SetContents(combatModelContents);
		combatModelContents = 0;
	}
}

void axAFEntity_Base::SaveState(axDict &args) const {
	af.SaveState(args);
	for (const axKeyValue *kv = spawnArgs.MatchPrefix("bindConstraint "); kv;
		 kv = spawnArgs.MatchPrefix("bindConstraint ", kv)) {
		// The bind keys are copied along with the pose so that the dictionary can also recreate
		// what the figure is tied to.
		args.Set(kv->GetKey().Text(), kv->GetValue().Text());
	}
	for (const char *key : {"bind", "bindToJoint", "bindToBody"}) {
		const axKeyValue *kv = spawnArgs.FindKey(key);
		if (kv) {
			args.Set(key, kv->GetValue().Text());
		}
	}
}

void axAFEntity_Base::LoadState(const axDict &args) {
	af.LoadState(args);
}

void axAFEntity_Base::Event_SetConstraintPosition(const char *name, const axVec3 &pos) {
	af.SetConstraintPosition(name, pos);
}

void axAFEntity_Base::DropAFs(axEntity *ent, const char *type, axList<axEntity *> *list) {
	axStr prefix;
	// A type of "Head" gives the prefix "def_dropHeadAF". Further keys that begin with it, such as
	// "def_dropHeadAF2", match too, and each spawns an entity of its own.
	axStr::Format(prefix, "def_drop%sAF", type);
	axDict args;
	for (const axKeyValue *kv = ent->spawnArgs.MatchPrefix(prefix.Text()); kv;
		 kv = ent->spawnArgs.MatchPrefix(prefix.Text(), kv)) {
		args.Set("classname", kv->GetValue().Text());
		axEntity *newEnt = nullptr;
		gameLocal.SpawnEntityDef(args, &newEnt);
		// An entity of another class stays spawned but is neither posed nor added to the list.
		if (!newEnt || !newEnt->IsType(axAFEntity_Base::Type)) {
			continue;
		}
		axAFEntity_Base *drop = static_cast<axAFEntity_Base *>(newEnt);
		// The dropped entity is put at the source's place before its figure takes the pose from
		// the source's joints.
		drop->GetPhysics()->SetOrigin(ent->GetPhysics()->GetOrigin(0));
		drop->GetPhysics()->SetAxis(ent->GetPhysics()->GetAxis(0));
		drop->af.SetupPose(ent, gameLocal.time);
		if (list) {
			list->Append(drop);
		}
	}
	axStr skinKey;
	axStr::Format(skinKey, "skin_drop%s", type);
	const char *skinName = ent->spawnArgs.GetString(skinKey.Text(), "");
	if (skinName[0]) {
		// The skin goes on the source entity, not on the dropped ones, and is set even if nothing
		// was dropped.
		ent->SetSkin(static_cast<const axDeclSkin *>(declManager->FindType(DECL_SKIN, skinName)));
	}
}

void axAFEntity_Base::Save(axSaveGame *savefile) const {
	// Restore reads these values in the same order. The stored contents are included so that hits
	// switched off before the save can be switched on after it.
	savefile->WriteInt(combatModelContents);
	savefile->WriteClipModel(combatModel);
	savefile->WriteVec3(spawnOrigin);
	savefile->WriteMat3(spawnAxis);
	savefile->WriteInt(nextSoundTime);
	af.Save(savefile);
}

void axAFEntity_Base::Restore(axRestoreGame *savefile) {
	savefile->ReadInt(combatModelContents);
	savefile->ReadClipModel(combatModel);
	savefile->ReadVec3(spawnOrigin);
	savefile->ReadMat3(spawnAxis);
	savefile->ReadInt(nextSoundTime);
	LinkCombat();
	af.Restore(savefile);
}
