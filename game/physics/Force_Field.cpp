// axForce_Field: its clip model, the uniform, explosion and implosion
// kinds, and pushing what lies inside each step.
#include "game/physics/Force_Field.h"

#include <vector>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/SaveGame.h"
#include "game/physics/Clip.h"
#include "game/physics/Physics_Monster.h"
#include "game/physics/Physics_Player.h"

// Finds the clip models that touch the field's own volume and pushes the body behind each with a
// force, a velocity or an impulse. Uniform, Explosion and Implosion choose the direction rule and
// the strength, SetApplyType how the push is delivered, and Evaluate reads these settings afresh
// on each call.
CLASS_DECLARATION(axForce, axForce_Field)
END_CLASS

axForce_Field::~axForce_Field() {
	delete clipModel;
}

void axForce_Field::Save(axSaveGame *savefile) const {
	savefile->WriteInt(type);
	savefile->WriteInt(applyType);
	savefile->WriteFloat(magnitude);
	savefile->WriteVec3(dir);
	savefile->WriteFloat(randomTorque);
	savefile->WriteBool(playerOnly);
	savefile->WriteBool(monsterOnly);
	savefile->WriteClipModel(clipModel);
}

// Reads in exactly the order Save writes. The two enums travel as ints, so renumbering them
// changes what an existing save means.
void axForce_Field::Restore(axRestoreGame *savefile) {
	int value;
	savefile->ReadInt(value);
	type = static_cast<axForceFieldType>(value);
	savefile->ReadInt(value);
	applyType = static_cast<axForceFieldApplyType>(value);
	savefile->ReadFloat(magnitude);
	savefile->ReadVec3(dir);
	savefile->ReadFloat(randomTorque);
	savefile->ReadBool(playerOnly);
	savefile->ReadBool(monsterOnly);
	savefile->ReadClipModel(clipModel);
}

void axForce_Field::SetClipModel(axClipModel *newClipModel) {
	// Setting the same model again must not delete it; passing null deletes the old one and
	// switches the field off.
	if (clipModel && clipModel != newClipModel) {
		delete clipModel;
	}
	clipModel = newClipModel;
}

void axForce_Field::Uniform(const axVec3 &force) {
	dir = force;
	// Normalize returns the old length: a force of (0, 3, 4) leaves dir (0, 0.6, 0.8) and
	// magnitude 5.
	magnitude = dir.Normalize();
	type = FORCEFIELD_UNIFORM;
}

void axForce_Field::Explosion(float force) {
	magnitude = force;
	type = FORCEFIELD_EXPLOSION;
}

void axForce_Field::Implosion(float force) {
	magnitude = force;
	type = FORCEFIELD_IMPLOSION;
}

void axForce_Field::Evaluate(int) {
	if (!clipModel) {
		return;
	}
	axBounds bounds;
	bounds.FromTransformedBounds(clipModel->GetBounds(), clipModel->GetOrigin(), clipModel->GetAxis());
	std::vector<axClipModel *> list(MAX_GENTITIES);
	// The bounds are only a coarse first pass; ContentsModel below tests against the field's real
	// shape.
	const int num = gameLocal.clip.ClipModelsTouchingBounds(bounds, -1, list.data(), MAX_GENTITIES);
	axEntity *world = gameLocal.entities[ENTITYNUM_WORLD];
	for (int i = 0; i < num; i++) {
		axClipModel *cm = list[i];
		if (!cm->IsTraceModel()) {
			continue;
		}
		axEntity *entity = cm->GetEntity();
		if (!entity) {
			continue;
		}
		axPhysics *physics = entity->GetPhysics();
		// When both flags are set playerOnly wins, since monsterOnly is looked at only without it.
		if (playerOnly) {
			if (!physics->IsType(axPhysics_Player::Type)) {
				continue;
			}
		} else if (monsterOnly && !physics->IsType(axPhysics_Monster::Type)) {
			continue;
		}
		if (!gameLocal.clip.ContentsModel(cm->GetOrigin(), cm, cm->GetAxis(), -1, clipModel->Handle(),
				clipModel->GetOrigin(), clipModel->GetAxis())) {
			continue;
		}
		axVec3 force;
		switch (type) {
		case FORCEFIELD_UNIFORM:
			force = dir;
			break;
		case FORCEFIELD_EXPLOSION:
			force = cm->GetOrigin() - clipModel->GetOrigin();
			// Normalizing drops the distance, so the push is as strong at the edge as near the
			// centre.
			force.Normalize();
			break;
		case FORCEFIELD_IMPLOSION:
			force = clipModel->GetOrigin() - cm->GetOrigin();
			force.Normalize();
			break;
		default:
			gameLocal.Error("axForce_Field: invalid type");
		}
		axVec3 torque(0.0f, 0.0f, 0.0f);
		// Picks a random unit axis. Force and impulse use it to shift the point they push at, so
		// the spin comes from leverage, while the velocity kind mixes it into the angular
		// velocity.
		if (randomTorque != 0.0f) {
			torque.x = gameLocal.random.CRandomFloat();
			torque.y = gameLocal.random.CRandomFloat();
			torque.z = gameLocal.random.CRandomFloat();
			if (torque.Normalize() == 0.0f) {
				torque.z = 1.0f;
			}
		}
		switch (applyType) {
		case FORCEFIELD_APPLY_FORCE:
			if (randomTorque != 0.0f) {
				entity->AddForce(world, cm->GetId(), cm->GetOrigin() + torque.Cross(dir) * randomTorque, dir * magnitude);
			} else {
				entity->AddForce(world, cm->GetId(), cm->GetOrigin(), force * magnitude);
			}
			break;
		case FORCEFIELD_APPLY_VELOCITY:
			// Replaces the linear velocity instead of adding to it. The spin is averaged with the
			// current one: from rest, a randomTorque of 10 gives an angular speed of 5.
			physics->SetLinearVelocity(force * magnitude, cm->GetId());
			if (randomTorque != 0.0f) {
				const axVec3 angular = physics->GetAngularVelocity(cm->GetId());
				physics->SetAngularVelocity(0.5f * (angular + torque * randomTorque), cm->GetId());
			}
			break;
		case FORCEFIELD_APPLY_IMPULSE:
			if (randomTorque != 0.0f) {
				entity->ApplyImpulse(world, cm->GetId(), cm->GetOrigin() + torque.Cross(dir) * randomTorque,
					dir * magnitude);
			} else {
				entity->ApplyImpulse(world, cm->GetId(), cm->GetOrigin(), force * magnitude);
			}
			break;
		default:
			gameLocal.Error("axForce_Field: invalid apply type");
		}
	}
}
