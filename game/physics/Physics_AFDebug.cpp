// Drawing a figure's bodies, constraints and names for debugging, and the
// silhouette of a trace model.
#include "game/physics/Physics_AF.h"

#include "collision/CollisionModelManager.h"
#include "framework/CVarSystem.h"
#include "game/GameWorld.h"
#include "game/framework/GameCVars.h"
#include "game/physics/AFTree.h"
#include "game/physics/ClipModel.h"
#include "renderer/RenderWorld.h"

namespace {

// Draws a figure's state over the world, with af_ cvars choosing what is shown, and outlines a
// trace model as seen from a point. DebugDraw handles the highlighted constraint and body first,
// so that the pass over all bodies can leave them out, then adds names, masses, velocities,
// constraints and trees. Body colour is not passed along with a draw but sits in a cvar that keeps
// its last value, so the order of colour changes and draws matters. Without a render world neither
// entry point draws.
const axVec4 colorCyan(0.0f, 1.0f, 1.0f, 1.0f);
const axVec4 colorYellow(1.0f, 1.0f, 0.0f, 1.0f);
const axVec4 colorBlue(0.0f, 0.0f, 1.0f, 1.0f);
const axVec4 colorRed(1.0f, 0.0f, 0.0f, 1.0f);

// The text and the cones face the view; without a player's view the world axes stand in.
const axMat3 &ViewAxis() {
	return axMat3::identity;
}

// The colour is global state: set it before DrawBody, and set it back to red after a highlight, or
// the bodies drawn next take the highlight's colour.
void SetDrawColor(const axVec4 &color) {
	axLib::cvarSystem->SetCVarString("cm_drawColor", color.ToString(0));
}

void DrawBody(const axAFBody *body) {
	const axClipModel *model = body->clipModel;
	collisionModelManager->DrawModel(model->Handle(), model->GetOrigin(), model->GetAxis(), axVec3::origin, 0.0f);
}

void Text(const char *text, const axVec3 &origin, float scale) {
	gameLocal.gameRenderWorld->DebugText(text, origin, scale, colorCyan, ViewAxis(), 1, 0, false);
}

}

void axPhysics_AF::DebugDraw() {
	if (!gameLocal.gameRenderWorld) {
		return;
	}
	const axAFBody *highlightBody = nullptr;
	// Entries left null match no body, so without a highlighted constraint the pass over all
	// bodies skips none on their account.
	const axAFBody *constrained[2] = {};
	if (af_highlightConstraint.GetString()[0]) {
		if (axAFConstraint *c = GetConstraint(af_highlightConstraint.GetString())) {
			axVec3 centre;
			c->GetCenter(centre);
			const axMat3 &view = ViewAxis();
			// With the identity view the direction is (0, 0, 1) - (0, 1, 0), scaled by 4 to (0,
			// -4, 4).
			gameLocal.gameRenderWorld->DebugCone(colorYellow, centre, (view[2] - view[1]) * 4.0f, 0.0f, 1.0f, 0);
			if (af_showConstrainedBodies.GetBool()) {
				SetDrawColor(colorCyan);
				constrained[0] = c->body1;
				DrawBody(c->body1);
				if (c->body2) {
					SetDrawColor(colorBlue);
					constrained[1] = c->body2;
					DrawBody(c->body2);
				}
				SetDrawColor(colorRed);
			}
		}
	}
	if (af_highlightBody.GetString()[0]) {
		// A body that also belongs to the highlighted constraint is drawn a second time here, in
		// yellow.
		if (const axAFBody *b = GetBody(af_highlightBody.GetString())) {
			highlightBody = b;
			SetDrawColor(colorYellow);
			DrawBody(b);
			SetDrawColor(colorRed);
		}
	}
	if (af_showBodies.GetBool()) {
		for (const axAFBody *b : bodies) {
			if (b != highlightBody && b != constrained[0] && b != constrained[1]) {
				DrawBody(b);
			}
		}
	}
	for (const axAFBody *b : bodies) {
		if (af_showBodyNames.GetBool()) {
			Text(b->name.Text(), b->current->origin, 0.08f);
		}
		if (af_showMass.GetBool()) {
			// Name, mass and inertia all start at the body's origin; the leading line breaks keep
			// them from being written over each other.
			Text(axStr::FormatRotating("\n%1.2f", b->mass), b->current->origin, 0.08f);
		}
		if (af_showInertia.GetBool()) {
			const axMat3 &I = b->inertiaTensor;
			Text(axStr::FormatRotating("\n\n\n( %.1f %.1f %.1f )\n( %.1f %.1f %.1f )\n( %.1f %.1f %.1f )", I[0][0],
					 I[0][1], I[0][2], I[1][0], I[1][1], I[1][2], I[2][0], I[2][1], I[2][2]),
				b->current->origin, 0.05f);
		}
	}
	if (af_showTotalMass.GetBool() && bodies.Num() != 0) {
		Text(axStr::FormatRotating("\n%1.2f", totalMass), bodies[0]->current->origin + ViewAxis()[2] * 8.0f, 0.15f);
	}
	if (af_showVelocity.GetBool()) {
		for (int i = 0; i < bodies.Num(); i++) {
			DebugDrawVelocity(i, 0.1f, 4.0f);
		}
	}
	const bool allConstraints = !af_showPrimaryOnly.GetBool();
	if (af_showConstraints.GetBool()) {
		for (axAFConstraint *c : primaryConstraints) {
			c->DebugDraw();
		}
		if (allConstraints) {
			for (axAFConstraint *c : auxiliaryConstraints) {
				c->DebugDraw();
			}
		}
	}
	if (af_showConstraintNames.GetBool()) {
		for (const axList<axAFConstraint *> *list : { &primaryConstraints, &auxiliaryConstraints }) {
			if (list == &auxiliaryConstraints && !allConstraints) {
				break;
			}
			for (axAFConstraint *c : *list) {
				axVec3 centre;
				c->GetCenter(centre);
				Text(c->name.Text(), centre, 0.08f);
			}
		}
	}
	// A negative rest start time means the figure is awake, so af_showActive shows the trees only
	// until it comes to rest, while af_showTrees shows them regardless.
	if (af_showTrees.GetBool() || (af_showActive.GetBool() && current.restStartTime < 0)) {
		for (int i = 0; i < trees.Num(); i++) {
			trees[i]->DebugDraw(axStr::ColorForIndex(i + 3));
		}
	}
}

void axPhysics_AF::DrawTraceModelSilhouette(const axVec3 &projectionOrigin, const axClipModel *clipModel) {
	const axTraceModel *trm = clipModel->GetTraceModel();
	if (!trm || !gameLocal.gameRenderWorld) {
		return;
	}
	const axVec3 &origin = clipModel->GetOrigin();
	const axMat3 &axis = clipModel->GetAxis();
	int silEdges[MAX_TRM_EDGES];
	// The silhouette is found in the model's own space, so the viewpoint loses the model's origin
	// and is turned by the transposed axis, which undoes the rotation.
	const int num = trm->SilhouetteEdgesFromPoint((projectionOrigin - origin) * axis.Transpose(), silEdges);
	for (int i = 0; i < num; i++) {
		const int e = silEdges[i];
		// The sign of an entry is the direction of the edge: 5 runs from v[0] to v[1] of edge 5,
		// -5 from v[1] to v[0] of the same edge.
		const axTraceModelEdge &edge = trm->edges[e < 0 ? -e : e];
		const axVec3 start = trm->verts[edge.v[e < 0 ? 1 : 0]] * axis + origin;
		const axVec3 end = trm->verts[edge.v[e < 0 ? 0 : 1]] * axis + origin;
		gameLocal.gameRenderWorld->DebugArrow(colorRed, start, end, 1, 0);
	}
}
