// The rotation's feature tests: points against planes and edges against
// edges, measured by the half-angle tangent of the turn.
#include <cstdint>
#include <cstring>
#include <limits>

#include "collision/CollisionModelSweep.h"

// The turn is measured by t, the tangent of half the angle turned so far.

// The point turned by the angle whose half-angle tangent is t.
static axVec3 CM_RotatePointByHalfTangent(const axVec3 &p, const axVec3 &origin, const axVec3 &axis, float t) {
	const float t2 = t * t;
	const float cosa = (1.0f - t2) / (1.0f + t2);
	const float sina = 2.0f * t / (1.0f + t2);
	const axVec3 v = p - origin;
	const float along = axis * v;
	const axVec3 w = v - along * axis;
	return origin + along * axis + cosa * w + sina * w.Cross(axis);
}

// The smallest root of a t^2 + 2 b t + c = 0 in the turn's direction at or
// above minTan and below maxTan; maxTan itself when none qualifies.
static bool CM_SelectRoot(float a, float b, float c, float angle, float minTan, float maxTan, float &t) {
	float t1, t2;
	if (a != 0.0f) {
		const float d = b * b - a * c;
		if (d <= 0.0f) {
			return false;
		}
		const float sqrtd = axMath::Sqrt(d);
		const float q = b > 0.0f ? sqrtd - b : -b - sqrtd;
		t1 = q / a;
		t2 = c / q;
	} else {
		if (b == 0.0f) {
			return false;
		}
		t1 = -c / (2.0f * b);
		t2 = CM_NO_ROOT;
	}
	if (angle < 0.0f) {
		t1 = -t1;
		t2 = -t2;
	}
	t = maxTan;
	if (t1 >= minTan && t1 < t) {
		t = t1;
	}
	if (t2 >= minTan && t2 < t) {
		t = t2;
	}
	if (angle < 0.0f) {
		t = -t;
	}
	return true;
}

// The extreme of c t^2 + 2 b t - c = 0 the turn reaches first.
static bool CM_SelectFarthest(float b, float c, float dir, float angle, float &t) {
	t = 0.0f;
	if (dir <= 0.0f) {
		return true;
	}
	float t1, t2;
	if (c != 0.0f) {
		const float root = axMath::Sqrt(b * b + c * c);
		const float q = b < 0.0f ? b + root : b - root;
		t1 = c / q;
		t2 = q / -c;
	} else {
		if (b == 0.0f) {
			return false;
		}
		t1 = CM_NO_ROOT;
		t2 = -0.0f / b;
	}
	if (angle < 0.0f) {
		t1 = -t1;
		t2 = -t2;
	}
	if (t1 < 0.0f && t2 < 0.0f) {
		return false;
	}
	t = t1 > t2 ? t1 : t2;
	if (angle < 0.0f) {
		t = -t;
	}
	return true;
}

static axVec3 CM_FramePoint(const cmSweep_t *sweep, const axVec3 &p) {
	return (p - sweep->origin) * sweep->axisFrame;
}

// K, L and W of a point against a plane in the axis frame: the plane
// distance of the point turned by theta is W + K cos + L sin.
static void CM_PointPlaneTerms(const cmSweep_t *sweep, const axVec3 &p, const axPlane &plane, float &K, float &L,
							   float &W) {
	const axVec3 q = CM_FramePoint(sweep, p);
	const axVec3 n = plane.Normal() * sweep->axisFrame;
	const float d = plane.Normal() * sweep->origin + plane.d;
	K = n.x * q.x + n.y * q.y;
	L = n.x * q.y - n.y * q.x;
	W = n.z * q.z + d;
}

static bool CM_PointMeetsPlaneTangent(const cmSweep_t *sweep, const axVec3 &p, const axPlane &plane, float angle,
									  float minTan, float &t) {
	float K, L, W;
	CM_PointPlaneTerms(sweep, p, plane, K, L, W);
	return CM_SelectRoot(W - K, L, W + K, angle, minTan, sweep->maxTan, t);
}

static bool CM_PointFarthestTangent(const cmSweep_t *sweep, const axVec3 &p, const axPlane &plane, float angle,
									float &t, float &dir) {
	float K, L, W;
	CM_PointPlaneTerms(sweep, p, plane, K, L, W);
	dir = angle < 0.0f ? -L : L;
	return CM_SelectFarthest(K, L, dir, angle, t);
}

// H, J and S of a turning shape edge against a model edge: their permuted
// product at theta is H + J cos + S sin.
static void CM_EdgeEdgeTerms(const cmSweep_t *sweep, const axPluecker &P, const axVec3 &vc, const axVec3 &vd, float &H,
							 float &J, float &S) {
	axPluecker M;
	M.FromLine(CM_FramePoint(sweep, vc), CM_FramePoint(sweep, vd));
	H = P[0] * M[4] + P[4] * M[0];
	J = P[1] * M[5] + P[2] * M[3] + P[3] * M[2] + P[5] * M[1];
	S = P[2] * M[1] + P[3] * M[5] - P[1] * M[2] - P[5] * M[3];
}

static bool CM_EdgeMeetsEdgeTangent(const cmSweep_t *sweep, const axPluecker &P, const axVec3 &vc, const axVec3 &vd,
									float minTan, float &t) {
	float H, J, S;
	CM_EdgeEdgeTerms(sweep, P, vc, vd, H, J, S);
	return CM_SelectRoot(H - J, S, H + J, sweep->angle, minTan, sweep->maxTan, t);
}

static bool CM_EdgeFarthestTangent(const cmSweep_t *sweep, const axPluecker &P, const axVec3 &vc, const axVec3 &vd,
								   float &t, float &dir) {
	float H, J, S;
	CM_EdgeEdgeTerms(sweep, P, vc, vd, H, J, S);
	const float g0 = H + J;
	dir = ((sweep->angle > 0.0f) == (g0 > 0.0f)) ? S : -S;
	return CM_SelectFarthest(J, S, dir, sweep->angle, t);
}

static axVec3 CM_TurnDirection(const axVec3 &p, const axVec3 &o, const axVec3 &axis, float angle) {
	axVec3 d = (p - o).Cross(axis);
	return angle < 0.0f ? -d : d;
}

// Where the turning point first comes within the clip margin of the plane.
static bool CM_PointRotationVersusMarginPlane(const cmSweep_t *sweep, const axVec3 &p, const axVec3 &e,
											  const axPlane &plane, float angle, const axVec3 &o, float &t,
											  axVec3 &contactPoint, axVec3 &endDir) {
	axPlane margin = plane;
	margin.d -= CM_CLIP_MARGIN;
	const float od = margin.Distance(o);
	if (od * od > (p - o).LengthSqr()) {
		return false;
	}
	// The cheap refusals of a point turning away first: about half the
	// points asked end in front of the plane, turning away from it.
	const axVec3 u = CM_TurnDirection(p, o, sweep->axis, angle);
	if (!(margin.Normal() * u < 0.0f)) {
		if (!axMath::FloatSignBitSet(margin.Distance(e))) {
			return false;
		}
		endDir = CM_TurnDirection(e, o, sweep->axis, angle);
		if (margin.Normal() * endDir > 0.0f) {
			return false;
		}
	}
	// A point whose distance from the plane stays the same all the way round
	// (the plane square to the axis, as where two boxes on one floor turn
	// about the vertical) never comes nearer: a start on or behind such a
	// plane is no contact, as in a translation along a plane.
	float K, L, W;
	CM_PointPlaneTerms(sweep, p, margin, K, L, W);
	if (K * K + L * L <= CM_ROTATION_START_EPSILON * CM_ROTATION_START_EPSILON) {
		return false;
	}
	const bool starting = !(margin.Distance(p) > CM_ROTATION_START_EPSILON);
	if (starting) {
		float tf, dir;
		if (!CM_PointFarthestTangent(sweep, p, margin, angle, tf, dir)) {
			return false;
		}
		if (dir > 0.0f) {
			if (!(axMath::Fabs(tf) < sweep->maxTan)) {
				return false;
			}
			float tm;
			t = CM_PointMeetsPlaneTangent(sweep, p, margin, angle, axMath::Fabs(tf), tm) ? tm : tf;
		} else {
			t = 0.0f;
		}
	} else if (!CM_PointMeetsPlaneTangent(sweep, p, margin, angle, 0.0f, t)) {
		return false;
	}
	contactPoint = t == 0.0f ? p : CM_RotatePointByHalfTangent(p, sweep->origin, sweep->axis, t);
	endDir = CM_TurnDirection(contactPoint, o, sweep->axis, angle);
	return true;
}

static bool CM_RotatedEdgeContact(const cmSweep_t *sweep, const axVec3 &va, const axVec3 &vb, const axVec3 &vc,
								  const axVec3 &vd, float t, axVec3 &contactPoint, axVec3 &normal) {
	axVec3 va2 = va, vb2 = vb;
	if (t != 0.0f) {
		va2 = CM_RotatePointByHalfTangent(va, sweep->origin, sweep->axis, t);
		vb2 = CM_RotatePointByHalfTangent(vb, sweep->origin, sweep->axis, t);
	}
	const axVec3 dA = (va2 - sweep->origin).Cross(sweep->axis);
	const axVec3 dB = (vb2 - sweep->origin).Cross(sweep->axis);
	axVec3 dir = dA.LengthSqr() > dB.LengthSqr() ? dA : dB;
	if (sweep->angle < 0.0f) {
		dir = -dir;
	}
	axPluecker E, M, r1, r2;
	E.FromLine(va2, vb2);
	CM_RayPluecker(r1, vc, dir);
	CM_RayPluecker(r2, vd, dir);
	float d1 = E.PermutedInnerProduct(r1);
	float d2 = E.PermutedInnerProduct(r2);
	if ((d1 > 0.0f && d2 > 0.0f) || (d1 < 0.0f && d2 < 0.0f)) {
		return false;
	}
	M.FromLine(vc, vd);
	CM_RayPluecker(r1, va2, dir);
	CM_RayPluecker(r2, vb2, dir);
	d1 = r1.PermutedInnerProduct(M);
	d2 = r2.PermutedInnerProduct(M);
	if ((d1 > 0.0f && d2 > 0.0f) || (d1 < 0.0f && d2 < 0.0f)) {
		return false;
	}
	const axVec3 m = (vd - vc).Cross(dir);
	const float da = m * va2 - m * vc;
	const float db = m * vb2 - m * vc;
	if (da == db) {
		return false;
	}
	contactPoint = va2 + (da / (da - db)) * (vb2 - va2);
	normal = (vb2 - va2).Cross(vd - vc);
	return true;
}

// The point of the rotation axis nearest the first vertex of the polygon's
// edge entry i; the entry after the last is the first.
static axVec3 CM_EntryRotationOrigin(const cmSweep_t *sweep, const cmPolygon_t *poly, int i) {
	const cmModel_t *model = sweep->model;
	const int edgeNum = poly->edges[i == poly->numEdges ? 0 : i];
	const axVec3 &first = model->vertices[CM_EdgeFirstVertex(model->edges[CM_Abs(edgeNum)], edgeNum)].p;
	const axVec3 &axis = sweep->axis;
	return sweep->origin + axis * (axis * (first - sweep->origin));
}

// Whether the turn starts the shape vertex behind the polygon's plane.
static inline bool CM_BehindPolygon(const cmSweepVertex_t &v, const cmPolygon_t *poly) {
	return axMath::FloatSignBitSet(poly->plane.Distance(v.p));
}

// Whether the vertex's arc, within the polygon's bounds, can reach its
// plane: the cheap tests, asked before the call that follows the arc.
static inline bool CM_VertexArcMeetsPlane(cmSweep_t *sweep, const cmSweepVertex_t &v, const cmPolygon_t *poly) {
	if (CM_BoundsPlaneSide(v.rotationBounds, poly->plane, CM_PLANESIDE_EPSILON) != CM_SIDE_CROSS) {
		return false;
	}
	return !(sweep->isConvex && CM_BehindPolygon(v, poly) && CM_AxisIntersectsTrm(sweep));
}

// The arc of a vertex that may meet the polygon.
static void CM_ShapeVertexRotationVersusPolygon(cmSweep_t *sweep, const cmPolygon_t *poly, int vertexNum) {
	cmSweepVertex_t &v = sweep->vertices[vertexNum];
	float t;
	axVec3 cp, endDir;
	if (!CM_PointRotationVersusMarginPlane(sweep, v.p, v.endp, poly->plane, sweep->angle, v.rotationOrigin, t, cp,
										   endDir) ||
		!(axMath::Fabs(t) < sweep->maxTan)) {
		return;
	}
	axPluecker ray;
	CM_RayPluecker(ray, cp, endDir);
	for (int i = 0; i < poly->numEdges; i++) {
		const float P = CM_PolygonEdgeLine(sweep, poly, i).PermutedInnerProduct(ray);
		if (poly->edges[i] < 0 ? P > 0.0f : P < 0.0f) {
			return;
		}
	}
	sweep->maxTan = axMath::Fabs(t);
	axContactInfo &c = sweep->trace.c;
	c.normal = poly->plane.Normal();
	c.dist = poly->plane.Dist();
	c.contents = poly->contents;
	c.material = poly->material;
	c.type = CONTACT_TRMVERTEX;
	c.modelFeature = CM_PolygonFeature(poly);
	c.trmFeature = vertexNum;
	c.point = cp;
}

// The union of the shape polygon's edges' arcs, made once per turn.
static const axBounds &CM_ShapePolygonRotationBounds(cmSweep_t *sweep, cmSweepPolygon_t &shapePoly) {
	if (!shapePoly.rotationBoundsSet) {
		shapePoly.rotationBounds.Clear();
		for (int j = 0; j < shapePoly.numEdges; j++) {
			shapePoly.rotationBounds.AddBounds(sweep->edges[CM_Abs(shapePoly.edges[j])].rotationBounds);
		}
		shapePoly.rotationBoundsSet = true;
	}
	return shapePoly.rotationBounds;
}

static void CM_ModelVertexRotationVersusShapePolygon(cmSweep_t *sweep, int shapePolyNum, const cmPolygon_t *poly,
													 int vertexNum, const axVec3 &ro) {
	cmSweepPolygon_t &shapePoly = sweep->polys[shapePolyNum];
	const axVec3 &v = sweep->model->vertices[vertexNum].p;
	if (sweep->isConvex && shapePoly.plane.Distance(v) < 0.0f && CM_AxisIntersectsTrm(sweep)) {
		return;
	}
	const axBounds &shapeBounds = CM_ShapePolygonRotationBounds(sweep, shapePoly);
	for (int i = 0; i < 3; i++) {
		if (v[i] < shapeBounds[0][i] || v[i] > shapeBounds[1][i]) {
			return;
		}
	}
	if ((v - ro).LengthSqr() < CM_AXIS_DISTANCE_SQUARED) {
		return;
	}
	if (!sweep->inverseRotationMade) {
		sweep->inverseRotation = axRotation(sweep->origin, sweep->axis, -sweep->angle);
		sweep->inverseRotationMade = true;
	}
	const axVec3 e = (v - sweep->inverseRotation.origin) * sweep->inverseRotation.ToMat3() + sweep->inverseRotation.origin;
	float t;
	axVec3 cp, endDir;
	if (!CM_PointRotationVersusMarginPlane(sweep, v, e, shapePoly.plane, -sweep->angle, ro, t, cp, endDir) ||
		!(axMath::Fabs(t) < sweep->maxTan)) {
		return;
	}
	axPluecker ray;
	CM_RayPluecker(ray, cp, endDir);
	for (int i = 0; i < shapePoly.numEdges; i++) {
		const int edgeNum = shapePoly.edges[i];
		const float P = CM_ShapeEdgeLine(sweep, sweep->edges[CM_Abs(edgeNum)]).PermutedInnerProduct(ray);
		if (edgeNum < 0 ? P > 0.0f : P < 0.0f) {
			return;
		}
	}
	sweep->maxTan = axMath::Fabs(t);
	axContactInfo &c = sweep->trace.c;
	c.normal = -shapePoly.plane.Normal();
	c.dist = c.normal * v;
	c.contents = poly->contents;
	c.material = poly->material;
	c.type = CONTACT_MODELVERTEX;
	c.modelFeature = vertexNum;
	c.trmFeature = shapePolyNum;
	c.point = v;
}

static const axPluecker &CM_AxisFrameLine(const cmSweep_t *sweep, cmSweepEdge_t &edge) {
	if (!edge.axisFrameSet) {
		edge.axisFramePl.FromLine(CM_FramePoint(sweep, edge.start), CM_FramePoint(sweep, edge.end));
		edge.axisFrameSet = true;
	}
	return edge.axisFramePl;
}

namespace {

// The entries of the polygon's edges a turning shape edge can meet: not met
// yet in this query and not internal, with their bounds. The edge tests
// change none of these, so the list holds for every shape edge of the
// polygon. Internal edges are stamped as met, as the pass over the
// polygon's vertices would stamp them: with no entry listed, that pass has
// nothing left to do.
struct cmTurnEdgeCandidates_t {
	int num;
	int entries[CM_MAX_POLYGON_EDGES];
	axBounds bounds[CM_MAX_POLYGON_EDGES];
};

void CM_TurnEdgeCandidates(const cmSweep_t *sweep, const cmPolygon_t *poly, int stamp, cmTurnEdgeCandidates_t &out) {
	cmModel_t *model = sweep->model;
	int num = 0;
	for (int i = 0; i < poly->numEdges; i++) {
		const int edgeNum = poly->edges[i];
		cmEdge_t &edge = model->edges[CM_Abs(edgeNum)];
		if (edge.checkCount == stamp) {
			continue;
		}
		if (edge.internal) {
			edge.checkCount = stamp;
			continue;
		}
		out.entries[num] = i;
		axBounds &bounds = out.bounds[num];
		bounds = axBounds(model->vertices[CM_EdgeFirstVertex(edge, edgeNum)].p);
		bounds.AddPoint(model->vertices[CM_EdgeSecondVertex(edge, edgeNum)].p);
		num++;
	}
	out.num = num;
}

}

static void CM_ShapeEdgeRotationVersusPolygonEdges(cmSweep_t *sweep, const cmPolygon_t *poly, int shapeEdgeNum,
												   const cmTurnEdgeCandidates_t &candidates) {
	cmSweepEdge_t &E = sweep->edges[shapeEdgeNum];
	if (CM_BoundsDisjointStrict(E.rotationBounds, poly->bounds)) {
		return;
	}
	if (CM_BoundsPlaneSide(E.rotationBounds, poly->plane, CM_PLANESIDE_EPSILON) != CM_SIDE_CROSS) {
		return;
	}
	if (sweep->isConvex && CM_BehindPolygon(sweep->vertices[E.vertexNum[0]], poly) &&
		CM_BehindPolygon(sweep->vertices[E.vertexNum[1]], poly) && CM_AxisIntersectsTrm(sweep)) {
		return;
	}
	const cmModel_t *model = sweep->model;
	for (int candidate = 0; candidate < candidates.num; candidate++) {
		if (CM_BoundsDisjointStrict(candidates.bounds[candidate], E.rotationBounds)) {
			continue;
		}
		const int i = candidates.entries[candidate];
		const int edgeNum = poly->edges[i];
		const cmEdge_t &edge = model->edges[CM_Abs(edgeNum)];
		const axVec3 &m1 = model->vertices[CM_EdgeFirstVertex(edge, edgeNum)].p;
		const axVec3 &m2 = model->vertices[CM_EdgeSecondVertex(edge, edgeNum)].p;
		const axVec3 &v0 = model->vertices[edge.vertexNum[0]].p;
		const axVec3 &v1 = model->vertices[edge.vertexNum[1]].p;
		const float s0 = CM_PolygonEdgeLine(sweep, poly, i).PermutedInnerProduct(CM_ShapeEdgeLine(sweep, E));
		axPluecker pushed;
		pushed.FromLine(v0 + CM_ROTATION_MARGIN * edge.normal, v1 + CM_ROTATION_MARGIN * edge.normal);
		const float s1 = E.pl.PermutedInnerProduct(pushed);
		float t;
		if ((s0 > 0.0f && s1 < 0.0f) || (s0 < 0.0f && s1 > 0.0f)) {
			float tf, dir;
			if (!CM_EdgeFarthestTangent(sweep, CM_AxisFrameLine(sweep, E), m1, m2, tf, dir)) {
				continue;
			}
			if (dir > 0.0f) {
				if (!(axMath::Fabs(tf) < sweep->maxTan)) {
					continue;
				}
				if (CM_EdgeMeetsEdgeTangent(sweep, CM_AxisFrameLine(sweep, E), m1 + CM_ROTATION_MARGIN * edge.normal,
											m2 + CM_ROTATION_MARGIN * edge.normal, axMath::Fabs(tf), t)) {
					if (!(axMath::Fabs(t) < sweep->maxTan)) {
						continue;
					}
				} else {
					t = tf;
				}
			} else {
				t = 0.0f;
				if (!(sweep->maxTan > 0.0f)) {
					continue;
				}
			}
		} else if (!CM_EdgeMeetsEdgeTangent(sweep, CM_AxisFrameLine(sweep, E), m1 + CM_CLIP_MARGIN * edge.normal,
											m2 + CM_CLIP_MARGIN * edge.normal, 0.0f, t) ||
				   !(axMath::Fabs(t) < sweep->maxTan)) {
			continue;
		}
		axVec3 cp, nrm;
		if (!CM_RotatedEdgeContact(sweep, E.start, E.end, m1, m2, t, cp, nrm)) {
			continue;
		}
		const axVec3 r = cp - sweep->origin;
		if ((r - sweep->axis * (sweep->axis * r)).LengthSqr() < CM_AXIS_DISTANCE_SQUARED) {
			continue;
		}
		sweep->maxTan = axMath::Fabs(t);
		axContactInfo &c = sweep->trace.c;
		nrm.Normalize();
		c.normal = nrm;
		c.dist = c.normal * m1;
		if (c.normal * E.start - c.dist < 0.0f) {
			c.normal = -c.normal;
			c.dist = -c.dist;
		}
		c.contents = poly->contents;
		c.material = poly->material;
		c.type = CONTACT_EDGE;
		c.modelFeature = edgeNum;
		c.trmFeature = shapeEdgeNum;
		c.point = cp;
		if (sweep->maxTan == 0.0f) {
			return;
		}
	}
}

bool axCollisionModelManagerLocal::SweepPolygonRotation(cmSweep_t *sweep, cmPolygon_t *poly) {
	if (sweep->isConvex && poly->plane.Distance(sweep->start) < 0.0f && CM_AxisIntersectsTrm(sweep)) {
		return false;
	}
	if (CM_BeyondTurnGuide(sweep, poly->bounds)) {
		return false;
	}
	const int side = CM_BoundsPlaneSide(sweep->bounds, poly->plane, CM_PLANESIDE_EPSILON);
	if (side == CM_SIDE_FRONT) {
		if (sweep->model->isConvex) {
			sweep->quickExit = true;
			return true;
		}
		return false;
	}
	if (side != CM_SIDE_CROSS) {
		return false;
	}
	sweep->edgeLinesMade = 0;
	if (sweep->pointTrace) {
		const cmSweepVertex_t &v = sweep->vertices[0];
		if (!CM_BoundsDisjointStrict(v.rotationBounds, poly->bounds) && CM_VertexArcMeetsPlane(sweep, v, poly)) {
			CM_ShapeVertexRotationVersusPolygon(sweep, poly, 0);
		}
	} else {
		// Most arcs miss the polygon's bounds: asked of all three axes at
		// once, from the first four of the bounds' six floats (the smallest
		// values, then one more) and the last four (one more, then the
		// largest values). The extra lanes are asked against a NaN, which no
		// comparison meets.
		static_assert(sizeof(axBounds) == 6 * sizeof(float), "bounds of six floats");
		const float nan = std::numeric_limits<float>::quiet_NaN();
		const cmLanes4_t polyHi = { poly->bounds[1].x, poly->bounds[1].y, poly->bounds[1].z, nan };
		const cmLanes4_t polyLo = { nan, poly->bounds[0].x, poly->bounds[0].y, poly->bounds[0].z };
		for (int i = 0; i < sweep->numVerts; i++) {
			const cmSweepVertex_t &v = sweep->vertices[i];
			if (!v.used) {
				continue;
			}
			const char *bounds = reinterpret_cast<const char *>(&v.rotationBounds);
			cmLanes4_t lo, hi;
			std::memcpy(&lo, bounds, sizeof(lo));
			std::memcpy(&hi, bounds + 2 * sizeof(float), sizeof(hi));
			const cmLanes4i_t disjoint = (lo >= polyHi) | (hi <= polyLo);
			uint64_t halves[2];
			std::memcpy(halves, &disjoint, sizeof(halves));
			if (!(halves[0] | halves[1]) && CM_VertexArcMeetsPlane(sweep, v, poly)) {
				CM_ShapeVertexRotationVersusPolygon(sweep, poly, i);
			}
		}
		cmTurnEdgeCandidates_t candidates;
		CM_TurnEdgeCandidates(sweep, poly, checkCount, candidates);
		if (candidates.num) {
			CM_TurnEdges(sweep);
			for (int i = 1; i <= sweep->numEdges; i++) {
				if (sweep->edges[i].used) {
					CM_ShapeEdgeRotationVersusPolygonEdges(sweep, poly, i, candidates);
				}
			}
			CM_ForEachPolygonModelVertex(sweep, poly, checkCount, [&](int vertexNum, int cacheIndex) {
				const axVec3 ro = CM_EntryRotationOrigin(sweep, poly, cacheIndex);
				if (!sweep->shapePlanesFit) {
					CM_TurnShapePlanes(sweep);
				}
				for (int j = 0; j < sweep->numPolys; j++) {
					if (sweep->polys[j].used) {
						CM_ModelVertexRotationVersusShapePolygon(sweep, j, poly, vertexNum, ro);
					}
				}
			});
		}
	}
	return sweep->maxTan == 0.0f;
}
