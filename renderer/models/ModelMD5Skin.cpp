// Skinning a skeletal model's meshes to the entity's joints, the skeleton
// drawn for debugging, and the joint nearest a point.
#include <cstring>

#include "framework/Common.h"
#include "framework/session/Session.h"
#include "lib/core/Color.h"
#include "renderer/Alloca16.h"
#include "renderer/FrameCounters.h"
#include "renderer/material/Material.h"
#include "renderer/material/RemapMaterial.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderWorld.h"
#include "renderer/ViewDef.h"
#include "renderer/models/ModelMD5.h"
#include "renderer/models/ModelOverlay.h"
#include "renderer/trisurf/TriSurf.h"

namespace {
// Poses the meshes of a jointed model into a static snapshot, which the caller may hand back for
// refilling. InstantiateDynamicModel checks the entity's joints, then has SkinSurface write the
// vertices of the meshes whose material is drawn or casts a shadow. A mesh remembers its place in
// the snapshot filled last, and NearestJoint uses that to get from a surface index back to a mesh,
// so it depends on an earlier instantiation. Weight links come in pairs: a joint's byte offset and
// a flag set on a vertex's last weight.
const int JOINT_MAT_BYTES = static_cast<int>(sizeof(axJointMat));
}

// The stored weights stay untouched, since other entities skin from them too; the scaled copy
// lives in scratch memory for this call. All four components are scaled, the bias in w included:
// with a scale of 2, (3, 0, 0, 0.5) becomes (6, 0, 0, 1).
void axMD5Mesh::SkinScaledVerts(axDrawVert *verts, const axJointMat *joints, float scale) const {
	axAlloca16Holder holder;
	axVec4 *scaled = static_cast<axVec4 *>(
		AOS4_Alloca16((weightTotal > 0 ? weightTotal : 1) * static_cast<int>(sizeof(axVec4)), holder));
	SIMDProcessor->Mul(reinterpret_cast<float *>(scaled), scale, reinterpret_cast<const float *>(weightVectors),
		weightTotal * 4);
	SIMDProcessor->TransformVerts(verts, vertexUVs.Num(), joints, scaled, weightLinks, weightTotal);
}

void axMD5Mesh::SkinSurface(const renderEntity_t *ent, const axJointMat *joints, modelSurface_t *surf) {
	const deformInfo_t *deform = deformData;
	frameCounters.deformedSurfaces++;
	frameCounters.deformedVerts += deform->numOutputVerts;
	frameCounters.deformedIndexes += deform->numIndexes;
	surf->material = material;
	srfTriangles_t *tri = surf->geometry;
	// Geometry of matching size keeps its vertex array, so just the stale vertex caches go. Any
	// other size, or no geometry yet, starts from a new triangle surface.
	if (tri && tri->numVerts == deform->numOutputVerts && tri->numIndexes == deform->numIndexes) {
		R_FreeStaticTriSurfVertexCaches(tri);
	} else {
		R_FreeStaticTriSurf(tri);
		tri = R_AllocStaticTriSurf();
		surf->geometry = tri;
	}
	tri->deformedSurface = true;
	tri->tangentsCalculated = false;
	tri->facePlanesCalculated = false;
	tri->numIndexes = deform->numIndexes;
	// From here on the index, mirror, duplicate and silhouette arrays are borrowed from the deform
	// data by pointer and shared by all snapshots of this mesh, so they must not be written
	// through the snapshot.
	tri->indexes = deform->indexes;
	tri->silIndexes = deform->silIndexes;
	tri->numMirroredVerts = deform->numMirroredVerts;
	tri->mirroredVerts = deform->mirroredVerts;
	tri->numDupVerts = deform->numDupVerts;
	tri->dupVerts = deform->dupVerts;
	tri->numSilEdges = deform->numSilEdges;
	tri->silEdges = deform->silEdges;
	tri->dominantTris = deform->dominantTris;
	tri->numVerts = deform->numOutputVerts;
	// Texture coordinates don't depend on the pose, so they are written once, when the vertex
	// array is made. Mirrored vertices get theirs from the copy further down.
	if (!tri->verts) {
		R_AllocStaticTriSurfVerts(tri, tri->numVerts);
		for (int i = 0; i < deform->numSourceVerts; i++) {
			std::memset(static_cast<void *>(&tri->verts[i]), 0, sizeof(axDrawVert));
			tri->verts[i].st = vertexUVs[i];
		}
	}
	if (ent->shaderParms[7] != 0.0f) {
		SkinScaledVerts(tri->verts, joints, ent->shaderParms[7]);
	} else {
		SIMDProcessor->TransformVerts(tri->verts, deform->numSourceVerts, joints, weightVectors, weightLinks,
			weightTotal);
	}
	// Mirrored vertices fill the tail of the array: with 100 output vertices and 4 mirrored, slots
	// 96 to 99 are copies. The copy has to come after skinning, or it would repeat the previous
	// pose.
	const int firstMirrored = tri->numVerts - deform->numMirroredVerts;
	for (int i = 0; i < deform->numMirroredVerts; i++) {
		tri->verts[firstMirrored + i] = tri->verts[deform->mirroredVerts[i]];
	}
	R_BoundTriSurf(tri);
	if (!r_useDeferredTangents.GetBool()) {
		R_DeriveTangents(tri, true);
	}
}

// Uses the first of the three vertices that is in range and returns the joint with its largest
// bias; on a tie the earlier weight wins. Returns joint 0 if none is in range.
int axMD5Mesh::DominantJoint(int a, int b, int c) const {
	const int numVerts = vertexUVs.Num();
	int vert = -1;
	for (int candidate : {a, b, c}) {
		if (candidate >= 0 && candidate < numVerts) {
			vert = candidate;
			break;
		}
	}
	if (vert < 0) {
		return 0;
	}
	int weight = 0;
	// Counting end flags finds the vertex's first weight. With flags 0, 1, 1, vertex 1 starts at
	// weight 2, because vertex 0 owns weights 0 and 1.
	for (int ended = 0; ended < vert; weight++) {
		ended += weightLinks[weight * 2 + 1];
	}
	int joint = weightLinks[weight * 2] / JOINT_MAT_BYTES;
	float bias = weightVectors[weight].w;
	while (!weightLinks[weight * 2 + 1]) {
		weight++;
		if (weightVectors[weight].w > bias) {
			bias = weightVectors[weight].w;
			joint = weightLinks[weight * 2] / JOINT_MAT_BYTES;
		}
	}
	return joint;
}

// Each reason is a bit in refusalsPrinted, so a model reports it once and not on every frame.
void axRenderModelMD5::RefuseEntity(refusal_t refusal) {
	if (refusalsPrinted & refusal) {
		return;
	}
	refusalsPrinted |= refusal;
	axLib::common->Printf("axRenderModelMD5::InstantiateDynamicModel: %s for '%s'\n",
		refusal == REFUSED_NO_JOINTS ? "NULL joints on renderEntity" : "renderEntity has different number of joints than model",
		Name());
}

// Takes over cachedModel: it is either refilled and returned or deleted, so the caller must go on
// with the result alone. Null means the entity's joints don't fit the model.
axRenderModel *axRenderModelMD5::InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
	axRenderModel *cachedModel) {
	if (cachedModel && !r_useCachedDynamicModels.GetBool()) {
		delete cachedModel;
		cachedModel = nullptr;
	}
	// Reloading has to come before the joint check, which compares against jointList.
	if (purged) {
		axLib::common->DevWarning("model %s instantiated while purged", Name());
		LoadModel();
	}
	if (!ent->joints || ent->numJoints != jointList.Num()) {
		RefuseEntity(ent->joints ? REFUSED_JOINT_COUNT : REFUSED_NO_JOINTS);
		delete cachedModel;
		return nullptr;
	}
	frameCounters.md5Generated++;
	axRenderModelStatic *staticModel = nullptr;
	if (cachedModel) {
		staticModel = static_cast<axRenderModelStatic *>(cachedModel);
	} else {
		staticModel = new axRenderModelStatic();
		staticModel->InitEmpty("_MD5_Snapshot_");
	}
	// Cleared rather than zeroed, so that the box grows from the skinned surfaces alone and
	// doesn't take in the origin.
	staticModel->bounds.Clear();
	if (r_showSkel.GetInteger()) {
		if (view && (!r_skipSuppress.GetBool() || !ent->suppressSurfaceInView ||
						ent->suppressSurfaceInView != view->renderView.viewId)) {
			DrawSkeleton(ent, view);
		}
		// Above 1 the skeleton is shown alone: the snapshot is emptied but still returned.
		if (r_showSkel.GetInteger() > 1) {
			staticModel->InitEmpty("_MD5_Snapshot_");
			return staticModel;
		}
	}
	for (int i = 0; i < meshList.Num(); i++) {
		axMD5Mesh *mesh = meshList[i];
		const axMaterial *remapped = R_RemapMaterialForEntity(mesh->Material(), ent->overrideSkin,
			ent->overrideMaterial);
		// A material that isn't drawn still keeps its surface if it casts a shadow, which it does
		// unless it has NoShadows without ForceShadows.
		const bool castsShadow = remapped && !(remapped->NoShadows() && !remapped->ForceShadows());
		if (!remapped || (!remapped->IsDrawn() && !castsShadow)) {
			staticModel->DeleteSurfaceByNumber(i);
			mesh->snapshotSurface = -1;
			continue;
		}
		modelSurface_t *surf;
		int surfaceIndex;
		if (staticModel->FindSurfaceByNumber(i, &surfaceIndex)) {
			mesh->snapshotSurface = surfaceIndex;
			surf = &staticModel->surfaces[surfaceIndex];
		} else {
			// Overlays sit behind the base surfaces, so they are removed before a base surface is
			// appended.
			axRenderModelOverlay::StripOverlaySurfaces(staticModel);
			mesh->snapshotSurface = staticModel->NumSurfaces();
			surf = &staticModel->surfaces[staticModel->surfaces.Append({i, nullptr, nullptr})];
		}
		mesh->SkinSurface(ent, ent->joints, surf);
		staticModel->bounds.AddPoint(surf->geometry->bounds[0]);
		staticModel->bounds.AddPoint(surf->geometry->bounds[1]);
	}
	return staticModel;
}

void axRenderModelMD5::DrawSkeleton(const renderEntity_t *ent, const viewDef_t *view) const {
	axRenderWorld *world = session->rw;
	if (!world) {
		return;
	}
	const axJointMat *joint = ent->joints;
	const axMD5Joint *md5Joint = jointList.Num() ? &jointList[0] : nullptr;
	for (int i = 0; i < jointList.Num(); i++, joint++, md5Joint++) {
		const axVec3 pos = ent->origin + joint->ToVec3() * ent->axis;
		if (md5Joint->parent) {
			// The parent is a pointer into jointList, so the difference gives its index, which
			// serves for the entity's joint array as well.
			const int parentNum = static_cast<int>(md5Joint->parent - &jointList[0]);
			world->DebugLine(kColorWhite, ent->origin + ent->joints[parentNum].ToVec3() * ent->axis, pos, 0, false);
		}
		const axMat3 axis = joint->ToMat3();
		world->DebugLine(kColorRed, pos, pos + axis[0] * 2.0f * ent->axis, 0, false);
		world->DebugLine(kColorGreen, pos, pos + axis[1] * 2.0f * ent->axis, 0, false);
		world->DebugLine(kColorBlue, pos, pos + axis[2] * 2.0f * ent->axis, 0, false);
	}
	axBounds bounds;
	bounds.FromTransformedBounds(ent->bounds, axVec3(0, 0, 0), ent->axis);
	world->DebugBounds(kColorMagenta, bounds, ent->origin, 0);

	if (r_jointNameScale.GetFloat() == 0.0f) {
		return;
	}
	// Names are drawn just for a viewer within 128 units of the box on each axis. The box is
	// rotated but not moved, hence the view origin is taken relative to the entity's.
	axBounds near = bounds;
	for (int k = 0; k < 3; k++) {
		near[0][k] -= 128.0f;
		near[1][k] += 128.0f;
	}
	if (!near.ContainsPoint(view->renderView.viewOrigin - ent->origin)) {
		return;
	}
	const axVec3 offset(0, 0, r_jointNameOffset.GetFloat());
	joint = ent->joints;
	for (int i = 0; i < jointList.Num(); i++, joint++) {
		const axVec3 pos = ent->origin + joint->ToVec3() * ent->axis;
		world->DebugText(jointList[i].name.Text(), pos + offset, r_jointNameScale.GetFloat(), kColorWhite,
			view->renderView.viewAxis, 1, 0, false);
	}
}

// surfaceNum is an index into the snapshot's surfaces, not a mesh number; the two differ once a
// mesh has been left out. An index that no mesh claims gives joint 0.
int axRenderModelMD5::NearestJoint(int surfaceNum, int a, int b, int c) const {
	if (surfaceNum > meshList.Num()) {
		axLib::Error("axRenderModelMD5::NearestJoint: surfaceNum > meshes.Num()");
	}
	for (int i = 0; i < meshList.Num(); i++) {
		if (meshList[i]->snapshotSurface == surfaceNum) {
			return meshList[i]->DominantJoint(a, b, c);
		}
	}
	return 0;
}
