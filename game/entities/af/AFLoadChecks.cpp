// The checks a figure declaration passes before a figure is built from it,
// each refusal printed with what was wrong.
#include <cmath>
#include <cstdarg>

#include "framework/decl/DeclAF.h"
#include "game/GameWorld.h"
#include "game/entities/af/AF.h"
#include "game/entities/entity/Entity.h"
#include "game/physics/AFConstraint_Spring.h"
#include "lib/geometry/TraceModel.h"

// What a figure's declaration may hold that no figure can be built from:
// numbers that are no finite number, directions without length, bones
// without length, bodies without mass, springs with negative constants,
// constraints of kinds this build does not make. Each is repaired or left
// out with a line naming the figure and the body or constraint; a body that
// cannot be built refuses the figure before any of it is made.

namespace {

bool IsFinite(float f) {
	return std::isfinite(f);
}

bool IsFinite(const axVec3 &v) {
	return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
}

bool IsFinite(const axMat3 &m) {
	return IsFinite(m[0]) && IsFinite(m[1]) && IsFinite(m[2]);
}

// A direction the constraints can normalise: a finite, non-zero length.
bool IsDirection(const axVec3 &v) {
	const float lengthSqr = v.LengthSqr();
	return IsFinite(lengthSqr) && lengthSqr > 1e-12f;
}

bool IsFriction(float f) {
	return IsFinite(f) && f >= 0.0f;
}

// The density a body takes when its own cannot be used.
constexpr float DEFAULT_DENSITY = 0.2f;

}

void axAF::LoadNote(const char *part, const char *fmt, ...) const {
	char text[1024];
	va_list args;
	va_start(args, fmt);
	axStr::vsnPrintf(text, sizeof(text), fmt, args);
	va_end(args);
	gameLocal.Printf("axAF::Load: articulated figure '%s' for entity '%s': %s%s%s\n", name.Text(), self->GetName(),
		part, part[0] ? ": " : "", text);
}

bool axAF::CheckBody(axAFBodyDef &fb) const {
	const axStr part = axStr::FormatRotating("body '%s'", fb.name.Text());
	const bool bone = fb.modelType == TRM_BONE;
	if (!IsFinite(fb.origin.ToVec3()) || !IsFinite(fb.shapeVec1.ToVec3()) || !IsFinite(fb.shapeVec2.ToVec3()) ||
		!IsFinite(fb.angles.pitch) || !IsFinite(fb.angles.yaw) || !IsFinite(fb.angles.roll) ||
		(bone && !IsFinite(fb.width))) {
		LoadNote(part.Text(), "its place or shape holds a value that is no finite number; the figure is not loaded");
		return false;
	}
	if (bone && !IsDirection(fb.shapeVec2.ToVec3() - fb.shapeVec1.ToVec3())) {
		// Four times as long as it is wide, along the body's own angles as a
		// box would stand, around where its ends meet: a shorter body between
		// its neighbours' anchors keeps the figure shaking.
		const float length = 4.0f * (fb.width > 1.0f ? fb.width : 1.0f);
		const axVec3 half = fb.angles.ToMat3()[2] * (length * 0.5f);
		const axVec3 middle = fb.shapeVec1.ToVec3();
		fb.shapeVec1.evaluated = middle - half;
		fb.shapeVec2.evaluated = middle + half;
		LoadNote(part.Text(), "its bone's two ends coincide; a bone %g units long used", length);
	}
	if (!IsFinite(fb.inertiaScale)) {
		LoadNote(part.Text(), "its inertiaScale holds a value that is no finite number; none used");
		fb.inertiaScale = axMat3::identity;
	}
	if (fb.linearFriction != -1.0f &&
		(!IsFriction(fb.linearFriction) || !IsFriction(fb.angularFriction) || !IsFriction(fb.contactFriction))) {
		LoadNote(part.Text(), "friction %g, %g, %g is not three numbers of 0 or more; the figure's friction used",
			fb.linearFriction, fb.angularFriction, fb.contactFriction);
		fb.linearFriction = -1.0f;
	}
	for (axAFVectorExpr *direction : { &fb.frictionDirection, &fb.contactMotorDirection }) {
		if (!IsFinite(direction->ToVec3())) {
			LoadNote(part.Text(), "%s is no finite direction; none used",
				direction == &fb.frictionDirection ? "frictionDirection" : "contactMotorDirection");
			direction->Set(0.0f, 0.0f, 0.0f);
		}
	}

	axTraceModel trm;
	axVec3 origin;
	axMat3 axis, unitInertia;
	float volume;
	BodyShape(fb, trm, origin, axis, volume, unitInertia);
	// A shape without volume is given a unit mass by the trace model.
	const axVec3 size = trm.bounds[1] - trm.bounds[0];
	if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f) || !(volume > 0.0f) || !IsFinite(volume) ||
		!IsFinite(unitInertia) || !IsFinite(origin) || !IsFinite(axis)) {
		LoadNote(part.Text(), "its shape holds no volume; the figure is not loaded");
		return false;
	}
	// The mass and inertia the density gives must be numbers too.
	const auto holds = [&](float density) {
		return density > 0.0f && IsFinite(density) && IsFinite(volume * density) && volume * density > 0.0f &&
			IsFinite(unitInertia * density * fb.inertiaScale);
	};
	if (!holds(fb.density)) {
		LoadNote(part.Text(), "density %g gives no usable mass; %g used", fb.density, DEFAULT_DENSITY);
		fb.density = DEFAULT_DENSITY;
		if (!holds(fb.density)) {
			LoadNote(part.Text(), "its inertiaScale gives no usable inertia; none used");
			fb.inertiaScale = axMat3::identity;
		}
	}
	return true;
}

bool axAF::CheckConstraint(axAFConstraintDef &fc, const axList<axAFBodyDef> &bodies) const {
	const axStr part = axStr::FormatRotating("constraint '%s'", fc.name.Text());
	switch (fc.type) {
	case DECLAF_CONSTRAINT_BALLANDSOCKETJOINT:
	case DECLAF_CONSTRAINT_UNIVERSALJOINT:
	case DECLAF_CONSTRAINT_HINGE:
	case DECLAF_CONSTRAINT_FIXED:
	case DECLAF_CONSTRAINT_SLIDER:
	case DECLAF_CONSTRAINT_SPRING:
		break;
	default:
		LoadNote(part.Text(), "it is of no known kind, which this build does not make; left out, its bodies are not "
							  "held together");
		return false;
	}
	const auto named = [&](const axStr &body) {
		for (const axAFBodyDef &fb : bodies) {
			if (!fb.name.CompareNoCase(body.Text())) {
				return true;
			}
		}
		return false;
	};
	if (!named(fc.body1)) {
		LoadNote(part.Text(), "body1 '%s' is no body of the figure; left out", fc.body1.Text());
		return false;
	}
	if (!fc.body1.CompareNoCase(fc.body2.Text())) {
		LoadNote(part.Text(), "it joins body '%s' to itself; left out", fc.body1.Text());
		return false;
	}
	if (fc.body2.CompareNoCase("world") && !named(fc.body2)) {
		LoadNote(part.Text(), "body2 '%s' is no body of the figure; bound to the world", fc.body2.Text());
	}
	if (!IsFinite(fc.anchor.ToVec3())) {
		LoadNote(part.Text(), "its anchor is no finite position; left out");
		return false;
	}
	if (!IsFriction(fc.friction)) {
		LoadNote(part.Text(), "friction %g is not a number of 0 or more; 0.5 used", fc.friction);
		fc.friction = 0.5f;
	}
	const auto direction = [&](axAFVectorExpr &v, const char *what, const axVec3 &fallback) {
		if (IsDirection(v.ToVec3())) {
			return true;
		}
		if (fallback == axVec3(0.0f, 0.0f, 0.0f)) {
			LoadNote(part.Text(), "%s ( %s ) has no direction; no limit used", what, v.ToVec3().ToString());
			return false;
		}
		LoadNote(part.Text(), "%s ( %s ) has no direction; ( %s ) used", what, v.ToVec3().ToString(), fallback.ToString());
		v.Set(fallback.x, fallback.y, fallback.z);
		return true;
	};
	if (fc.type == DECLAF_CONSTRAINT_HINGE) {
		direction(fc.axis, "hinge axis", axVec3(1.0f, 0.0f, 0.0f));
		// The limit's frame is built across the axis as a unit vector.
		axVec3 a = fc.axis.ToVec3();
		if (std::fabs(a.LengthSqr() - 1.0f) > 1e-6f) {
			a.Normalize();
			fc.axis.Set(a.x, a.y, a.z);
		}
	} else if (fc.type == DECLAF_CONSTRAINT_UNIVERSALJOINT) {
		direction(fc.shaft[0], "shaft 1", axVec3(0.0f, 0.0f, -1.0f));
		direction(fc.shaft[1], "shaft 2", axVec3(0.0f, 0.0f, 1.0f));
	} else if (fc.type == DECLAF_CONSTRAINT_SLIDER) {
		direction(fc.axis, "slider axis", axVec3(0.0f, 0.0f, 1.0f));
	} else if (fc.type == DECLAF_CONSTRAINT_SPRING) {
		if (!IsFinite(fc.anchor2.ToVec3())) {
			LoadNote(part.Text(), "its anchor2 is no finite position; left out");
			return false;
		}
		if (const char *why = axAFConstraint_Spring::Refusal(fc.stretch, fc.compress, fc.damping, fc.restLength,
				fc.minLength, fc.maxLength)) {
			LoadNote(part.Text(), "%s; left out", why);
			return false;
		}
	}
	if (fc.limit != axAFConstraintDef::LIMIT_NONE) {
		// The angles each limit reads: a hinge's three, a cone's first, a
		// pyramid's three (the last its roll).
		const int angles = fc.type == DECLAF_CONSTRAINT_HINGE || fc.limit == axAFConstraintDef::LIMIT_PYRAMID ? 3 : 1;
		bool usable = true;
		for (int i = 0; i < angles && usable; i++) {
			if (!IsFinite(fc.limitAngles[i])) {
				LoadNote(part.Text(), "limit angle %g is no finite number; no limit used", fc.limitAngles[i]);
				usable = false;
			}
		}
		if (usable && fc.type != DECLAF_CONSTRAINT_HINGE) {
			usable = direction(fc.limitAxis, "limit axis", axVec3(0.0f, 0.0f, 0.0f));
		}
		if (usable && fc.type == DECLAF_CONSTRAINT_BALLANDSOCKETJOINT) {
			usable = direction(fc.shaft[0], "limit shaft", axVec3(0.0f, 0.0f, 0.0f));
		}
		if (!usable) {
			fc.limit = axAFConstraintDef::LIMIT_NONE;
		}
	}
	return true;
}

axAF::afLoadSettings_t axAF::CheckSettings(const axDeclAF &file) const {
	afLoadSettings_t s;
	const struct {
		const char *key;
		float value;
		float fallback;
		bool friction;
		float afLoadSettings_t::*field;
	} numbers[] = {
		{"linear friction", file.linearFriction, 0.01f, true, &afLoadSettings_t::linearFriction},
		{"angular friction", file.angularFriction, 0.01f, true, &afLoadSettings_t::angularFriction},
		{"contact friction", file.contactFriction, 0.8f, true, &afLoadSettings_t::contactFriction},
		{"totalMass", file.totalMass, -1.0f, false, &afLoadSettings_t::totalMass},
		{"noMoveTime", file.noMoveTime, 1.0f, false, &afLoadSettings_t::noMoveTime},
		{"noMoveTranslation", file.noMoveTranslation, 10.0f, false, &afLoadSettings_t::noMoveTranslation},
		{"noMoveRotation", file.noMoveRotation, 10.0f, false, &afLoadSettings_t::noMoveRotation},
		{"minMoveTime", file.minMoveTime, -1.0f, false, &afLoadSettings_t::minMoveTime},
		{"maxMoveTime", file.maxMoveTime, -1.0f, false, &afLoadSettings_t::maxMoveTime},
		{"suspendSpeed 1", file.suspendSpeed[0], 20.0f, false, &afLoadSettings_t::suspendSpeed1},
		{"suspendSpeed 2", file.suspendSpeed[1], 30.0f, false, &afLoadSettings_t::suspendSpeed2},
		{"suspendSpeed 3", file.suspendSpeed[2], 40.0f, false, &afLoadSettings_t::suspendSpeed3},
		{"suspendSpeed 4", file.suspendSpeed[3], 60.0f, false, &afLoadSettings_t::suspendSpeed4},
	};
	for (const auto &n : numbers) {
		const bool usable = n.friction ? IsFriction(n.value) : IsFinite(n.value);
		if (!usable) {
			LoadNote("settings", "%s %g is not a %s; %g used", n.key, n.value,
				n.friction ? "number of 0 or more" : "finite number", n.fallback);
		}
		s.*n.field = usable ? n.value : n.fallback;
	}
	return s;
}

float axAF::CheckTotalMass(float totalMass) const {
	if (!(totalMass > 0.0f)) {
		return totalMass;
	}
	float sum = 0.0f;
	for (int i = 0; i < physicsObj.GetNumBodies(); i++) {
		sum += physicsObj.GetBody(i)->mass;
	}
	// The figure's step scales every body by this: the scaled masses and
	// inertias and their inverses must stay numbers.
	const float scale = totalMass / sum;
	for (int i = 0; i < physicsObj.GetNumBodies(); i++) {
		const axAFBody *b = physicsObj.GetBody(i);
		const float mass = b->mass * scale;
		axMat3 inverse = b->inertiaTensor * scale;
		if (!IsFinite(mass) || !IsFinite(1.0f / mass) || !IsFinite(b->inertiaTensor * scale) || !inverse.InverseSelf() ||
			!IsFinite(inverse)) {
			LoadNote("settings", "totalMass %g leaves body '%s' without a usable mass; the bodies' own masses used",
				totalMass, b->GetName().Text());
			return -1.0f;
		}
	}
	return totalMass;
}

bool axAF::BodiesAreFinite() const {
	for (int i = 0; i < physicsObj.GetNumBodies(); i++) {
		const axAFBody *b = physicsObj.GetBody(i);
		if (!IsFinite(b->current->origin) || !IsFinite(b->current->axis) || !(b->mass > 0.0f) || !IsFinite(b->mass) ||
			!IsFinite(b->inverseMass) || !IsFinite(b->inertiaTensor) || !IsFinite(b->inverseInertiaTensor)) {
			LoadNote(axStr::FormatRotating("body '%s'", b->GetName().Text()),
				"its place, mass or inertia is no finite number; the figure is not loaded");
			return false;
		}
	}
	return true;
}
