// A figure's bind constraints from "bindConstraint " keys, pinning bodies
// to the world or to other entities, and moving them later.
#include "game/GameWorld.h"
#include "game/anim/Animator.h"
#include "game/entities/af/AF.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/AFConstraint_BallAndSocketJoint.h"
#include "game/physics/AFConstraint_Fixed.h"
#include "game/physics/AFConstraint_UniversalJoint.h"
#include "lib/text/Lexer.h"
#include "lib/text/Token.h"

namespace {

// Turns the entity's spawn keys into constraints on the loaded figure and takes them off again.
// AddBindConstraints reads each value as a constraint type, a body name and, for the two jointed
// types, a joint whose current place becomes the anchor. RemoveBindConstraints walks the same keys
// to find the names to delete, while SetConstraintPosition moves a constraint by name.
const char BIND_PREFIX[] = "bindConstraint ";

// The constraint's name in a "bindConstraint " key.
axStr BindConstraintName(const axKeyValue *kv) {
	// The key "bindConstraint hip" yields "hip". Adding and removing both take the name from here,
	// so they agree on it.
	axStr name = kv->GetKey();
	name.StripLeadingText(BIND_PREFIX);
	name.StripTrailingText(BIND_PREFIX);
	return name;
}

}  // namespace

void axAF::AddBindConstraints() {
	if (!IsLoaded()) {
		return;
	}
	axVec3 rO;
	axMat3 rA;
	GetRenderFrame(rO, rA);
	// The world anchor of a named joint; false, with the warning, for a
	// joint the animator lacks.
	const auto jointAnchor = [&](const axToken &jointName, axVec3 &anchor) {
		const int joint = animator->GetJointHandle(jointName.Text());
		axVec3 o;
		axMat3 a;
		// The handle's range is tested before the transform is asked for, so a bad handle never
		// reaches GetJointTransform.
		if (joint < 0 || joint >= animator->NumJoints() || !animator->GetJointTransform(joint, gameLocal.time, o, a)) {
			gameLocal.Warning("axAF::AddBindConstraints: joint '%s' not found", jointName.Text());
			return false;
		}
		// The joint's offset is relative to the model, so it is turned by the render axis and then
		// moved by the render origin. With an unturned frame at (100, 0, 0), an offset of (0, 0,
		// 40) gives (100, 0, 40).
		anchor = rO + o * rA;
		return true;
	};
	const axDict &args = self->spawnArgs;
	for (const axKeyValue *kv = args.MatchPrefix(BIND_PREFIX); kv; kv = args.MatchPrefix(BIND_PREFIX, kv)) {
		const axStr name = BindConstraintName(kv);
		axLexer lexer(kv->GetValue().Text(), kv->GetValue().Length(), kv->GetKey().Text());
		axToken type, bodyName, jointName;
		lexer.ReadToken(&type);
		lexer.ReadToken(&bodyName);
		axAFBody *body = physicsObj.GetBody(bodyName.Text());
		if (!body) {
			gameLocal.Warning("axAF::AddBindConstraints: body '%s' not found on entity '%s'", bodyName.Text(),
				self->GetName());
			continue;
		}
		if (axStr::CompareNoCase(type.Text(), "fixed") == 0) {
			// The null second body leaves the constraint with no partner in the figure;
			// SetConstraintPosition tests for this.
			physicsObj.AddConstraint(new axAFConstraint_Fixed(name, body, nullptr));
		} else if (axStr::CompareNoCase(type.Text(), "ballAndSocket") == 0 || axStr::CompareNoCase(type.Text(), "universal") == 0) {
			lexer.ReadToken(&jointName);
			axVec3 anchor;
			const bool found = jointAnchor(jointName, anchor);
			// A constraint without its joint has no anchor: it is not added.
			if (!found) {
				continue;
			}
			if (axStr::CompareNoCase(type.Text(), "ballAndSocket") == 0) {
				axAFConstraint_BallAndSocketJoint *c = new axAFConstraint_BallAndSocketJoint(name, body, nullptr);
				physicsObj.AddConstraint(c);
				c->SetAnchor(anchor);
			} else {
				axAFConstraint_UniversalJoint *c = new axAFConstraint_UniversalJoint(name, body, nullptr);
				physicsObj.AddConstraint(c);
				c->SetAnchor(anchor);
				// The two shafts point in opposite directions along the vertical axis.
				c->SetShafts(axVec3(0.0f, 0.0f, 1.0f), axVec3(0.0f, 0.0f, -1.0f));
			}
		} else {
			gameLocal.Warning("axAF::AddBindConstraints: unknown constraint type '%s' on entity '%s'", type.Text(),
				self->GetName());
		}
	}
	// The flag records that the keys were processed; it is set even when none matched or some were
	// skipped with a warning.
	hasBindConstraints = true;
}

void axAF::RemoveBindConstraints() {
	if (!IsLoaded()) {
		return;
	}
	const axDict &args = self->spawnArgs;
	for (const axKeyValue *kv = args.MatchPrefix(BIND_PREFIX); kv; kv = args.MatchPrefix(BIND_PREFIX, kv)) {
		const axStr name = BindConstraintName(kv);
		// A key whose body or joint was not found added no constraint, so the name is looked up
		// before it is deleted.
		if (physicsObj.GetConstraint(name.Text())) {
			physicsObj.DeleteConstraint(name.Text());
		}
	}
	hasBindConstraints = false;
}

void axAF::SetConstraintPosition(const char *constraintName, const axVec3 &pos) {
	axAFConstraint *constraint = physicsObj.GetConstraint(constraintName);
	if (!constraint) {
		gameLocal.Warning("can't find a constraint with the name '%s'", constraintName);
		return;
	}
	if (constraint->GetBody2()) {
		gameLocal.Warning("constraint '%s' does not bind to another entity", constraintName);
		return;
	}
	switch (constraint->GetType()) {
	case CONSTRAINT_BALLANDSOCKETJOINT:
	case CONSTRAINT_UNIVERSALJOINT:
	case CONSTRAINT_HINGE: {
		axAFConstraint_Joint *joint = static_cast<axAFConstraint_Joint *>(constraint);
		// Translate takes a distance, not a place: moving an anchor at (10, 0, 0) to (10, 0, 32)
		// passes (0, 0, 32). A fixed constraint has no case here and ends in the warning.
		joint->Translate(pos - joint->GetAnchor());
		break;
	}
	default:
		gameLocal.Warning("cannot set the constraint position for '%s'", constraintName);
		break;
	}
}
