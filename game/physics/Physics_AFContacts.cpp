// A figure's contacts: which entity each body may collide with, the
// contacts found, their constraints and the collision check of a step.
#include "game/physics/Physics_AF.h"

#include <algorithm>
#include <cmath>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFConstraint_Contact.h"
#include "game/physics/Clip.h"
#include "game/physics/ClipModel.h"
#include "lib/geometry/TraceModel.h"

namespace {

const int MAX_BODY_CONTACTS = 10;
// How far ahead of a body its contact query looks.
const float CONTACT_DEPTH = 2.0f;

// How far the body's own feature of the contact lies from the contact's
// point along its normal, at the body's current pose: the vertex, or the
// first vertex of the edge or of the face that touches.
float FeatureGap(const axAFBody *body, const axContactInfo &c) {
	const axTraceModel *trm = body->clipModel->GetTraceModel();
	int vertex = -1;
	switch (c.type) {
	case CONTACT_TRMVERTEX:
		vertex = c.trmFeature;
		break;
	case CONTACT_EDGE:
		if (c.trmFeature >= 1 && c.trmFeature <= trm->numEdges) {
			vertex = trm->edges[c.trmFeature].v[0];
		}
		break;
	default:
		break;
	}
	if (vertex < 0 || vertex >= trm->numVerts) {
		return 0.0f;
	}
	const axAFBodyState &s = *body->current;
	const axVec3 feature = s.origin + trm->verts[vertex] * s.axis;
	return std::max(0.0f, c.normal * (feature - c.point));
}

// How far the body may still close on the surface of a contact along its
// normal this step. The contacts come from a short sweep ahead of the
// body: a vertex of the body meets the surface part of the way along it,
// where the sweep keeps the world's clip margin, so the vertex's distance
// to that point is the gap. An edge's point lies on the world's edge and a
// world vertex's on the body's face, both without the margin: for those
// the body is traced along the normal as the collision check will trace
// it, or the body would press into the margin every step and stop there,
// keeping its speed.
float ContactGap(const axAFBody *body, const axContactInfo &c, const axEntity *passEntity) {
	if (!body->clipModel || !body->clipModel->IsTraceModel()) {
		return 0.0f;
	}
	float reach;
	switch (c.type) {
	case CONTACT_TRMVERTEX:
		return FeatureGap(body, c);
	case CONTACT_EDGE:
		reach = FeatureGap(body, c);
		break;
	case CONTACT_MODELVERTEX:
		reach = CONTACT_DEPTH;
		break;
	default:
		return 0.0f;
	}
	if (!(reach > 0.0f)) {
		return 0.0f;
	}
	const axVec3 &origin = body->current->origin;
	axTraceResult trace;
	if (!gameLocal.clip.Translation(trace, origin, origin - reach * c.normal, body->clipModel, body->current->axis,
			body->clipMask, passEntity)) {
		return reach;
	}
	return trace.fraction * reach;
}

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
	contactGaps.SetNum(0, false);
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
				contactDirections[i], CONTACT_DEPTH, body->clipModel, body->current->axis, body->clipMask, passEntity);
			// Nearest first, so that of two contacts counted as one the
			// feature that touches is kept.
			float gaps[MAX_BODY_CONTACTS];
			for (int k = 0; k < num; k++) {
				const axContactInfo c = found[k];
				const float gap = ContactGap(body, c, passEntity);
				int m = k;
				for (; m > 0 && gap < gaps[m - 1]; m--) {
					found[m] = found[m - 1];
					gaps[m] = gaps[m - 1];
				}
				found[m] = c;
				gaps[m] = gap;
			}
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
					// Near contacts count as one only when they push the same
					// way: on an edge a body touches the top and the side
					// within a unit, and the side's contact holds it there.
					if ((other.point - c.point).LengthSqr() < 4.0f) {
						keep = other.normal * c.normal <= 0.9f;
					} else if (std::fabs(other.normal * c.normal) > 0.9f) {
						parallel++;
					}
				}
				if (keep && parallel <= 2) {
					contacts.Append(c);
					contactBodies.Append(i);
					contactGaps.Append(gaps[k]);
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
		c->Setup(bodies[contactBodies[i]], body2, contacts[i], contactGaps[i]);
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
