// Building a figure: adding and deleting bodies and constraints, their
// identifiers and lookups, closed loops and the trees of primary joints.
#include "game/physics/Physics_AF.h"

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFTree.h"
#include "game/physics/ClipModel.h"

// Builds and edits the figure and sorts its constraints into primary ones, which form trees of
// bodies, and auxiliary ones. A body's index in the list is its identifier, and a constraint can
// be added only after its bodies. Edits check their input and set the changed flag; Evaluate then
// calls BuildTrees, which scales the masses and derives every parent, child and tree link anew.
// Names are compared without case and must be unique among bodies and among constraints. The
// checks rely on gameLocal.Error not returning, as the code after them uses the value they
// refused.
int axPhysics_AF::AddBody(axAFBody *body) {
	if (!body->clipModel) {
		gameLocal.Error("axPhysics_AF::AddBody: body '%s' has no clip model.", body->name.Text());
	}
	if (bodies.FindIndex(body) != -1) {
		gameLocal.Error("axPhysics_AF::AddBody: body '%s' added twice.", body->name.Text());
	}
	if (GetBody(body->name.Text())) {
		gameLocal.Error("axPhysics_AF::AddBody: a body with the name '%s' already exists.", body->name.Text());
	}
	const int id = bodies.Num();
	body->clipModel->SetId(id);
	// A negative linear friction stands for all three being unset, so the angular and contact
	// values are replaced along with it.
	if (body->linearFriction < 0.0f) {
		body->linearFriction = linearFriction;
		body->angularFriction = angularFriction;
		body->contactFriction = contactFriction;
	}
	if (body->bouncyness < 0.0f) {
		body->bouncyness = bouncyness;
	}
	if (!body->fl.clipMaskSet) {
		body->clipMask = clipMask;
	}
	bodies.Append(body);
	changed = true;
	return id;
}

// On success the figure owns the constraint and deletes it with itself. The constraint takes part
// in the solve only after the next rebuild has put it into the primary or auxiliary list.
void axPhysics_AF::AddConstraint(axAFConstraint *constraint) {
	const char *n = constraint->name.Text();
	if (constraints.FindIndex(constraint) != -1) {
		gameLocal.Error("axPhysics_AF::AddConstraint: constraint '%s' added twice.", n);
	}
	if (GetConstraint(n)) {
		gameLocal.Error("axPhysics_AF::AddConstraint: a constraint with the name '%s' already exists.", n);
	}
	if (!constraint->body1) {
		gameLocal.Error("axPhysics_AF::AddConstraint: body1 == NULL on constraint '%s'.", n);
	}
	if (bodies.FindIndex(constraint->body1) == -1) {
		gameLocal.Error("axPhysics_AF::AddConstraint: body1 of constraint '%s' is not part of the articulated figure.", n);
	}
	// A null body2 is allowed and ties body1 to the world. Such a constraint always ends up
	// auxiliary, as there is no parent body to hang body1 on.
	if (constraint->body2 && bodies.FindIndex(constraint->body2) == -1) {
		gameLocal.Error("axPhysics_AF::AddConstraint: body2 of constraint '%s' is not part of the articulated figure.", n);
	}
	if (constraint->body1 == constraint->body2) {
		gameLocal.Error("axPhysics_AF::AddConstraint: body1 and body2 of constraint '%s' are the same.", n);
	}
	constraints.Append(constraint);
	constraint->physics = this;
	changed = true;
}

// Frame constraints stay out of the constraints list, so they can't be looked up by name, don't
// cause a rebuild and aren't deleted by the destructor.
void axPhysics_AF::AddFrameConstraint(axAFConstraint *constraint) {
	frameConstraints.Append(constraint);
	constraint->physics = this;
}

void axPhysics_AF::ForceBodyId(axAFBody *body, int newId) {
	const int id = bodies.FindIndex(body);
	if (id == -1) {
		gameLocal.Error("ForceBodyId: body '%s' is not part of the articulated figure.\n", body->name.Text());
	}
	if (newId < 0 || newId >= bodies.Num()) {
		gameLocal.Error("ForceBodyId: no body with id %d exists\n", newId);
	}
	if (id != newId) {
		// The two bodies trade places and the rest keep theirs: moving body 3 to 1 makes the
		// former body 1 number 3.
		axAFBody *other = bodies[newId];
		bodies[newId] = bodies[id];
		bodies[id] = other;
		changed = true;
	}
}

// A null body gives -1, while a body of another figure is an error.
int axPhysics_AF::GetBodyId(axAFBody *body) const {
	if (!body) {
		return -1;
	}
	const int id = bodies.FindIndex(body);
	if (id == -1) {
		gameLocal.Error("GetBodyId: body '%s' is not part of the articulated figure.\n", body->name.Text());
	}
	return id;
}

int axPhysics_AF::GetBodyId(const char *bodyName) const {
	for (int i = 0; i < bodies.Num(); i++) {
		if (!bodies[i]->name.CompareNoCase(bodyName)) {
			return i;
		}
	}
	gameLocal.Error("GetBodyId: no body with the name '%s' is not part of the articulated figure.\n", bodyName);
}

int axPhysics_AF::GetConstraintId(axAFConstraint *constraint) const {
	if (!constraint) {
		return -1;
	}
	const int id = constraints.FindIndex(constraint);
	if (id == -1) {
		gameLocal.Error("GetConstraintId: constraint '%s' is not part of the articulated figure.\n",
			constraint->name.Text());
	}
	return id;
}

int axPhysics_AF::GetConstraintId(const char *constraintName) const {
	for (int i = 0; i < constraints.Num(); i++) {
		if (!constraints[i]->name.CompareNoCase(constraintName)) {
			return i;
		}
	}
	gameLocal.Error("GetConstraintId: no constraint with the name '%s' is not part of the articulated figure.\n",
		constraintName);
}

// Returns null for an unknown name instead of raising an error, which AddBody needs to test
// whether a name is free.
axAFBody *axPhysics_AF::GetBody(const char *bodyName) const {
	for (axAFBody *b : bodies) {
		if (!b->name.CompareNoCase(bodyName)) {
			return b;
		}
	}
	return nullptr;
}

axAFBody *axPhysics_AF::GetBody(int id) const {
	if (id < 0 || id >= bodies.Num()) {
		gameLocal.Error("GetBody: no body with id %d exists\n", id);
	}
	return bodies[id];
}

axAFConstraint *axPhysics_AF::GetConstraint(const char *constraintName) const {
	for (axAFConstraint *c : constraints) {
		if (!c->name.CompareNoCase(constraintName)) {
			return c;
		}
	}
	return nullptr;
}

axAFConstraint *axPhysics_AF::GetConstraint(int id) const {
	if (id < 0 || id >= constraints.Num()) {
		gameLocal.Error("GetConstraint: no constraint with id %d exists\n", id);
	}
	return constraints[id];
}

// An unknown name is only a warning and leaves the figure as it was; the overload by identifier
// raises an error.
void axPhysics_AF::DeleteBody(const char *bodyName) {
	for (int i = 0; i < bodies.Num(); i++) {
		if (!bodies[i]->name.CompareNoCase(bodyName)) {
			DeleteBody(i);
			return;
		}
	}
	gameLocal.Warning("DeleteBody: no body found in the articulated figure with the name '%s' for entity '%s' type '%s'.",
		bodyName, self->GetName(), self->GetClassname());
}

void axPhysics_AF::DeleteBody(int id) {
	if (id < 0 || id >= bodies.Num()) {
		gameLocal.Error("DeleteBody: no body with id %d.", id);
	}
	axAFBody *body = bodies[id];
	// The constraints go before the body, since DeleteOwnedConstraint still walks the lists of all
	// bodies, this one's included. The loop runs backwards because RemoveIndex moves the later
	// entries down.
	for (int i = constraints.Num() - 1; i >= 0; i--) {
		if (constraints[i]->body1 == body || constraints[i]->body2 == body) {
			DeleteOwnedConstraint(constraints[i]);
			constraints.RemoveIndex(i);
		}
	}
	delete body;
	bodies.RemoveIndex(id);
	// Later bodies have moved down by one: after deleting body 1 of four, the former 2 and 3 are 1
	// and 2, and their clip models must say so.
	for (int i = 0; i < bodies.Num(); i++) {
		bodies[i]->clipModel->SetId(i);
	}
	// Parent, child and tree links may still name the deleted body until the rebuild, so nothing
	// may follow them before it.
	changed = true;
}

void axPhysics_AF::DeleteConstraint(const char *constraintName) {
	for (int i = 0; i < constraints.Num(); i++) {
		if (!constraints[i]->name.CompareNoCase(constraintName)) {
			DeleteConstraint(i);
			return;
		}
	}
	gameLocal.Warning(
		"DeleteConstraint: no constriant found in the articulated figure with the name '%s' for entity '%s' type '%s'.",
		constraintName, self->GetName(), self->GetClassname());
}

void axPhysics_AF::DeleteConstraint(int id) {
	if (id < 0 || id >= constraints.Num()) {
		gameLocal.Error("DeleteConstraint: no constraint with id %d.", id);
	}
	DeleteOwnedConstraint(constraints[id]);
	constraints.RemoveIndex(id);
	changed = true;
}

// Leaves the entry in the constraints list to the caller, which must remove it by index straight
// after, as the pointer is dead by then.
void axPhysics_AF::DeleteOwnedConstraint(axAFConstraint *constraint) {
	if (!constraint) {
		return;
	}
	// Taking out one entry is enough: body1 and body2 differ, so no body lists a constraint twice.
	const auto forget = [constraint](axList<axAFConstraint *> &list) {
		const int i = list.FindIndex(constraint);
		if (i != -1) {
			list.RemoveIndex(i);
		}
	};
	for (axAFBody *b : bodies) {
		forget(b->constraints);
	}
	forget(primaryConstraints);
	forget(auxiliaryConstraints);
	delete constraint;
}

// Two bodies with the same root are already connected through primary constraints. If A hangs on B
// and B on C, joining C to A finds root C twice, and making it primary would close a ring in which
// the walk up the parents never ends.
bool axPhysics_AF::IsClosedLoop(const axAFBody *body1, const axAFBody *body2) const {
	const axAFBody *r1 = body1;
	while (r1->parent) {
		r1 = r1->parent;
	}
	const axAFBody *r2 = body2;
	while (r2->parent) {
		r2 = r2->parent;
	}
	return r1 == r2;
}

// Forcing a total of 80 on masses 10 and 30 gives a scale of 2 and masses 20 and 60. A later
// rebuild finds 80 already and scales by 1, so repeating it does no harm.
void axPhysics_AF::BuildTrees() {
	totalMass = 0.0f;
	for (axAFBody *b : bodies) {
		totalMass += b->mass;
	}
	if (forceTotalMass > 0.0f) {
		// A figure without mass has nothing to scale.
		if (totalMass > 0.0f) {
			const float scale = forceTotalMass / totalMass;
			for (axAFBody *b : bodies) {
				b->mass *= scale;
				b->inverseMass = 1.0f / b->mass;
				// Inertia grows in proportion to mass, so the same scale fits, and the inverse has
				// to be worked out again from the result.
				b->inertiaTensor = b->inertiaTensor * scale;
				b->inverseInertiaTensor = b->inertiaTensor;
				b->inverseInertiaTensor.InverseSelf();
			}
		}
		totalMass = forceTotalMass;
	}
	BuildTreesKeepingMasses();
}

void axPhysics_AF::BuildTreesKeepingMasses() {
	primaryConstraints.Clear();
	auxiliaryConstraints.Clear();
	DeleteTrees();
	// Old links must be gone before the constraints are walked, as IsClosedLoop follows the
	// parents set so far in this build.
	for (axAFBody *b : bodies) {
		b->parent = nullptr;
		b->primaryConstraint = nullptr;
		b->tree = nullptr;
		b->treePosition = -1;
		b->constraints.Clear();
		b->children.Clear();
	}
	if (af_useLinearTime.GetBool()) {
		for (axAFConstraint *c : constraints) {
			c->body1->constraints.Append(c);
			if (c->body2) {
				c->body2->constraints.Append(c);
			}
			// Each body hangs on at most one parent, by the first constraint in the list that
			// qualifies. The order of adding therefore decides which constraint of a loop is
			// primary and which one is left auxiliary.
			if (!c->body1->primaryConstraint && c->fl.primaryAllowed && c->body2 && !IsClosedLoop(c->body1, c->body2)) {
				c->body1->primaryConstraint = c;
				c->body1->parent = c->body2;
				c->body2->children.Append(c->body1);
				c->fl.isPrimary = true;
				c->firstRow = 0;
				primaryConstraints.Append(c);
			} else {
				c->fl.isPrimary = false;
				auxiliaryConstraints.Append(c);
			}
		}
		// Bodies without a parent are the roots, and each starts a tree. All of them need one
		// before the next pass, whose walk up the parents stops at the first body with a tree.
		for (axAFBody *b : bodies) {
			if (!b->parent) {
				b->tree = new axAFTree;
				b->tree->bodies.Append(b);
				trees.Append(b->tree);
			}
		}
		for (axAFBody *b : bodies) {
			if (b->parent) {
				const axAFBody *p = b->parent;
				while (!p->tree) {
					p = p->parent;
				}
				b->tree = p->tree;
				b->tree->bodies.Append(b);
			}
		}
		// More than one root means that primary constraints don't connect all the bodies. The
		// figure still works, with each tree solved for itself.
		if (trees.Num() > 1) {
			gameLocal.Warning("Articulated figure has multiple separate tree structures for entity '%s' type '%s'.",
				self->GetName(), self->GetClassname());
		}
		// Bodies joined in the figure's order, where a child can come before its parent, so
		// sorting waits until every tree is complete.
		for (axAFTree *t : trees) {
			t->SortBodies();
		}
	} else {
		// Without linear time each body is a tree of its own and every constraint is auxiliary, so
		// all joints go into the one bounded problem. Many trees are normal here and give no
		// warning.
		for (axAFBody *b : bodies) {
			b->tree = new axAFTree;
			b->tree->bodies.Append(b);
			trees.Append(b->tree);
		}
		for (axAFConstraint *c : constraints) {
			c->body1->constraints.Append(c);
			if (c->body2) {
				c->body2->constraints.Append(c);
			}
			c->fl.isPrimary = false;
			auxiliaryConstraints.Append(c);
		}
	}
}
