// Traces, decals and particles of the render world. Segments through a
// 10,000-triangle mesh beside a plain Moller-Trumbore loop over the same
// triangles and beside Embree's rtcIntersect1 (its scene build timed
// apart); traces over the rooms with 1,000 entities; decal projections
// beside a loop that clips every triangle against the six planes; and a
// 1,000-particle stage instantiated into a reused snapshot, counting what
// it allocates.
#include <embree3/rtcore.h>

#include <cstring>
#include <vector>

#include "bench/BenchRatios.h"
#include "framework/decl/DeclManager.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Random.h"
#include "framework/services/ModelManager.h"
#include "renderer/RenderParms.h"
#include "renderer/ViewDef.h"
#include "renderer/models/ModelDecal.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/trisurf/TriSurf.h"
#include "renderer/world/LocalTrace.h"
#include "renderer/world/RenderWorldLocal.h"
#include "tests/support/CountingAllocator.h"

namespace {

// Quads across one row. A row therefore has GRID + 1 = 51 vertices, which is the stride in the
// index arithmetic of Mesh.
constexpr int GRID = 50;
// 50 x 100 quads of two triangles: 10,000.
constexpr int GRID_ROWS = 100;
// The timed loops cycle through this many segments by index modulo the size, so a run of any
// length meets the same mix.
constexpr int SEGMENTS = 256;

// Trace results are fractions along this segment: 0 at start, 1 at end, and 1 also stands for a
// miss.
struct segment_t {
	axVec3 start;
	axVec3 end;
};

// A wavy sheet in the z plane over x 0..500, y 0..1000, facing up.
srfTriangles_t *Mesh() {
	static srfTriangles_t *tri;
	if (tri != nullptr) {
		return tri;
	}
	tri = R_AllocStaticTriSurf();
	// Neighbouring quads share corners, so each direction needs one vertex more than it has quads:
	// 51 * 101 = 5,151.
	const int numVerts = (GRID + 1) * (GRID_ROWS + 1);
	R_AllocStaticTriSurfVerts(tri, numVerts);
	R_AllocStaticTriSurfIndexes(tri, GRID * GRID_ROWS * 6);
	for (int r = 0; r <= GRID_ROWS; r++) {
		for (int c = 0; c <= GRID; c++) {
			axDrawVert &v = tri->verts[r * (GRID + 1) + c];
			std::memset(static_cast<void *>(&v), 0, sizeof(v));
			// The two waves add up to at most 8 either way, so the sheet stays between z = -8 and
			// 8, well inside the segments' run from 50 down to -50.
			v.xyz.Set(c * 10.0f, r * 10.0f, axMath::Sin(c * 0.3f) * 4.0f + axMath::Cos(r * 0.2f) * 4.0f);
		}
	}
	int n = 0;
	for (int r = 0; r < GRID_ROWS; r++) {
		for (int c = 0; c < GRID; c++) {
			const int a = r * (GRID + 1) + c;
			// Both triangles start at corner a and share the diagonal to a + 52. They run
			// clockwise seen from above; reversing the order would turn the sheet's faces down.
			const int quad[6] = {a, a + GRID + 1, a + GRID + 2, a, a + GRID + 2, a + 1};
			for (int k : quad) {
				tri->indexes[n++] = k;
			}
		}
	}
	tri->numVerts = numVerts;
	tri->numIndexes = n;
	// Bounds and face planes are worked out from the vertices and indexes, so the counts have to
	// be set first.
	R_BoundTriSurf(tri);
	R_DeriveFacePlanes(tri);
	return tri;
}

// Straight down onto the sheet, or down beside it.
std::vector<segment_t> Segments(bool hits) {
	std::vector<segment_t> segments;
	// The fixed seed makes each call return the same segments, so the timed loop, the recording
	// and the rival benchmark all trace identical lines.
	axRandom random(7);
	for (int i = 0; i < SEGMENTS; i++) {
		const float x = random.RandomFloat() * 480.0f + 10.0f;
		const float y = random.RandomFloat() * 980.0f + 10.0f;
		// Hits have x from 10 to 490 over a sheet that ends at 500. Misses are moved to 610 to
		// 1090, so even triangles widened by 5 stay out of reach.
		const axVec3 top(hits ? x : x + 600.0f, y, 50.0f);
		segments.push_back({top, top - axVec3(0, 0, 100)});
	}
	return segments;
}

// The nearest front-facing crossing, by the ray-triangle test alone.
float MollerTrumbore(const srfTriangles_t *tri, const segment_t &s) {
	// Left at full length, so the distance found below is already a fraction of the segment. From
	// z = 50 down to -50, a surface at z = 4 gives (50 - 4) / 100 = 0.46.
	const axVec3 dir = s.end - s.start;
	float best = 1.0f;
	for (int i = 0; i < tri->numIndexes; i += 3) {
		const axVec3 &v0 = tri->verts[tri->indexes[i]].xyz;
		const axVec3 e1 = tri->verts[tri->indexes[i + 1]].xyz - v0;
		const axVec3 e2 = tri->verts[tri->indexes[i + 2]].xyz - v0;
		const axVec3 p = dir.Cross(e2);
		const float det = e1 * p;
		// A determinant near zero means the segment runs parallel to the triangle, and dividing by
		// it would blow up. Either sign passes otherwise.
		if (det > -1e-8f && det < 1e-8f) {
			continue;
		}
		const float inv = 1.0f / det;
		const axVec3 t = s.start - v0;
		const float u = (t * p) * inv;
		if (u < 0.0f || u > 1.0f) {
			continue;
		}
		const axVec3 q = t.Cross(e1);
		const float v = (dir * q) * inv;
		// u and v are the weights of the second and third corner. The first has 1 - u - v, so a
		// sum above 1 lies beyond the far edge.
		if (v < 0.0f || u + v > 1.0f) {
			continue;
		}
		const float f = (e2 * q) * inv;
		// Starting from best = 1, this keeps the nearest crossing; one exactly at the segment's
		// end does not count.
		if (f >= 0.0f && f < best) {
			best = f;
		}
	}
	return best;
}

// What a side's traces found over every segment once: how many hit and the
// sum of their fractions under its benchmark's name, and how many hit alone
// under that name and " hits".
template <class Trace> void RecordTraces(const std::string &benchmark, bool hits, Trace &&trace) {
	double hit = 0.0;
	double fractions = 0.0;
	for (const segment_t &s : Segments(hits)) {
		const float fraction = trace(s);
		hit += fraction < 1.0f;
		fractions += fraction;
	}
	axBenchRecordNumbers(benchmark, {hit, fractions});
	axBenchRecordNumbers(benchmark + " hits", {hit});
}

void TraceLocal(benchmark::State &state, bool hits) {
	srfTriangles_t *tri = Mesh();
	const std::vector<segment_t> segments = Segments(hits);
	const float radius = static_cast<float>(state.range(0));
	size_t i = 0;
	for (auto _ : state) {
		const segment_t &s = segments[i++ % segments.size()];
		benchmark::DoNotOptimize(R_TraceLocalTriangles(s.start, s.end, radius, tri).fraction);
	}
	// The name has to equal the registered one with its argument, such as "BM_TraceLocalHits/5",
	// because SceneEffectRatios looks it up by that text.
	RecordTraces(std::string(hits ? "BM_TraceLocalHits/" : "BM_TraceLocalMisses/") + std::to_string(state.range(0)),
		hits, [&](const segment_t &s) { return R_TraceLocalTriangles(s.start, s.end, radius, tri).fraction; });
	state.SetItemsProcessed(state.iterations());
}

void BM_TraceLocalHits(benchmark::State &state) {
	TraceLocal(state, true);
}
BENCHMARK(BM_TraceLocalHits)->Arg(0)->Arg(5);

void BM_TraceLocalMisses(benchmark::State &state) {
	TraceLocal(state, false);
}
BENCHMARK(BM_TraceLocalMisses)->Arg(0)->Arg(5);

void MollerTrumboreLoop(benchmark::State &state, bool hits) {
	const srfTriangles_t *tri = Mesh();
	const std::vector<segment_t> segments = Segments(hits);
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(MollerTrumbore(tri, segments[i++ % segments.size()]));
	}
	RecordTraces(hits ? "BM_MollerTrumboreHits" : "BM_MollerTrumboreMisses", hits,
		[&](const segment_t &s) { return MollerTrumbore(tri, s); });
	state.SetItemsProcessed(state.iterations());
}

void BM_MollerTrumboreHits(benchmark::State &state) {
	MollerTrumboreLoop(state, true);
}
BENCHMARK(BM_MollerTrumboreHits);

void BM_MollerTrumboreMisses(benchmark::State &state) {
	MollerTrumboreLoop(state, false);
}
BENCHMARK(BM_MollerTrumboreMisses);

// Embree's scene of the same triangles.
struct embreeScene_t {
	RTCDevice device;
	RTCScene scene;
};

embreeScene_t BuildEmbree(const srfTriangles_t *tri) {
	embreeScene_t e;
	// One thread keeps Embree's work single-threaded, like the loops it is compared with.
	e.device = rtcNewDevice("threads=1");
	e.scene = rtcNewScene(e.device);
	RTCGeometry geometry = rtcNewGeometry(e.device, RTC_GEOMETRY_TYPE_TRIANGLE);
	// Embree allocates and owns this buffer. The positions are copied out of the larger axDrawVert
	// into tightly packed triples, and must be written before the geometry is committed.
	auto *v = static_cast<float *>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
		3 * sizeof(float), static_cast<size_t>(tri->numVerts)));
	for (int i = 0; i < tri->numVerts; i++) {
		std::memcpy(v + 3 * i, tri->verts[i].xyz.ToFloatPtr(), 3 * sizeof(float));
	}
	auto *index = static_cast<unsigned *>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0,
		RTC_FORMAT_UINT3, 3 * sizeof(unsigned), static_cast<size_t>(tri->numIndexes / 3)));
	for (int i = 0; i < tri->numIndexes; i++) {
		index[i] = static_cast<unsigned>(tri->indexes[i]);
	}
	rtcCommitGeometry(geometry);
	rtcAttachGeometry(e.scene, geometry);
	// The scene holds its own reference after the attach, so this drops only the local one and the
	// geometry lives on until the scene is released.
	rtcReleaseGeometry(geometry);
	// The acceleration structure is built here, so the geometry must be committed and attached
	// before it and no ray may be traced earlier.
	rtcCommitScene(e.scene);
	return e;
}

void ReleaseEmbree(embreeScene_t &e) {
	rtcReleaseScene(e.scene);
	rtcReleaseDevice(e.device);
}

void BM_EmbreeBuild(benchmark::State &state) {
	const srfTriangles_t *tri = Mesh();
	for (auto _ : state) {
		// The device, the copying of the vertices and the release are timed along with the build
		// itself.
		embreeScene_t e = BuildEmbree(tri);
		ReleaseEmbree(e);
	}
}
BENCHMARK(BM_EmbreeBuild);

void EmbreeIntersect(benchmark::State &state, bool hits) {
	embreeScene_t e = BuildEmbree(Mesh());
	const std::vector<segment_t> segments = Segments(hits);
	RTCIntersectContext context;
	rtcInitIntersectContext(&context);
	auto intersect = [&](const segment_t &s) {
		RTCRayHit rh;
		rh.ray.org_x = s.start.x, rh.ray.org_y = s.start.y, rh.ray.org_z = s.start.z;
		// The direction is not normalised, so with tfar = 1 the ray ends exactly at the segment's
		// end. On a hit Embree lowers tfar to the distance, which is then the same fraction the
		// other traces return; on a miss it stays 1.
		rh.ray.dir_x = s.end.x - s.start.x, rh.ray.dir_y = s.end.y - s.start.y, rh.ray.dir_z = s.end.z - s.start.z;
		rh.ray.tnear = 0.0f;
		rh.ray.tfar = 1.0f;
		rh.ray.mask = ~0u;
		rh.ray.flags = 0;
		rh.ray.time = 0.0f;
		// Embree expects this to be reset before each query, since it is written only on a hit.
		rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
		rtcIntersect1(e.scene, &context, &rh);
		return rh.ray.tfar;
	};
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(intersect(segments[i++ % segments.size()]));
	}
	RecordTraces(hits ? "BM_EmbreeIntersectHits" : "BM_EmbreeIntersectMisses", hits, intersect);
	// Released only after RecordTraces, which still calls the lambda that uses the scene.
	ReleaseEmbree(e);
	state.SetItemsProcessed(state.iterations());
}

void BM_EmbreeIntersectHits(benchmark::State &state) {
	EmbreeIntersect(state, true);
}
BENCHMARK(BM_EmbreeIntersectHits);

void BM_EmbreeIntersectMisses(benchmark::State &state) {
	EmbreeIntersect(state, false);
}
BENCHMARK(BM_EmbreeIntersectMisses);

// A 1,000-triangle floor patch as its own model, for the decals.
axRenderModel *DecalFloor() {
	static axRenderModel *model;
	if (model != nullptr) {
		return model;
	}
	model = renderModelManager->AllocModel();
	model->InitEmpty("models/benchFloor");
	srfTriangles_t *tri = model->AllocSurfaceTriangles(26 * 21, 25 * 20 * 6);
	for (int r = 0; r <= 20; r++) {
		for (int c = 0; c <= 25; c++) {
			axDrawVert &v = tri->verts[r * 26 + c];
			std::memset(static_cast<void *>(&v), 0, sizeof(v));
			v.xyz.Set(c * 8.0f, r * 8.0f, 0.0f);
		}
	}
	for (int r = 0; r < 20; r++) {
		for (int c = 0; c < 25; c++) {
			const int a = r * 26 + c;
			const int quad[6] = {a, a + 26, a + 27, a, a + 27, a + 1};
			for (int k : quad) {
				// The index count doubles as the write position, so it has to start at 0; it ends
				// at 3,000.
				tri->indexes[tri->numIndexes++] = k;
			}
		}
	}
	tri->numVerts = 26 * 21;
	R_BoundTriSurf(tri);
	R_DeriveFacePlanes(tri);
	model->AddSurface({0, declManager->FindMaterial("textures/floor"), tri});
	renderModelManager->AddModel(model);
	return model;
}

// The mark is a 32 by 32 square centred on (96, 76). Its winding lies 8 below the floor and the
// projection point 16 above, so the floor falls between them. The y edges at 60 and 92 pass
// through the middle of grid rows of 8, so triangles there are really cut.
decalProjection_t FloorMark() {
	axFixedWinding w;
	w.AddPoint(axVec5(80, 60, -8, 0, 0));
	w.AddPoint(axVec5(80, 92, -8, 0, 1));
	w.AddPoint(axVec5(112, 92, -8, 1, 1));
	w.AddPoint(axVec5(112, 60, -8, 1, 0));
	decalProjection_t info;
	axRenderModelDecal::CreateProjectionInfo(info, w, axVec3(96, 76, 16), true, 0,
		declManager->FindMaterial("textures/floor"), 0);
	return info;
}

void BM_DecalProjection(benchmark::State &state) {
	const axRenderModel *model = DecalFloor();
	const decalProjection_t info = FloorMark();
	int triangles = 0;
	for (auto _ : state) {
		axRenderModelDecal *decal = axRenderModelDecal::Alloc();
		decal->ProjectOntoModel(model, info);
		benchmark::DoNotOptimize(decal->Triangles().numIndexes);
		// Reset in each pass, so the recorded count is that of one projection and not a running
		// total.
		triangles = 0;
		while (decal != nullptr) {
			triangles += decal->Triangles().numIndexes / 3;
			// The next decal is read before the current one is freed; afterwards its link can no
			// longer be used.
			axRenderModelDecal *next = decal->Next();
			axRenderModelDecal::Free(decal);
			decal = next;
		}
	}
	axBenchRecord("BM_DecalProjection", std::to_string(triangles) + " triangles");
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecalProjection);

// Every triangle cut by the six planes, none skipped.
void BM_DecalClipEveryTriangle(benchmark::State &state) {
	const srfTriangles_t *tri = DecalFloor()->Surface(0)->geometry;
	const decalProjection_t info = FloorMark();
	int triangles = 0;
	for (auto _ : state) {
		int kept = 0;
		triangles = 0;
		for (int i = 0; i < tri->numIndexes; i += 3) {
			axFixedWinding w;
			for (int k = 0; k < 3; k++) {
				w.AddPoint(tri->verts[tri->indexes[i + k]].xyz);
			}
			// Stops as soon as a plane has cut the whole triangle away, so an empty winding is not
			// clipped again.
			for (int p = 0; p < 6 && w.GetNumPoints() > 0; p++) {
				// The planes are negated because clipping keeps the part in front of the plane,
				// while the inside of the mark lies behind its bounding planes.
				w.ClipInPlace(-info.boundingPlanes[p], 0.1f, false);
			}
			kept += w.GetNumPoints();
			// The piece left is fanned into triangles, as the decal's are.
			triangles += w.GetNumPoints() >= 3 ? w.GetNumPoints() - 2 : 0;
		}
		benchmark::DoNotOptimize(kept);
	}
	axBenchRecord("BM_DecalClipEveryTriangle", std::to_string(triangles) + " triangles");
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecalClipEveryTriangle);

// The rooms with 1,000 small boxes standing down the row.
axRenderWorldLocal *TraceWorld() {
	static axRenderWorldLocal *world;
	if (world != nullptr) {
		return world;
	}
	world = new axRenderWorldLocal;
	world->InitFromMap("maps/rooms.map");
	axRenderModel *box = renderModelManager->FindModel("_DEFAULT");
	axRandom random(3);
	for (int i = 0; i < 1000; i++) {
		renderEntity_t ent;
		std::memset(static_cast<void *>(&ent), 0, sizeof(ent));
		ent.hModel = box;
		// Box origins fall between x = -100 and 3900, y = -120 and 120, and z = 16 and 176, all
		// within the row of rooms.
		ent.origin.Set(random.RandomFloat() * 4000.0f - 100.0f, random.RandomFloat() * 240.0f - 120.0f,
			random.RandomFloat() * 160.0f + 16.0f);
		ent.axis.Identity();
		ent.bounds = box->Bounds(nullptr);
		world->AddEntityDef(&ent);
	}
	return world;
}

void BM_WorldTrace(benchmark::State &state) {
	axRenderWorldLocal *world = TraceWorld();
	axRandom random(11);
	std::vector<segment_t> segments;
	for (int i = 0; i < SEGMENTS; i++) {
		// Segments run 200 units along x at height 64. Rooms are 256 long, so a segment crosses at
		// most one plane between rooms.
		const axVec3 start(random.RandomFloat() * 3800.0f, random.RandomFloat() * 200.0f - 100.0f, 64.0f);
		segments.push_back({start, start + axVec3(200.0f, 0, 0)});
	}
	size_t i = 0;
	for (auto _ : state) {
		const segment_t &s = segments[i++ % segments.size()];
		renderTraceResult_t hit;
		benchmark::DoNotOptimize(world->Trace(hit, s.start, s.end, 0.0f, false, false));
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldTrace);

// A 1,000-particle stage, its snapshot refilled view after view.
void BM_ParticleInstantiation(benchmark::State &state) {
	axRenderModel *model = renderModelManager->FindModel("benchPuffs.prt");
	renderEntity_t ent;
	std::memset(static_cast<void *>(&ent), 0, sizeof(ent));
	ent.axis.Identity();
	viewDef_t view = {};
	view.renderView.viewAxis.Identity();
	// The first snapshot is made before counting starts, so the cost of building it is left out of
	// the allocations per view.
	axRenderModel *snapshot = model->InstantiateDynamicModel(&ent, &view, nullptr);
	int allocs = 0;
	int views = 0;
	{
		// Lives only in this block, so the count covers the loop and is read before the later
		// cleanup.
		const axCountingAllocator counting;
		for (auto _ : state) {
			// Moves the clock on by 16 for each view, so the particles are placed for a new time
			// instead of the same one again.
			view.renderView.time += 16;
			snapshot = model->InstantiateDynamicModel(&ent, &view, snapshot);
			benchmark::DoNotOptimize(snapshot->Surface(0)->geometry->numVerts);
			views++;
		}
		allocs = counting.Allocs();
	}
	delete snapshot;
	state.counters["allocs/view"] = views > 0 ? static_cast<double>(allocs) / views : 0.0;
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParticleInstantiation);

}  // namespace

// Outside the unnamed namespace because Stop in renderer_scene.cpp calls it. TraceWorld builds the
// world if no benchmark has done so, so this must come before the managers and map files go, and
// it must be the last use of TraceWorld.
void StopSceneEffects() {
	delete TraceWorld();
}

// The static vector gives each call the same object, which main relies on when it takes begin()
// and end() from separate calls.
const std::vector<axBenchRatio> &SceneEffectRatios() {
	static const std::vector<axBenchRatio> ratios = {
		axNearPair("BM_TraceLocalHits/0", "BM_MollerTrumboreHits",
			"the same rays against the same triangles, all hitting: as many hits, fractions alike within 1e-5", 1e-5),
		axNearPair("BM_TraceLocalMisses/0", "BM_MollerTrumboreMisses",
			"the same rays against the same triangles, all missing: none hit", 1e-5),
		axBenchRatio("BM_TraceLocalHits/5", "BM_MollerTrumboreHits",
			"the same rays hitting, ours with triangles widened by 5 (on the wavy sheet a widened neighbour is met "
			"first): as many hits",
			axSameNumbers("BM_TraceLocalHits/5 hits", "BM_MollerTrumboreHits hits", 0.0)),
		axNearPair("BM_TraceLocalMisses/5", "BM_MollerTrumboreMisses",
			"the same rays missing, ours with triangles widened by 5: none hit", 1e-5),
		axNearPair("BM_TraceLocalHits/0", "BM_EmbreeIntersectHits",
			"the same rays against the same triangles, all hitting: as many hits, fractions alike within 1e-5", 1e-5),
		axNearPair("BM_TraceLocalMisses/0", "BM_EmbreeIntersectMisses",
			"the same rays against the same triangles, all missing: none hit", 1e-5),
		axRecordedPair("BM_DecalProjection", "BM_DecalClipEveryTriangle",
			"the same decal cut from the same triangles by its six planes: the same triangles left"),
	};
	return ratios;
}
