// Building an articulated figure from its declaration: bodies, shapes,
// constraints and the joint each body drives.
#include "game/entities/af/AF.h"

#include "framework/decl/DeclAF.h"
#include "framework/services/GameEdit.h"
#include "game/GameWorld.h"
#include "game/anim/Anim.h"
#include "game/anim/Animator.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/AFConstraint_BallAndSocketJoint.h"
#include "game/physics/AFConstraint_Fixed.h"
#include "game/physics/AFConstraint_Hinge.h"
#include "game/physics/AFConstraint_Slider.h"
#include "game/physics/AFConstraint_Spring.h"
#include "game/physics/AFConstraint_UniversalJoint.h"
#include "lib/core/WorkMemory.h"
#include "lib/geometry/TraceModel.h"
#include "lib/math/Rotation.h"
#include "renderer/models/Model.h"

// Turns a figure's declaration into physics bodies and constraints tied to an animated model. Load
// checks the declaration, model and pose, works on checked copies of the records, and keeps
// objects from an earlier load that still match. LoadBody then makes or updates each body, while
// AddBody and SetBase note in jointMods how a body sits relative to the joint it drives; jointBody
// maps each joint to the body that contains it. Constraints come last because LoadConstraint finds
// its bodies by name. Only a load that reaches the end sets isLoaded.
axAF::axAF()
	: self(nullptr), animator(nullptr), modifiedAnim(0), baseOrigin(0.0f, 0.0f, 0.0f), baseAxis(axMat3::identity),
	  poseTime(-1), restStartTime(-1), isLoaded(false), isActive(false), hasBindConstraints(false) {
	jointMods.SetGranularity(16);
	jointBody.SetGranularity(16);
}

axAF::~axAF() = default;

// Handed to EvaluateVectors as a callback, so the animator and the joint matrices arrive untyped
// and must be passed in exactly that form. An unknown joint returns false and leaves origin and
// axis as they were.
bool axAF::GetJointTransform(void *model, const void *frame, const char *jointName, axVec3 &origin, axMat3 &axis) {
	const axAnimator *a = static_cast<const axAnimator *>(model);
	const int joint = a->GetJointHandle(jointName);
	if (joint < 0 || joint >= a->NumJoints()) {
		return false;
	}
	const axJointMat &m = static_cast<const axJointMat *>(frame)[joint];
	origin = m.ToVec3();
	axis = m.ToMat3();
	return true;
}

// The arguments are fixed in order: figure name, entity name, position, extra. A format may stop
// early but not reorder them. The finished text goes out through "%s" so that a percent sign in a
// name is not read as a format.
void axAF::LoadWarning(const char *fmt, const char *extra) const {
	axStr text;
	axStr::Format(text, fmt, name.Text(), self->GetName(), self->GetPhysics()->GetOrigin().ToString(0), extra);
	gameLocal.Warning("%s", text.Text());
}

void axAF::LoadRefusal(const char *fmt, const char *extra) const {
	axStr text;
	axStr::Format(text, fmt, name.Text(), self->GetName(), self->GetPhysics()->GetOrigin().ToString(0), extra);
	// The figure is not loaded: the user sees why.
	text.StripTrailing('\n');
	gameLocal.Printf("%s\n", text.Text());
}

// The animator must be set beforehand. The entity is stored first because the refusals print its
// name and position.
bool axAF::Load(axEntity *ent, const char *fileName) {
	self = ent;
	physicsObj.SetSelf(self);
	if (!animator) {
		LoadRefusal("Couldn't load af '%s' for entity '%s' at (%s): NULL animator\n");
		return false;
	}
	name = fileName;
	name.StripFileExtension();
	const axDeclAF *file = static_cast<const axDeclAF *>(declManager->FindType(DECL_AF, name.Text()));
	if (!file) {
		LoadRefusal("Couldn't load af '%s' for entity '%s' at (%s)\n");
		return false;
	}
	if (file->cutShort) {
		LoadNote("", "its declaration was not read whole; it is not loaded");
		return false;
	}
	// The first body has to drive the origin joint, since SetBase gives that body id 0 and takes
	// the figure's base pose from it.
	if (file->bodies.Num() == 0 || !(file->bodies[0]->jointName == "origin")) {
		LoadRefusal("axAF::Load: articulated figure '%s' for entity '%s' at (%s) has no body which modifies the "
					"origin joint.");
		return false;
	}
	const axDeclModelDef *modelDef = animator->ModelDef();
	if (!modelDef || modelDef->GetState() == DS_DEFAULTED) {
		// Without a definition the name is the one the entity gave.
		const char *model = modelDef ? modelDef->GetName() : self->spawnArgs.GetString("model");
		if (!model[0]) {
			LoadRefusal("axAF::Load: articulated figure '%s' for entity '%s' at (%s) has no modelDef: the entity "
						"names no model");
		} else {
			LoadRefusal("axAF::Load: articulated figure '%s' for entity '%s' at (%s) has no or defaulted modelDef '%s'",
				model);
		}
		return false;
	}
	const axRenderModel *model = animator->ModelHandle();
	if (!model || model->IsDefaultModel()) {
		LoadRefusal("axAF::Load: articulated figure '%s' for entity '%s' at (%s) has no or defaulted model '%s'",
			model ? model->Name() : "");
		return false;
	}
	// Index 0 means the animation was not found, and modifiedAnim is changed only once there is
	// one.
	const int poseAnim = animator->GetAnimByName("af_pose");
	if (!poseAnim) {
		LoadRefusal("axAF::Load: articulated figure '%s' for entity '%s' at (%s) has no modified animation '%s'",
			"af_pose");
		return false;
	}
	modifiedAnim = poseAnim;

	const int numJoints = animator->NumJoints();
	axWorkScope scope;
	// This pose serves twice: the declaration's vectors are resolved against it, and LoadBody
	// measures the bodies' offsets from its joints. It must therefore outlive the body loop below.
	axJointMat *frame = AX_WORK_ARRAY(scope, axJointMat, numJoints);
	gameEdit->ANIM_CreateAnimFrame(model, animator->GetAnim(modifiedAnim)->MD5Anim(0), numJoints, frame, 1,
		modelDef->GetOffset(), animator->GetRemoveOriginOffset());
	// The vectors are resolved into the declaration itself, which every
	// figure of that name shares.
	const_cast<axDeclAF *>(file)->EvaluateVectors(axAF::GetJointTransform, frame, animator);

	// The records as the figure is built from them: what no figure can be
	// made of is repaired or left out, and a body that cannot be built
	// refuses the figure before any of it is made.
	axList<axAFBodyDef> bodyDefs;
	// Copied only after the vectors are resolved, so the copies hold final positions, and repairs
	// touch the copy rather than the shared declaration.
	for (const axAFBodyDef *fb : file->bodies) {
		bodyDefs.Append(*fb);
		if (!CheckBody(bodyDefs[bodyDefs.Num() - 1])) {
			return false;
		}
	}
	axList<axAFConstraintDef> constraintDefs;
	// Needs the complete list of checked bodies. A constraint that fails is left out, while a
	// failing body refuses the whole figure.
	for (const axAFConstraintDef *fc : file->constraints) {
		axAFConstraintDef checked = *fc;
		if (CheckConstraint(checked, bodyDefs)) {
			constraintDefs.Append(checked);
		}
	}
	const afLoadSettings_t settings = CheckSettings(*file);

	physicsObj.SetGravity(gameLocal.GetGravity());
	physicsObj.SetClipMask(file->clipMask);
	physicsObj.SetDefaultFriction(settings.linearFriction, settings.angularFriction, settings.contactFriction);
	physicsObj.SetSuspendSpeed(axVec2(settings.suspendSpeed1, settings.suspendSpeed2),
		axVec2(settings.suspendSpeed3, settings.suspendSpeed4));
	physicsObj.SetSuspendTolerance(settings.noMoveTime, settings.noMoveTranslation, settings.noMoveRotation);
	physicsObj.SetSuspendTime(settings.minMoveTime, settings.maxMoveTime);
	physicsObj.SetSelfCollision(file->selfCollision);

	// AddBody appends to jointMods, so a second load without this would keep the old entries
	// beside the new ones. In jointBody, -1 stands for a joint that no body contains.
	jointMods.Clear();
	jointBody.SetNum(numJoints);
	for (int i = 0; i < numJoints; i++) {
		jointBody[i] = -1;
	}

	// Bodies and constraints the declaration still names keep their objects.
	for (int i = 0; i < physicsObj.GetNumBodies();) {
		// The index advances only when a body is kept: after a deletion the next body is expected
		// at the same index, and stepping on would skip it.
		const axAFBody *body = physicsObj.GetBody(i);
		bool named = false;
		for (const axAFBodyDef &fb : bodyDefs) {
			named = named || axStr::CompareNoCase(fb.name.Text(), body->GetName().Text()) == 0;
		}
		if (named) {
			i++;
		} else {
			physicsObj.DeleteBody(i);
		}
	}
	for (int i = 0; i < physicsObj.GetNumConstraints();) {
		const axAFConstraint *constraint = physicsObj.GetConstraint(i);
		bool named = false;
		for (const axAFConstraintDef &fc : constraintDefs) {
			// The kind must match as well as the name, because LoadConstraint casts the object it
			// finds to the declared kind. A hinge redeclared as a slider under the same name is
			// deleted here and built anew.
			named = named || (axStr::CompareNoCase(fc.name.Text(), constraint->GetName().Text()) == 0 &&
								 static_cast<int>(constraint->GetType()) == ConstraintKind(fc.type));
		}
		if (named) {
			i++;
		} else {
			physicsObj.DeleteConstraint(i);
		}
	}

	for (const axAFBodyDef &fb : bodyDefs) {
		LoadBody(&fb, frame);
	}
	for (const axAFConstraintDef &fc : constraintDefs) {
		LoadConstraint(&fc);
	}
	physicsObj.UpdateClipModels();
	// Checked once the bodies are in place. On failure their clip models are unlinked, so a
	// refused figure does not stay in the collision world.
	if (!BodiesAreFinite()) {
		physicsObj.UnlinkClip();
		return false;
	}

	// A joint without a body is only worth a warning; the load goes on.
	for (int i = 0; i < numJoints; i++) {
		if (jointBody[i] == -1) {
			LoadWarning("axAF::Load: articulated figure '%s' for entity '%s' at (%s) joint '%s' is not contained by "
						"a body",
				animator->GetJointName(i));
		}
	}
	// The total is set after the bodies exist. The figure then leaves here with its clip disabled,
	// as loading does not make it active.
	physicsObj.SetMass(CheckTotalMass(settings.totalMass));
	physicsObj.SetChanged();
	physicsObj.DisableClip();
	isLoaded = true;
	return true;
}

// Declaration and physics number their kinds separately, so they are compared through this
// mapping; an unknown kind becomes CONSTRAINT_INVALID.
int axAF::ConstraintKind(int declType) {
	switch (declType) {
	case DECLAF_CONSTRAINT_FIXED:
		return CONSTRAINT_FIXED;
	case DECLAF_CONSTRAINT_BALLANDSOCKETJOINT:
		return CONSTRAINT_BALLANDSOCKETJOINT;
	case DECLAF_CONSTRAINT_UNIVERSALJOINT:
		return CONSTRAINT_UNIVERSALJOINT;
	case DECLAF_CONSTRAINT_HINGE:
		return CONSTRAINT_HINGE;
	case DECLAF_CONSTRAINT_SLIDER:
		return CONSTRAINT_SLIDER;
	case DECLAF_CONSTRAINT_SPRING:
		return CONSTRAINT_SPRING;
	default:
		return CONSTRAINT_INVALID;
	}
}

// Gives the shape centred on its centre of mass, with the origin moved to match, plus volume and
// inertia at density 1. LoadBody uses the origin and axis as the body's pose.
void axAF::BodyShape(const axAFBodyDef &fb, axTraceModel &trm, axVec3 &origin, axMat3 &axis, float &volume,
	axMat3 &unitInertia) {
	origin = fb.origin.ToVec3();
	axis = fb.angles.ToMat3();
	const axVec3 p1 = fb.shapeVec1.ToVec3();
	const axVec3 p2 = fb.shapeVec2.ToVec3();
	switch (fb.modelType) {
	case TRM_BOX:
		trm.SetupBox(axBounds(p1, p2));
		break;
	case TRM_OCTAHEDRON:
		trm.SetupOctahedron(axBounds(p1, p2));
		break;
	case TRM_DODECAHEDRON:
		trm.SetupDodecahedron(axBounds(p1, p2));
		break;
	case TRM_CYLINDER:
		trm.SetupCylinder(axBounds(p1, p2), fb.numSides);
		break;
	case TRM_CONE:
		// The cone's box runs from p1.z - p2.z up to 0, which puts its upper end at the local
		// origin: with p1.z at -10 and p2.z at 6 it spans -16 to 0.
		trm.SetupCone(axBounds(axVec3(p1.x, p1.y, p1.z - p2.z), axVec3(p2.x, p2.y, 0.0f)), fb.numSides);
		break;
	case TRM_BONE: {
		// A bone takes its axes from its two end points and ignores the declared angles. The ends
		// must differ, since the direction is divided by the length.
		const axVec3 d = p2 - p1;
		const float length = d.Length();
		axis[2] = d / length;
		const float lateral = axis[2].x * axis[2].x + axis[2].y * axis[2].y;
		// A vertical bone has no sideways part to build a perpendicular from, and the other branch
		// would divide by zero, so a fixed x axis is used.
		if (lateral == 0.0f) {
			axis[0].Set(1.0f, 0.0f, 0.0f);
		} else {
			axis[0] = axVec3(-axis[2].y, axis[2].x, 0.0f) / axMath::Sqrt(lateral);
		}
		// The negation keeps the axes right-handed: x (1,0,0) crossed with z (0,0,1) is (0,-1,0),
		// which becomes (0,1,0).
		axis[1] = -axis[0].Cross(axis[2]);
		trm.SetupBone(length, fb.width);
		break;
	}
	default:
		break;
	}
	axVec3 centerOfMass;
	trm.GetMassProperties(1.0f, volume, centerOfMass, unitInertia);
	// Model and origin move by opposite amounts, so the shape stays where it was. A box from 0 to
	// 8 on each axis with identity axes shifts by -4 while the origin moves by 4.
	trm.Translate(-centerOfMass);
	origin += centerOfMass * axis;
}

// Updates the body of that name, or makes it if there is none. The frame must be the pose the
// declaration's vectors were resolved against, or the joint offsets come out wrong.
bool axAF::LoadBody(const axAFBodyDef *fb, const axJointMat *frame) {
	axTraceModel trm;
	axVec3 origin;
	axMat3 axis, inertia;
	float volume;
	BodyShape(*fb, trm, origin, axis, volume, inertia);

	const auto newClip = [&]() {
		axClipModel *clip = new axClipModel(trm);
		clip->SetContents(fb->contents);
		clip->Link(gameLocal.clip, self, 0, origin, axis);
		return clip;
	};
	axAFBody *body = physicsObj.GetBody(fb->name.Text());
	int id;
	if (body) {
		axClipModel *clip = body->GetClipModel();
		const axTraceModel *cached = clip ? clip->GetTraceModel() : nullptr;
		// The clip model is replaced only if the shape has changed. Density is set afterwards in
		// either case, because the declared density or inertia scale may differ from the earlier
		// load.
		if (!cached || !(*cached == trm)) {
			body->SetClipModel(newClip());
		}
		body->GetClipModel()->SetContents(fb->contents);
		body->SetDensity(fb->density, fb->inertiaScale);
		body->current->origin = origin;
		body->current->axis = axis;
		id = physicsObj.GetBodyId(body);
	} else {
		body = new axAFBody(fb->name, newClip(), fb->density);
		// The constructor already took the density, so it is set again only to apply an inertia
		// scale other than identity.
		if (!fb->inertiaScale.Compare(axMat3::identity)) {
			body->SetDensity(fb->density, fb->inertiaScale);
		}
		id = physicsObj.AddBody(body);
	}
	// -1 in the linear friction means that none was declared; the body's friction is then left
	// alone.
	if (fb->linearFriction != -1.0f) {
		body->SetFriction(fb->linearFriction, fb->angularFriction, fb->contactFriction);
	}
	body->SetClipMask(fb->clipMask);
	body->SetSelfCollision(fb->selfCollision);
	if (fb->jointName == "origin") {
		SetBase(body, frame);
		// SetBase has just moved this body to id 0, so the id found above may no longer be right
		// for the joints recorded below.
		id = 0;
	} else {
		AddBody(body, frame, fb->jointName.Text(), static_cast<afJointMod_t>(fb->jointMod));
	}
	// A zero vector means no direction was declared, both here and for the contact motor.
	if (!fb->frictionDirection.ToVec3().Compare(axVec3(0.0f, 0.0f, 0.0f))) {
		body->SetFrictionDirection(fb->frictionDirection.ToVec3());
	}
	if (!fb->contactMotorDirection.ToVec3().Compare(axVec3(0.0f, 0.0f, 0.0f))) {
		body->SetContactMotorDirection(fb->contactMotorDirection.ToVec3());
	}

	axList<int> contained;
	animator->GetJointList(fb->containedJoints.Text(), contained);
	for (int joint : contained) {
		if (joint < 0 || joint >= jointBody.Num()) {
			continue;
		}
		// A joint claimed by two bodies goes to the later one, with a warning that names the
		// earlier.
		if (jointBody[joint] != -1) {
			gameLocal.Warning("%s: joint '%s' is already contained by body '%s'", name.Text(),
				animator->GetJointName(joint), physicsObj.GetBody(jointBody[joint])->GetName().Text());
		}
		jointBody[joint] = id;
	}
	return true;
}

void axAF::AddBody(axAFBody *body, const axJointMat *frame, const char *jointName, afJointMod_t mod) {
	const int handle = animator->GetJointHandle(jointName);
	if (handle < 0 || handle >= animator->NumJoints()) {
		gameLocal.Error("axAF for entity '%s' at (%s) modifies unknown joint '%s'", self->GetName(),
			self->GetPhysics()->GetOrigin().ToString(0), jointName);
	}
	const axVec3 o = frame[handle].ToVec3();
	const axMat3 a = frame[handle].ToMat3();
	afJointConversion_t conv;
	conv.bodyId = physicsObj.GetBodyId(body);
	conv.jointHandle = handle;
	// A mod outside the known range falls back to driving the axis only.
	conv.jointMod = mod >= AF_JOINTMOD_AXIS && mod <= AF_JOINTMOD_BOTH ? mod : AF_JOINTMOD_AXIS;
	// Stores the body's pose in the joint's own space; the transpose undoes the joint's rotation.
	// With an unrotated joint at height 10 and the body at 14, the stored origin is (0, 0, 4).
	conv.jointBodyOrigin = (body->current->origin - o) * a.Transpose();
	conv.jointBodyAxis = body->current->axis * a.Transpose();
	jointMods.Append(conv);
}

void axAF::SetBase(axAFBody *body, const axJointMat *frame) {
	// The id must be settled before AddBody, which records it in the joint conversion.
	physicsObj.ForceBodyId(body, 0);
	baseOrigin = body->current->origin;
	baseAxis = body->current->axis;
	// The base body turns the first child of the origin joint; if the origin has no children, it
	// drives the origin itself.
	const int child = animator->FirstChildJoint("origin");
	const char *joint = child >= 0 ? animator->GetJointName(child) : "origin";
	AddBody(body, frame, joint, AF_JOINTMOD_AXIS);
}

bool axAF::LoadConstraint(const axAFConstraintDef *fc) {
	axAFBody *body1 = physicsObj.GetBody(fc->body1.Text());
	axAFBody *body2 = physicsObj.GetBody(fc->body2.Text());
	// The declaration's kinds the figure's physics builds.
	const auto existing = [&]() -> axAFConstraint * {
		// A kept constraint is pointed at the bodies again, since a body may have been deleted and
		// rebuilt since. Callers cast the result, relying on Load having removed objects of
		// another kind.
		axAFConstraint *c = physicsObj.GetConstraint(fc->name.Text());
		if (c) {
			c->SetBody1(body1);
			c->SetBody2(body2);
		}
		return c;
	};
	const auto pyramidFrame = [&]() {
		// The limit axis gives yaw and pitch, and the third limit angle the roll. Row 0 is then
		// the pyramid's direction and row 1 its side, with the first two angles as its widths.
		axAngles angles = fc->limitAxis.ToVec3().ToAngles();
		angles.roll = fc->limitAngles[2];
		return angles.ToMat3();
	};
	switch (fc->type) {
	case DECLAF_CONSTRAINT_BALLANDSOCKETJOINT: {
		axAFConstraint_BallAndSocketJoint *c = static_cast<axAFConstraint_BallAndSocketJoint *>(existing());
		if (!c) {
			c = new axAFConstraint_BallAndSocketJoint(fc->name, body1, body2);
			physicsObj.AddConstraint(c);
		}
		c->SetAnchor(fc->anchor.ToVec3());
		c->SetFriction(fc->friction);
		if (fc->limit == axAFConstraintDef::LIMIT_CONE) {
			c->SetConeLimit(fc->limitAxis.ToVec3(), fc->limitAngles[0], fc->shaft[0].ToVec3());
		} else if (fc->limit == axAFConstraintDef::LIMIT_PYRAMID) {
			const axMat3 m = pyramidFrame();
			c->SetPyramidLimit(m[0], m[1], fc->limitAngles[0], fc->limitAngles[1], fc->shaft[0].ToVec3());
		} else {
			// Cleared explicitly, so that a limit from an earlier load does not survive on a
			// reused joint.
			c->SetNoLimit();
		}
		break;
	}
	case DECLAF_CONSTRAINT_UNIVERSALJOINT: {
		axAFConstraint_UniversalJoint *c = static_cast<axAFConstraint_UniversalJoint *>(existing());
		if (!c) {
			c = new axAFConstraint_UniversalJoint(fc->name, body1, body2);
			physicsObj.AddConstraint(c);
		}
		c->SetAnchor(fc->anchor.ToVec3());
		c->SetShafts(fc->shaft[0].ToVec3(), fc->shaft[1].ToVec3());
		c->SetFriction(fc->friction);
		if (fc->limit == axAFConstraintDef::LIMIT_CONE) {
			c->SetConeLimit(fc->limitAxis.ToVec3(), fc->limitAngles[0]);
		} else if (fc->limit == axAFConstraintDef::LIMIT_PYRAMID) {
			const axMat3 m = pyramidFrame();
			c->SetPyramidLimit(m[0], m[1], fc->limitAngles[0], fc->limitAngles[1]);
		} else {
			c->SetNoLimit();
		}
		break;
	}
	case DECLAF_CONSTRAINT_HINGE: {
		axAFConstraint_Hinge *c = static_cast<axAFConstraint_Hinge *>(existing());
		if (!c) {
			c = new axAFConstraint_Hinge(fc->name, body1, body2);
			physicsObj.AddConstraint(c);
		}
		c->SetAnchor(fc->anchor.ToVec3());
		const axVec3 a = fc->axis.ToVec3();
		c->SetAxis(a);
		c->SetFriction(fc->friction);
		if (fc->limit == axAFConstraintDef::LIMIT_CONE) {
			axVec3 left;
			// Picks the two components to normalize by so that their squared length stays well
			// above zero: for a unit axis it is over 0.49 in this branch and at least about 0.51
			// in the other. The axis (1,0,0) takes the other and gives (0,1,0).
			if (axMath::Fabs(a.z) > 0.7f) {
				const float l = a.y * a.y + a.z * a.z;
				const float s = axMath::InvSqrt(l);
				left.Set(l * s, a.x * a.y * s, a.x * a.z * s);
			} else {
				const float l = a.x * a.x + a.y * a.y;
				const float s = axMath::InvSqrt(l);
				left.Set(-a.y * s, a.x * s, 0.0f);
			}
			// The limit's centre and the shaft are both turned from the same reference direction
			// about the hinge axis. Angles of 30 and 10 about a z axis leave them 20 degrees
			// apart; the middle angle goes to SetLimit as the limit's width.
			const axRotation toLimit(axVec3(0.0f, 0.0f, 0.0f), a, fc->limitAngles[0]);
			const axRotation toShaft(axVec3(0.0f, 0.0f, 0.0f), a, fc->limitAngles[2]);
			const axVec3 limitAxis = left * toLimit.ToMat3();
			const axVec3 shaft = left * toShaft.ToMat3();
			c->SetLimit(limitAxis, fc->limitAngles[1], shaft);
		} else {
			c->SetNoLimit();
		}
		break;
	}
	case DECLAF_CONSTRAINT_FIXED:
		// A weld holds the pose its bodies had when it was made.
		if (!existing()) {
			// The test above also points a kept weld at its bodies, so it must run even when
			// nothing new is made.
			physicsObj.AddConstraint(new axAFConstraint_Fixed(fc->name, body1, body2));
		}
		break;
	case DECLAF_CONSTRAINT_SLIDER: {
		axAFConstraint_Slider *c = static_cast<axAFConstraint_Slider *>(existing());
		if (!c) {
			c = new axAFConstraint_Slider(fc->name, body1, body2);
			physicsObj.AddConstraint(c);
		}
		// Only the axis is passed on from the record for a slider; its friction and limit fields
		// are not used here.
		c->SetAxis(fc->axis.ToVec3());
		break;
	}
	case DECLAF_CONSTRAINT_SPRING: {
		axAFConstraint_Spring *c = static_cast<axAFConstraint_Spring *>(existing());
		if (!c) {
			c = new axAFConstraint_Spring(fc->name, body1, body2);
			physicsObj.AddConstraint(c);
		}
		// A spring has one anchor for each end, and its stiffness, rest length and length limits
		// are set on new and kept springs alike.
		c->SetAnchor(fc->anchor.ToVec3(), fc->anchor2.ToVec3());
		c->SetSpring(fc->stretch, fc->compress, fc->damping, fc->restLength);
		c->SetLimit(fc->minLength, fc->maxLength);
		break;
	}
	default:
		// A kind the figure does not know does nothing.
		break;
	}
	// True in each case, and Load does not look at it: records that cannot be used are dropped by
	// CheckConstraint beforehand.
	return true;
}
