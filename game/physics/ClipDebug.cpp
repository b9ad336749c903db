// What the clip world shows of itself: the model features contacts name,
// the clip models near the eye and its query counters.
#include "game/physics/Clip.h"

#include "collision/CollisionModelManager.h"
#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

namespace {

// Turns a contact back into the model feature it names, draws that feature, draws the clip models
// round an eye and prints the query counters. GetModelContactFeature fills a winding, and
// DrawModelContactFeature chooses how to draw it by its number of points. Lines, boxes and text
// need gameLocal.gameRenderWorld and are left out while it is null.
const axVec4 colorCyan(0.0f, 1.0f, 1.0f, 1.0f);
const axVec4 colorWhite(1.0f, 1.0f, 1.0f, 1.0f);

}

// A null clipModel stands for the world: the handle stays 0 and the points are not moved. Every
// path returns true, so a feature that was not found shows only as an empty winding.
bool axClip::GetModelContactFeature(
	const axContactInfo &contact, const axClipModel *clipModel, axFixedWinding &winding) const {
	winding.Clear();
	cmHandle_t handle = 0;
	if (clipModel) {
		if (clipModel->IsRenderModel()) {
			// Returns before the transform at the end, which would move the contact point by the
			// clip model's place.
			winding.AddPoint(contact.point);
			return true;
		}
		if (clipModel->IsTraceModel()) {
			handle = collisionModelManager->SetupTrmModel(*clipModel->GetTraceModel(), clipModel->material);
		} else {
			// This can be -1, which Restore stores for an empty model name; the lookup below is
			// then skipped.
			handle = clipModel->collisionModelHandle;
		}
		// Handle 0 is the world's, not this clip model's: it has no features.
		if (handle == 0) {
			return true;
		}
	}
	if (handle != -1) {
		axVec3 start, end;
		// The contact type decides what modelFeature indexes: an edge, a vertex, or the polygon a
		// trace model's vertex touches.
		switch (contact.type) {
		case CONTACT_EDGE:
			if (collisionModelManager->GetModelEdge(handle, contact.modelFeature, start, end)) {
				winding.AddPoint(start);
				winding.AddPoint(end);
			}
			break;
		case CONTACT_MODELVERTEX:
			if (collisionModelManager->GetModelVertex(handle, contact.modelFeature, start)) {
				winding.AddPoint(start);
			}
			break;
		case CONTACT_TRMVERTEX:
			collisionModelManager->GetModelPolygon(handle, contact.modelFeature, winding);
			break;
		default:
			break;
		}
	}
	if (clipModel) {
		// Features come in the model's own space, so they are turned first and then moved:
		// unturned at origin (100, 0, 0), the point (8, 0, 0) becomes (108, 0, 0).
		for (int i = 0; i < winding.GetNumPoints(); i++) {
			const axVec3 point = winding[i].ToVec3() * clipModel->axis + clipModel->origin;
			winding[i].x = point.x;
			winding[i].y = point.y;
			winding[i].z = point.z;
		}
	}
	return true;
}

bool axClip::DrawModelContactFeature(const axContactInfo &contact, const axClipModel *clipModel, int lifetime) const {
	axFixedWinding winding;
	GetModelContactFeature(contact, clipModel, winding);
	axRenderWorld *world = gameLocal.gameRenderWorld;
	if (!world) {
		return true;
	}
	axMat3 axis = contact.normal.ToMat3();
	// One point has no outline, so it gets a stroke 2 units along the normal and a cross reaching
	// 1 unit each way.
	if (winding.GetNumPoints() == 1) {
		const axVec3 point = winding[0].ToVec3();
		world->DebugLine(colorCyan, point, point + 2.0f * axis[0], lifetime, false);
		world->DebugLine(colorWhite, point - axis[1], point + axis[1], lifetime, false);
		world->DebugLine(colorWhite, point - axis[2], point + axis[2], lifetime, false);
	} else {
		for (int i = 0; i < winding.GetNumPoints(); i++) {
			// The modulo closes the outline: of 4 points, the last line runs from 3 to 0.
			world->DebugLine(colorCyan, winding[i].ToVec3(), winding[(i + 1) % winding.GetNumPoints()].ToVec3(),
				lifetime, false);
		}
	}
	const axVec3 textOrigin = winding.GetCenter() + 4.0f * axis[2];
	// Negating two axes is a half turn about the third, so the matrix remains a rotation.
	axis[0] = -axis[0];
	axis[2] = -axis[2];
	world->DebugText(contact.material ? contact.material->GetName() : "", textOrigin, 0.1f, colorWhite, axis, 1, 5000,
		false);
	return true;
}

void axClip::DrawClipModels(const axVec3 &eye, float radius, const axEntity *passEntity) {
	if (radius < 0.0f) {
		return;
	}
	const axBounds bounds(eye - axVec3(radius, radius, radius), eye + axVec3(radius, radius, radius));
	axClipModel *clipModelList[MAX_CANDIDATES];
	// The search adds its own margins, so even radius 0 finds clip models close to the eye.
	const int num = ClipModelsTouchingBounds(bounds, -1, clipModelList, MAX_CANDIDATES);
	for (int i = 0; i < num; i++) {
		const axClipModel *clipModel = clipModelList[i];
		if (clipModel->entity == passEntity) {
			continue;
		}
		if (clipModel->IsRenderModel()) {
			if (gameLocal.gameRenderWorld) {
				gameLocal.gameRenderWorld->DebugBounds(colorCyan, clipModel->absoluteBounds, axVec3::origin, 0);
			}
		} else if (const cmHandle_t handle = clipModel->Handle()) {
			collisionModelManager->DrawModel(handle, clipModel->origin, clipModel->axis, eye, radius);
		}
	}
}

void axClip::PrintStatistics() {
	gameLocal.Printf("t = %-3d, r = %-3d, m = %-3d, render = %-3d, contents = %-3d, contacts = %-3d\n",
		numTranslations, numRotations, numMotions, numRenderModelTraces, numContents, numContacts);
	// Zeroed after printing, so the next line counts only the queries made since.
	numTranslations = numRotations = numMotions = numRenderModelTraces = numContents = numContacts = 0;
}
