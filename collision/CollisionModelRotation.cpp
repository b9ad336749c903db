// The rotation query: the arc each point sweeps and the walk of the tree
// for the first contact of a turn.
#include "collision/CollisionModelSweep.h"
#include "framework/Common.h"

// A point turned by the rotation about its origin.
inline axVec3 CM_Rotate(const axVec3 &p, const axRotation &rotation) {
	return (p - rotation.origin) * rotation.ToMat3() + rotation.origin;
}

// The same with the rotation's matrix at hand.
inline axVec3 CM_Rotate(const axVec3 &p, const axVec3 &origin, const axMat3 &turn) {
	return (p - origin) * turn + origin;
}

// Bounds of the arc a point sweeps from start to end about the axis.
static inline axBounds CM_RotationBoundsOfPoint(const axVec3 &origin, const axVec3 &axis, const axVec3 &start,
										 const axVec3 &end) {
	const axVec3 radius = start - origin;
	const axVec3 c1 = radius.Cross(axis);
	const axVec3 c2 = (end - origin).Cross(axis);
	axBounds bounds;
	for (int i = 0; i < 3; i++) {
		const float lo = start[i] < end[i] ? start[i] : end[i];
		const float hi = start[i] > end[i] ? start[i] : end[i];
		if ((c1[i] > 0.0f && c2[i] < 0.0f) || (c1[i] < 0.0f && c2[i] > 0.0f)) {
			const float radiusSqr = radius.LengthSqr();
			const float reach = axMath::Sqrt(radiusSqr * (1.0f - axis[i] * axis[i]));
			if ((start[i] + end[i]) * 0.5f - origin[i] > 0.0f) {
				bounds[0][i] = lo;
				bounds[1][i] = origin[i] + reach;
			} else {
				bounds[0][i] = origin[i] - reach;
				bounds[1][i] = hi;
			}
		} else {
			bounds[0][i] = lo;
			bounds[1][i] = hi;
		}
		bounds[0][i] -= CM_BOUNDS_MARGIN;
		bounds[1][i] += CM_BOUNDS_MARGIN;
	}
	return bounds;
}

namespace {

// Coordinates by axis: the loops over them do for each vertex the sums a
// single vertex would, several vertices at a time where the processor has
// the lanes.
struct cmLanes_t {
	float x[MAX_TRM_VERTS];
	float y[MAX_TRM_VERTS];
	float z[MAX_TRM_VERTS];
};

// out = (p - origin) * m + origin for the n points, rows of m as vectors;
// out may be p. Inlined, so that the compiler sees the n lanes it reads were
// written and the caller need not clear its lanes first.
[[gnu::always_inline]] inline void CM_LanesTurn(
	cmLanes_t &out, const cmLanes_t &p, const axVec3 &origin, const axMat3 &m, int n) {
	const float ox = origin.x, oy = origin.y, oz = origin.z;
	const float m00 = m[0].x, m01 = m[0].y, m02 = m[0].z;
	const float m10 = m[1].x, m11 = m[1].y, m12 = m[1].z;
	const float m20 = m[2].x, m21 = m[2].y, m22 = m[2].z;
	for (int i = 0; i < n; i++) {
		const float x = p.x[i] - ox, y = p.y[i] - oy, z = p.z[i] - oz;
		out.x[i] = x * m00 + y * m10 + z * m20 + ox;
		out.y[i] = x * m01 + y * m11 + z * m21 + oy;
		out.z[i] = x * m02 + y * m12 + z * m22 + oz;
	}
}

// p * m for the n points.
void CM_LanesTimes(cmLanes_t &p, const axMat3 &m, int n) {
	const float m00 = m[0].x, m01 = m[0].y, m02 = m[0].z;
	const float m10 = m[1].x, m11 = m[1].y, m12 = m[1].z;
	const float m20 = m[2].x, m21 = m[2].y, m22 = m[2].z;
	for (int i = 0; i < n; i++) {
		const float x = p.x[i], y = p.y[i], z = p.z[i];
		p.x[i] = x * m00 + y * m10 + z * m20;
		p.y[i] = x * m01 + y * m11 + z * m21;
		p.z[i] = x * m02 + y * m12 + z * m22;
	}
}

// p * m + offset for the n points.
void CM_LanesPlace(cmLanes_t &p, const axMat3 &m, const axVec3 &offset, int n) {
	const float ox = offset.x, oy = offset.y, oz = offset.z;
	const float m00 = m[0].x, m01 = m[0].y, m02 = m[0].z;
	const float m10 = m[1].x, m11 = m[1].y, m12 = m[1].z;
	const float m20 = m[2].x, m21 = m[2].y, m22 = m[2].z;
	for (int i = 0; i < n; i++) {
		const float x = p.x[i], y = p.y[i], z = p.z[i];
		p.x[i] = x * m00 + y * m10 + z * m20 + ox;
		p.y[i] = x * m01 + y * m11 + z * m21 + oy;
		p.z[i] = x * m02 + y * m12 + z * m22 + oz;
	}
}

// One axis of the arcs' bounds: the span of start and end, and whether the
// arc passes its extreme along the axis between them (the cross products
// with the axis change sign).
void CM_LanesSpan(const float *start, const float *end, const float *c1, const float *c2, float *lo, float *hi,
	int *passes, int n) {
	for (int i = 0; i < n; i++) {
		lo[i] = start[i] < end[i] ? start[i] : end[i];
		hi[i] = start[i] > end[i] ? start[i] : end[i];
		passes[i] = ((c1[i] > 0.0f) & (c2[i] < 0.0f)) | ((c1[i] < 0.0f) & (c2[i] > 0.0f));
	}
}

// Each vertex placed at the start and the end of the turn, the point of the
// axis nearest it, the bounds of its arc and whether it moves, as
// CM_RotationBoundsOfPoint gives a single point's.
void CM_TurnVertices(cmSweep_t *sweep, const axVec3 *verts, const axMat3 *trmAxis, const axMat3 *invModelAxis,
	const axRotation *startRotation, const axRotation &endRotation) {
	const int n = sweep->numVerts;
	cmLanes_t p;
	for (int i = 0; i < n; i++) {
		p.x[i] = verts[i].x;
		p.y[i] = verts[i].y;
		p.z[i] = verts[i].z;
	}
	const axVec3 start = sweep->start;
	if (trmAxis) {
		CM_LanesPlace(p, *trmAxis, start, n);
	} else {
		for (int i = 0; i < n; i++) {
			p.x[i] += start.x;
			p.y[i] += start.y;
			p.z[i] += start.z;
		}
	}
	if (invModelAxis) {
		CM_LanesTimes(p, *invModelAxis, n);
	}
	// The end from the shape as placed, before a turn to the start.
	cmLanes_t e;
	CM_LanesTurn(e, p, endRotation.origin, endRotation.ToMat3(), n);
	if (startRotation) {
		CM_LanesTurn(p, p, startRotation->origin, startRotation->ToMat3(), n);
	}
	const float ox = sweep->origin.x, oy = sweep->origin.y, oz = sweep->origin.z;
	const float ax = sweep->axis.x, ay = sweep->axis.y, az = sweep->axis.z;
	cmLanes_t o, c1, c2;
	float radiusSqr[MAX_TRM_VERTS];
	for (int i = 0; i < n; i++) {
		const float dot = ax * (p.x[i] - ox) + ay * (p.y[i] - oy) + az * (p.z[i] - oz);
		o.x[i] = ox + ax * dot;
		o.y[i] = oy + ay * dot;
		o.z[i] = oz + az * dot;
		const float rx = p.x[i] - o.x[i], ry = p.y[i] - o.y[i], rz = p.z[i] - o.z[i];
		radiusSqr[i] = rx * rx + ry * ry + rz * rz;
		c1.x[i] = ry * az - rz * ay;
		c1.y[i] = rz * ax - rx * az;
		c1.z[i] = rx * ay - ry * ax;
		const float sx = e.x[i] - o.x[i], sy = e.y[i] - o.y[i], sz = e.z[i] - o.z[i];
		c2.x[i] = sy * az - sz * ay;
		c2.y[i] = sz * ax - sx * az;
		c2.z[i] = sx * ay - sy * ax;
	}
	float lo[3][MAX_TRM_VERTS], hi[3][MAX_TRM_VERTS];
	int passes[3][MAX_TRM_VERTS];
	CM_LanesSpan(p.x, e.x, c1.x, c2.x, lo[0], hi[0], passes[0], n);
	CM_LanesSpan(p.y, e.y, c1.y, c2.y, lo[1], hi[1], passes[1], n);
	CM_LanesSpan(p.z, e.z, c1.z, c2.z, lo[2], hi[2], passes[2], n);
	const float *starts[3] = { p.x, p.y, p.z };
	const float *ends[3] = { e.x, e.y, e.z };
	const float *origins[3] = { o.x, o.y, o.z };
	const float axisSqr[3] = { 1.0f - ax * ax, 1.0f - ay * ay, 1.0f - az * az };
	for (int k = 0; k < 3; k++) {
		// Most arcs pass no extreme: an axis none passes is left as spanned,
		// known from an or of its lanes.
		int anyPasses = 0;
		for (int i = 0; i < n; i++) {
			anyPasses |= passes[k][i];
		}
		for (int i = 0; i < n && anyPasses; i++) {
			if (passes[k][i]) {
				const float reach = axMath::Sqrt(radiusSqr[i] * axisSqr[k]);
				if ((starts[k][i] + ends[k][i]) * 0.5f - origins[k][i] > 0.0f) {
					hi[k][i] = origins[k][i] + reach;
				} else {
					lo[k][i] = origins[k][i] - reach;
				}
			}
		}
	}
	for (int i = 0; i < n; i++) {
		cmSweepVertex_t &v = sweep->vertices[i];
		v.p.Set(p.x[i], p.y[i], p.z[i]);
		v.endp.Set(e.x[i], e.y[i], e.z[i]);
		v.rotationOrigin.Set(o.x[i], o.y[i], o.z[i]);
		v.rotationBounds[0].Set(lo[0][i] - CM_BOUNDS_MARGIN, lo[1][i] - CM_BOUNDS_MARGIN, lo[2][i] - CM_BOUNDS_MARGIN);
		v.rotationBounds[1].Set(hi[0][i] + CM_BOUNDS_MARGIN, hi[1][i] + CM_BOUNDS_MARGIN, hi[2][i] + CM_BOUNDS_MARGIN);
		v.used = radiusSqr[i] > CM_AXIS_DISTANCE_SQUARED;
	}
}

}

void CM_TurnShapePlanes(cmSweep_t *sweep) {
	for (int i = 0; i < sweep->numPolys; i++) {
		cmSweepPolygon_t &poly = sweep->polys[i];
		axVec3 normal = poly.plane.Normal();
		for (int k = 0; k < sweep->numPlaneAxes; k++) {
			normal *= sweep->planeAxes[k];
		}
		poly.plane.SetNormal(normal);
		if (poly.numEdges > 0) {
			poly.plane.FitThroughPoint(sweep->vertices[sweep->edges[CM_Abs(poly.edges[0])].vertexNum[0]].p);
		}
	}
	sweep->shapePlanesFit = true;
}

void CM_MakeTurnGuide(cmSweep_t *sweep) {
	const axVec3 &axis = sweep->axis;
	sweep->guidePlane1.SetNormal(axis);
	sweep->guidePlane1.FitThroughPoint(sweep->start);
	float maxDist = 0.0f;
	for (int i = 0; i < sweep->numVerts; i++) {
		const float d = axMath::Fabs(axis * (sweep->vertices[i].p - sweep->start));
		if (d > maxDist) {
			maxDist = d;
		}
	}
	sweep->guideDistance1 = 1.0f + maxDist;
	sweep->guidesMade = true;
}

void CM_FindAxisIntersectsTrm(cmSweep_t *sweep) {
	sweep->axisIntersectsTrmSet = true;
	if (!sweep->shapePlanesFit) {
		CM_TurnShapePlanes(sweep);
	}
	const axVec3 &axis = sweep->axis;
	if (sweep->start == sweep->origin) {
		sweep->axisIntersectsTrm = true;
		return;
	}
	for (int i = 1; i <= sweep->numEdges; i++) {
		sweep->edges[i].axisSide = 0;
	}
	axPluecker axisRay;
	CM_RayPluecker(axisRay, sweep->origin, axis);
	for (int i = 0; i < sweep->numPolys && !sweep->axisIntersectsTrm; i++) {
		const cmSweepPolygon_t &poly = sweep->polys[i];
		if (poly.plane.Normal() * axis > 0.0f) {
			continue;
		}
		int j;
		for (j = 0; j < poly.numEdges; j++) {
			const int edgeNum = poly.edges[j];
			cmSweepEdge_t &edge = sweep->edges[CM_Abs(edgeNum)];
			if (!(edge.axisSide & 2)) {
				edge.axisSide = static_cast<uint16_t>(2 | CM_SideBit(CM_ShapeEdgeLine(sweep, edge), axisRay));
			}
			if (((edgeNum < 0) ? 1 : 0) ^ (edge.axisSide & 1)) {
				break;
			}
		}
		if (j == poly.numEdges) {
			sweep->axisIntersectsTrm = true;
		}
	}
}

static cmSweep_t &CM_RotationSweep() {
	static cmSweep_t *sweep = new cmSweep_t();
	return *sweep;
}

void axCollisionModelManagerLocal::Rotation180(axTraceResult *results, const axVec3 &rotationOrigin,
											   const axVec3 &rotationAxis, float startAngle, float endAngle,
											   const axVec3 &start, const axTraceModel *trm, const axMat3 &trmAxis,
											   int contentMask, cmHandle_t model, const axVec3 &modelOrigin,
											   const axMat3 &modelAxis) {
	// Every answer below writes the whole result; a refusal leaves it cleared.
	if (static_cast<unsigned>(model) > CM_TRM_SLOT || model > maxModels || !models) {
		CM_ClearTrace(results);
		axLib::common->Printf("axCollisionModelManagerLocal::Rotation180: invalid model handle\n");
		return;
	}
	if (!models[model]) {
		CM_ClearTrace(results);
		axLib::common->Printf("axCollisionModelManagerLocal::Rotation180: invalid model\n");
		return;
	}
	// Out of reach of every feature: the whole turn, as the full query
	// would answer.
	if (!CM_TrmIsPoint(trm) && RotationReachesNothing(rotationOrigin, rotationAxis, start, trm, trmAxis, contentMask,
								   models[model], modelOrigin, modelAxis)) {
		CM_ClearTrace(results);
		results->fraction = 1.0f;
		const axRotation endRot(rotationOrigin, rotationAxis, endAngle);
		results->endpos = CM_Rotate(start, endRot);
		results->endAxis = trmAxis * endRot.ToMat3();
		return;
	}
	checkCount++;
	cmSweep_t *sweep = &CM_RotationSweep();
	CM_InitSweep(sweep);
	sweep->contents = contentMask;
	sweep->rotation = true;
	float angle = endAngle - startAngle;
	angle = angle > 180.0f ? 180.0f : angle < -180.0f ? -180.0f : angle;
	sweep->angle = angle;
	const float initialTan = axMath::Fabs(axMath::Tan(angle * (axMath::PI / 360.0f)));
	sweep->maxTan = initialTan;
	sweep->model = models[model];
	sweep->start = start - modelOrigin;
	sweep->axis = rotationAxis;
	const axVec3 o = rotationOrigin - modelOrigin;
	sweep->origin = o - ((sweep->axis * o) - (sweep->axis * sweep->start)) * sweep->axis;
	sweep->radius = (sweep->start - sweep->origin).Length();
	const float radiusSqr = sweep->radius * sweep->radius;
	const float chordError =
		radiusSqr > CM_ARC_STEP_SQUARED ? sweep->radius - axMath::Sqrt(radiusSqr - CM_ARC_STEP_SQUARED) : sweep->radius;
	const bool modelRotated = CM_IsRotated(modelAxis);
	const axMat3 invModelAxis = modelAxis.Transpose();
	if (modelRotated) {
		sweep->axis *= invModelAxis;
		sweep->origin *= invModelAxis;
	}
	const axVec3 &axis = sweep->axis;
	if (axis.x == 0.0f && axis.y == 0.0f) {
		sweep->axisFrame[0] = axVec3(1.0f, 0.0f, 0.0f);
		sweep->axisFrame[1] = axVec3(0.0f, axis.z, 0.0f);
	} else {
		const float r = axMath::Sqrt(axis.x * axis.x + axis.y * axis.y);
		sweep->axisFrame[0] = axVec3(-axis.y / r, axis.x / r, 0.0f);
		sweep->axisFrame[1] = axVec3(-axis.x * axis.z / r, -axis.y * axis.z / r, r);
	}
	sweep->axisFrame[2] = axis;
	// The frame's vectors are its columns.
	sweep->axisFrame.TransposeSelf();
	const axRotation startRotation(sweep->origin, axis, startAngle);
	const axRotation endRotation(sweep->origin, axis, endAngle);
	const bool trmRotated = CM_IsRotated(trmAxis);

	if (CM_TrmIsPoint(trm)) {
		if (modelRotated) {
			sweep->start *= invModelAxis;
		}
		sweep->end = sweep->start;
		if (startAngle != 0.0f) {
			sweep->start = CM_Rotate(sweep->start, startRotation);
		}
		sweep->end = CM_Rotate(sweep->end, endRotation);
		cmSweepVertex_t &v = sweep->vertices[0];
		sweep->numVerts = 1;
		v.used = 1;
		v.p = sweep->start;
		v.endp = sweep->end;
		v.rotationOrigin = sweep->origin + axis * (axis * (v.p - sweep->origin));
		v.rotationBounds = CM_RotationBoundsOfPoint(v.rotationOrigin, axis, sweep->start, sweep->end);
		sweep->numEdges = sweep->numPolys = 0;
		sweep->pointTrace = true;
		sweep->bounds = v.rotationBounds;
		// The walk follows the chord from start to end: its extents must
		// reach the whole arc, not only the chord's error.
		for (int i = 0; i < 3; i++) {
			const float lo = axMath::Fabs(sweep->bounds[0][i] - sweep->start[i]);
			const float hi = axMath::Fabs(sweep->bounds[1][i] - sweep->start[i]);
			sweep->extents[i] = (lo > hi ? lo : hi) + chordError + 1.0f;
		}
		sweep->guidePlane1.SetNormal(axis);
		sweep->guidePlane1.FitThroughPoint(sweep->start);
		sweep->guideDistance1 = 1.0f;
		sweep->guidesMade = true;
	} else {
		sweep->pointTrace = false;
		// The edges and faces are copied as the passes below first read
		// them.
		CM_SetupSweepCounts(sweep, trm);
		CM_TurnVertices(sweep, trm->verts, trmRotated ? &trmAxis : nullptr, modelRotated ? &invModelAxis : nullptr,
			startAngle != 0.0f ? &startRotation : nullptr, endRotation);
		axVec3 offset = trm->offset;
		if (trmRotated) {
			offset *= trmAxis;
		}
		sweep->start += offset;
		if (modelRotated) {
			sweep->start *= invModelAxis;
		}
		sweep->end = sweep->start;
		if (startAngle != 0.0f) {
			sweep->start = CM_Rotate(sweep->start, startRotation);
		}
		sweep->end = CM_Rotate(sweep->end, endRotation);
		// Each edge's ends as bits, for the vertices the polygons hold, and
		// those of every edge: the polygons can hold no more.
		uint32_t edgeVertices[MAX_TRM_EDGES + 1];
		uint32_t allEdgeVertices = 0;
		for (int i = 1; i <= sweep->numEdges; i++) {
			cmSweepEdge_t &edge = sweep->edges[i];
			edge.vertexNum[0] = trm->edges[i].v[0];
			edge.vertexNum[1] = trm->edges[i].v[1];
			edge.bitNum = static_cast<uint16_t>(i);
			edgeVertices[i] = (1u << edge.vertexNum[0]) | (1u << edge.vertexNum[1]);
			allEdgeVertices |= edgeVertices[i];
			const cmSweepVertex_t &v0 = sweep->vertices[edge.vertexNum[0]];
			const cmSweepVertex_t &v1 = sweep->vertices[edge.vertexNum[1]];
			edge.used = v0.used | v1.used;
			// Its ends are taken with its line.
			edge.lineSet = false;
			edge.axisFrameSet = false;
			// Joined in a local: built in place, its halves would be read
			// back from the store that has just written them.
			axBounds bounds = v0.rotationBounds;
			bounds.AddBounds(v1.rotationBounds);
			edge.rotationBounds = bounds;
		}
		// The union of the polygons' arcs is that of their vertices' arcs:
		// the same smallest and largest values, whatever the order.
		uint32_t polygonVertices = 0;
		// The faces' planes are turned and fitted when a test first needs
		// them: a body turning on the floor mostly never does.
		sweep->numPlaneAxes = 0;
		if (trmRotated) {
			sweep->planeAxes[sweep->numPlaneAxes++] = trmAxis;
		}
		if (modelRotated) {
			sweep->planeAxes[sweep->numPlaneAxes++] = invModelAxis;
		}
		if (startAngle != 0.0f) {
			sweep->planeAxes[sweep->numPlaneAxes++] = startRotation.ToMat3();
		}
		for (int i = 0; i < sweep->numPolys; i++) {
			cmSweepPolygon_t &poly = sweep->polys[i];
			poly.numEdges = trm->polys[i].numEdges;
			poly.edges = trm->polys[i].edges;
			// Turned and fitted when a test first needs it.
			poly.plane.SetNormal(trm->polys[i].normal);
			poly.used = 1;
			poly.rotationBoundsSet = false;
			for (int j = 0; j < poly.numEdges && polygonVertices != allEdgeVertices; j++) {
				polygonVertices |= edgeVertices[CM_Abs(poly.edges[j])];
			}
		}
		// Joined in lanes: in the sweep, each vertex's join would wait on
		// the store of the one before.
		axBounds bounds;
		bounds.Clear();
		cmLanes4_t lo, hi;
		CM_ToLanes(lo, bounds[0]);
		CM_ToLanes(hi, bounds[1]);
		for (int i = 0; i < sweep->numVerts; i++) {
			if (polygonVertices & (1u << i)) {
				CM_LanesAddBounds(lo, hi, sweep->vertices[i].rotationBounds);
			}
		}
		CM_FromLanes(sweep->bounds[0], lo);
		CM_FromLanes(sweep->bounds[1], hi);
		for (int i = 0; i < 3; i++) {
			sweep->size[0][i] = sweep->bounds[0][i] - sweep->start[i];
			sweep->size[1][i] = sweep->bounds[1][i] - sweep->start[i];
			const float lo = axMath::Fabs(sweep->size[0][i]);
			const float hi = axMath::Fabs(sweep->size[1][i]);
			sweep->extents[i] = (lo > hi ? lo : hi) + chordError + 1.0f;
		}
		sweep->axisIntersectsTrm = false;
		sweep->axisIntersectsTrmSet = !sweep->isConvex;
		// The guide plane is made when a test first needs it.
		sweep->guidesMade = false;
		sweep->inverseRotation = axRotation(sweep->origin, axis, -angle);
	}
	TraceSweepThroughModel(sweep);

	*results = sweep->trace;
	results->endpos = start;
	float fraction;
	if (sweep->maxTan == initialTan) {
		fraction = 1.0f;
	} else {
		fraction = axMath::Fabs(2.0f * axMath::ATan(sweep->maxTan) * axMath::RAD2DEG / angle);
	}
	results->fraction = fraction;
	const float reached = fraction == 1.0f ? endAngle : startAngle + (endAngle - startAngle) * fraction;
	const axRotation endRot(rotationOrigin, rotationAxis, reached);
	// The whole turn about an axis the model left as it was is the sweep's
	// own end turn: its matrix is made once.
	const axMat3 &reachedTurn = fraction == 1.0f && !modelRotated ? endRotation.ToMat3() : endRot.ToMat3();
	results->endpos = CM_Rotate(start, rotationOrigin, reachedTurn);
	results->endAxis = sweep->pointTrace ? axMat3::identity : trmAxis * reachedTurn;
	if (fraction < 1.0f) {
		CM_ContactToWorld(results->c, modelOrigin, modelAxis, modelRotated);
	}
}

void axCollisionModelManagerLocal::Rotation(axTraceResult *results, const axVec3 &start, const axRotation &rotation,
											const axTraceModel *trm, const axMat3 &trmAxis, int contentMask,
											cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis) {
	const float angle = rotation.angle;
	if (angle == 0.0f) {
		CM_ClearTrace(results);
		if (static_cast<unsigned>(model) > CM_TRM_SLOT || model > maxModels || !models || !models[model]) {
			axLib::common->Printf("axCollisionModelManagerLocal::Rotation: invalid model handle\n");
			return;
		}
		ShapeContents(results, start, trm, trmAxis, contentMask, model, modelOrigin, modelAxis);
		return;
	}
	if (angle > -180.0f && angle < 180.0f) {
		Rotation180(results, rotation.origin, rotation.vec, 0.0f, angle, start, trm, trmAxis, contentMask, model,
					modelOrigin, modelAxis);
		return;
	}
	float step, limit;
	if (angle >= 360.0f) {
		step = 120.0f;
		limit = 361.0f;
	} else if (angle <= -360.0f) {
		step = -120.0f;
		limit = 361.0f;
	} else {
		step = angle * 0.5f;
		limit = axMath::Fabs(angle) + 1.0f;
	}
	float s = 0.0f;
	for (float a = step; axMath::Fabs(a) < limit; a += step) {
		Rotation180(results, rotation.origin, rotation.vec, s, a, start, trm, trmAxis, contentMask, model,
					modelOrigin, modelAxis);
		if (results->fraction < 1.0f) {
			results->fraction = (s + step * results->fraction) / angle;
			return;
		}
		s = a;
	}
	results->fraction = 1.0f;
}
