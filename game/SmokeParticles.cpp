// The smoke pool's emitting, ageing and freeing of puffs, and the render
// callback that builds their geometry each frame.
#include "game/SmokeParticles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/decl/DeclParticle.h"
#include "game/GameWorld.h"
#include "framework/services/ModelManager.h"
#include "renderer/models/Model.h"
#include "renderer/trisurf/TriSurf.h"

namespace {

// Init and every later rebuild pass this one name to InitEmpty.
const char *const smokeSnapshotName = "_SmokeParticle_Snapshot_";

}  // namespace

// The free list stays null and no smoke is active until Init, a state in which EmitSmoke refuses
// to emit.
axSmokeParticles::axSmokeParticles()
	: initialized(false), renderEntityHandle(-1), freeSmokes(nullptr), numActiveSmokes(0), currentParticleTime(-1) {
	memset(&renderEntity, 0, sizeof(renderEntity));
	memset(static_cast<void *>(smokes), 0, sizeof(smokes));
	activeStages.SetGranularity(16);
}

void axSmokeParticles::Init() {
	if (initialized) {
		// The old entity and model must go first: the memset below wipes the only pointer kept
		// here to the model.
		Shutdown();
	}
	// Threads the whole array into one free list. The null after the last element is what
	// EmitSmoke later reads as a dry pool.
	for (int i = 0; i < MAX_SMOKE_PARTICLES; i++) {
		smokes[i].next = i + 1 < MAX_SMOKE_PARTICLES ? &smokes[i + 1] : nullptr;
	}
	freeSmokes = &smokes[0];
	numActiveSmokes = 0;
	// The stage lists point into the array whose links were just rewritten, so they must be
	// dropped along with them.
	activeStages.Clear();

	memset(&renderEntity, 0, sizeof(renderEntity));
	renderEntity.bounds.Clear();
	renderEntity.axis = axMat3::identity;
	for (int i = 0; i < 4; i++) {
		renderEntity.shaderParms[i] = 1.0f;
	}
	renderEntity.noShadow = true;
	renderEntity.hModel = renderModelManager->AllocModel();
	renderEntity.hModel->InitEmpty(smokeSnapshotName);
	// The particles lie anywhere in the level: the entity spans it all.
	renderEntity.bounds.AddPoint(axVec3(-100000.0f, -100000.0f, -100000.0f));
	renderEntity.bounds.AddPoint(axVec3(100000.0f, 100000.0f, 100000.0f));
	renderEntity.callback = RenderEntityCallback;
	renderEntityHandle = gameLocal.gameRenderWorld ? gameLocal.gameRenderWorld->AddEntityDef(&renderEntity) : -1;
	// No view time has been built yet, so a first view at time 0 still gets its geometry.
	currentParticleTime = -1;
	initialized = true;
}

void axSmokeParticles::Shutdown() {
	if (renderEntityHandle != -1 && gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->FreeEntityDef(renderEntityHandle);
	}
	if (renderEntity.hModel) {
		renderModelManager->FreeModel(renderEntity.hModel);
		renderEntity.hModel = nullptr;
	}
	renderEntityHandle = -1;
	initialized = false;
}

// Works from time alone: each call emits the particle indexes that fell due in the last 16 ms.
// With count 10 spread over 1000 ms, a call at 205 ms gets nowCount 2 and prevCount 1, and emits
// index 2. A second call at the same game time would emit the same indexes again.
bool axSmokeParticles::EmitSmoke(const axDeclParticle *smoke, int systemStartTime, float diversity,
	const axVec3 &origin, const axMat3 &axis) {
	if (!smoke || !gameLocal.isNewFrame || gameLocal.localClientNum < 0 || systemStartTime > gameLocal.time) {
		return false;
	}
	// A pool no level prepared has nothing to take from.
	if (!freeSmokes && !numActiveSmokes) {
		return false;
	}
	// Goes through int because converting a negative float straight to unsigned is undefined. A
	// diversity of 0.5 gives 32767.
	uint32_t seed = static_cast<uint32_t>(static_cast<int>(diversity * 65535.0f));
	bool continues = false;
	for (const axParticleStage *stage : smoke->stages) {
		// Both ageing loops divide by the stage's time, so a stage without a positive one must
		// never get particles.
		if (!stage->cycleMs || !stage->material || stage->time <= 0.0f) {
			continue;
		}
		// The span over which the particles are spread: 2000 ms at a bunching of 0.5 gives 1000
		// ms, and 0 makes a single burst.
		const int finalParticleTime = static_cast<int>(static_cast<float>(stage->cycleMs) * stage->bunching);
		const int deltaMsec = gameLocal.time - systemStartTime;
		int nowCount;
		int prevCount;
		if (finalParticleTime == 0) {
			// All of them at once, in the system's first frame only.
			if (deltaMsec != 0 || stage->count < 0) {
				continue;
			}
			nowCount = stage->count - 1;
			prevCount = -1;
		} else {
			const float count = static_cast<float>(stage->count);
			const float fin = static_cast<float>(finalParticleTime);
			nowCount = static_cast<int>(floorf(static_cast<float>(deltaMsec) / fin * count));
			if (nowCount >= stage->count) {
				nowCount = stage->count - 1;
			}
			// At the system's start this floors to -1, so index 0 is emitted in the first frame.
			prevCount = static_cast<int>(floorf(static_cast<float>(deltaMsec - 16) / fin * count));
			if (prevCount < -1) {
				prevCount = -1;
			}
			// The stage has finished; leaving here also avoids appending an empty list for it.
			if (prevCount >= stage->count) {
				continue;
			}
			if (nowCount < stage->count - 1) {
				continues = true;
			}
		}
		int activeIndex = 0;
		while (activeIndex < activeStages.Num() && activeStages[activeIndex].stage != stage) {
			activeIndex++;
		}
		if (activeIndex == activeStages.Num()) {
			activeStages.Append(smokeStageList_t{stage, nullptr});
		}
		// Taken only after the Append, which may move the list's elements.
		smokeStageList_t &active = activeStages[activeIndex];
		for (int n = prevCount + 1; n <= nowCount; n++) {
			if (!freeSmokes) {
				gameLocal.Printf("axSmokeParticles::EmitSmoke: no free smokes with %d active stages\n",
					activeStages.Num());
				return true;
			}
			smokeInstance_t *newSmoke = freeSmokes;
			freeSmokes = freeSmokes->next;
			numActiveSmokes++;
			newSmoke->index = n;
			newSmoke->axis = axis;
			newSmoke->origin = origin;
			newSmoke->random = seed;
			// Dated by schedule, not by frame: with a span of 1000 ms and count 4, index 3 starts
			// 750 ms in. The loop body runs only for a count of at least 1, so the division holds.
			newSmoke->privateStartTime = systemStartTime + (finalParticleTime * n) / stage->count;
			seed = seed * 69069u + 1u;
			newSmoke->next = active.smokes;
			active.smokes = newSmoke;
		}
	}
	return continues;
}

// Walks by the address of the link, so unlinking needs no previous pointer. After a removal the
// link already leads to the next particle and must not advance.
bool axSmokeParticles::FreeExpired(smokeStageList_t &active) {
	smokeInstance_t **link = &active.smokes;
	while (smokeInstance_t *smoke = *link) {
		const float frac =
			static_cast<float>(gameLocal.time - smoke->privateStartTime) * 0.001f / active.stage->time;
		if (frac >= 1.0f) {
			*link = smoke->next;
			smoke->next = freeSmokes;
			freeSmokes = smoke;
			numActiveSmokes--;
		} else {
			link = &smoke->next;
		}
	}
	return active.smokes == nullptr;
}

void axSmokeParticles::FreeExpiredSmokes() {
	for (int i = 0; i < activeStages.Num();) {
		if (FreeExpired(activeStages[i])) {
			// Another stage may now stand at i, so i stays.
			activeStages.RemoveIndex(i);
		} else {
			i++;
		}
	}
}

bool axSmokeParticles::UpdateRenderEntity(renderEntity_t *renderEnt, const renderView_t *renderView) {
	renderEnt->hModel->InitEmpty(smokeSnapshotName);
	if (!renderView) {
		return false;
	}
	if (renderView->time == currentParticleTime && !renderView->forceUpdate) {
		return false;
	}
	currentParticleTime = renderView->time;

	particleEval_t g;
	g.entity = renderEnt;
	g.view = renderView;
	for (int activeIndex = 0; activeIndex < activeStages.Num();) {
		smokeStageList_t &active = activeStages[activeIndex];
		const axParticleStage *stage = active.stage;
		if (!stage->material) {
			activeIndex++;
			continue;
		}
		int count = 0;
		for (const smokeInstance_t *smoke = active.smokes; smoke; smoke = smoke->next) {
			count++;
		}
		// A stage's surface holds a bounded number of quads: a declaration's
		// long trails on a full pool would otherwise ask for millions of
		// vertices. The particles past it age and expire undrawn.
		const int quadsPerParticle = stage->QuadsPerParticle();
		const int quadVerts = 4 * quadsPerParticle;
		// The count may include expired particles, so this is an upper bound. At 8 quads each,
		// 3000 particles are cut to 2048, or 65536 vertices; the inner max keeps room for at least
		// one particle.
		const int maxVerts = quadVerts * std::min(count, std::max(1, MAX_SMOKE_STAGE_QUADS / quadsPerParticle));
		srfTriangles_t *tri = renderEnt->hModel->AllocSurfaceTriangles(maxVerts, 6 * maxVerts / 4);
		tri->numVerts = 0;
		tri->bounds[0].Set(-99999.0f, -99999.0f, -99999.0f);
		tri->bounds[1].Set(99999.0f, 99999.0f, 99999.0f);

		smokeInstance_t **link = &active.smokes;
		while (smokeInstance_t *smoke = *link) {
			g.frac = static_cast<float>(gameLocal.time - smoke->privateStartTime) * 0.001f / stage->time;
			if (g.frac >= 1.0f) {
				*link = smoke->next;
				smoke->next = freeSmokes;
				freeSmokes = smoke;
				numActiveSmokes--;
				continue;
			}
			// Goes on instead of stopping, so that expired particles further down are still freed.
			// As the list runs newest first, the oldest go undrawn.
			if (tri->numVerts + quadVerts > maxVerts) {
				link = &smoke->next;
				continue;
			}
			g.index = smoke->index;
			g.random = smoke->random;
			g.origin = smoke->origin;
			g.axis = smoke->axis;
			g.age = g.frac * stage->time;
			g.seed = smoke->random;
			const int made = stage->BuildParticle(&g, tri->verts + tri->numVerts);
			if (made > quadVerts) {
				gameLocal.Error("axSmokeParticles::UpdateRenderEntity: miscounted verts");
			}
			// A particle may make fewer vertices than its share; the next one is packed right
			// behind it.
			tri->numVerts += made;
			link = &smoke->next;
		}

		if (tri->numVerts == 0) {
			renderEnt->hModel->FreeSurfaceTriangles(tri);
			// Live particles may have made no vertices, so the stage goes only when its list is
			// empty too.
			if (!active.smokes) {
				activeStages.RemoveIndex(activeIndex);
				continue;
			}
			activeIndex++;
			continue;
		}
		int numIndexes = 0;
		// Each four vertices form two triangles sharing the edge from first to last: 0, 2, 3 and
		// 0, 3, 1, then 4, 6, 7 and 4, 7, 5.
		for (int v = 0; v + 3 < tri->numVerts; v += 4) {
			tri->indexes[numIndexes++] = v;
			tri->indexes[numIndexes++] = v + 2;
			tri->indexes[numIndexes++] = v + 3;
			tri->indexes[numIndexes++] = v;
			tri->indexes[numIndexes++] = v + 3;
			tri->indexes[numIndexes++] = v + 1;
		}
		tri->numIndexes = numIndexes;
		renderEnt->hModel->AddSurface(modelSurface_t{0, stage->material, tri});
		activeIndex++;
	}
	return true;
}

// Being static, it has no pool of its own and reaches the live one through gameLocal.
bool axSmokeParticles::RenderEntityCallback(renderEntity_t *renderEntity, const renderView_t *renderView) {
	if (!gameLocal.smokeParticles) {
		return true;
	}
	return gameLocal.smokeParticles->UpdateRenderEntity(renderEntity, renderView);
}
