// The map's lights: the groups each one touches, carved by its volume, and
// the shadow volumes built for them.
#include <cstdint>
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "platform/Sys.h"
#include "renderer/material/Material.h"
#include "renderer/trisurf/TriSurf.h"
#include "tools/dmap/Dmap.h"

namespace {

// Touching bounds overlap.
bool BoundsOverlap(const axBounds &a, const axBounds &b) {
	for (int k = 0; k < 3; k++) {
		if (a[1][k] < b[0][k] || b[1][k] < a[0][k]) {
			return false;
		}
	}
	return true;
}

// A light without a material answers false to each query.
bool LightMaterialIs(const dmapLight_t *light, bool (axMaterial::*query)() const) {
	return light->def.lightMaterial != nullptr && (light->def.lightMaterial->*query)();
}

// The order of the tests matters: noShadows on the light wins over ForceShadows on its material,
// and ForceShadows wins over the fog, ambient, blend and NoShadows checks. A light without a
// material casts shadows.
bool LightCastsShadows(const dmapLight_t *light) {
	if (light->def.parms.noShadows) {
		return false;
	}
	const axMaterial *material = light->def.lightMaterial;
	if (material == nullptr || material->ForceShadows()) {
		return true;
	}
	return !material->IsFogLight() && !material->IsAmbientLight() && !material->IsBlendLight() &&
		   !material->NoShadows();
}

// A shallow copy: plane, material, bounds and the lights gathered so far carry over, while the
// copy takes the given triangles as its own. Allocated with Mem_Alloc because FreeTriGroupList
// releases it with Mem_Free.
triGroup_t *CopyGroup(const triGroup_t *group, dmapTri_t *tris) {
	triGroup_t *copy = static_cast<triGroup_t *>(Mem_Alloc(sizeof(triGroup_t)));
	std::memcpy(static_cast<void *>(copy), group, sizeof(triGroup_t));
	copy->triList = tris;
	copy->next = nullptr;
	return copy;
}

// Fills the bounds that both the shadow and the carving pass test. Fragments made later by
// CopyGroup keep the bounds of the whole group, which still enclose them, so the test can let a
// group through needlessly but does not miss one.
void BoundGroups(const dmapEntity_t *e) {
	for (int i = 0; i < e->numAreas; i++) {
		for (triGroup_t *group = e->areas[i].groups; group != nullptr; group = group->next) {
			TriListBounds(group->triList, group->bounds);
		}
	}
}

void BuildLightShadow(const dmapEntity_t *e, dmapLight_t *light) {
	if (!LightCastsShadows(light)) {
		light->shadowTris = CreateLightShadow(nullptr, light);
		return;
	}
	triGroup_t *shadowers = nullptr;
	bool perforated = false;
	const axBounds &lightBounds = light->def.frustumTris->bounds;
	for (int i = 0; i < e->numAreas; i++) {
		for (const triGroup_t *group = e->areas[i].groups; group != nullptr; group = group->next) {
					// Groups with the light in front of their plane are skipped, so the volume is
					// built from surfaces turned away from it: a distance of 16 is passed over, 0
					// or -16 is kept.
					if (!MaterialCastsShadows(group->material) ||
				dmapState.planes[group->planeNum].Distance(light->def.globalLightOrigin) > 0.0f ||
				!BoundsOverlap(group->bounds, lightBounds)) {
				continue;
			}
			dmapTri_t *fragments = nullptr;
			for (const dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
				dmapTri_t *inside = nullptr;
				dmapTri_t *outside = nullptr;
				SplitTriByLightVolume(light, tri, &inside, &outside);
				// Only the parts inside the volume can cast. The source triangle is untouched,
				// since the split returns new ones.
				DeleteTriList(outside);
				fragments = AppendTriList(fragments, inside);
			}
			if (fragments == nullptr) {
				continue;
			}
			// Casters are merged by plane alone, across areas and materials; the merged group
			// keeps the material of the first one found.
			triGroup_t *shadower = shadowers;
			while (shadower != nullptr && shadower->planeNum != group->planeNum) {
				shadower = shadower->next;
			}
			if (shadower == nullptr) {
				shadower = CopyGroup(group, nullptr);
				shadower->next = shadowers;
				shadowers = shadower;
			}
			// Checked after the clip, so a perforated group with nothing inside the volume does
			// not count.
			if (group->material->Coverage() != MC_OPAQUE) {
				perforated = true;
			}
			shadower->triList = AppendTriList(shadower->triList, fragments);
		}
	}
	light->shadowTris = CreateLightShadow(shadowers, light);
	// Light passes through a perforated caster: no face of the volume may be left out.
	if (light->shadowTris != nullptr && perforated) {
		light->shadowTris->numShadowIndexesNoCaps = light->shadowTris->numIndexes;
		light->shadowTris->numShadowIndexesNoFrontCaps = light->shadowTris->numIndexes;
	}
	FreeTriGroupList(shadowers);
}

bool LightTouchesGroup(const dmapLight_t *light, const triGroup_t *group) {
	const axMaterial *material = group->material;
	if (LightMaterialIs(light, &axMaterial::IsFogLight)) {
		if (!material->IsDrawn() || material->NoFog() || material->Coverage() == MC_TRANSLUCENT) {
			return false;
		}
	} else if (material->GetNumAmbientStages() >= material->GetNumStages()) {
		// Catches materials whose stages are all ambient, such as 2 of 2, and also those with no
		// stages at all (0 >= 0).
		return false;
	}
	return BoundsOverlap(group->bounds, light->def.frustumTris->bounds);
}

// Rebuilds the area's list for one light, splitting each touched group into a lit and an unlit
// part. Running light after light refines the groups: with A and B overlapping, one group can
// become four, lit by both, by A, by B and by neither.
void CarveAreaGroupsByLight(dmapArea_t &area, dmapLight_t *light) {
	triGroup_t *carved = nullptr;
	auto push = [&carved](triGroup_t *group) {
		group->next = carved;
		carved = group;
	};
	for (triGroup_t *group = area.groups, *next; group != nullptr; group = next) {
		// Read first, because push overwrites the link. New parts go to the carved list and are
		// not met again in this pass.
		next = group->next;
		if (!LightTouchesGroup(light, group)) {
			push(group);
			continue;
		}
		if (group->numGroupLights == MAX_GROUP_LIGHTS) {
			// The area keeps every group, carved or not, for the release.
			triGroup_t **tail = &carved;
			while (*tail != nullptr) {
				tail = &(*tail)->next;
			}
			*tail = group;
			area.groups = carved;
			const axVec3 &corner = group->triList->v[0].xyz;
			axLib::Error("MAX_GROUP_LIGHTS around %f %f %f", corner.x, corner.y, corner.z);
		}
		const bool backSideLit = LightMaterialIs(light, &axMaterial::IsFogLight) ||
								 LightMaterialIs(light, &axMaterial::IsAmbientLight) ||
								 LightMaterialIs(light, &axMaterial::IsBlendLight) ||
								 group->material->NoSelfShadow() || group->material->NoShadows();
		// A light on or behind the plane leaves the group unlit, except where back sides are lit
		// too.
		if (!backSideLit && dmapState.planes[group->planeNum].Distance(light->def.parms.origin) <= 0.0f) {
			push(group);
			continue;
		}
		dmapTri_t *inside = nullptr;
		dmapTri_t *outside = nullptr;
		for (const dmapTri_t *tri = group->triList; tri != nullptr; tri = tri->next) {
			dmapTri_t *in = nullptr;
			dmapTri_t *out = nullptr;
			SplitTriByLightVolume(light, tri, &in, &out);
			inside = AppendTriList(inside, in);
			outside = AppendTriList(outside, out);
		}
		if (inside != nullptr) {
			triGroup_t *lit = CopyGroup(group, inside);
			// The copy already holds the lights of earlier passes; this one is added after them.
			// The limit check above guarantees a free slot.
			lit->groupLights[lit->numGroupLights++] = light;
			push(lit);
		}
		if (outside != nullptr) {
			push(CopyGroup(group, outside));
		}
		// Cut loose so that FreeTriGroupList releases this group alone and not the rest of the
		// list. Its triangles can go because the fragments are copies.
		group->next = nullptr;
		FreeTriGroupList(group);
	}
	area.groups = carved;
}

} // namespace

// Cuts the triangle by the six frustum planes in turn. What lies in front of a plane is outside
// and set aside, and what lies behind goes on to the next plane. Both results are new lists that
// the caller owns, and tri itself is not changed.
void SplitTriByLightVolume(const dmapLight_t *light, const dmapTri_t *tri, dmapTri_t **inside, dmapTri_t **outside) {
	*inside = nullptr;
	*outside = nullptr;
	axWinding *w = TriToWinding(tri);
	axWinding *outsides[6] = {};
	bool anyOutside = false;
	for (int i = 0; i < 6 && w != nullptr; i++) {
		axWinding *front = nullptr;
		axWinding *back = nullptr;
		w->Split(light->def.frustum[i], 0.0f, &front, &back);
		delete w;
		outsides[i] = front;
		anyOutside |= front != nullptr;
		w = back;
	}
	if (w == nullptr) {
		// Nothing is left inside, so the cuts were pointless: the pieces are dropped and one whole
		// copy is returned. A triangle cut by plane 0 whose rest lies in front of plane 3 comes
		// back as one triangle, not two pieces.
		for (axWinding *piece : outsides) {
			delete piece;
		}
		*outside = DuplicateTri(tri);
		(*outside)->next = nullptr;
		return;
	}
	if (!anyOutside) {
		delete w;
		*inside = DuplicateTri(tri);
		(*inside)->next = nullptr;
		return;
	}
	*inside = WindingToTris(w, tri);
	delete w;
	for (axWinding *piece : outsides) {
		if (piece != nullptr) {
			*outside = AppendTriList(*outside, WindingToTris(piece, tri));
			delete piece;
		}
	}
}

// Runs for entity 0 only. Shadows come before carving, so they are built from whole groups and not
// from the many fragments that carving leaves behind.
void ProcessEntityLights(dmapEntity_t *e) {
	if (dmapState.currentEntity != 0) {
		return;
	}
	if (dmapState.shadowOptLevel > 0 || !dmapState.noLightCarve) {
		BoundGroups(e);
	}
	if (dmapState.shadowOptLevel > 0) {
		axLib::common->Printf("----- BuildLightShadows -----\n");
		const uint32_t start = axLib::sys->GetMilliseconds();
		for (int i = 0; i < dmapState.lights.Num(); i++) {
			BuildLightShadow(e, dmapState.lights[i]);
		}
		const uint32_t end = axLib::sys->GetMilliseconds();
		axLib::common->Printf("%5.1f seconds for BuildLightShadows\n", (end - start) * 0.001);
	}
	if (!dmapState.noLightCarve) {
		axLib::common->Printf("----- CarveGroupsByLight -----\n");
		const uint32_t start = axLib::sys->GetMilliseconds();
		for (int i = 0; i < dmapState.lights.Num(); i++) {
			for (int j = 0; j < e->numAreas; j++) {
				CarveAreaGroupsByLight(e->areas[j], dmapState.lights[i]);
			}
		}
		const uint32_t end = axLib::sys->GetMilliseconds();
		axLib::common->Printf("%5.1f seconds for CarveGroupsByLight\n", (end - start) * 0.001);
	}
}
