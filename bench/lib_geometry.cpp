// The base library geometry against the obvious alternatives, side by side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchRatios.h"
#include "lib/core/Lib.h"
#include "lib/geometry/Curve_CatmullRomSpline.h"
#include "lib/geometry/Frustum.h"
#include "lib/geometry/Surface_Patch.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Angles.h"
#include "lib/math/Random.h"

namespace {

// A 16-sided polygon in z = 0 and planes that cut it at varied angles and offsets.
void Polygon16(axWinding &w) {
	for (int i = 0; i < 16; i++) {
		// The negative angle winds the points clockwise seen from +z: i = 4 gives (0, -100) and i
		// = 8 gives (-100, 0).
		const float a = -axMath::TWO_PI * static_cast<float>(i) / 16.0f;
		// Texture coordinates are the position divided by 100, so they are linear across the
		// polygon and a cut point must interpolate them as it does x and y.
		w.AddPoint(axVec5(std::cos(a) * 100, std::sin(a) * 100, 0, std::cos(a), std::sin(a)));
	}
}

// The same polygon as a plain point list.
std::vector<axVec5> Polygon16Points() {
	axWinding polygon;
	Polygon16(polygon);
	std::vector<axVec5> points;
	for (int i = 0; i < polygon.GetNumPoints(); i++) {
		points.push_back(polygon[i]);
	}
	return points;
}

// The fixed seed gives the same 64 planes on every call, which the comparisons rest on: both sides
// of a pair call this for themselves.
std::vector<axPlane> CuttingPlanes() {
	std::vector<axPlane> planes;
	axRandom random(7);
	for (int i = 0; i < 64; i++) {
		axVec3 n(random.CRandomFloat(), random.CRandomFloat(), 0.1f * random.CRandomFloat());
		// With a unit normal, plane distances are in the polygon's own units, so the clip epsilon
		// of 0.1 means the same for every plane.
		n.Normalize();
		planes.push_back(axPlane(n, random.CRandomFloat() * 60));
	}
	return planes;
}

// The textbook clip of a point list, into a new list.
void VectorClip(const std::vector<axVec5> &in, const axPlane &plane, float epsilon, std::vector<axVec5> &out) {
	// Clearing keeps the capacity, so a caller that reuses its list stops paying for allocations
	// once it has grown enough.
	out.clear();
	const size_t n = in.size();
	for (size_t i = 0; i < n; i++) {
		const axVec5 &a = in[i];
		// The modulo closes the polygon: after the last point, i = 15, comes point 0. An empty
		// input skips the loop and leaves out empty.
		const axVec5 &b = in[(i + 1) % n];
		const float da = plane.Distance(a.ToVec3());
		const float db = plane.Distance(b.ToVec3());
		// Points within epsilon of the plane count as kept, so clipping by the plane and by its
		// negation puts such a point on both sides.
		if (da >= -epsilon) {
			out.push_back(a);
		}
		// A cut point is added just where the ends lie beyond epsilon on opposite sides. An end on
		// the plane was already kept as itself, so cutting there too would double it; the gap also
		// keeps da - db away from zero.
		if ((da > epsilon && db < -epsilon) || (da < -epsilon && db > epsilon)) {
			// With da = 30 and db = -10, t is 30 / 40 = 0.75: the cut lies three quarters of the
			// way from a to b.
			const float t = da / (da - db);
			axVec5 mid;
			for (int k = 0; k < 5; k++) {
				mid[k] = a[k] + t * (b[k] - a[k]);
			}
			out.push_back(mid);
		}
	}
}

// What a pass of clips or splits left over all the planes: the points, and
// their x and y summed.
struct pieces_t {
	// Sums do not depend on which point a polygon starts with, so two clippers may list the same
	// points in a different order and still agree within the tolerance.
	double points = 0, x = 0, y = 0;
	void Add(const axVec5 &p) {
		points++;
		x += p[0];
		y += p[1];
	}
	void Record(const char *benchmark) const { axBenchRecordNumbers(benchmark, {points, x, y}); }
};

void BM_WindingClipInPlace(benchmark::State &state) {
	axFixedWinding base;
	Polygon16(base);
	const std::vector<axPlane> planes = CuttingPlanes();
	for (auto _ : state) {
		for (const axPlane &plane : planes) {
			// Clipping alters the winding, so each plane needs a fresh copy of the base. The copy
			// is part of the measured time.
			axFixedWinding w = base;
			benchmark::DoNotOptimize(w.ClipInPlace(plane, 0.1f, false));
		}
	}
	// The results are gathered in a second pass after the timed loop, so the adding up does not
	// count towards the measurement.
	pieces_t left;
	for (const axPlane &plane : planes) {
		axFixedWinding w = base;
		w.ClipInPlace(plane, 0.1f, false);
		for (int i = 0; i < w.GetNumPoints(); i++) {
			left.Add(w[i]);
		}
	}
	left.Record("BM_WindingClipInPlace");
	// An item is one clip by one plane, 64 per iteration, in the vector version as well, so their
	// rates compare directly.
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(planes.size()));
}
BENCHMARK(BM_WindingClipInPlace);

void BM_WindingClipVector(benchmark::State &state) {
	const std::vector<axVec5> base = Polygon16Points();
	const std::vector<axPlane> planes = CuttingPlanes();
	// Declared outside the loop so that its storage is reused; VectorClip empties it before each
	// clip.
	std::vector<axVec5> out;
	for (auto _ : state) {
		for (const axPlane &plane : planes) {
			VectorClip(base, plane, 0.1f, out);
			benchmark::DoNotOptimize(out.data());
		}
	}
	pieces_t left;
	for (const axPlane &plane : planes) {
		VectorClip(base, plane, 0.1f, out);
		for (const axVec5 &p : out) {
			left.Add(p);
		}
	}
	left.Record("BM_WindingClipVector");
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(planes.size()));
}
BENCHMARK(BM_WindingClipVector);

void BM_WindingSplit(benchmark::State &state) {
	axWinding base;
	Polygon16(base);
	const std::vector<axPlane> planes = CuttingPlanes();
	for (auto _ : state) {
		for (const axPlane &plane : planes) {
			axWinding *front, *back;
			base.Split(plane, 0.1f, &front, &back);
			benchmark::DoNotOptimize(front);
			// The caller owns both windings from the split, so their release belongs to the timed
			// work. Deleting a null side does nothing.
			delete front;
			delete back;
		}
	}
	pieces_t sides;
	for (const axPlane &plane : planes) {
		axWinding *front, *back;
		base.Split(plane, 0.1f, &front, &back);
		for (const axWinding *w : {front, back}) {
			// The null test sits in the loop condition, so a side that does not exist adds no
			// points.
			for (int i = 0; w != nullptr && i < w->GetNumPoints(); i++) {
				sides.Add((*w)[i]);
			}
		}
		delete front;
		delete back;
	}
	sides.Record("BM_WindingSplit");
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(planes.size()));
}
BENCHMARK(BM_WindingSplit);

// Both sides as new lists, as a split must hand them out.
void BM_WindingSplitVector(benchmark::State &state) {
	const std::vector<axVec5> base = Polygon16Points();
	const std::vector<axPlane> planes = CuttingPlanes();
	for (auto _ : state) {
		for (const axPlane &plane : planes) {
			// New lists for every plane, on purpose: reusing them would spare this side the
			// allocations that a split handing out its results has to make.
			std::vector<axVec5> *front = new std::vector<axVec5>;
			std::vector<axVec5> *back = new std::vector<axVec5>;
			VectorClip(base, plane, 0.1f, *front);
			// The negated plane keeps the back side. Both distances change sign, so t stays the
			// same: -30 / (-30 - 10) is again 0.75, and the two sides share their cut points.
			VectorClip(base, -plane, 0.1f, *back);
			benchmark::DoNotOptimize(front->data());
			delete front;
			delete back;
		}
	}
	pieces_t sides;
	std::vector<axVec5> side;
	for (const axPlane &plane : planes) {
		for (const axPlane &facing : {plane, -plane}) {
			VectorClip(base, facing, 0.1f, side);
			for (const axVec5 &p : side) {
				sides.Add(p);
			}
		}
	}
	sides.Record("BM_WindingSplitVector");
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(planes.size()));
}
BENCHMARK(BM_WindingSplitVector);

axFrustum ViewFrustum() {
	axFrustum f;
	f.origin.Set(10, 20, 30);
	f.axis = axAngles(10, 30, 0).ToMat3();
	f.SetSize(4, 2000, 1500, 1000);
	return f;
}

// Bounds and spheres around the view, about half of them outside.
std::vector<axBounds> SceneBounds() {
	std::vector<axBounds> bounds;
	// A fixed seed again: the boxes, and the spheres made from them, are the same for both sides
	// of a culling pair.
	axRandom random(3);
	for (int i = 0; i < 1024; i++) {
		const axVec3 c(random.CRandomFloat() * 2500, random.CRandomFloat() * 2500, random.CRandomFloat() * 1000);
		// These are half sizes: a random value of 0.5 gives 60, a box 120 across. The added 10
		// keeps a box from shrinking to a point at zero.
		const axVec3 e(10 + random.RandomFloat() * 100, 10 + random.RandomFloat() * 100, 10 + random.RandomFloat() * 100);
		bounds.push_back(axBounds(c - e, c + e));
	}
	return bounds;
}

std::vector<axSphere> SceneSpheres() {
	std::vector<axSphere> spheres;
	for (const axBounds &b : SceneBounds()) {
		spheres.push_back(axSphere(b.GetCenter(), b.GetRadius(b.GetCenter())));
	}
	return spheres;
}

// The six planes in world space, normals out of the volume.
std::vector<axPlane> WorldPlanes(const axFrustum &f) {
	axPlane planes[6];
	f.ToPlanes(planes);
	std::vector<axPlane> world(planes, planes + 6);
	// Planes 0 and 1 are the near and far ends, so each is fitted through the point on the view
	// axis at its distance.
	world[0].FitThroughPoint(f.origin + f.axis[0] * f.dNear);
	world[1].FitThroughPoint(f.origin + f.axis[0] * f.dFar);
	for (int i = 2; i < 6; i++) {
		// The four side planes meet at the frustum's origin, so that one point fixes the offset of
		// them all.
		world[i].FitThroughPoint(f.origin);
	}
	return world;
}

// Counts the volumes the test culls, over and over.
template <class T, class Test>
void RunCulls(benchmark::State &state, const char *benchmark, const std::vector<T> &volumes, Test culled) {
	int count = 0;
	for (auto _ : state) {
		// Reset on every pass, so the count recorded after the loop is that of one pass, however
		// many iterations the library chose to run.
		count = 0;
		for (const T &v : volumes) {
			count += culled(v);
		}
		benchmark::DoNotOptimize(count);
	}
	axBenchRecord(benchmark, std::to_string(count) + " culled");
	state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(volumes.size()));
}

void BM_FrustumCullBounds(benchmark::State &state) {
	const axFrustum f = ViewFrustum();
	// The temporary list lives until RunCulls returns, so passing it by reference is enough, and
	// building it stays outside the timed loop.
	RunCulls(state, "BM_FrustumCullBounds", SceneBounds(), [&](const axBounds &b) { return f.CullBounds(b); });
}
BENCHMARK(BM_FrustumCullBounds);

// Bounds against six normalised world planes, each with the bounds' own plane test.
void BM_FrustumCullBoundsPlanes(benchmark::State &state) {
	const std::vector<axPlane> planes = WorldPlanes(ViewFrustum());
	RunCulls(state, "BM_FrustumCullBoundsPlanes", SceneBounds(), [&](const axBounds &b) {
		for (const axPlane &p : planes) {
			// Normals point out of the volume, so a box wholly in front of one plane is outside
			// and the rest need no test. A box outside near a corner, yet not wholly in front of a
			// single plane, is not culled.
			if (b.PlaneSide(p, 0.0f) == axPlane::SIDE_FRONT) {
				return true;
			}
		}
		return false;
	});
}
BENCHMARK(BM_FrustumCullBoundsPlanes);

void BM_FrustumCullSphere(benchmark::State &state) {
	const axFrustum f = ViewFrustum();
	RunCulls(state, "BM_FrustumCullSphere", SceneSpheres(), [&](const axSphere &s) { return f.CullSphere(s); });
}
BENCHMARK(BM_FrustumCullSphere);

void BM_FrustumCullSpherePlanes(benchmark::State &state) {
	const std::vector<axPlane> planes = WorldPlanes(ViewFrustum());
	RunCulls(state, "BM_FrustumCullSpherePlanes", SceneSpheres(), [&](const axSphere &s) {
		for (const axPlane &p : planes) {
			// The distance is positive outside. With a radius of 50, a centre 60 out is culled,
			// while one 40 out still reaches through the plane and stays.
			if (p.Distance(s.origin) > s.radius) {
				return true;
			}
		}
		return false;
	});
}
BENCHMARK(BM_FrustumCullSpherePlanes);

// A 9 x 9 control grid (16 blocks) of rolling hills.
axSurface_Patch Hills() {
	axSurface_Patch patch(9, 9);
	patch.SetSize(9, 9);
	for (int j = 0; j < 9; j++) {
		for (int i = 0; i < 9; i++) {
			// Row-major with a stride of 9, the patch width; the Bernstein version reads the
			// control points by the same formula.
			axDrawVert &v = patch[j * 9 + i];
			v.xyz.Set(i * 64.0f, j * 64.0f, 40.0f * std::sin(i * 0.9f) * std::cos(j * 0.7f));
			v.st.Set(i / 8.0f, j / 8.0f);
			v.normal.Set(0, 0, 1);
		}
	}
	return patch;
}

// A subdivision's vertices: how many, and the box they span.
void RecordSurface(const char *benchmark, const axDrawVert *verts, int numVerts) {
	axBounds bounds;
	// The box has to start out empty, or the first point would be merged with whatever it held
	// before.
	bounds.Clear();
	for (int i = 0; i < numVerts; i++) {
		bounds.AddPoint(verts[i].xyz);
	}
	// Recorded with the vertex count for the pair that must produce the same grid.
	axBenchRecordNumbers(benchmark, {static_cast<double>(numVerts), bounds[0].x, bounds[0].y, bounds[0].z, bounds[1].x,
										bounds[1].y, bounds[1].z});
	// The box again without the count, under its own name: the adaptive subdivision may choose a
	// different number of vertices, so it is compared by extent alone.
	axBenchRecordNumbers(std::string(benchmark) + " box",
		{bounds[0].x, bounds[0].y, bounds[0].z, bounds[1].x, bounds[1].y, bounds[1].z});
}

void BM_PatchSubdivideExplicit(benchmark::State &state) {
	const axSurface_Patch hills = Hills();
	for (auto _ : state) {
		// Subdividing replaces the control grid, so every iteration starts from a copy, whose cost
		// is measured too.
		axSurface_Patch patch = hills;
		patch.SubdivideExplicit(8, 8, false);
		benchmark::DoNotOptimize(patch.GetNumIndexes());
	}
	axSurface_Patch patch = hills;
	patch.SubdivideExplicit(8, 8, false);
	RecordSurface("BM_PatchSubdivideExplicit", &patch[0], patch.GetNumVertices());
	// Items are the 9 x 9 = 81 input points rather than the vertices produced, so the three
	// subdivisions can be compared by rate.
	state.SetItemsProcessed(state.iterations() * 81);
	state.SetLabel("control points");
}
BENCHMARK(BM_PatchSubdivideExplicit);

void BM_PatchSubdivideAdaptive(benchmark::State &state) {
	const axSurface_Patch hills = Hills();
	for (auto _ : state) {
		axSurface_Patch patch = hills;
		patch.Subdivide(1.0f, 1.0f, 0.0f, false);
		benchmark::DoNotOptimize(patch.GetNumIndexes());
	}
	axSurface_Patch patch = hills;
	patch.Subdivide(1.0f, 1.0f, 0.0f, false);
	RecordSurface("BM_PatchSubdivideAdaptive", &patch[0], patch.GetNumVertices());
	state.SetItemsProcessed(state.iterations() * 81);
	state.SetLabel("control points");
}
BENCHMARK(BM_PatchSubdivideAdaptive);

// The same samples by the Bernstein form, straight into an array with its
// triangle list (no edges).
void BM_PatchSubdivideBernstein(benchmark::State &state) {
	const axSurface_Patch hills = Hills();
	// Nine control points a side form 4 blocks of 3 that share their border points, and 8 steps
	// per block give 4 * 8 + 1 = 33 samples a side.
	const int sub = 8, blocks = 4, size = sub * blocks + 1;
	std::vector<axDrawVert> out(static_cast<size_t>(size * size));
	std::vector<int> indexes;
	for (auto _ : state) {
		for (int bj = 0; bj < blocks; bj++) {
			for (int bi = 0; bi < blocks; bi++) {
				for (int j = 0; j <= sub; j++) {
					const float v = static_cast<float>(j) / sub;
					// Quadratic weights that sum to 1: v = 0.25 gives 0.5625, 0.375 and 0.0625. At
					// v = 0 or 1 a single control point has all the weight.
					const float bv[3] = { (1 - v) * (1 - v), 2 * v * (1 - v), v * v };
					for (int i = 0; i <= sub; i++) {
						const float u = static_cast<float>(i) / sub;
						const float bu[3] = { (1 - u) * (1 - u), 2 * u * (1 - u), u * u };
						// Blocks overlap by one sample: i = 8 of block 0 and i = 0 of block 1 both
						// land in column 8. Both writes put the same shared control points there,
						// so the order does not matter.
						axDrawVert &o = out[(bj * sub + j) * size + bi * sub + i];
						// The sums below accumulate and the array is reused between iterations, so
						// the vertex has to be zeroed first.
						o = axDrawVert{};
						for (int b = 0; b < 3; b++) {
							for (int a = 0; a < 3; a++) {
								// Block bi starts at control column 2 * bi: block 1 reads columns
								// 2 to 4, the first being the last of block 0.
								const axDrawVert &c = hills[(bj * 2 + b) * 9 + bi * 2 + a];
								const float w = bu[a] * bv[b];
								o.xyz += c.xyz * w;
								o.st += c.st * w;
								o.normal += c.normal * w;
							}
						}
					}
				}
			}
		}
		indexes.clear();
		for (int i = 0; i + 1 < size; i++) {
			for (int j = 0; j + 1 < size; j++) {
				const int c = j * size + i;
				// Two triangles per cell, split along the diagonal from c to c + size + 1: the
				// first cell gives 0, 34, 1 and 0, 33, 34.
				indexes.insert(indexes.end(), { c, c + size + 1, c + 1, c, c + size, c + size + 1 });
			}
		}
		benchmark::DoNotOptimize(indexes.data());
	}
	RecordSurface("BM_PatchSubdivideBernstein", out.data(), static_cast<int>(out.size()));
	state.SetItemsProcessed(state.iterations() * 81);
	state.SetLabel("control points");
}
BENCHMARK(BM_PatchSubdivideBernstein);


// A path of 16 keys 100 ms apart, sampled a million times across it.
const int CURVE_KEYS = 16;
const int CURVE_SAMPLES = 1000000;

// Both spline versions take their keys from here. Key 4 is about (40, -37.8, 1).
axVec3 CurveKey(int i) {
	return axVec3(static_cast<float>(i) * 10.0f, std::sin(static_cast<float>(i)) * 50.0f, static_cast<float>(i % 3));
}

void BM_CatmullRomValue(benchmark::State &state) {
	axCurve_CatmullRomSpline<axVec3> curve;
	for (int i = 0; i < CURVE_KEYS; i++) {
		curve.AddValue(static_cast<float>(i) * 100.0f, CurveKey(i));
	}
	curve.SetBoundaryType(BOUNDARY_CLAMPED);
	// 1500 ms over a million samples is 0.0015 ms a step. The last sample falls one step short of
	// the final key, so no time lies past the end.
	const float step = static_cast<float>(CURVE_KEYS - 1) * 100.0f / CURVE_SAMPLES;
	for (auto _ : state) {
		axVec3 sum(0, 0, 0);
		for (int i = 0; i < CURVE_SAMPLES; i++) {
			sum += curve.GetCurrentValue(static_cast<float>(i) * step);
		}
		benchmark::DoNotOptimize(sum);
		// The sum is local to the iteration, so it is recorded inside the loop; every pass stores
		// the same numbers, at little cost beside a million samples.
		axBenchRecordNumbers("BM_CatmullRomValue", {sum.x, sum.y, sum.z});
	}
	state.SetItemsProcessed(state.iterations() * CURVE_SAMPLES);
}
BENCHMARK(BM_CatmullRomValue)->Unit(benchmark::kMillisecond);

// The alternative: the same cubic written inline over the key array, its
// span found by division.
void BM_CatmullRomInline(benchmark::State &state) {
	// The keys continued along their end segments, as the spline continues them.
	std::vector<axVec3> keys;
	// One made-up key before the first, K0 - (K1 - K0), gives the first span its left neighbour.
	// It shifts the real keys, so key i sits at keys[i + 1].
	keys.push_back(CurveKey(0) * 2.0f - CurveKey(1));
	for (int i = 0; i < CURVE_KEYS; i++) {
		keys.push_back(CurveKey(i));
	}
	const axVec3 last = CurveKey(CURVE_KEYS - 1);
	const axVec3 beyond = last - CurveKey(CURVE_KEYS - 2);
	keys.push_back(last + beyond);
	// Samples stay below t = 15 and read up to keys[17]; this second extra key covers k = 15,
	// which would read keys[18].
	keys.push_back(last + beyond * 2.0f);
	const float step = static_cast<float>(CURVE_KEYS - 1) * 100.0f / CURVE_SAMPLES;
	for (auto _ : state) {
		axVec3 sum(0, 0, 0);
		for (int i = 0; i < CURVE_SAMPLES; i++) {
			// Milliseconds become key intervals: 250 ms is t = 2.5, so span k = 2 at s = 0.5.
			// Times are not negative, so truncation rounds down as needed.
			const float t = static_cast<float>(i) * step * 0.01f;
			const int k = static_cast<int>(t);
			const float s = t - static_cast<float>(k);
			const float s2 = s * s;
			const float s3 = s2 * s;
			// At s = 0 all the weight is on keys[k + 1], the real key k, so the curve passes
			// through its keys. At s = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625,
			// summing to 1.
			sum += keys[k] * ((-s3 + 2.0f * s2 - s) * 0.5f) + keys[k + 1] * ((3.0f * s3 - 5.0f * s2 + 2.0f) * 0.5f) +
				   keys[k + 2] * ((-3.0f * s3 + 4.0f * s2 + s) * 0.5f) + keys[k + 3] * ((s3 - s2) * 0.5f);
		}
		benchmark::DoNotOptimize(sum);
		axBenchRecordNumbers("BM_CatmullRomInline", {sum.x, sum.y, sum.z});
	}
	state.SetItemsProcessed(state.iterations() * CURVE_SAMPLES);
}
BENCHMARK(BM_CatmullRomInline)->Unit(benchmark::kMillisecond);

}

// The pairs are tied to the benchmarks by plain strings, so renaming one means changing its
// recorded name and its entry here together.
int main(int argc, char **argv) {
	return axRunBenchmarks(argc, argv,
		{
			axNearPair("BM_WindingClipInPlace", "BM_WindingClipVector",
				"clip the same windings by the same planes: as many points left, alike within 1e-5", 1e-5),
			axNearPair("BM_WindingSplit", "BM_WindingSplitVector",
				"split the same windings by the same planes: as many points on the sides, alike within 1e-5", 1e-5),
			axRecordedPair("BM_FrustumCullBounds", "BM_FrustumCullBoundsPlanes",
				"cull the same boxes against the same frustum, as many culled"),
			axRecordedPair("BM_FrustumCullSphere", "BM_FrustumCullSpherePlanes",
				"cull the same spheres against the same frustum, as many culled"),
			axNearPair("BM_PatchSubdivideExplicit", "BM_PatchSubdivideBernstein",
				"subdivide the same patch to the same grid: as many vertices over the same box within 1e-5", 1e-5),
			axBenchRatio("BM_PatchSubdivideAdaptive", "BM_PatchSubdivideBernstein",
				"subdivide the same patch, adaptively against a fixed grid: the same box within the allowed error of 1",
				axSameNumbers("BM_PatchSubdivideAdaptive box", "BM_PatchSubdivideBernstein box", 1.0 / 40.0)),
			axNearPair("BM_CatmullRomValue", "BM_CatmullRomInline",
				"the same spline's values at the same times, summed alike within 1e-4", 1e-4),
		});
}
