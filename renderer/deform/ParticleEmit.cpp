// One particle stage's quads at a time: cycle seeds, counts and the quad
// indexes shared by the particle model and the particle deforms.
#include "renderer/deform/ParticleEmit.h"

#include <cstdint>
#include <cstring>

#include "framework/decl/DeclParticle.h"
#include "lib/math/Math.h"
#include "lib/math/Random.h"
#include "renderer/FrameData.h"
#include "renderer/RenderParms.h"

namespace {

// The generator state a cycle's particles start from: the cycle's low five
// bits above the entity's seed.
uint32_t CycleSeed(int64_t cycle, int32_t seed) {
	return ((static_cast<uint32_t>(cycle) * 1024u) & 0x7c00u) ^ static_cast<uint32_t>(seed);
}

void Step(uint32_t &state) {
	axRandom random(static_cast<int32_t>(state));
	random.RandomInt();
	state = static_cast<uint32_t>(random.GetSeed());
}

}  // namespace

int R_MaxParticleQuads() {
	return MEMORY_BLOCK_SIZE / (4 * static_cast<int>(sizeof(axDrawVert)));
}

int R_StageParticleCount(const axParticleStage *stage, int count) {
	const int quadsPerParticle = stage->QuadsPerParticle();
	if (count <= 0 || quadsPerParticle <= 0) {
		return 0;
	}
	const int maxCount = R_MaxParticleQuads() / quadsPerParticle;
	return count > maxCount ? maxCount : count;
}

int R_EmitParticleStage(const axParticleStage *stage, const renderEntity_t *entity, const renderView_t *view,
	int count, axDrawVert *verts, int maxVerts, particlePlacement_t place, void *context) {
	const int quadsPerParticle = stage->QuadsPerParticle();
	if (count <= 0 || stage->cycleMs <= 0 || !(stage->time > 0.0f) || quadsPerParticle <= 0) {
		return 0;
	}
	const int particleVerts = 4 * quadsPerParticle;
	// Times from the text and the entity saturate to the milliseconds an
	// int holds; the ages and cycles built from them are counted wider.
	const int64_t stageAge = axMath::TruncateToInt(static_cast<float>(view->time) +
												 entity->shaderParms[4] * 1000.0f - stage->timeOffset * 1000.0f);
	const int32_t seed = axMath::TruncateToInt(entity->shaderParms[5] * 32767.0f);
	const int64_t stageCycle = stageAge / stage->cycleMs;
	uint32_t stepping = CycleSeed(stageCycle, seed);
	uint32_t steppingPrev = CycleSeed(stageCycle - 1, seed);
	const float stopTime = entity->shaderParms[8];

	particleEval_t g;
	g.entity = entity;
	g.view = view;
	int numVerts = 0;
	for (int index = 0; index < count; index++) {
		Step(stepping);
		Step(steppingPrev);
		const int64_t bunch = axMath::TruncateToInt(stage->time * stage->bunching * 1000.0f *
													static_cast<float>(index) / static_cast<float>(count));
		const int64_t particleAge = stageAge - bunch;
		const int64_t particleCycle = particleAge / stage->cycleMs;
		if (particleCycle < 0) {
			continue;
		}
		if (stage->cycles != 0.0f && static_cast<float>(particleCycle) >= stage->cycles) {
			continue;
		}
		g.random = particleCycle == stageCycle ? stepping : steppingPrev;
		const int64_t inCycle = particleAge - particleCycle * stage->cycleMs;
		if (stopTime != 0.0f && static_cast<float>(view->time - inCycle) >= stopTime * 1000.0f) {
			continue;
		}
		g.index = index;
		g.frac = static_cast<float>(inCycle) * 0.001f / stage->time;
		if (!(g.frac >= 0.0f && g.frac <= 1.0f)) {
			continue;
		}
		if (numVerts + particleVerts > maxVerts) {
			break;
		}
		g.origin.Zero();
		g.axis = axMat3::identity;
		if (place != nullptr) {
			place(&g, context);
		}
		g.age = g.frac * stage->time;
		g.seed = g.random;
		// Whole quads only: a particle's last quad is filled out with
		// cleared vertices, so every index names a written vertex.
		int written = stage->BuildParticle(&g, verts + numVerts);
		written = written < 0 ? 0 : (written > particleVerts ? particleVerts : written);
		const int padded = (written + 3) & ~3;
		std::memset(static_cast<void *>(verts + numVerts + written), 0,
			static_cast<size_t>(padded - written) * sizeof(axDrawVert));
		numVerts += padded;
	}
	return numVerts;
}

int R_ParticleQuadIndexes(int numVerts, int *indexes) {
	int numIndexes = 0;
	for (int v = 0; v + 3 < numVerts; v += 4) {
		const int quad[6] = {v, v + 2, v + 3, v, v + 3, v + 1};
		for (int k = 0; k < 6; k++) {
			indexes[numIndexes++] = quad[k];
		}
	}
	return numIndexes;
}
