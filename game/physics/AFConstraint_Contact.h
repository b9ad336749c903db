// axAFConstraint_Contact and axAFConstraint_ContactFriction, the rows a
// touching body gets each step.
#ifndef VORN3_GAME_PHYSICS_AFCONSTRAINT_CONTACT_H
#define VORN3_GAME_PHYSICS_AFCONSTRAINT_CONTACT_H

#include "collision/CollisionModel.h"
#include "game/physics/AFConstraint.h"

class axAFConstraint_ContactFriction;

// One contact of a body: a row that keeps it from sinking into the surface
// and lets it bounce. Rebuilt from the contacts every step, never saved.
class axAFConstraint_Contact : public axAFConstraint {
public:
	axAFConstraint_Contact();
	~axAFConstraint_Contact() override;

	// gap: how far body1 may still close on the surface along the normal.
	void Setup(axAFBody *b1, axAFBody *b2, const axContactInfo &c, float gap);
	const axContactInfo &GetContact() const { return contact; }
	// The speed along the normal at which the body may still approach the
	// surface this step: the gap to it over the time step, 0 when touching.
	float GetApproachSpeed() const { return approachSpeed; }
	void ApplyFriction(float invTimeStep) override;
	void DebugDraw() override;
	void GetCenter(axVec3 &center) override { center = contact.point; }

private:
	axContactInfo contact;
	float approachSpeed;
	axAFConstraint_ContactFriction *frictionConstraint;
};

// The friction of a contact: two rows in the contact plane (or one along
// the body's friction direction), boxed by the contact's normal force, and
// an optional contact motor row.
class axAFConstraint_ContactFriction : public axAFConstraint {
public:
	axAFConstraint_ContactFriction();
	bool Add(axPhysics_AF *phys, float invTimeStep);
	axAFConstraint_Contact *contactConstraint;
};

#endif
