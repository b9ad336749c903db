// The editing interface's hooks for a tool that edits articulated-figure
// declarations while the game runs.

#include "framework/services/GameEdit.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/decl/DeclAF.h"
#include "framework/decl/DeclManager.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "game/anim/DeclModelDef.h"
#include "game/entities/af/AFEntity.h"
#include "game/entities/player/Player.h"
#include "lib/core/Dict.h"
#include "lib/core/Heap.h"
#include "lib/geometry/TraceModel.h"
#include "lib/math/Angles.h"
#include "lib/math/JointTransform.h"
#include "renderer/RenderParms.h"
#include "renderer/models/Model.h"

namespace {

// Lets a tool spawn an articulated figure before the local player, reload figures in the running
// game after their declaration changed, and build a mesh posed by an entity's "body " keys.
// Spawning and reloading work on live entities in gameLocal, while the mesh is made from
// declarations alone. For the mesh, the "af_pose" animation gives a first pose, the declaration's
// vectors are evaluated against it, the keys move the bodies, and the joints then follow the
// bodies from parent to child. Names of figures, bodies and joints are compared without regard to
// letter case.
bool SameName(const axStr &name, const char *other) { return axStr::CompareNoCase(name.Text(), other) == 0; }

// Reloads the figures of the declaration name; the physics of each is put
// to rest where it is.
void ReloadFigures(const char *name, bool toRest) {
	for (axEntity *ent = gameLocal.spawnedEntities.Next(); ent; ent = ent->spawnedListNode.Next()) {
		if (!ent->IsType(axAFEntity_Base::Type)) {
			continue;
		}
		// The cast relies on the type test above; the list holds entities of all kinds.
		axAFEntity_Base *figure = static_cast<axAFEntity_Base *>(ent);
		if (axStr::CompareNoCase(figure->GetAFName(), name) != 0) {
			continue;
		}
		// Loading comes before PutToRest, so that the rest applies to the figure as reloaded.
		figure->LoadAF();
		if (toRest) {
			figure->GetAFPhysics()->PutToRest();
		}
	}
}

// A joint of the posed model by name (any letter case), for the
// declaration's joint-relative vectors.
bool PosedJointTransform(void *model, const void *frame, const char *jointName, axVec3 &origin, axMat3 &axis) {
	// The untyped arguments must be the model and joint matrices that AF_CreateMesh passes to
	// EvaluateVectors. When no joint has the name, the result is false and origin and axis keep
	// their values.
	const axRenderModel *m = static_cast<const axRenderModel *>(model);
	const axMD5Joint *joints = m->GetJoints();
	for (int i = 0; i < m->NumJoints(); i++) {
		if (SameName(joints[i].name, jointName)) {
			const axJointMat &pose = static_cast<const axJointMat *>(frame)[i];
			origin = pose.ToVec3();
			axis = pose.ToMat3();
			return true;
		}
	}
	return false;
}

// The axis a body starts with in the declaration: along a bone, or its angles.
axMat3 InitialBodyAxis(const axAFBodyDef &body) {
	if (body.modelType != TRM_BONE) {
		return body.angles.ToMat3();
	}
	axMat3 axis;
	// The third row runs along the bone from its first point to its second. Both points may be
	// relative to joints, so EvaluateVectors must have run before.
	axis[2] = body.shapeVec2.ToVec3() - body.shapeVec1.ToVec3();
	axis[2].Normalize();
	// A vertical bone has no horizontal part to build a perpendicular from, and the formula below
	// would normalise a zero vector. The x axis is taken instead.
	if (axis[2].x == 0.0f && axis[2].y == 0.0f) {
		axis[0].Set(1.0f, 0.0f, 0.0f);
	} else {
		// The first row is the bone's horizontal part turned by 90 degrees. A bone along (1, 0, 0)
		// gives (0, 1, 0) here and (0, 0, 1) for the second row, which completes a right-handed
		// set.
		axis[0].Set(-axis[2].y, axis[2].x, 0.0f);
		axis[0].Normalize();
	}
	axis[1] = -axis[0].Cross(axis[2]);
	return axis;
}

}

bool axGameEdit::AF_SpawnEntity(const char *fileName) {
	axPlayer *player = gameLocal.GetLocalPlayer();
	// Needs a local player, for the place and the dragging, and permission for cheats.
	if (!player || !gameLocal.CheatsOk(false)) {
		return false;
	}
	const axDeclAF *af = static_cast<const axDeclAF *>(declManager->FindType(DECL_AF, fileName));
	if (!af) {
		return false;
	}
	const float yaw = player->GetViewAngles().yaw;
	axDict args;
	// Turns the figure to face the player. With the player at the origin and yaw 90, the figure
	// stands at (0, 80, 1) with angle 270.
	args.Set("angle", axStr::FormatRotating("%f", yaw + 180.0f));
	const axVec3 org = player->GetPhysics()->GetOrigin() + axAngles(0.0f, yaw, 0.0f).ToForward() * 80.0f +
					   axVec3(0.0f, 0.0f, 1.0f);
	args.Set("origin", org.ToString());
	args.Set("spawnclass", "axAFEntity_Generic");
	// A declaration without a model falls back on its own name as the model's name.
	args.Set("model", af->model.Length() ? af->model.Text() : fileName);
	if (af->skin.Length()) {
		args.Set("skin", af->skin.Text());
	}
	args.Set("articulatedFigure", fileName);
	args.Set("nodrop", "1");
	axAFEntity_Generic *ent =
		static_cast<axAFEntity_Generic *>(gameLocal.SpawnEntityType(axAFEntity_Generic::Type, &args));
	if (!ent) {
		return false;
	}
	// The figure is made to think and to keep simulating at once, so that it reacts while the
	// player drags it; the selection below starts that drag.
	ent->BecomeActive(THINK_RUN);
	ent->KeepRunningPhysics();
	ent->flags.forcePhysicsUpdate = true;
	player->dragEntity.Select(ent);
	return true;
}

void axGameEdit::AF_UpdateEntities(const char *fileName) {
	axStr name = fileName;
	// Figures are matched by declaration name, so a name like "crate.af" has to become "crate"
	// first.
	name.StripFileExtension();
	ReloadFigures(name.Text(), true);
}

void axGameEdit::AF_UndoChanges() {
	const int count = declManager->GetNumDecls(DECL_AF);
	for (int i = 0; i < count; i++) {
		const axDeclAF *decl = static_cast<const axDeclAF *>(declManager->DeclByIndex(DECL_AF, i, false));
		// Unmodified declarations are passed over, and so their figures in the world are not
		// reloaded.
		if (!decl || !decl->modified) {
			continue;
		}
		// The name is kept as a string of its own, because the declaration is invalidated before
		// the name is used again.
		const axStr name = decl->GetName();
		const_cast<axDeclAF *>(decl)->Invalidate();
		// Looks the declaration up anew before any figure reloads from it. Unlike
		// AF_UpdateEntities, this does not put the figures to rest.
		declManager->FindType(DECL_AF, name.Text());
		ReloadFigures(name.Text(), false);
	}
}

axRenderModel *axGameEdit::AF_CreateMesh(const axDict &args, axVec3 &meshOrigin, axMat3 &meshAxis, bool &poseIsSet) {
	// The outputs get their neutral values first, so each early return of null leaves the identity
	// placement and a false poseIsSet.
	poseIsSet = false;
	meshOrigin.Zero();
	meshAxis.Identity();

	const axDict *def = gameLocal.FindEntityDefDict(args.GetString("classname"), true);
	// The entity's own key wins, then the one of its class definition. An empty value counts as
	// absent.
	const auto value = [&](const char *key) {
		const char *v = args.GetString(key);
		return v[0] || !def ? v : def->GetString(key);
	};
	// The const is cast away because EvaluateVectors below works on the declaration itself.
	axDeclAF *af = const_cast<axDeclAF *>(
		static_cast<const axDeclAF *>(declManager->FindType(DECL_AF, value("articulatedFigure"))));
	const axDeclModelDef *modelDef =
		static_cast<const axDeclModelDef *>(declManager->FindType(DECL_MODELDEF, value("model"), false));
	if (!af || !modelDef) {
		return nullptr;
	}
	axRenderModel *model = modelDef->ModelHandle();
	if (model && !model->IsLoaded()) {
		model->LoadModel();
	}
	if (!model || model->IsDefaultModel()) {
		return nullptr;
	}
	const axAnim *pose = modelDef->GetAnim(modelDef->AnimNumberByName("af_pose"));
	if (!pose || !pose->MD5Anim(0)) {
		return nullptr;
	}
	const int numJoints = model->NumJoints();
	const axMD5Joint *modelJoints = model->GetJoints();

	renderEntity_t ent;
	std::memset(&ent, 0, sizeof(ent));
	ent.overrideSkin = modelDef->Skin();
	ent.bounds.Clear();
	ent.numJoints = numJoints;
	// Aligned memory for the matrices, released on every way out of the function.
	const std::unique_ptr<void, void (*)(void *)> jointStorage(
		Mem_AllocAligned(numJoints * static_cast<int>(sizeof(axJointMat))), Mem_FreeAligned);
	axJointMat *joints = static_cast<axJointMat *>(jointStorage.get());
	ent.joints = joints;
	ANIM_CreateAnimFrame(model, pose->MD5Anim(0), numJoints, joints, 1, modelDef->GetOffset(), false);
	// Has to follow the posing, since joint-relative vectors are looked up in these matrices, and
	// precede the loop below, which reads the results.
	af->EvaluateVectors(PosedJointTransform, joints, model);

	// Where each body starts and where the "body " keys put it.
	struct bodyPose_t {
		axMat3 initialAxis;
		axVec3 initialOrigin;
		axMat3 axis;
		axVec3 origin;
	};
	const int numBodies = af->bodies.Num();
	std::unique_ptr<bodyPose_t[]> bodies(new bodyPose_t[numBodies]);
	for (int i = 0; i < numBodies; i++) {
		bodies[i].initialAxis = bodies[i].axis = InitialBodyAxis(*af->bodies[i]);
		bodies[i].initialOrigin = bodies[i].origin = af->bodies[i]->origin.ToVec3();
	}
	for (const axKeyValue *kv = args.MatchPrefix("body "); kv; kv = args.MatchPrefix("body ", kv)) {
		axStr bodyName = kv->GetKey();
		bodyName.StripLeadingText("body ");
		bodyName.StripTrailingText("body ");
		int b = 0;
		while (b < numBodies && !SameName(af->bodies[b]->name, bodyName.Text())) {
			b++;
		}
		// Keys for bodies the declaration does not have are ignored.
		if (b == numBodies) {
			continue;
		}
		axVec3 origin(0.0f, 0.0f, 0.0f);
		axAngles angles(0.0f, 0.0f, 0.0f);
		// Position first, then pitch, yaw and roll: "10 0 5 0 90 0" is the point (10, 0, 5) with
		// yaw 90. Numbers missing at the end stay 0.
		std::sscanf(kv->GetValue().Text(), "%f %f %f %f %f %f", &origin.x, &origin.y, &origin.z, &angles.pitch,
			&angles.yaw, &angles.roll);
		// A body on the joint "origin" places the whole mesh. The axis and origin are solved so
		// that the body's starting placement, carried through them, lands on the key's angles and
		// position.
		if (SameName(af->bodies[b]->jointName, "origin")) {
			meshAxis = bodies[b].initialAxis.Transpose() * angles.ToMat3();
			meshOrigin = origin - bodies[b].initialOrigin * meshAxis;
			poseIsSet = true;
		} else {
			bodies[b].origin = origin;
			bodies[b].axis = angles.ToMat3();
		}
	}

	// The joints the bodies move, against the pose as the animation left it.
	struct jointMod_t {
		int kind = -1;
		axMat3 axis;
		axVec3 origin;
	};
	// The untouched pose is kept apart, because the last loop overwrites joints while it still
	// needs the old relation of each child to its parent.
	std::unique_ptr<axJointMat[]> kept(new axJointMat[numJoints]);
	std::unique_ptr<jointMod_t[]> mods(new jointMod_t[numJoints]);
	for (int i = 0; i < numJoints; i++) {
		kept[i] = joints[i];
	}
	// A loop of its own, since meshAxis is final only after all "body " keys are read; keys may
	// come in any order.
	for (int b = 0; b < numBodies; b++) {
		const axAFBodyDef &body = *af->bodies[b];
		if (SameName(body.jointName, "origin")) {
			continue;
		}
		int j = 0;
		while (j < numJoints && !SameName(modelJoints[j].name, body.jointName.Text())) {
			j++;
		}
		if (j == numJoints) {
			continue;
		}
		mods[j].kind = body.jointMod;
		// Keeps the joint's turn relative to its body and applies it to the body's new axis, with
		// the mesh's own turn taken out. If neither has changed, the product gives the joint's
		// kept axis again.
		mods[j].axis = (bodies[b].initialAxis * kept[j].ToMat3().Transpose()).Transpose() *
					   (bodies[b].axis * meshAxis.Transpose());
		mods[j].origin = kept[j].ToVec3();
	}
	// Parents must come before their children in the model, as each joint builds on its parent's
	// finished matrix. The root keeps its animated pose.
	for (int i = 1; i < numJoints; i++) {
		const int parent = modelJoints[i].parent ? static_cast<int>(modelJoints[i].parent - modelJoints) : 0;
		const axMat3 parentKept = kept[parent].ToMat3().Transpose();
		const axMat3 local = kept[i].ToMat3() * parentKept;
		// The child's offset in its parent's space. With an unturned parent at height 10 and the
		// child at 15 it is (0, 0, 5), which the parent's new axis then turns.
		const axVec3 offset = (kept[i].ToVec3() - kept[parent].ToVec3()) * parentKept;
		const axMat3 parentAxis = joints[parent].ToMat3();
		const axVec3 parentOrigin = joints[parent].ToVec3();
		const jointMod_t &mod = mods[i];
		const bool turns = mod.kind == DECLAF_JOINTMOD_AXIS || mod.kind == DECLAF_JOINTMOD_BOTH;
		const bool moves = mod.kind == DECLAF_JOINTMOD_ORIGIN || mod.kind == DECLAF_JOINTMOD_BOTH;
		// Rotation and translation are chosen separately: a joint its body does not turn or move
		// follows its parent instead.
		joints[i].SetRotation(turns ? mod.axis : local * parentAxis);
		joints[i].SetTranslation(moves ? mod.origin : parentOrigin + offset * parentAxis);
	}
	// The mesh is built here, while the joint storage that ent points to is still alive.
	return model->InstantiateDynamicModel(&ent, nullptr, nullptr);
}
