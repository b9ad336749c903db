// The interior edges of an island: every pair of its vertices, shortest
// first (equal lengths in island order), joined where no edge of the island
// keeps it out. The pairs come in bands of length from a grid of the
// vertices, and the edges that may keep a pair out from a grid of the
// edges, so that a large open area costs neither a table of every pair nor
// a test of every pair against every edge; the edges added and their order
// are those of that whole table tested against every edge.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "tools/dmap/DmapOptimize.h"

namespace {

struct optPair_t {
	float length;
	int a; // island order, a < b
	int b;
};

bool PairBefore(const optPair_t &x, const optPair_t &y) {
	if (x.length != y.length) {
		return x.length < y.length;
	}
	return x.a != y.a ? x.a < y.a : x.b < y.b;
}

// The most the float orientation tests can be off for points within the
// island's bounds: each of (B - A) x (P - A) and its two rotations is
// within 32 u K^2 of the true value, K the largest coordinate and u the
// float unit round-off; twice that is kept as the margin.
double OrientationError(double largestCoordinate) {
	return 64.0 * std::ldexp(1.0, -24) * largestCoordinate * largestCoordinate;
}

// A uniform grid over the island's vertices: each cell holds the vertices in
// it (in island order) and every edge that passes through it.
class optInteriorGrid {
public:
	explicit optInteriorGrid(optIsland_t *island);

	int Added() const { return added; }
	int NumVerts() const { return static_cast<int>(verts.size()); }
	// Every pair, shortest first, added where nothing keeps it out.
	void AddPairs();

private:
	struct link_t {
		const optEdge_t *edge;
		int next;
	};

	optIsland_t *island;
	std::vector<optVertex_t *> verts;
	double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
	double cell = 1.0;
	double slack = 0.0;
	double error = 0.0;
	int columns = 1, rows = 1;
	std::vector<int> cellStart; // the vertices of cell c: cellVerts[cellStart[c] .. cellStart[c + 1])
	std::vector<int> cellVerts;
	std::vector<int> edgeHead;  // the first link of each cell's edges, -1 for none
	std::vector<link_t> links;
	std::vector<uint64_t> edgeVisit; // by edge table index: the query that last tested it
	uint64_t query = 0;
	std::vector<const optEdge_t *> lastBlocker; // by vertex: the edge that last kept a pair out
	int added = 0;

	int Column(double x) const { return Clamp(std::floor((x - minX) / cell), columns); }
	int Row(double y) const { return Clamp(std::floor((y - minY) / cell), rows); }
	// Also a coordinate that is not a number lands in the first cell.
	static int Clamp(double c, int count) { return !(c > 0.0) ? 0 : c > count - 1 ? count - 1 : static_cast<int>(c); }

	template <typename Visit>
	bool WalkCells(double ax, double ay, double bx, double by, double halfWidth, Visit &&visit) const;
	void LinkEdge(const optEdge_t *e);
	bool BlockedIn(int c, const optVertex_t *a, const optVertex_t *b, int from, int to);
	bool BlockedNear(int from, int to);
	bool Blocked(int from, int to);
	void CollectBand(float lo, float hi, bool last, std::vector<optPair_t> &band);
};

optInteriorGrid::optInteriorGrid(optIsland_t *island_) : island(island_) {
	for (optVertex_t *v = island->verts; v != nullptr; v = v->islandLink) {
		if (v->edges != nullptr) {
			verts.push_back(v);
		}
	}
	if (verts.size() < 2) {
		return;
	}
	minX = maxX = verts[0]->pv.x;
	minY = maxY = verts[0]->pv.y;
	for (const optVertex_t *v : verts) {
		minX = std::min(minX, static_cast<double>(v->pv.x));
		maxX = std::max(maxX, static_cast<double>(v->pv.x));
		minY = std::min(minY, static_cast<double>(v->pv.y));
		maxY = std::max(maxY, static_cast<double>(v->pv.y));
	}
	error = OrientationError(
		std::max(std::max(std::fabs(minX), std::fabs(maxX)), std::max(std::fabs(minY), std::fabs(maxY))));
	// About four vertices a cell, at most 1024 cells a side.
	double width = maxX - minX;
	double height = maxY - minY;
	cell = std::sqrt(std::max(width * height, 0.0) / static_cast<double>(verts.size())) * 2.0;
	cell = std::max(cell, std::max(width, height) / 1023.0);
	if (!(cell > 0.0) || !std::isfinite(cell)) {
		cell = 1.0;
		width = height = 0.0;
	}
	slack = cell * 1e-3;
	columns = static_cast<int>(width / cell) + 1;
	rows = static_cast<int>(height / cell) + 1;
	const int cells = columns * rows;

	cellStart.assign(static_cast<size_t>(cells) + 1, 0);
	std::vector<int> cellOf(verts.size());
	for (size_t i = 0; i < verts.size(); i++) {
		cellOf[i] = Row(verts[i]->pv.y) * columns + Column(verts[i]->pv.x);
		cellStart[static_cast<size_t>(cellOf[i]) + 1]++;
	}
	for (int c = 0; c < cells; c++) {
		cellStart[static_cast<size_t>(c) + 1] += cellStart[static_cast<size_t>(c)];
	}
	cellVerts.resize(verts.size());
	std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
	for (size_t i = 0; i < verts.size(); i++) {
		cellVerts[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] = static_cast<int>(i);
	}

	edgeHead.assign(static_cast<size_t>(cells), -1);
	lastBlocker.assign(verts.size(), nullptr);
	for (const optEdge_t *e = island->edges; e != nullptr; e = e->islandLink) {
		LinkEdge(e);
	}
}

// Calls visit (cell index) for every cell that meets the points within
// halfWidth (in x and in y) of the segment, column by column (or row by row
// when the segment is steep) from A towards B; stops when visit answers
// true and answers the same. The cells are grown by a sliver, so that a
// point on a cell's border is found in both.
template <typename Visit>
bool optInteriorGrid::WalkCells(double ax, double ay, double bx, double by, double halfWidth, Visit &&visit) const {
	const bool alongX = std::fabs(bx - ax) >= std::fabs(by - ay);
	// u runs along the major axis, v across it.
	const double ua = alongX ? ax : ay, va = alongX ? ay : ax;
	const double ub = alongX ? bx : by, vb = alongX ? by : bx;
	const double uMin = alongX ? minX : minY, vMin = alongX ? minY : minX;
	const int uCount = alongX ? columns : rows, vCount = alongX ? rows : columns;
	const double w = halfWidth + slack;
	const double lo = std::min(ua, ub), hi = std::max(ua, ub);
	const int first = Clamp(std::floor((lo - w - uMin) / cell), uCount);
	const int last = Clamp(std::floor((hi + w - uMin) / cell), uCount);
	const int step = ua <= ub ? 1 : -1;
	auto vAt = [&](double u) { return hi > lo ? va + (u - ua) * (vb - va) / (ub - ua) : va; };
	for (int c = step > 0 ? first : last;; c += step) {
		const double cellLo = uMin + c * cell;
		const double from = std::min(std::max(cellLo - w, lo), hi);
		const double to = std::max(std::min(cellLo + cell + w, hi), lo);
		const double v0 = vAt(from), v1 = vAt(to);
		const int r0 = Clamp(std::floor((std::min(v0, v1) - w - vMin) / cell), vCount);
		const int r1 = Clamp(std::floor((std::max(v0, v1) + w - vMin) / cell), vCount);
		for (int r = r0; r <= r1; r++) {
			if (visit(alongX ? r * columns + c : c * columns + r)) {
				return true;
			}
		}
		if (c == (step > 0 ? last : first)) {
			return false;
		}
	}
}

void optInteriorGrid::LinkEdge(const optEdge_t *e) {
	if (edgeVisit.size() < static_cast<size_t>(numOptEdges)) {
		edgeVisit.resize(static_cast<size_t>(numOptEdges), 0);
	}
	WalkCells(e->vertA->pv.x, e->vertA->pv.y, e->vertB->pv.x, e->vertB->pv.y, 0.0, [this, e](int c) {
		links.push_back({e, edgeHead[static_cast<size_t>(c)]});
		edgeHead[static_cast<size_t>(c)] = static_cast<int>(links.size()) - 1;
		return false;
	});
}

bool optInteriorGrid::BlockedIn(int c, const optVertex_t *a, const optVertex_t *b, int from, int to) {
	for (int l = edgeHead[static_cast<size_t>(c)]; l != -1; l = links[static_cast<size_t>(l)].next) {
		const optEdge_t *e = links[static_cast<size_t>(l)].edge;
		uint64_t &visit = edgeVisit[static_cast<size_t>(e - optEdges)];
		if (visit == query) {
			continue;
		}
		visit = query;
		if (InteriorEdgeBlocks(e, a, b)) {
			lastBlocker[static_cast<size_t>(from)] = e;
			lastBlocker[static_cast<size_t>(to)] = e;
			return true;
		}
	}
	return false;
}

// Whether an edge along the pair keeps it out: some of the edges that may,
// so an answer of false settles nothing.
bool optInteriorGrid::BlockedNear(int from, int to) {
	const optVertex_t *a = verts[static_cast<size_t>(from)];
	const optVertex_t *b = verts[static_cast<size_t>(to)];
	for (const optEdge_t *e : {lastBlocker[static_cast<size_t>(from)], lastBlocker[static_cast<size_t>(to)]}) {
		if (e != nullptr && InteriorEdgeBlocks(e, a, b)) {
			return true;
		}
	}
	query++;
	return WalkCells(a->pv.x, a->pv.y, b->pv.x, b->pv.y, 0.0,
		[this, a, b, from, to](int c) { return BlockedIn(c, a, b, from, to); });
}

// Whether any edge of the island keeps the pair out. An edge whose two ends
// lie on one side of the line through the pair, farther from it than the
// orientation tests can err, passes those tests on both ends and keeps
// nothing out; every other edge meets the strip of that width along the
// whole line, whose cells are walked: the segment first, then on past
// either end to the grid's border.
bool optInteriorGrid::Blocked(int from, int to) {
	if (BlockedNear(from, to)) {
		return true;
	}
	const optVertex_t *a = verts[static_cast<size_t>(from)];
	const optVertex_t *b = verts[static_cast<size_t>(to)];
	const double ax = a->pv.x, ay = a->pv.y, bx = b->pv.x, by = b->pv.y;
	const double dx = bx - ax, dy = by - ay;
	const double length = std::sqrt(dx * dx + dy * dy);
	const double w = error / length * 1.01;
	// The line's parameters where it leaves the grid grown by the strip (A
	// and B lie inside it).
	double tLo = -1e30, tHi = 1e30;
	auto clip = [&tLo, &tHi](double origin, double delta, double low, double high) {
		if (delta != 0.0) {
			const double t0 = (low - origin) / delta, t1 = (high - origin) / delta;
			tLo = std::max(tLo, std::min(t0, t1));
			tHi = std::min(tHi, std::max(t0, t1));
		}
	};
	clip(ax, dx, minX - w, maxX + w);
	clip(ay, dy, minY - w, maxY + w);
	tLo = std::min(tLo, 0.0);
	tHi = std::max(tHi, 1.0);
	query++;
	auto test = [this, a, b, from, to](int c) { return BlockedIn(c, a, b, from, to); };
	return WalkCells(ax, ay, bx, by, w, test) || WalkCells(bx, by, ax + tHi * dx, ay + tHi * dy, w, test) ||
		   WalkCells(ax, ay, ax + tLo * dx, ay + tLo * dy, w, test);
}

// The pairs whose measured length lies in [lo, hi) (everything from lo on
// in the last band) that no edge along them keeps out already; edges only
// come, so a pair kept out now is kept out when its turn comes.
void optInteriorGrid::CollectBand(float lo, float hi, bool last, std::vector<optPair_t> &band) {
	band.clear();
	for (int oy = -(rows - 1); oy < rows; oy++) {
		for (int ox = -(columns - 1); ox < columns; ox++) {
			// The nearest and farthest two points of cells this far apart can be.
			const double nx = std::max(std::abs(ox) - 1, 0) * cell, ny = std::max(std::abs(oy) - 1, 0) * cell;
			const double fx = (std::abs(ox) + 1) * cell, fy = (std::abs(oy) + 1) * cell;
			const double nearest = std::sqrt(nx * nx + ny * ny) * (1.0 - 1e-6) - slack;
			const double farthest = std::sqrt(fx * fx + fy * fy) * (1.0 + 1e-6) + slack;
			if ((!last && nearest >= hi) || farthest < lo) {
				continue;
			}
			for (int y = std::max(0, -oy); y < std::min(rows, rows - oy); y++) {
				for (int x = std::max(0, -ox); x < std::min(columns, columns - ox); x++) {
					const int c1 = y * columns + x;
					const int c2 = (y + oy) * columns + x + ox;
					for (int k = cellStart[static_cast<size_t>(c1)]; k < cellStart[static_cast<size_t>(c1) + 1]; k++) {
						const int i = cellVerts[static_cast<size_t>(k)];
						for (int m = cellStart[static_cast<size_t>(c2)]; m < cellStart[static_cast<size_t>(c2) + 1]; m++) {
							const int j = cellVerts[static_cast<size_t>(m)];
							if (j <= i) {
								continue;
							}
							const axVec3 delta = verts[static_cast<size_t>(i)]->pv - verts[static_cast<size_t>(j)]->pv;
							const float length = OptLength(delta.LengthSqr());
							if (!(length >= lo) || (!last && !(length < hi)) || BlockedNear(i, j)) {
								continue;
							}
							band.push_back({length, i, j});
						}
					}
				}
			}
		}
	}
	std::sort(band.begin(), band.end(), PairBefore);
}

void optInteriorGrid::AddPairs() {
	if (verts.size() < 2) {
		return;
	}
	// Longer than any pair of the grid's cells, and finite whatever the
	// coordinates.
	const double diagonal = (columns + rows) * cell;
	std::vector<optPair_t> band;
	double lo = 0.0;
	for (bool last = false; !last;) {
		const double hi = lo + std::max(4.0 * cell, 0.5 * lo);
		last = hi > diagonal;
		CollectBand(static_cast<float>(lo), static_cast<float>(hi), last, band);
		for (const optPair_t &p : band) {
			if (Blocked(p.a, p.b)) {
				continue;
			}
			LinkEdge(AddIslandEdge(island, verts[static_cast<size_t>(p.a)], verts[static_cast<size_t>(p.b)]));
			added++;
		}
		lo = static_cast<float>(hi);
	}
}

} // namespace

void FillInteriorEdges(optIsland_t *island) {
	optInteriorGrid grid(island);
	grid.AddPairs();
	if (dmapState.verbose) {
		const int64_t n = grid.NumVerts();
		axLib::common->Printf("%6i tested segments\n", static_cast<int>(n * (n - 1) / 2));
		axLib::common->Printf("%6i added interior edges\n", grid.Added());
	}
}
