// The least forms of the map compiler's shadow optimiser: the volume as it
// stands, unoptimised, until tools/dmap builds the optimiser itself.
#include "renderer/shadow/ShadowOptimizer.h"

#include <map>
#include <utility>

#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "renderer/trisurf/TriSurf.h"

optimizedShadow_t R_OptimizeShadowOccluders(const axVec4 *verts, const int *indexes, int numIndexes,
	const axPlane &, const axVec3 &) {
	// Each cap vertex once, its projected twin numVerts after it.
	std::map<int, int> remap;
	for (int i = 0; i < numIndexes; i++) {
		remap.emplace(indexes[i], static_cast<int>(remap.size()));
	}
	const int numNear = static_cast<int>(remap.size());
	// Edges of the caps that only one cap triangle has.
	std::map<std::pair<int, int>, int> edgeUses;
	for (int i = 0; i + 2 < numIndexes; i += 3) {
		for (int k = 0; k < 3; k++) {
			const int u = indexes[i + k];
			const int v = indexes[i + (k + 1) % 3];
			edgeUses[std::make_pair(u < v ? u : v, u < v ? v : u)]++;
		}
	}
	int numSil = 0;
	for (int i = 0; i + 2 < numIndexes; i += 3) {
		for (int k = 0; k < 3; k++) {
			const int u = indexes[i + k];
			const int v = indexes[i + (k + 1) % 3];
			numSil += edgeUses[std::make_pair(u < v ? u : v, u < v ? v : u)] == 1 ? 6 : 0;
		}
	}

	optimizedShadow_t opt;
	opt.numVerts = numNear * 2;
	opt.verts = static_cast<axVec3 *>(Mem_Alloc(static_cast<int>(sizeof(axVec3)) * (opt.numVerts > 0 ? opt.numVerts : 1)));
	for (const auto &entry : remap) {
		opt.verts[entry.second] = verts[entry.first].ToVec3();
		opt.verts[entry.second + numNear] = verts[entry.first + 1].ToVec3();
	}
	const int numCaps = numIndexes / 3 * 3;
	opt.numFrontCapIndexes = numCaps;
	opt.numRearCapIndexes = numCaps;
	opt.numSilIndexes = numSil;
	opt.totalIndexes = numCaps * 2 + numSil;
	opt.indexes = static_cast<int *>(Mem_Alloc(static_cast<int>(sizeof(int)) * (opt.totalIndexes > 0 ? opt.totalIndexes : 1)));
	int *front = opt.indexes;
	int *rear = front + numCaps;
	int *sil = rear + numCaps;
	for (int i = 0; i < numCaps; i += 3) {
		const int a = remap[indexes[i]];
		const int b = remap[indexes[i + 1]];
		const int c = remap[indexes[i + 2]];
		*front++ = a;
		*front++ = b;
		*front++ = c;
		*rear++ = c + numNear;
		*rear++ = b + numNear;
		*rear++ = a + numNear;
		for (int k = 0; k < 3; k++) {
			const int u = indexes[i + k];
			const int v = indexes[i + (k + 1) % 3];
			if (edgeUses[std::make_pair(u < v ? u : v, u < v ? v : u)] != 1) {
				continue;
			}
			const int nu = remap[u];
			const int nv = remap[v];
			const int quad[6] = {nv, nu, nu + numNear, nv, nu + numNear, nv + numNear};
			for (int q : quad) {
				*sil++ = q;
			}
		}
	}
	return opt;
}

void CleanupOptimizedShadowTris(srfTriangles_t *tri) {
	// The three runs shrink by the degenerate triangles each held.
	const int runEnds[3] = {tri->numShadowIndexesNoCaps, tri->numShadowIndexesNoFrontCaps, tri->numIndexes};
	int newEnds[3];
	int count = 0;
	int run = 0;
	for (int i = 0; i + 2 < tri->numIndexes; i += 3) {
		while (run < 2 && i >= runEnds[run]) {
			newEnds[run++] = count;
		}
		const int *t = tri->indexes + i;
		for (int k = 0; k < 3; k++) {
			if (t[k] < 0 || t[k] >= tri->numVerts) {
				axLib::Error("CleanupOptimizedShadowTris: index out of range");
			}
		}
		const axVec4 *v = tri->shadowVertexes;
		if (v && (v[t[0]] == v[t[1]] || v[t[1]] == v[t[2]] || v[t[0]] == v[t[2]])) {
			continue;
		}
		if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) {
			continue;
		}
		const int a = t[0], b = t[1], c = t[2];
		tri->indexes[count++] = a;
		tri->indexes[count++] = b;
		tri->indexes[count++] = c;
	}
	while (run < 3) {
		newEnds[run++] = count;
	}
	tri->numShadowIndexesNoCaps = newEnds[0];
	tri->numShadowIndexesNoFrontCaps = newEnds[1];
	tri->numIndexes = newEnds[2];
}
