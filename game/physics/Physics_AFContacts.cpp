// A figure's contacts: which entity each body may collide with, the
// contacts found, their constraints and the collision check of a step.
#include "game/physics/Physics_AF.h"

#include <cmath>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFConstraint_Contact.h"
#include "game/physics/Clip.h"
#include "game/physics/ClipModel.h"

namespace {

const int MAX_BODY_CONTACTS = 10;

void NormalizeHalves(axVec6 &d) {
	axVec3 linear(d[0], d[1], d[2]);
	axVec3 angular(d[3], d[4], d[5]);
	linear.Normalize();
	angular.Normalize();
	d = axVec6(linear.x, linear.y, linear.z, angular.x, angular.y, angular.z);
}

}

axEntity *axPhysics_AF::SetupCollisionForBody(axAFBody *body, bool &allOut) const {
	axEntity *passEntity = nullptr;
	if (selfCollision && body->fl.selfCollision && !af_skipSelfCollision.GetBool()) {
		allOut = false;
		for (axAFBody *b : bodies) {
			if (b->fl.selfCollision) {
				b->clipModel->Enable();
			} else {
				b->clipModel->Disable();
			}
		}
		body->clipModel->Disable();
		for (const axAFConstraint *c : body->constraints) {
			if (!c->fl.noCollision) {
				continue;
			}
			if (!c->body2) {
				passEntity = gameLocal.entities[ENTITYNUM_WORLD];
			} else {
				(c->body1 == body ? c->body2 : c->body1)->clipModel->Disable();
			}
		}
	} else {
		if (!allOut) {
			for (axAFBody *b : bodies) {
				b->clipModel->Disable();
			}
			allOut = true;
		}
		for (const axAFConstraint *c : body->constraints) {
			if (c->fl.noCollision && !c->body2) {
				passEntity = gameLocal.entities[ENTITYNUM_WORLD];
			}
		}
	}
	return passEntity;
}

bool axPhysics_AF::EvaluateContacts() {
	UpdateSpatialInertia();
	ClearContacts();
	contactBodies.SetNum(0, false);
	if (enableCollision) {
		contactDirections.SetNum(bodies.Num(), false);
		for (int i = 0; i < bodies.Num(); i++) {
			const axAFBody *body = bodies[i];
			if (body->clipMask == 0) {
				continue;
			}
			// Still when the inertia is not in block form.
			float force[6] = {};
			body->InverseMassMultiply(force, body->current->externalForce.ToFloatPtr());
			axVec6 &dir = contactDirections[i];
			for (int j = 0; j < 6; j++) {
				dir[j] = body->current->spatialVelocity[j] + current.lastTimeStep * force[j];
			}
			NormalizeHalves(dir);
		}
		bool allOut = false;
		for (int i = 0; i < bodies.Num(); i++) {
			axAFBody *body = bodies[i];
			if (body->clipMask == 0) {
				continue;
			}
			const axEntity *passEntity = SetupCollisionForBody(body, allOut);
			axContactInfo found[MAX_BODY_CONTACTS];
			const int num = gameLocal.clip.Contacts(found, MAX_BODY_CONTACTS, body->current->origin,
				contactDirections[i], 2.0f, body->clipModel, body->current->axis, body->clipMask, passEntity);
			for (int k = 0; k < num; k++) {
				const axContactInfo &c = found[k];
				bool keep = true;
				int parallel = 0;
				for (int j = 0; j < contacts.Num() && keep; j++) {
					const axContactInfo &other = contacts[j];
					if (other.entityNum != c.entityNum ||
						!((other.clipIdentifier == i && c.clipIdentifier == contactBodies[j]) ||
							(contactBodies[j] == i && other.clipIdentifier == c.clipIdentifier))) {
						continue;
					}
					if ((other.point - c.point).LengthSqr() < 4.0f) {
						keep = false;
					} else if (std::fabs(other.normal * c.normal) > 0.9f) {
						parallel++;
					}
				}
				if (keep && parallel <= 2) {
					contacts.Append(c);
					contactBodies.Append(i);
				}
			}
		}
	}
	RegisterWithContactEntities();
	return contacts.Num() != 0;
}

void axPhysics_AF::SetupContactConstraints() {
	while (contactConstraints.Num() < contacts.Num()) {
		contactConstraints.Append(new axAFConstraint_Contact);
	}
	for (int i = 0; i < contacts.Num(); i++) {
		axAFConstraint_Contact *c = contactConstraints[i];
		c->physics = this;
		axAFBody *body2 = nullptr;
		const int id = contacts[i].clipIdentifier;
		if (contacts[i].entityNum == self->entityNumber && id >= 0 && id < bodies.Num()) {
			body2 = bodies[id];
		}
		c->Setup(bodies[contactBodies[i]], body2, contacts[i]);
	}
}

void axPhysics_AF::CheckForCollisions(float timeStep) {
	(void)timeStep;
	collisions.SetNum(0, false);
	if (!enableCollision) {
		return;
	}
	collisionTurns.SetNum(bodies.Num(), false);
	for (int i = 0; i < bodies.Num(); i++) {
		const axAFBody *body = bodies[i];
		if (body->clipMask == 0) {
			continue;
		}
		collisionTurns[i] = (body->current->axis.Transpose() * body->next->axis).ToRotation();
		collisionTurns[i].SetOrigin(body->current->origin);
	}
	bool allOut = false;
	for (int i = 0; i < bodies.Num(); i++) {
		axAFBody *body = bodies[i];
		if (body->clipMask != 0) {
			const axEntity *passEntity = SetupCollisionForBody(body, allOut);
			const axRotation &about = collisionTurns[i];
			axTraceResult trace;
			if (gameLocal.clip.Motion(trace, body->current->origin, body->next->origin, about, body->clipModel,
					body->current->axis, body->clipMask, passEntity, nullptr, false)) {
				body->next->origin = trace.endpos;
				body->next->axis = trace.endAxis;
				AFCollision_t collision;
				collision.trace = trace;
				collision.body = body;
				collisions.Append(collision);
			}
		}
		body->clipModel->Link(gameLocal.clip, self, body->clipModel->GetId(), body->next->origin, body->next->axis);
	}
}

int axPhysics_AF::GetBodyContactConstraints(int id, axAFConstraint_Contact *list[], int maxContacts) const {
	if (id < 0 || id >= bodies.Num() || maxContacts <= 0) {
		return 0;
	}
	const axAFBody *body = bodies[id];
	int num = 0;
	for (int i = 0; i < contactBodies.Num() && num < maxContacts; i++) {
		axAFConstraint_Contact *c = contactConstraints[i];
		if (c->body1 == body || c->body2 == body) {
			list[num++] = c;
		}
	}
	return num;
}
