// The contents and position queries: what lies at a point, and which
// brushes and polygons a placed trace model touches.
#include <cfloat>
#include <cstring>

#include "collision/CollisionModelSweep.h"
#include "framework/Common.h"

static bool CM_BrushContainsPoint(const cmBrush_t *brush, const axVec3 &p) {
	for (int i = 0; i < 3; i++) {
		if (p[i] < brush->bounds[0][i] || p[i] > brush->bounds[1][i]) {
			return false;
		}
	}
	for (int i = 0; i < brush->numPlanes; i++) {
		if (brush->planes[i].Distance(p) >= 0.0f) {
			return false;
		}
	}
	return true;
}

int axCollisionModelManagerLocal::ModelPointContents(const axVec3 &p, const cmModel_t *model) {
	// A brush that straddles every split below a node is filed at that node
	// and at no leaf under it: every node on the way down counts.
	const cmNode_t *node = model->node;
	while (node) {
		for (const cmBrushRef_t *ref = node->brushes; ref; ref = ref->next) {
			if (CM_BrushContainsPoint(ref->brush, p)) {
				return ref->brush->contents;
			}
		}
		if (node->planeType == -1) {
			break;
		}
		node = p[node->planeType] > node->planeDist ? node->children[0] : node->children[1];
	}
	return 0;
}

int axCollisionModelManagerLocal::TransformedModelPointContents(const axVec3 &p, cmModel_t *model,
																const axVec3 &origin, const axMat3 &axis) const {
	axVec3 local = p - origin;
	if (CM_IsRotated(axis)) {
		local *= axis.Transpose();
	}
	return ModelPointContents(local, model);
}

// No less than the distance from the plane of any point within the bounds,
// as Distance works it out: a product and a sum round in the order of their
// terms, so the corner furthest behind the plane gives the least. Only a
// finite answer is taken, for which no term can have been infinite or not
// a number.
static bool CM_BoundsInFront(const axPlane &plane, const axBounds &bounds) {
	const axVec3 corner(plane.a >= 0.0f ? bounds[0].x : bounds[1].x, plane.b >= 0.0f ? bounds[0].y : bounds[1].y,
						plane.c >= 0.0f ? bounds[0].z : bounds[1].z);
	const float d = plane.Distance(corner);
	return d >= 0.0f && d <= FLT_MAX;
}

// A plane of the shape has the point on or in front of it; the plane found
// is asked first next time (hint: one of the shape's planes).
static bool CM_OutsideShapePlanes(const cmSweep_t *sweep, const axVec3 &p, uint8_t &hint) {
	if (sweep->polys[hint].plane.Distance(p) >= 0.0f) {
		return true;
	}
	for (int j = 0; j < sweep->numPolys; j++) {
		if (sweep->polys[j].plane.Distance(p) >= 0.0f) {
			hint = static_cast<uint8_t>(j);
			return true;
		}
	}
	return false;
}

// Whether the polygon's position test can be seen to find nothing without
// its work: the shape wholly in front of the polygon's plane (no shape edge
// crosses it), every polygon edge outside the shape's bounds (none passes
// through a face) and, for a convex shape, every polygon vertex in front of
// a shape plane (none inside). It asks of every feature what the test would
// and changes nothing the test reads, so that where it cannot tell, the test
// runs as before.
static bool CM_PolygonMissesShape(cmSweep_t *sweep, const cmPolygon_t *poly) {
	if (!sweep->verticesBounded || !CM_BoundsInFront(poly->plane, sweep->vertexBounds)) {
		return false;
	}
	const cmModel_t *model = sweep->model;
	const bool vertices = sweep->isConvex && sweep->numPolys > 0;
	// Each vertex once: one shared with the entry before, or the first
	// entry's, is asked no more.
	int first = -1, last = -1;
	for (int i = 0; i < poly->numEdges; i++) {
		const int edgeNum = poly->edges[i];
		const cmEdge_t &edge = model->edges[CM_Abs(edgeNum)];
		const int v0 = CM_EdgeFirstVertex(edge, edgeNum);
		const int v1 = CM_EdgeSecondVertex(edge, edgeNum);
		const axVec3 &p0 = model->vertices[v0].p;
		const axVec3 &p1 = model->vertices[v1].p;
		if (!CM_SegmentOutsideBounds(p0, p1, sweep->bounds)) {
			return false;
		}
		if (!vertices) {
			continue;
		}
		// A polygon's vertex in one place is mostly put out by one plane
		// query after query.
		uint8_t &hint0 = sweep->outShapePlanes[(2 * i) & 15];
		uint8_t &hint1 = sweep->outShapePlanes[(2 * i + 1) & 15];
		if (hint0 >= sweep->numPolys) {
			hint0 = 0;
		}
		if (hint1 >= sweep->numPolys) {
			hint1 = 0;
		}
		if (v0 != last && v0 != first && !CM_OutsideShapePlanes(sweep, p0, hint0)) {
			return false;
		}
		if (first < 0) {
			first = v0;
		}
		if (v1 != first && !CM_OutsideShapePlanes(sweep, p1, hint1)) {
			return false;
		}
		last = v1;
	}
	return true;
}

bool axCollisionModelManagerLocal::BrushPositionTest(cmSweep_t *sweep, cmBrush_t *brush) {
	if (brush->checkCount == checkCount) {
		return false;
	}
	brush->checkCount = checkCount;
	if (!(brush->contents & sweep->contents) || CM_BoundsDisjointStrict(brush->bounds, sweep->bounds)) {
		return false;
	}
	// The shape's bounds wholly in front of a plane put every vertex outside.
	// Only the plane that put the last shape's vertices out is asked: where
	// it fails, the shape mostly meets the brush, and the vertices must be
	// asked anyway.
	if (sweep->verticesBounded && sweep->outBrushPlane < brush->numPlanes &&
		CM_BoundsInFront(brush->planes[sweep->outBrushPlane], sweep->vertexBounds)) {
		return false;
	}
	const int numVerts = sweep->pointTrace ? 1 : sweep->numVerts;
	// A vertex is outside when any plane has it in front, whichever plane
	// is asked first: the plane that put the last vertex out is asked first.
	int outPlane = -1;
	for (int j = 0; j < numVerts; j++) {
		const axVec3 &p = sweep->vertices[j].p;
		if (outPlane >= 0 && brush->planes[outPlane].Distance(p) >= 0.0f) {
			continue;
		}
		int bestPlane = 0;
		float bestDist = -1e31f;
		int i;
		for (i = 0; i < brush->numPlanes; i++) {
			const float d = brush->planes[i].Distance(p);
			if (d >= 0.0f) {
				break;
			}
			if (d > bestDist) {
				bestDist = d;
				bestPlane = i;
			}
		}
		if (i < brush->numPlanes) {
			outPlane = i;
			continue;
		}
		sweep->trace.fraction = 0.0f;
		axContactInfo &c = sweep->trace.c;
		c.type = CONTACT_TRMVERTEX;
		if (brush->numPlanes) {
			c.normal = brush->planes[bestPlane].Normal();
			c.dist = brush->planes[bestPlane].Dist();
		}
		c.contents = brush->contents;
		c.material = brush->material;
		c.point = p;
		c.modelFeature = 0;
		c.trmFeature = j;
		return true;
	}
	if (outPlane >= 0) {
		sweep->outBrushPlane = outPlane;
	}
	return false;
}

// The position test's shape edge lines, made when a polygon first needs them.
static void CM_MakeShapeEdgeLines(cmSweep_t *sweep) {
	if (sweep->shapeLinesMade) {
		return;
	}
	for (int i = 1; i <= sweep->numEdges; i++) {
		cmSweepEdge_t &edge = sweep->edges[i];
		edge.start = sweep->vertices[edge.vertexNum[0]].p;
		edge.end = sweep->vertices[edge.vertexNum[1]].p;
		edge.pl.FromLine(edge.start, edge.end);
	}
	sweep->shapeLinesMade = true;
}

bool axCollisionModelManagerLocal::PolygonPositionTest(cmSweep_t *sweep, cmPolygon_t *poly) {
	cmModel_t *model = sweep->model;
	const int side = CM_BoundsPlaneSide(sweep->bounds, poly->plane, CM_PLANESIDE_EPSILON);
	if (side == CM_SIDE_FRONT) {
		if (model->isConvex) {
			sweep->quickExit = true;
			return true;
		}
		return false;
	}
	if (side == CM_SIDE_BACK) {
		return false;
	}
	if (CM_PolygonMissesShape(sweep, poly)) {
		return false;
	}
	axContactInfo &c = sweep->trace.c;
	if (sweep->isConvex) {
		// As for brushes: the shape plane that put the last vertex outside
		// is asked first.
		int outPoly = -1;
		for (int i = 0; i < poly->numEdges; i++) {
			cmEdge_t &edge = model->edges[CM_Abs(poly->edges[i])];
			if (edge.checkCount == checkCount) {
				continue;
			}
			for (int k = 0; k < 2; k++) {
				const int vertexNum = edge.vertexNum[k];
				const cmVertex_t &v = model->vertices[vertexNum];
				if (v.checkCount == checkCount) {
					continue;
				}
				if (outPoly >= 0 && sweep->polys[outPoly].plane.Distance(v.p) >= 0.0f) {
					continue;
				}
				int bestPoly = 0;
				float bestDist = -1e31f;
				int j;
				for (j = 0; j < sweep->numPolys; j++) {
					const float d = sweep->polys[j].plane.Distance(v.p);
					if (d >= 0.0f) {
						break;
					}
					if (d > bestDist) {
						bestDist = d;
						bestPoly = j;
					}
				}
				if (j < sweep->numPolys) {
					outPoly = j;
					continue;
				}
				if (!sweep->numPolys) {
					continue;
				}
				sweep->trace.fraction = 0.0f;
				c.type = CONTACT_MODELVERTEX;
				c.normal = -sweep->polys[bestPoly].plane.Normal();
				c.dist = sweep->polys[bestPoly].plane.d;
				c.contents = poly->contents;
				c.material = poly->material;
				c.point = v.p;
				c.modelFeature = vertexNum;
				c.trmFeature = 0;
				return true;
			}
		}
	}
	CM_ResetPolygonEdgeSides(sweep, poly, checkCount, [&](cmVertex_t &v, int) { v.checkCount = checkCount; });
	int vertexSide[MAX_TRM_VERTS];
	int behind = 0;
	for (int j = 0; j < sweep->numVerts; j++) {
		vertexSide[j] = poly->plane.Distance(sweep->vertices[j].p) < 0.0f ? -1 : 1;
		behind += vertexSide[j] < 0;
	}
	// Only a shape edge with its ends on both sides of the plane can pass
	// through the polygon, and only when the vertices lie on both sides;
	// without one, an edge's line is made when the polygon edge itself is
	// tested below.
	bool crossing = false;
	const bool bothSides = behind > 0 && behind < sweep->numVerts;
	for (int j = 1; j <= sweep->numEdges && !crossing && bothSides; j++) {
		crossing = vertexSide[sweep->edges[j].vertexNum[0]] != vertexSide[sweep->edges[j].vertexNum[1]];
	}
	if (crossing) {
		CM_MakeShapeEdgeLines(sweep);
		for (int k = 0; k < poly->numEdges; k++) {
			CM_CachePolygonEdgeLine(sweep, poly, k);
		}
	}
	for (int j = 1; j <= sweep->numEdges && crossing; j++) {
		const cmSweepEdge_t &shapeEdge = sweep->edges[j];
		const int v0 = shapeEdge.vertexNum[0];
		const int v1 = shapeEdge.vertexNum[1];
		if (vertexSide[v0] == vertexSide[v1]) {
			continue;
		}
		const uint32_t m = vertexSide[v0] < 0 ? 1u : 0u;
		const int bitNum = CM_CacheBit(j);
		const uint32_t bit = 1u << bitNum;
		int k;
		for (k = 0; k < poly->numEdges; k++) {
			const int polyEdgeNum = poly->edges[k];
			cmEdge_t &edge = model->edges[CM_Abs(polyEdgeNum)];
			if (!(edge.sideSet & bit)) {
				edge.sideSet |= bit;
				edge.side = (edge.side & ~bit) | (CM_SideBit(sweep->edgePlueckerCache[k], shapeEdge.pl) << bitNum);
			}
			if (m ^ (polyEdgeNum < 0 ? 1u : 0u) ^ ((edge.side >> bitNum) & 1u)) {
				break;
			}
		}
		if (k < poly->numEdges) {
			continue;
		}
		sweep->trace.fraction = 0.0f;
		c.type = CONTACT_EDGE;
		c.normal = poly->plane.Normal();
		c.dist = poly->plane.Dist();
		c.contents = poly->contents;
		c.material = poly->material;
		c.point = sweep->vertices[m ? v0 : v1].p;
		c.modelFeature = CM_PolygonFeature(poly);
		c.trmFeature = j;
		return true;
	}
	for (int k = 0; k < poly->numEdges; k++) {
		const int polyEdgeNum = poly->edges[k];
		cmEdge_t &edge = model->edges[CM_Abs(polyEdgeNum)];
		if (edge.checkCount == checkCount) {
			continue;
		}
		edge.checkCount = checkCount;
		cmVertex_t &ev0 = model->vertices[edge.vertexNum[0]];
		cmVertex_t &ev1 = model->vertices[edge.vertexNum[1]];
		// An edge that passes through a face of the shape meets the
		// shape's bounds; the sweep's hold them with a unit to spare.
		if (CM_SegmentOutsideBounds(ev0.p, ev1.p, sweep->bounds)) {
			continue;
		}
		if (!crossing) {
			CM_MakeShapeEdgeLines(sweep);
			CM_CachePolygonEdgeLine(sweep, poly, k);
		}
		for (int l = 0; l < sweep->numPolys; l++) {
			const cmSweepPolygon_t &shapePoly = sweep->polys[l];
			const int polyBitNum = CM_CacheBit(l);
			const uint32_t polyBit = 1u << polyBitNum;
			for (cmVertex_t *v : { &ev0, &ev1 }) {
				if (!(v->sideSet & polyBit)) {
					v->sideSet |= polyBit;
					const uint32_t behind = shapePoly.plane.Distance(v->p) < 0.0f ? 1u : 0u;
					v->side = (v->side & ~polyBit) | (behind << polyBitNum);
				}
			}
			const uint32_t n = (ev0.side >> polyBitNum) & 1u;
			if (n == ((ev1.side >> polyBitNum) & 1u)) {
				continue;
			}
			int a;
			for (a = 0; a < shapePoly.numEdges; a++) {
				const int shapeEdgeNum = shapePoly.edges[a];
				const cmSweepEdge_t &E = sweep->edges[CM_Abs(shapeEdgeNum)];
				const int bitNum = CM_CacheBit(CM_Abs(shapeEdgeNum));
				const uint32_t bit = 1u << bitNum;
				if (!(edge.sideSet & bit)) {
					edge.sideSet |= bit;
					edge.side = (edge.side & ~bit) | (CM_SideBit(sweep->edgePlueckerCache[k], E.pl) << bitNum);
				}
				if (n ^ (shapeEdgeNum < 0 ? 1u : 0u) ^ ((edge.side >> bitNum) & 1u)) {
					break;
				}
			}
			if (a < shapePoly.numEdges) {
				continue;
			}
			sweep->trace.fraction = 0.0f;
			c.type = CONTACT_EDGE;
			c.normal = -shapePoly.plane.Normal();
			c.dist = shapePoly.plane.d;
			c.contents = poly->contents;
			c.material = poly->material;
			c.point = n ? ev0.p : ev1.p;
			c.modelFeature = polyEdgeNum;
			c.trmFeature = l;
			return true;
		}
	}
	return false;
}

int axCollisionModelManagerLocal::ShapeContents(axTraceResult *results, const axVec3 &start,
												const axTraceModel *trm, const axMat3 &trmAxis, int contentMask,
												cmHandle_t model, const axVec3 &modelOrigin,
												const axMat3 &modelAxis, axVec3 *placedNormals) {
	cmModel_t *cmodel = models[model];
	if (CM_TrmIsPoint(trm)) {
		const int contents = TransformedModelPointContents(start, cmodel, modelOrigin, modelAxis);
		results->c.contents = contents;
		results->fraction = contents == 0 ? 1.0f : 0.0f;
		results->endpos = start;
		results->endAxis = trmAxis;
		return contents;
	}
	checkCount++;
	// Kept from one test to the next: the shrunk shape of a move's start
	// test keeps its edges and faces while its key stands.
	static cmSweep_t *kept = new cmSweep_t();
	cmSweep_t &sweep = *kept;
	CM_InitSweep(&sweep);
	sweep.positionTest = true;
	sweep.contents = contentMask;
	sweep.model = cmodel;
	const axVec3 shapeStart = start - modelOrigin;
	sweep.dir.Zero();
	const bool modelRotated = CM_IsRotated(modelAxis);
	// The turn back is made only for a turned model: most are the world.
	axMat3 invModelAxis;
	cmLanesMat_t trmRows, invModelRows;
	if (modelRotated) {
		invModelAxis = modelAxis.Transpose();
		CM_ToLanes(invModelRows, invModelAxis);
	}
	const bool trmRotated = CM_IsRotated(trmAxis);
	CM_SetupSweepTopology(&sweep, trm, trm == &shrunkTrm ? shrunkKey : 0);
	axVec3 offset = trm->offset;
	if (trmRotated) {
		offset *= trmAxis;
	}
	sweep.start = shapeStart + offset;
	if (modelRotated) {
		sweep.start *= invModelAxis;
	}
	sweep.end = sweep.start;
	// The size is joined in a local: in the sweep, each vertex's join would
	// wait on the store of the one before.
	// Worked out in lanes.
	axBounds size;
	size.Clear();
	cmLanes4_t sweepStart, shapeStart4, lo, hi;
	CM_ToLanes(sweepStart, sweep.start);
	CM_ToLanes(shapeStart4, shapeStart);
	CM_ToLanes(lo, size[0]);
	CM_ToLanes(hi, size[1]);
	if (trmRotated) {
		CM_ToLanes(trmRows, trmAxis);
	}
	// The placed vertices' own bounds too, and their sum, which is finite
	// only when every vertex is.
	const float inf = __builtin_inff();
	cmLanes4_t placedLo = { inf, inf, inf, inf }, placedHi = -placedLo, sum = { 0.0f, 0.0f, 0.0f, 0.0f };
	for (int i = 0; i < sweep.numVerts; i++) {
		cmLanes4_t p;
		CM_ToLanes(p, trm->verts[i]);
		if (trmRotated) {
			CM_LanesTimes(p, trmRows);
		}
		p += shapeStart4;
		if (modelRotated) {
			CM_LanesTimes(p, invModelRows);
		}
		CM_FromLanes(sweep.vertices[i].p, p);
		CM_LanesAddPoint(placedLo, placedHi, p);
		sum += p;
	}
	sweep.verticesBounded = axMath::Fabs(sum[0]) <= FLT_MAX && axMath::Fabs(sum[1]) <= FLT_MAX &&
							axMath::Fabs(sum[2]) <= FLT_MAX;
	if (sweep.verticesBounded) {
		// Of finite vertices the least less the start is the least of each
		// less the start, subtraction keeping their order.
		const cmLanes4_t least = placedLo - sweepStart, most = placedHi - sweepStart;
		lo = least < lo ? least : lo;
		hi = most > hi ? most : hi;
	} else {
		for (int i = 0; i < sweep.numVerts; i++) {
			cmLanes4_t p;
			CM_ToLanes(p, sweep.vertices[i].p);
			CM_LanesAddPoint(lo, hi, p - sweepStart);
		}
	}
	CM_FromLanes(size[0], lo);
	CM_FromLanes(size[1], hi);
	CM_FromLanes(sweep.vertexBounds[0], placedLo);
	CM_FromLanes(sweep.vertexBounds[1], placedHi);
	sweep.size = size;
	sweep.shapeLinesMade = false;
	for (int i = 0; i < sweep.numPolys; i++) {
		cmSweepPolygon_t &poly = sweep.polys[i];
		cmLanes4_t turned;
		CM_ToLanes(turned, trm->polys[i].normal);
		if (trmRotated) {
			CM_LanesTimes(turned, trmRows);
		}
		if (modelRotated) {
			CM_LanesTimes(turned, invModelRows);
		}
		axVec3 normal;
		CM_FromLanes(normal, turned);
		poly.plane.SetNormal(normal);
		if (placedNormals) {
			placedNormals[i] = normal;
		}
		if (poly.numEdges > 0) {
			poly.plane.FitThroughPoint(sweep.vertices[sweep.edges[CM_Abs(poly.edges[0])].vertexNum[0]].p);
		}
	}
	for (int i = 0; i < 3; i++) {
		sweep.bounds[0][i] = sweep.start[i] + sweep.size[0][i] - CM_BOUNDS_MARGIN;
		sweep.bounds[1][i] = sweep.start[i] + sweep.size[1][i] + CM_BOUNDS_MARGIN;
		const float lo = axMath::Fabs(sweep.size[0][i]);
		const float hi = axMath::Fabs(sweep.size[1][i]);
		sweep.extents[i] = (lo > hi ? lo : hi) + CM_BOUNDS_MARGIN;
	}
	TraceSweepThroughModel(&sweep);
	*results = sweep.trace;
	results->fraction = results->c.contents == 0 ? 1.0f : 0.0f;
	results->endpos = start;
	results->endAxis = trmAxis;
	return results->c.contents;
}

int axCollisionModelManagerLocal::Contents(const axVec3 &start, const axTraceModel *trm, const axMat3 &trmAxis,
										   int contentMask, cmHandle_t model, const axVec3 &modelOrigin,
										   const axMat3 &modelAxis) {
	if (model < 0 || model > maxModels || model > CM_TRM_SLOT) {
		axLib::common->Printf("axCollisionModelManagerLocal::Contents: invalid model handle\n");
		return 0;
	}
	if (!models || !models[model]) {
		axLib::common->Printf("axCollisionModelManagerLocal::Contents: invalid model\n");
		return 0;
	}
	axTraceResult results;
	return ShapeContents(&results, start, trm, trmAxis, contentMask, model, modelOrigin, modelAxis);
}

int axCollisionModelManagerLocal::Contacts(axContactInfo *contactList, int maxContactCount, const axVec3 &start,
										   const axVec3 &dir, float depth, const axTraceModel *trm,
										   const axMat3 &trmAxis, int contentMask, cmHandle_t model,
										   const axVec3 &modelOrigin, const axMat3 &modelAxis) {
	contacts = contactList;
	maxContacts = maxContactCount;
	getContacts = true;
	numContacts = 0;
	axTraceResult results;
	Translation(&results, start, start + depth * dir, trm, trmAxis, contentMask, model, modelOrigin, modelAxis);
	getContacts = false;
	maxContacts = 0;
	return numContacts;
}
