// The surface builder the converters share: welded positions and texture
// coordinates, corners collapsed into surfaces, merged by material.
#include "renderer/models/import/ImportSurfaces.h"

#include <cstring>
#include <memory>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/simd/Simd.h"
#include "renderer/material/Material.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"

// Declared with the model loading.
extern axCVar r_mergeModelSurfaces;
extern axCVar r_slopVertex;
extern axCVar r_slopTexCoord;
extern axCVar r_slopNormal;

namespace {

// One distinct corner: a welded position with a texture index, colour and normal.
struct cornerVertex_t {
	// Index of the next vertex at the same welded position, or -1 at the chain's end.
	int next;
	int positionIndex;
	int texCoordIndex;
	uint8_t color[4];
	axVec3 normal;
};

const uint8_t identityColor[4] = {255, 255, 255, 255};

// A material whose surfaces stay apart even when merging is on.
bool KeepsApart(const axMaterial *material) {
	return material->GetEntityGui() != 0 || material->GlobalGui() != nullptr || material->Deform() != DFRM_NONE ||
		   material->GetSort() == SS_SUBVIEW || (material->GetSurfaceFlags() & SURF_DISCRETE) != 0;
}

// A triangle surface freed unless the collapse finishes.
struct triSurfHolder_t {
	srfTriangles_t *tri;
	~triSurfHolder_t() { R_FreeStaticTriSurf(tri); }
	srfTriangles_t *Release() {
		srfTriangles_t *released = tri;
		// Cleared so that the destructor no longer holds the surface being handed out.
		tri = nullptr;
		return released;
	}
};

}  // namespace

bool R_ImportUsesNormals(const axMaterial *material, bool normalsRead) {
	const char *renderBump = material->GetRenderBump();
	return normalsRead && !(renderBump && renderBump[0]);
}

axImportSurfaceBuilder::axImportSurfaceBuilder(axRenderModelStatic &model, const importFormat_t &format)
	: model(model), format(format) {}

axImportSurfaceBuilder::~axImportSurfaceBuilder() {
	positionGrid.Free();
	texCoordGrid.Free();
}

float axImportSurfaceBuilder::NormalThreshold() const {
	// For unit normals the threshold is a cosine: a slop of 0.02 gives 0.98, so normals whose dot
	// product is above 0.98 may share a vertex.
	return 1.0f - r_slopNormal.GetFloat();
}

void axImportSurfaceBuilder::MergeTable(int numObjects, bool withMaterials,
	const std::function<const axMaterial *(int)> &materialOf, axList<int> &mergeTo) {
	// Taken before the default surface is added, so it is that surface's index.
	const int shared = model.NumSurfaces();
	if (!withMaterials) {
		model.AddSurface({0, declManager->FindMaterial("_default"), nullptr});
	}
	for (int i = 0; i < numObjects; i++) {
		// SurfaceFor adds surfaces as it goes, so a later object can find the one an earlier
		// object created. Results are appended, so mergeTo must arrive empty for entry i to belong
		// to object i.
		mergeTo.Append(withMaterials ? SurfaceFor(materialOf(i)) : shared);
	}
}

int axImportSurfaceBuilder::SurfaceFor(const axMaterial *material) {
	if (r_mergeModelSurfaces.GetBool() && !KeepsApart(material)) {
		// Materials are compared by pointer, and surfaces the model already held are candidates
		// too.
		for (int i = 0; i < model.NumSurfaces(); i++) {
			if (model.Surface(i)->material == material) {
				return i;
			}
		}
	}
	const int index = model.NumSurfaces();
	// The surface starts without geometry, which Merge takes as the sign to adopt the first
	// triangles it gets.
	model.AddSurface({index, material, nullptr});
	return index;
}

namespace {

// Each vector's earlier representative within epsilon, over a grid around
// the vectors' bounds widened by 64 epsilon; the identity on a fast load.
template <class vecType, int dimension>
void Weld(axVectorWeldGrid<vecType, dimension> &grid, bool fastLoad, const vecType *list, int count, float epsilon,
	axList<int> &remap) {
	remap.SetGranularity(1);
	remap.SetNum(count);
	// Leaving here on an empty list also keeps MinMax from being asked for the bounds of nothing.
	if (fastLoad || count <= 0) {
		for (int i = 0; i < count; i++) {
			remap[i] = i;
		}
		return;
	}
	vecType mins, maxs, widen;
	SIMDProcessor->MinMax(mins, maxs, list, count);
	for (int k = 0; k < dimension; k++) {
		widen[k] = 64.0f * epsilon;
	}
	// The builder reuses its grids from part to part, so each weld sets the grid up again for its
	// own list and bounds.
	grid.Init(mins - widen, maxs + widen);
	for (int i = 0; i < count; i++) {
		remap[i] = grid.FindOrAddVector(list, i, epsilon);
	}
}

}  // namespace

void axImportSurfaceBuilder::WeldPositions(const axVec3 *positions, int count, axList<int> &remap) {
	Weld(positionGrid, model.fastLoad, positions, count, r_slopVertex.GetFloat(), remap);
}

void axImportSurfaceBuilder::WeldTexCoords(const axVec2 *texCoords, int count, axList<int> &remap) {
	Weld(texCoordGrid, model.fastLoad, texCoords, count, r_slopTexCoord.GetFloat(), remap);
}

// Works like a hash table keyed by welded position: heads holds the first vertex of each chain and
// table the vertices in order of creation. A corner walks its chain and reuses the first entry
// that matches in texture index, colour and normal, or adds one. For two triangles sharing an edge
// with equal attributes, six corners give four vertices.
srfTriangles_t *axImportSurfaceBuilder::Collapse(const importObject_t &object, const int *positionRemap,
	const int *texCoordRemap) {
	const int numCorners = object.numFaces * 3;
	// Each corner adds at most one vertex, so one entry per corner is enough.
	std::unique_ptr<cornerVertex_t[]> table(new cornerVertex_t[numCorners > 0 ? numCorners : 1]);
	std::unique_ptr<int[]> heads(new int[object.numPositions > 0 ? object.numPositions : 1]);
	for (int i = 0; i < object.numPositions; i++) {
		heads[i] = -1;
	}
	triSurfHolder_t holder{R_AllocStaticTriSurf()};
	srfTriangles_t *tri = holder.tri;
	R_AllocStaticTriSurfIndexes(tri, numCorners);
	tri->generateNormals = object.normals == nullptr;

	int numVerts = 0;
	int texCoordIndex = 0;
	const uint8_t *color = identityColor;
	const axVec3 zero(0.0f, 0.0f, 0.0f);
	const char *modelName = model.Name();
	for (int c = 0; c < numCorners; c++) {
		const int position = object.positionIndexes[c];
		// Checked before positionRemap and heads are indexed through it.
		if (position < 0 || position >= object.numPositions) {
			axLib::Error("%s: bad vertex index in %s file %s", format.converter, format.fileKind, modelName);
		}
		const int welded = positionRemap[position];
		// Without texture indexes texCoordIndex stays 0, so texture never separates corners.
		if (object.texCoordIndexes) {
			const int tex = object.texCoordIndexes[c];
			if (tex < 0 || tex >= object.numTexCoords) {
				axLib::Error("%s: bad tex coord index in %s file %s", format.converter, format.fileKind, modelName);
			}
			texCoordIndex = texCoordRemap[tex];
		}
		const axVec3 &normal = object.normals ? object.normals[c] : zero;
		if (object.colors) {
			color = object.colors[c].rgba;
		}
		int last = -1;
		int found = -1;
		for (int entry = heads[welded]; entry >= 0; entry = table[entry].next) {
			const cornerVertex_t &v = table[entry];
			// The test is against the normal of the corner that created the vertex; later matches
			// do not change it, so the result can depend on corner order.
			if (v.texCoordIndex == texCoordIndex && std::memcmp(v.color, color, 4) == 0 &&
				(!object.normals || v.normal * normal > object.normalThreshold)) {
				found = entry;
				break;
			}
			// After a walk without a match this is the chain's tail, where the new entry is
			// linked.
			last = entry;
		}
		if (found < 0) {
			found = numVerts++;
			cornerVertex_t &v = table[found];
			v.next = -1;
			v.positionIndex = welded;
			v.texCoordIndex = texCoordIndex;
			std::memcpy(v.color, color, 4);
			v.normal = normal;
			if (last >= 0) {
				table[last].next = found;
			} else {
				heads[welded] = found;
			}
		}
		tri->indexes[tri->numIndexes++] = found;
	}
	if (tri->numIndexes > numCorners) {
		axLib::common->FatalError("%s: index miscount in %s file %s", format.converter, format.fileKind, modelName);
	}
	if (numVerts > numCorners) {
		axLib::common->FatalError("%s: vertex miscount in %s file %s", format.converter, format.fileKind, modelName);
	}

	// Allocated only now because the vertex count is not known until the corners are collapsed.
	R_AllocStaticTriSurfVerts(tri, numVerts);
	tri->numVerts = numVerts;
	for (int i = 0; i < numVerts; i++) {
		const cornerVertex_t &v = table[i];
		axDrawVert &out = tri->verts[i];
		std::memset(static_cast<void *>(&out), 0, sizeof(out));
		// The vertex takes the position of the weld's representative, not that of its own corner.
		out.xyz = object.positions[v.positionIndex];
		out.normal = v.normal;
		std::memcpy(out.color, v.color, 4);
		if (object.texCoordIndexes) {
			const axVec2 &st = object.texCoords[v.texCoordIndex];
			const float u = st.x * object.uTiling + object.uOffset;
			const float w = st.y * object.vTiling + object.vOffset;
			// With sine 1 and cosine 0, (0.25, 0.5) becomes (0.5, -0.25).
			out.st.x = u * object.cosine + w * object.sine;
			out.st.y = w * object.cosine - u * object.sine;
		}
	}
	return holder.Release();
}

void axImportSurfaceBuilder::Merge(int surface, srfTriangles_t *tri) {
	modelSurface_t &target = model.surfaces[surface];
	if (!target.geometry) {
		target.geometry = tri;
		return;
	}
	// Merging reads both sources, so they are freed only afterwards. Either way the caller gives
	// up tri.
	srfTriangles_t *merged = R_MergeTriangles(target.geometry, tri);
	R_FreeStaticTriSurf(target.geometry);
	R_FreeStaticTriSurf(tri);
	target.geometry = merged;
}
