// Particle models: each stage of the declaration evaluated into a snapshot
// surface at the view's time.
#include "renderer/models/ModelPrt.h"

#include "framework/CVarSystem.h"
#include "framework/decl/DeclManager.h"
#include "framework/decl/DeclParticle.h"
#include "renderer/RenderCVars.h"
#include "renderer/RenderParms.h"
#include "renderer/ViewDef.h"
#include "renderer/deform/ParticleEmit.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// A particle model's snapshot, knowing how many vertices each stage's
// surface was made for: a stage that grew with a reload gets a new one.
class axParticleSnapshot : public axRenderModelStatic {
public:
	// Evaluates a particle declaration into a snapshot with one surface per stage.
	// InstantiateDynamicModel picks or creates the snapshot, gets a surface with enough room from
	// StageSurface and lets the emitter fill it for the entity and view. The snapshot records the
	// room made for each stage apart from the geometry; a stage without a record counts as 0,
	// which forces a new surface.
	int Capacity(int stage) const { return stage < vertCapacity.Num() ? vertCapacity[stage] : 0; }
	void SetCapacity(int stage, int verts) {
		// Stages may be recorded out of order: setting stage 3 first puts zeros in for 0 to 2.
		while (vertCapacity.Num() <= stage) {
			vertCapacity.Append(0);
		}
		vertCapacity[stage] = verts;
	}

private:
	// The geometry's own numVerts can't tell the room, since each fill overwrites it with the
	// number of vertices emitted.
	axList<int> vertCapacity;
};

// The surface of the stage in the snapshot with room for the vertices.
srfTriangles_t *StageSurface(axParticleSnapshot *snapshot, int stageNum, const axMaterial *material, int numVerts) {
	int surfaceIndex;
	if (snapshot->FindSurfaceByNumber(stageNum, &surfaceIndex)) {
		if (snapshot->Capacity(stageNum) >= numVerts) {
			srfTriangles_t *tri = snapshot->Surface(surfaceIndex)->geometry;
			// The vertices are about to be rewritten, so cached copies of the old ones must go.
			R_FreeStaticTriSurfVertexCaches(tri);
			return tri;
		}
		// The old surface has to go before a new one is added under the same number, or lookups
		// would keep finding the small one.
		snapshot->DeleteSurfaceByNumber(stageNum);
	}
	// Each quad has 4 vertices and 6 indexes, so 40 vertices need 60 indexes.
	const int numIndexes = numVerts / 4 * 6;
	srfTriangles_t *tri = R_AllocStaticTriSurf();
	R_AllocStaticTriSurfVerts(tri, numVerts);
	R_AllocStaticTriSurfIndexes(tri, numIndexes);
	R_AllocStaticTriSurfPlanes(tri, numIndexes);
	snapshot->AddSurface({stageNum, material, tri});
	snapshot->SetCapacity(stageNum, numVerts);
	return tri;
}

}  // namespace

axRenderModelPrt::axRenderModelPrt() : particleSystem(nullptr) {}

void axRenderModelPrt::InitFromFile(const char *fileName) {
	name = fileName;
	particleSystem = static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, fileName, true));
}

// Looks the declaration up again by the name kept from InitFromFile and replaces the pointer.
void axRenderModelPrt::TouchData() {
	particleSystem = static_cast<const axDeclParticle *>(declManager->FindType(DECL_PARTICLE, name.Text(), true));
}

// Counts the list of stage pointers, not the stages behind them.
int axRenderModelPrt::Memory() const {
	int total = axRenderModelStatic::Memory();
	if (particleSystem != nullptr) {
		total += static_cast<int>(particleSystem->Size());
		total += particleSystem->stages.Num() * static_cast<int>(sizeof(axParticleStage *));
	}
	return total;
}

axBounds axRenderModelPrt::Bounds(const renderEntity_t *) const {
	return particleSystem != nullptr ? particleSystem->bounds : axBounds(axVec3(0.0f, 0.0f, 0.0f));
}

float axRenderModelPrt::DepthHack() const {
	return particleSystem != nullptr ? particleSystem->depthHack : 0.0f;
}

// Takes over cachedModel, which is refilled or deleted. Without an entity or view, or with
// particles skipped, the result is null.
axRenderModel *axRenderModelPrt::InstantiateDynamicModel(const renderEntity_t *ent, const viewDef_t *view,
	axRenderModel *cachedModel) {
	const bool usable = ent != nullptr && view != nullptr && r_skipParticles.GetInteger() == 0;
	axParticleSnapshot *snapshot = nullptr;
	if (cachedModel != nullptr && r_useCachedDynamicModels.GetBool() && usable) {
		// A cached model of another type gives null here and is then deleted and replaced, as it
		// has no capacity records.
		snapshot = dynamic_cast<axParticleSnapshot *>(cachedModel);
	}
	if (snapshot == nullptr) {
		delete cachedModel;
		if (!usable || particleSystem == nullptr) {
			return nullptr;
		}
		snapshot = new axParticleSnapshot();
		snapshot->InitEmpty("_ParametricParticle_Snapshot_");
	}
	for (int stageNum = 0; stageNum < particleSystem->stages.Num(); stageNum++) {
		const axParticleStage *stage = particleSystem->stages[stageNum];
		if (stage->material == nullptr || stage->cycleMs == 0) {
			continue;
		}
		if (stage->hidden) {
			snapshot->DeleteSurfaceByNumber(stageNum);
			// With the capacity back at 0, a stage shown again gets a fresh surface.
			snapshot->SetCapacity(stageNum, 0);
			continue;
		}
		const int count = R_StageParticleCount(stage, stage->count);
		// Room is made for the full count: 10 particles of 2 quads need 80 vertices. The emitter
		// returns how many it used, and the indexes are built for just those.
		const int quads = count * stage->QuadsPerParticle();
		srfTriangles_t *tri = StageSurface(snapshot, stageNum, stage->material, 4 * quads);
		tri->numVerts =
			R_EmitParticleStage(stage, ent, &view->renderView, count, tri->verts, 4 * quads, nullptr, nullptr);
		tri->numIndexes = R_ParticleQuadIndexes(tri->numVerts, tri->indexes);
		tri->tangentsCalculated = false;
		tri->facePlanesCalculated = false;
		// The box comes from the declaration, not from the vertices just emitted.
		tri->bounds = stage->bounds;
	}
	return snapshot;
}
