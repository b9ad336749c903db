// The translation's feature tests: vertices against polygons and edges
// against edges, and the contacts they record.
#include "collision/CollisionModelSweep.h"

const float CM_FLOAT_EPSILON = 1.1920929e-7f;

// The fraction where the movement from start to end comes within the clip
// margin of the plane; 1 when it does not approach it.
static float CM_PlaneCrossingFraction(const axPlane &plane, const axVec3 &start, const axVec3 &end) {
	const float d2 = plane.Distance(end);
	if (!axMath::FloatSignBitSet(d2 - CM_CLIP_MARGIN)) {
		return 1.0f;
	}
	const float d1 = plane.Distance(start);
	if (axMath::FloatSignBitSet(d1)) {
		return 1.0f;
	}
	if (d1 - d2 <= 0.0f) {
		return 1.0f;
	}
	return (d1 - CM_CLIP_MARGIN) / (d1 - d2);
}

// The used shape edge's ends, line and the cross of its direction with the
// move, made when a test first needs them.
static const cmSweepEdge_t &CM_TranslationEdge(cmSweep_t *sweep, int edgeNum) {
	cmSweepEdge_t &edge = sweep->edges[edgeNum];
	const uint64_t bit = uint64_t(1) << edgeNum;
	if (!(sweep->shapeEdgeLinesMade & bit)) {
		edge.start = sweep->vertices[edge.vertexNum[0]].p;
		edge.end = sweep->vertices[edge.vertexNum[1]].p;
		edge.pl.FromLine(edge.start, edge.end);
		const axVec3 d = edge.start - edge.end;
		const axVec3 &D = sweep->dir;
		edge.cross = axVec3(d.x * D.y - d.y * D.x, d.x * D.z - d.z * D.x, d.y * D.z - d.z * D.y);
		sweep->shapeEdgeLinesMade |= bit;
	}
	return edge;
}

// The ray of the used shape vertex along the move, made when a test first
// needs it.
static const axPluecker &CM_ShapeVertexRay(cmSweep_t *sweep, int vertexNum) {
	cmSweepVertex_t &v = sweep->vertices[vertexNum];
	const uint32_t bit = 1u << vertexNum;
	if (!(sweep->shapeRaysMade & bit)) {
		CM_RayPluecker(v.pl, v.p, sweep->dir);
		sweep->shapeRaysMade |= bit;
	}
	return v.pl;
}

// Keeps the contact and, while gathering, copies it and looks on.
static void CM_RecordContact(cmSweep_t *sweep) {
	if (sweep->numContacts < sweep->maxContacts) {
		sweep->contacts[sweep->numContacts++] = sweep->trace.c;
		sweep->trace.fraction = 1.0f;
	}
}

static void CM_SetPolygonContact(cmSweep_t *sweep, const cmPolygon_t *poly) {
	sweep->trace.c.contents = poly->contents;
	sweep->trace.c.material = poly->material;
}

// The shape vertex meets the polygon at fraction f (clamped to 0).
static void CM_ShapeVertexContact(cmSweep_t *sweep, const cmPolygon_t *poly, cmSweepVertex_t &v, int trmFeature,
								  float f) {
	if (f < 0.0f) {
		f = 0.0f;
	}
	sweep->trace.fraction = f;
	axContactInfo &c = sweep->trace.c;
	c.normal = poly->plane.Normal();
	c.dist = poly->plane.Dist();
	CM_SetPolygonContact(sweep, poly);
	c.type = CONTACT_TRMVERTEX;
	c.modelFeature = CM_PolygonFeature(poly);
	c.trmFeature = trmFeature;
	c.point = v.p + f * (v.endp - v.p);
	if (sweep->getContacts) {
		CM_RecordContact(sweep);
		v.used = 0;
	}
}

static void CM_ShapeVertexVersusPolygon(cmSweep_t *sweep, const cmPolygon_t *poly, cmSweepVertex_t &v, int bitNum) {
	const float f = CM_PlaneCrossingFraction(poly->plane, v.p, v.endp);
	if (f >= sweep->trace.fraction) {
		return;
	}
	cmModel_t *model = sweep->model;
	const uint32_t bit = 1u << bitNum;
	for (int i = 0; i < poly->numEdges; i++) {
		const int edgeNum = poly->edges[i];
		cmEdge_t &edge = model->edges[CM_Abs(edgeNum)];
		if (!(edge.sideSet & bit)) {
			edge.sideSet |= bit;
			edge.side = (edge.side & ~bit) |
						(CM_SideBit(CM_PolygonEdgeLine(sweep, poly, i), CM_ShapeVertexRay(sweep, bitNum)) << bitNum);
		}
		if (((edgeNum < 0) ? 1u : 0u) ^ ((edge.side >> bitNum) & 1u)) {
			return;
		}
	}
	CM_ShapeVertexContact(sweep, poly, v, bitNum, f);
}

static void CM_PointVersusPolygon(axCollisionModelManagerLocal &manager, cmSweep_t *sweep, const cmPolygon_t *poly,
								  cmSweepVertex_t &v) {
	const float f = CM_PlaneCrossingFraction(poly->plane, v.p, v.endp);
	if (f >= sweep->trace.fraction) {
		return;
	}
	cmModel_t *model = sweep->model;
	for (int i = 0; i < poly->numEdges; i++) {
		const int edgeNum = poly->edges[i];
		cmEdge_t &edge = model->edges[CM_Abs(edgeNum)];
		if (edge.checkCount != manager.checkCount) {
			edge.checkCount = manager.checkCount;
			axPluecker pl;
			pl.FromLine(model->vertices[edge.vertexNum[0]].p, model->vertices[edge.vertexNum[1]].p);
			edge.side = CM_SideBit(pl, v.pl);
		}
		if (((edgeNum < 0) ? 1u : 0u) ^ (edge.side & 1u)) {
			return;
		}
	}
	CM_ShapeVertexContact(sweep, poly, v, 0, f);
}

static void CM_ModelVertexVersusShapePolygon(cmSweep_t *sweep, int shapePolyNum, const cmPolygon_t *poly,
											 int vertexNum, const axVec3 &endp, const axPluecker &vertexRay) {
	const cmSweepPolygon_t &shapePoly = sweep->polys[shapePolyNum];
	cmVertex_t &v = sweep->model->vertices[vertexNum];
	float f = CM_PlaneCrossingFraction(shapePoly.plane, v.p, endp);
	if (f >= sweep->trace.fraction) {
		return;
	}
	for (int i = 0; i < shapePoly.numEdges; i++) {
		const int edgeNum = shapePoly.edges[i];
		const cmSweepEdge_t &edge = sweep->edges[CM_Abs(edgeNum)];
		const int bitNum = CM_CacheBit(edge.bitNum);
		const uint32_t bit = 1u << bitNum;
		if (!(v.sideSet & bit)) {
			v.sideSet |= bit;
			v.side = (v.side & ~bit) | (CM_SideBit(vertexRay, CM_TranslationEdge(sweep, CM_Abs(edgeNum)).pl) << bitNum);
		}
		if (((edgeNum < 0) ? 1u : 0u) ^ ((v.side >> bitNum) & 1u)) {
			return;
		}
	}
	if (f < 0.0f) {
		f = 0.0f;
	}
	sweep->trace.fraction = f;
	axContactInfo &c = sweep->trace.c;
	c.normal = -shapePoly.plane.Normal();
	c.dist = -shapePoly.plane.Dist();
	CM_SetPolygonContact(sweep, poly);
	c.type = CONTACT_MODELVERTEX;
	c.modelFeature = vertexNum;
	c.trmFeature = shapePolyNum;
	c.point = v.p + f * (endp - v.p);
	if (sweep->getContacts) {
		CM_RecordContact(sweep);
	}
}

// The ray back along the move from the first vertex of the polygon's edge
// entry i (the entry after the last is the first), made once per polygon
// when a test first needs it.
static const axPluecker &CM_PolygonVertexRay(cmSweep_t *sweep, const cmPolygon_t *poly, int i) {
	if (i == poly->numEdges) {
		i = 0;
	}
	const uint64_t bit = uint64_t(1) << i;
	if (!(sweep->vertexRaysMade & bit)) {
		const cmModel_t *model = sweep->model;
		const int edgeNum = poly->edges[i];
		const axVec3 &p = model->vertices[CM_EdgeFirstVertex(model->edges[CM_Abs(edgeNum)], edgeNum)].p;
		CM_RayPluecker(sweep->vertexPlueckerCache[i], p, -sweep->dir);
		sweep->vertexRaysMade |= bit;
	}
	return sweep->vertexPlueckerCache[i];
}

// The side bit of the shape vertex's ray against the polygon's edge entry
// i, into the model edge's cache.
static uint32_t CM_EdgeSideOfVertex(cmSweep_t *sweep, const cmPolygon_t *poly, cmEdge_t &edge, int i, int vn) {
	const uint32_t bit = 1u << vn;
	if (!(edge.sideSet & bit)) {
		edge.sideSet |= bit;
		edge.side =
			(edge.side & ~bit) | (CM_SideBit(CM_PolygonEdgeLine(sweep, poly, i), CM_ShapeVertexRay(sweep, vn)) << vn);
	}
	return (edge.side >> vn) & 1u;
}

// The entries of the polygon's edges a shape edge can meet: not met yet in
// this query, not internal, and with vertices of the shape edges in use on
// both sides of their line (a shape edge of vertices on one side never
// crosses it: a big floor's far edges are tried once, not once for each
// shape edge). The edge tests change
// none of these, so the list holds for every shape edge of the polygon.
// Returns their number.
static int CM_PolygonEdgeCandidates(const axCollisionModelManagerLocal &manager, cmSweep_t *sweep,
									const cmPolygon_t *poly, int *candidates) {
	cmModel_t *model = sweep->model;
	const uint32_t used = sweep->usedEdgeVertices;
	int num = 0;
	for (int i = 0; i < poly->numEdges; i++) {
		cmEdge_t &edge = model->edges[CM_Abs(poly->edges[i])];
		if (edge.checkCount == manager.checkCount || edge.internal) {
			continue;
		}
		uint32_t sides = 0;
		for (int j = 0; j < sweep->numVerts; j++) {
			if (used & (1u << j)) {
				sides |= CM_EdgeSideOfVertex(sweep, poly, edge, i, j) << j;
			}
		}
		if (sides != 0 && sides != used) {
			candidates[num++] = i;
		}
	}
	return num;
}

static void CM_ShapeEdgeVersusPolygonEdges(cmSweep_t *sweep, const cmPolygon_t *poly, int shapeEdgeNum,
										   const int *candidates, int numCandidates) {
	cmModel_t *model = sweep->model;
	const cmSweepEdge_t &E = CM_TranslationEdge(sweep, shapeEdgeNum);
	const int eBitNum = CM_CacheBit(E.bitNum);
	const uint32_t eBit = 1u << eBitNum;
	for (int candidate = 0; candidate < numCandidates; candidate++) {
		const int i = candidates[candidate];
		const int edgeNum = poly->edges[i];
		cmEdge_t &edge = model->edges[CM_Abs(edgeNum)];
		uint32_t bits[2];
		for (int k = 0; k < 2; k++) {
			bits[k] = CM_EdgeSideOfVertex(sweep, poly, edge, i, E.vertexNum[k]);
		}
		if (bits[0] == bits[1]) {
			continue;
		}
		cmVertex_t &first = model->vertices[CM_EdgeFirstVertex(edge, edgeNum)];
		cmVertex_t &second = model->vertices[CM_EdgeSecondVertex(edge, edgeNum)];
		cmVertex_t *ends[2] = { &first, &second };
		for (int k = 0; k < 2; k++) {
			cmVertex_t &v = *ends[k];
			if (!(v.sideSet & eBit)) {
				v.sideSet |= eBit;
				v.side = (v.side & ~eBit) | (CM_SideBit(CM_PolygonVertexRay(sweep, poly, i + k), E.pl) << eBitNum);
			}
			bits[k] = (v.side >> eBitNum) & 1u;
		}
		if (bits[0] == bits[1]) {
			continue;
		}
		const axPluecker &q = CM_PolygonEdgeLine(sweep, poly, i);
		const axVec3 &cr = E.cross;
		float den = q[2] * cr[2] + q[4] * cr[0] + q[5] * cr[1];
		if (den == 0.0f) {
			continue;
		}
		float num = q.PermutedInnerProduct(E.pl);
		const float f1 = num == 0.0f ? 0.0f : -num / den;
		if (f1 < 0.0f) {
			continue;
		}
		const axVec3 &mv0 = model->vertices[edge.vertexNum[0]].p;
		const axVec3 &mv1 = model->vertices[edge.vertexNum[1]].p;
		const axVec3 a = mv0 + edge.normal * CM_CLIP_MARGIN;
		const axVec3 b = mv1 + edge.normal * CM_CLIP_MARGIN;
		axPluecker q2;
		q2.FromLine(a, b);
		den = q2[2] * cr[2] + q2[4] * cr[0] + q2[5] * cr[1];
		if (den == 0.0f) {
			continue;
		}
		num = q2.PermutedInnerProduct(E.pl);
		float f2 = num == 0.0f ? 0.0f : -num / den;
		if (f2 > 1.0f || f1 < f2) {
			continue;
		}
		if (f2 < 0.0f) {
			f2 = 0.0f;
		}
		if (f2 >= sweep->trace.fraction) {
			continue;
		}
		sweep->trace.fraction = f2;
		axContactInfo &c = sweep->trace.c;
		c.normal = (mv1 - mv0).Cross(E.end - E.start);
		c.normal.Normalize();
		c.dist = c.normal * mv0;
		if (c.normal * E.start - c.dist < 0.0f) {
			c.normal = -c.normal;
			c.dist = -c.dist;
		}
		CM_SetPolygonContact(sweep, poly);
		c.type = CONTACT_EDGE;
		c.modelFeature = edgeNum;
		c.trmFeature = shapeEdgeNum;
		const axVec3 m(cr[2], -cr[1], cr[0]);
		const float d1 = m * mv0 - m * E.start;
		const float d2 = m * mv1 - m * E.start;
		if (axMath::Fabs(d1 - d2) <= CM_FLOAT_EPSILON) {
			c.point = mv0;
		} else {
			c.point = mv0 + (d1 / (d1 - d2)) * (mv1 - mv0);
		}
		if (sweep->getContacts) {
			CM_RecordContact(sweep);
		}
	}
}

// Coordinates under which rounding in the guide planes' distances stays far
// under the margin.
const float CM_LINE_LIMIT = 65536.0f;

// The move's greatest axis where the guide planes' normals are made of sound
// lengths and the start is near enough; else (NaN too) -1.
static void CM_MakeMoveLine(cmSweep_t *sweep) {
	const axVec3 &s = sweep->start;
	const axVec3 &d = sweep->dir;
	const float across = d.x * d.x + d.y * d.y;
	const float lengthSqr = across + d.z * d.z;
	sweep->lineAxis = -1;
	sweep->lineMade = true;
	if (!(lengthSqr >= 1e-20f && lengthSqr <= 1e20f) || !(across == 0.0f || across >= 1e-12f * lengthSqr) ||
		!(axMath::Fabs(s.x) < CM_LINE_LIMIT && axMath::Fabs(s.y) < CM_LINE_LIMIT &&
		  axMath::Fabs(s.z) < CM_LINE_LIMIT)) {
		return;
	}
	const axVec3 m(axMath::Fabs(d.x), axMath::Fabs(d.y), axMath::Fabs(d.z));
	const int k = m.x >= m.y ? (m.x >= m.z ? 0 : 2) : (m.y >= m.z ? 1 : 2);
	sweep->lineAxis = k;
	sweep->lineInvDir = 1.0f / d[k];
}

// Whether the line of the move passes through the bounds grown by a quarter
// unit: both guide planes hold the line, so the bounds then lie within the
// margin of each, rounding included, and neither plane can refuse them. The
// line's point is taken near where it crosses the middle of the bounds along
// the move's greatest axis.
static bool CM_MoveLineMeetsBounds(cmSweep_t *sweep, const axBounds &bounds) {
	if (!sweep->lineMade) {
		CM_MakeMoveLine(sweep);
	}
	const int k = sweep->lineAxis;
	if (k < 0) {
		return false;
	}
	for (int i = 0; i < 3; i++) {
		if (!(axMath::Fabs(bounds[0][i]) < CM_LINE_LIMIT && axMath::Fabs(bounds[1][i]) < CM_LINE_LIMIT)) {
			return false;
		}
	}
	const axVec3 &s = sweep->start;
	const axVec3 &d = sweep->dir;
	const float t = ((bounds[0][k] + bounds[1][k]) * 0.5f - s[k]) * sweep->lineInvDir;
	for (int i = 0; i < 3; i++) {
		if (i == k) {
			continue;
		}
		const float p = s[i] + t * d[i];
		if (!(p >= bounds[0][i] - 0.25f && p <= bounds[1][i] + 0.25f)) {
			return false;
		}
	}
	return true;
}

bool axCollisionModelManagerLocal::SweepPolygonTranslation(cmSweep_t *sweep, cmPolygon_t *poly) {
	if (poly->plane.Normal() * sweep->dir > 0.0f) {
		return false;
	}
	// The floor under a body lies across its move's line: its guide planes
	// are not needed.
	if (!CM_MoveLineMeetsBounds(sweep, poly->bounds)) {
		if (!sweep->guidesMade) {
			CM_MakeGuides(sweep);
		}
		// A distance is at least the margin: within it, no plane's distance
		// is needed.
		const float far1 = axMath::Fabs(CM_BoundsPlaneDistance(poly->bounds, sweep->guidePlane1));
		if (!(far1 <= CM_BOUNDS_MARGIN) && far1 > CM_GuideDistance(sweep, 1)) {
			return false;
		}
		const float far2 = axMath::Fabs(CM_BoundsPlaneDistance(poly->bounds, sweep->guidePlane2));
		if (!(far2 <= CM_BOUNDS_MARGIN) && far2 > CM_GuideDistance(sweep, 2)) {
			return false;
		}
	}
	const float startFraction = sweep->trace.fraction;
	cmModel_t *model = sweep->model;
	if (sweep->pointTrace) {
		CM_PointVersusPolygon(*this, sweep, poly, sweep->vertices[0]);
	} else {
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
		CM_ResetPolygonEdgeSides(sweep, poly, checkCount, [](const cmVertex_t &, int) {});
		sweep->edgeLinesMade = 0;
		sweep->vertexRaysMade = 0;
		for (int j = 0; j < sweep->numVerts; j++) {
			if (sweep->vertices[j].used) {
				CM_ShapeVertexVersusPolygon(sweep, poly, sweep->vertices[j], j);
			}
		}
		int candidates[CM_MAX_POLYGON_EDGES];
		const int numCandidates = CM_PolygonEdgeCandidates(*this, sweep, poly, candidates);
		// The used edges in order of number.
		for (uint64_t m = numCandidates ? sweep->usedEdges : 0; m; m &= m - 1) {
			CM_ShapeEdgeVersusPolygonEdges(sweep, poly, __builtin_ctzll(m), candidates, numCandidates);
		}
		CM_ForEachPolygonModelVertex(sweep, poly, checkCount, [&](int vertexNum, int cacheIndex) {
			const axVec3 endp = model->vertices[vertexNum].p - sweep->dir;
			if (!sweep->shapePlanesFit) {
				CM_FitShapePlanes(sweep);
			}
			for (int j = 0; j < sweep->numPolys; j++) {
				if (sweep->polys[j].used) {
					CM_ModelVertexVersusShapePolygon(sweep, j, poly, vertexNum, endp,
													 CM_PolygonVertexRay(sweep, poly, cacheIndex));
				}
			}
		});
	}
	if (sweep->trace.fraction < startFraction && !sweep->getContacts) {
		const axVec3 e = sweep->start + sweep->trace.fraction * sweep->dir;
		for (int i = 0; i < 3; i++) {
			if (sweep->start[i] < e[i]) {
				sweep->bounds[0][i] = sweep->start[i] + sweep->size[0][i] - CM_BOUNDS_MARGIN;
				sweep->bounds[1][i] = e[i] + sweep->size[1][i] + CM_BOUNDS_MARGIN;
			} else {
				sweep->bounds[0][i] = e[i] + sweep->size[0][i] - CM_BOUNDS_MARGIN;
				sweep->bounds[1][i] = sweep->start[i] + sweep->size[1][i] + CM_BOUNDS_MARGIN;
			}
		}
	}
	return sweep->trace.fraction == 0.0f;
}
