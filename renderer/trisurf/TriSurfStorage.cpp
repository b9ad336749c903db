// Pooled storage of triangle surfaces and their arrays, deferred freeing,
// and the console report of what the pools hold.
#include <cstddef>
#include <cstdint>

#include "framework/CmdSystem.h"
#include "framework/Common.h"
#include "lib/core/BlockPool.h"
#include "lib/core/HashIndex.h"
#include "renderer/FrameData.h"
#include "renderer/RenderMemory.h"
#include "renderer/VertexCache.h"
#include "renderer/trisurf/FixedAlloc.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/trisurf/TriSurfLocal.h"

namespace {

// Hands out surface records from a block allocator and their arrays from one pool per kind, so an
// array must go back to the pool it came from. A surface passed to R_FreeStaticTriSurf waits on
// the current frame's queue if there is one, and R_FreeDeferredTriSurfs later releases the queued
// surfaces. Init must run before silhouette edges are built, since it makes the scratch table and
// hash they use. Shutdown invalidates all records and arrays at once.
const int MIN_BLOCK_SIZE = 1024;

axFixedAlloc<srfTriangles_t, 256> srfTrianglesAllocator;

// One pool per array kind, so long-lived model arrays stay out of the heap.
axBlockPool triVertexAllocator(1 << 20, MIN_BLOCK_SIZE);
axBlockPool triIndexAllocator(1 << 18, MIN_BLOCK_SIZE);
axBlockPool triShadowVertexAllocator(1 << 18, MIN_BLOCK_SIZE);
axBlockPool triPlaneAllocator(1 << 17, MIN_BLOCK_SIZE);
axBlockPool triSilIndexAllocator(1 << 17, MIN_BLOCK_SIZE);
axBlockPool triSilEdgeAllocator(1 << 17, MIN_BLOCK_SIZE);
axBlockPool triDominantTrisAllocator(1 << 16, MIN_BLOCK_SIZE);
axBlockPool triMirroredVertAllocator(1 << 16, MIN_BLOCK_SIZE);
axBlockPool triDupVertAllocator(1 << 16, MIN_BLOCK_SIZE);

struct poolEntry_t {
	axBlockPool *pool;
	const char *name;
};
// Shutdown, purge and the report all walk this table, so a pool left out would be missed by each
// of them. Its order is the report's order.
const poolEntry_t pools[NUM_TRISURF_POOLS] = {
	{&triVertexAllocator, "vertex"},
	{&triIndexAllocator, "index"},
	{&triShadowVertexAllocator, "shadow vert"},
	{&triPlaneAllocator, "tri plane"},
	{&triSilIndexAllocator, "sil index"},
	{&triSilEdgeAllocator, "sil edge"},
	{&triDominantTrisAllocator, "dominant tri"},
	{&triMirroredVertAllocator, "mirror vert"},
	{&triDupVertAllocator, "dup vert"},
};

// Null until R_InitTriSurfData runs, which also uses it to tell whether the table and hash already
// exist.
silEdge_t *silEdgeScratch = nullptr;

// Marks the end of a deferred-free queue, so the last surface queued still
// has a link that says it waits.
srfTriangles_t deferredQueueEnd;

// The bytes of count elements; counts whose bytes exceed what a pool block
// can hold stop the operation.
int ArrayBytes(int count, size_t elementSize) {
	// The product is made in 64 bits: 0x10000000 elements of 16 bytes would wrap to 0 in 32 bits
	// and pass the check.
	const int64_t bytes = static_cast<int64_t>(count) * static_cast<int64_t>(elementSize);
	if (bytes > axBlockPool::MAX_BLOCK_SIZE) {
		axLib::Error("triangle surface array of %i elements is too large", count);
	}
	return static_cast<int>(bytes);
}

template <class T>
T *PoolAlloc(axBlockPool &pool, int count) {
	// An empty array is a null pointer and takes no block, so callers must test the count or
	// pointer before copying.
	if (count <= 0) {
		return nullptr;
	}
	return static_cast<T *>(pool.Alloc(ArrayBytes(count, sizeof(T))));
}

template <class T>
T *PoolResize(axBlockPool &pool, T *array, int count) {
	// Shrinking to nothing gives the block back, so the caller must store the returned null.
	if (count <= 0) {
		pool.Free(array);
		return nullptr;
	}
	return static_cast<T *>(pool.Resize(array, ArrayBytes(count, sizeof(T))));
}

void ShowTriSurfMemory_f(const axCmdArgs &) {
	const size_t recordBytes = static_cast<size_t>(srfTrianglesAllocator.GetAllocCount()) * sizeof(srfTriangles_t);
	axLib::common->Printf("%6zd kB in %d triangle surfaces\n", static_cast<ptrdiff_t>(recordBytes / 1024),
		srfTrianglesAllocator.GetAllocCount());
	triSurfPoolReport_t report[NUM_TRISURF_POOLS];
	R_TriSurfPoolReport(report);
	size_t total = recordBytes;
	for (const triSurfPoolReport_t &pool : report) {
		axLib::common->Printf("%6d kB %s memory (%d kB free in %d blocks, %d empty base blocks)\n",
			pool.baseBlockMemory / 1024, pool.name, pool.freeBlockMemory / 1024, pool.numFreeBlocks,
			pool.numEmptyBaseBlocks);
		// The total takes all base-block bytes; the free bytes are printed but not subtracted.
		total += static_cast<size_t>(pool.baseBlockMemory);
	}
	axLib::common->Printf("%6zu kB total triangle memory\n", total / 1024);
}

}

void R_InitTriSurfData() {
	if (!silEdgeScratch) {
		// 65536 edges of 16 bytes take 1 MB, kept between builds so that building edges needs no
		// large allocation each time.
		silEdgeScratch = static_cast<silEdge_t *>(R_StaticAlloc(MAX_SIL_EDGES * static_cast<int>(sizeof(silEdge_t))));
		R_AllocSilEdgeHash();
	}
	cmdSystem->AddCommand("showTriSurfMemory", ShowTriSurfMemory_f, CMD_FL_RENDERER,
		"shows memory used by triangle surfaces");
}

// Arrays are not returned one by one: the pools drop their storage whole, and any surface pointer
// still held dangles afterwards.
void R_ShutdownTriSurfData() {
	cmdSystem->RemoveCommand("showTriSurfMemory");
	R_StaticFree(silEdgeScratch);
	silEdgeScratch = nullptr;
	R_FreeSilEdgeHash();
	srfTrianglesAllocator.Shutdown();
	for (const poolEntry_t &entry : pools) {
		entry.pool->Shutdown();
	}
}

void R_PurgeTriSurfData(frameMemorySet_t *frame) {
	// Queued surfaces go first, so that base blocks they leave empty can be released in the same
	// call.
	R_FreeDeferredTriSurfs(frame);
	for (const poolEntry_t &entry : pools) {
		entry.pool->FreeEmptyBaseBlocks();
	}
}

silEdge_t *R_SilEdgeScratch() {
	return silEdgeScratch;
}

srfTriangles_t *R_AllocStaticTriSurf() {
	return srfTrianglesAllocator.Alloc();
}

// Appends to the frame's queue in the order of the calls. After A and then B are freed, A links to
// B and B links to deferredQueueEnd.
void R_FreeStaticTriSurf(srfTriangles_t *tri) {
	if (!tri) {
		return;
	}
	// A waiting surface has a non-null link, so a second free is caught while it is still queued.
	if (tri->nextDeferredFree) {
		axLib::Error("R_FreeStaticTriSurf: freed a freed triangle");
	}
	if (!frameData) {
		R_ReallyFreeStaticTriSurf(tri);
		return;
	}
	// The end marker rather than null keeps the last surface recognisable as queued.
	tri->nextDeferredFree = &deferredQueueEnd;
	if (frameData->deferredFreeTail) {
		frameData->deferredFreeTail->nextDeferredFree = tri;
	} else {
		frameData->deferredFreeHead = tri;
	}
	frameData->deferredFreeTail = tri;
}

void R_FreeDeferredTriSurfs(frameMemorySet_t *frame) {
	if (!frame) {
		return;
	}
	srfTriangles_t *tri = frame->deferredFreeHead;
	// The queue is detached before anything is freed, so the frame no longer points at records
	// being released.
	frame->deferredFreeHead = nullptr;
	frame->deferredFreeTail = nullptr;
	while (tri) {
		// The link is read before the free, because the record's memory then joins the allocator's
		// free list. The end marker turns into null to stop the loop.
		srfTriangles_t *next = tri->nextDeferredFree == &deferredQueueEnd ? nullptr : tri->nextDeferredFree;
		tri->nextDeferredFree = nullptr;
		R_ReallyFreeStaticTriSurf(tri);
		tri = next;
	}
}

// Skips both the queue and the check for a second free, so the surface must not be waiting on a
// queue.
void R_FreeStaticTriSurfImmediate(srfTriangles_t *tri) {
	if (tri) {
		R_ReallyFreeStaticTriSurf(tri);
	}
}

// Frees only what the surface owns. It reads ambientSurface to find shared arrays, so a derived
// surface has to be freed while the one it shares with still exists.
void R_ReallyFreeStaticTriSurf(srfTriangles_t *tri) {
	// Comes first because it looks at verts and shadowVertexes to decide who owns the shadow
	// handle.
	R_FreeStaticTriSurfVertexCaches(tri);
	const srfTriangles_t *shared = tri->ambientSurface;
	if (!shared || shared->verts != tri->verts) {
		triVertexAllocator.Free(tri->verts);
	}
	// A deformed surface still owns its vertices, planes and shadow vertices; the arrays in this
	// branch stay with the deform record.
	if (!tri->deformedSurface) {
		if (!shared || shared->indexes != tri->indexes) {
			triIndexAllocator.Free(tri->indexes);
		}
		triSilIndexAllocator.Free(tri->silIndexes);
		triSilEdgeAllocator.Free(tri->silEdges);
		triDominantTrisAllocator.Free(tri->dominantTris);
		triMirroredVertAllocator.Free(tri->mirroredVerts);
		triDupVertAllocator.Free(tri->dupVerts);
	}
	triPlaneAllocator.Free(tri->facePlanes);
	triShadowVertexAllocator.Free(tri->shadowVertexes);
	srfTrianglesAllocator.Free(tri);
}

// Replaces the pointer without freeing an earlier array and leaves numVerts to the caller.
void R_AllocStaticTriSurfVerts(srfTriangles_t *tri, int numVerts) {
	tri->verts = PoolAlloc<axDrawVert>(triVertexAllocator, numVerts);
}

void R_AllocStaticTriSurfIndexes(srfTriangles_t *tri, int numIndexes) {
	tri->indexes = PoolAlloc<int32_t>(triIndexAllocator, numIndexes);
}

void R_AllocStaticTriSurfShadowVerts(srfTriangles_t *tri, int numVerts) {
	tri->shadowVertexes = PoolAlloc<shadowCache_t>(triShadowVertexAllocator, numVerts);
}

// Takes an index count but stores one plane per triangle, so 36 indexes give 12 planes. An earlier
// plane array is freed first.
void R_AllocStaticTriSurfPlanes(srfTriangles_t *tri, int numIndexes) {
	triPlaneAllocator.Free(tri->facePlanes);
	tri->facePlanes = numIndexes >= 3 ? PoolAlloc<axPlane>(triPlaneAllocator, numIndexes / 3) : nullptr;
}

// The array may move, so pointers into the old one must not be kept. The surface's count is not
// changed.
void R_ResizeStaticTriSurfVerts(srfTriangles_t *tri, int numVerts) {
	tri->verts = PoolResize(triVertexAllocator, tri->verts, numVerts);
}

void R_ResizeStaticTriSurfIndexes(srfTriangles_t *tri, int numIndexes) {
	tri->indexes = PoolResize(triIndexAllocator, tri->indexes, numIndexes);
}

void R_ResizeStaticTriSurfShadowVerts(srfTriangles_t *tri, int numVerts) {
	tri->shadowVertexes = PoolResize(triShadowVertexAllocator, tri->shadowVertexes, numVerts);
}

// Only borrows the pointer. The surface must also name the reference as its ambientSurface, or
// freeing both would release the same array twice.
void R_ReferenceStaticTriSurfVerts(srfTriangles_t *tri, const srfTriangles_t *reference) {
	tri->verts = reference->verts;
}

void R_ReferenceStaticTriSurfIndexes(srfTriangles_t *tri, const srfTriangles_t *reference) {
	tri->indexes = reference->indexes;
}

void R_FreeStaticTriSurfSilIndexes(srfTriangles_t *tri) {
	triSilIndexAllocator.Free(tri->silIndexes);
	tri->silIndexes = nullptr;
}

void R_FreeStaticTriSurfVertexCaches(srfTriangles_t *tri) {
	// A surface without an ambientSurface releases the ambient handle; a derived one releases its
	// lighting handle instead and leaves the ambient one alone.
	if (!tri->ambientSurface) {
		vertexCache.Free(tri->ambientCache);
		tri->ambientCache = nullptr;
	} else {
		vertexCache.Free(tri->lightingCache);
		tri->lightingCache = nullptr;
	}
	if (tri->indexCache) {
		vertexCache.Free(tri->indexCache);
		tri->indexCache = nullptr;
	}
	// Without arrays of its own the shadow handle is another surface's.
	if (tri->shadowCache && (tri->shadowVertexes || tri->verts)) {
		vertexCache.Free(tri->shadowCache);
		tri->shadowCache = nullptr;
	}
}

int R_TriSurfMemory(const srfTriangles_t *tri) {
	// A pointer of all one bits counts as no surface, just like null, and is not read.
	if (!tri || tri == reinterpret_cast<const srfTriangles_t *>(-1)) {
		return 0;
	}
	int64_t total = 0;
	const srfTriangles_t *shared = tri->ambientSurface;
	if (tri->shadowVertexes) {
		total += static_cast<int64_t>(tri->numVerts) * sizeof(shadowCache_t);
	} else if (tri->verts && (!shared || shared->verts != tri->verts)) {
		total += static_cast<int64_t>(tri->numVerts) * sizeof(axDrawVert);
	}
	if (tri->facePlanes) {
		total += static_cast<int64_t>(tri->numIndexes / 3) * sizeof(axPlane);
	}
	if (tri->indexes && (!shared || shared->indexes != tri->indexes)) {
		total += static_cast<int64_t>(tri->numIndexes) * sizeof(int32_t);
	}
	if (tri->silIndexes) {
		total += static_cast<int64_t>(tri->numIndexes) * sizeof(int32_t);
	}
	if (tri->silEdges) {
		total += static_cast<int64_t>(tri->numSilEdges) * sizeof(silEdge_t);
	}
	if (tri->dominantTris) {
		total += static_cast<int64_t>(tri->numVerts) * sizeof(dominantTri_t);
	}
	if (tri->mirroredVerts) {
		total += static_cast<int64_t>(tri->numMirroredVerts) * sizeof(int32_t);
	}
	if (tri->dupVerts) {
		// numDupVerts counts pairs, and each pair holds two numbers.
		total += static_cast<int64_t>(tri->numDupVerts) * 2 * sizeof(int32_t);
	}
	total += sizeof(srfTriangles_t);
	return static_cast<int>(total);
}

// These wrappers use the same pools as the surface functions, which lets R_BuildDeformInfo pass
// arrays made for a surface to a deform record that frees them here.
int32_t *R_AllocIndexes(int count) { return PoolAlloc<int32_t>(triIndexAllocator, count); }
void R_FreeIndexes(int32_t *indexes) { triIndexAllocator.Free(indexes); }
int32_t *R_AllocSilIndexes(int count) { return PoolAlloc<int32_t>(triSilIndexAllocator, count); }
void R_FreeSilIndexes(int32_t *indexes) { triSilIndexAllocator.Free(indexes); }
silEdge_t *R_AllocSilEdges(int count) { return PoolAlloc<silEdge_t>(triSilEdgeAllocator, count); }
void R_FreeSilEdges(silEdge_t *edges) { triSilEdgeAllocator.Free(edges); }
dominantTri_t *R_AllocDominantTris(int count) { return PoolAlloc<dominantTri_t>(triDominantTrisAllocator, count); }
void R_FreeDominantTris(dominantTri_t *tris) { triDominantTrisAllocator.Free(tris); }
int32_t *R_AllocMirroredVerts(int count) { return PoolAlloc<int32_t>(triMirroredVertAllocator, count); }
void R_FreeMirroredVerts(int32_t *verts) { triMirroredVertAllocator.Free(verts); }
int32_t *R_AllocDupVerts(int count) { return PoolAlloc<int32_t>(triDupVertAllocator, count); }
void R_FreeDupVerts(int32_t *verts) { triDupVertAllocator.Free(verts); }
axDrawVert *R_AllocVerts(int count) { return PoolAlloc<axDrawVert>(triVertexAllocator, count); }
void R_FreeVerts(axDrawVert *verts) { triVertexAllocator.Free(verts); }

// Fills all NUM_TRISURF_POOLS entries, so the caller's array must have that many. The names are
// string literals and need no freeing.
void R_TriSurfPoolReport(triSurfPoolReport_t report[NUM_TRISURF_POOLS]) {
	for (int i = 0; i < NUM_TRISURF_POOLS; i++) {
		const axBlockPool &pool = *pools[i].pool;
		report[i].name = pools[i].name;
		report[i].baseBlockMemory = pool.GetBaseBlockMemory();
		report[i].freeBlockMemory = pool.GetFreeBlockMemory();
		report[i].numFreeBlocks = pool.GetNumFreeBlocks();
		report[i].numEmptyBaseBlocks = pool.GetNumEmptyBaseBlocks();
	}
}

int R_NumLiveTriSurfs() {
	// Surfaces waiting on a frame's queue still count, since their records are returned only when
	// they are really freed.
	return srfTrianglesAllocator.GetAllocCount();
}
