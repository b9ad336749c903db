// The translation query: the sweep's set-up, the walk of the tree, the
// contact in world space and the start shrunk out of solid.
#include <cfloat>
#include <cstring>

#include "collision/CollisionModelSweep.h"
#include "framework/Common.h"
#include "framework/session/Session.h"
#include "renderer/RenderWorld.h"

const float CM_MAX_TRANSLATION_SQUARED = CM_MAX_TRANSLATION * CM_MAX_TRANSLATION;

void CM_InitSweep(cmSweep_t *sweep) {
	CM_ClearTrace(&sweep->trace);
	sweep->trace.fraction = 1.0f;
	sweep->rotation = false;
	sweep->pointTrace = false;
	sweep->positionTest = false;
	sweep->isConvex = true;
	sweep->axisIntersectsTrm = false;
	sweep->axisIntersectsTrmSet = true;
	sweep->getContacts = false;
	sweep->quickExit = false;
	sweep->guidesMade = false;
	sweep->lineMade = false;
	sweep->shapePlanesFit = false;
	sweep->verticesBounded = false;
	sweep->contacts = nullptr;
	sweep->maxContacts = 0;
	sweep->numContacts = 0;
	sweep->numVerts = sweep->numEdges = sweep->numPolys = 0;
}

void CM_SetupSweepTopology(cmSweep_t *sweep, const axTraceModel *trm, uint64_t key) {
	CM_SetupSweepCounts(sweep, trm);
	if (key != 0 && key == sweep->topologyKey && trm == sweep->topologyTrm) {
		return;
	}
	for (int i = 1; i <= trm->numEdges; i++) {
		sweep->edges[i].vertexNum[0] = trm->edges[i].v[0];
		sweep->edges[i].vertexNum[1] = trm->edges[i].v[1];
		sweep->edges[i].bitNum = static_cast<uint16_t>(i);
	}
	for (int i = 0; i < trm->numPolys; i++) {
		cmSweepPolygon_t &poly = sweep->polys[i];
		poly.numEdges = trm->polys[i].numEdges;
		poly.edges = trm->polys[i].edges;
		poly.bitsMade = false;
	}
	sweep->topologyTrm = trm;
	sweep->topologyKey = key;
}

void CM_ContactToWorld(axContactInfo &c, const axVec3 &modelOrigin, const axMat3 &modelAxis, bool modelRotated) {
	if (modelRotated) {
		c.normal *= modelAxis;
		c.point *= modelAxis;
	}
	c.point += modelOrigin;
	c.dist += modelOrigin * c.normal;
}

static void CM_SetupGuidePlanes(cmSweep_t *sweep) {
	axVec3 u = sweep->dir;
	u.Normalize();
	axVec3 a;
	if (u.x == 0.0f && u.y == 0.0f) {
		a = axVec3(1.0f, 0.0f, 0.0f);
	} else {
		a = axVec3(-u.y, u.x, 0.0f) * (1.0f / axMath::Sqrt(u.x * u.x + u.y * u.y));
	}
	sweep->guidePlane1.SetNormal(a);
	sweep->guidePlane1.FitThroughPoint(sweep->start);
	sweep->guidePlane2.SetNormal(a.Cross(u));
	sweep->guidePlane2.FitThroughPoint(sweep->start);
}

// The planes only: the distances wait until a polygon's bounds lie further
// from a plane than the least distance can be, the margin.
void CM_MakeGuides(cmSweep_t *sweep) {
	CM_SetupGuidePlanes(sweep);
	sweep->guideDistance1 = sweep->guideDistance2 = -1.0f;
	sweep->guidesMade = true;
}

float CM_GuideDistance(cmSweep_t *sweep, int plane) {
	if (sweep->guideDistance1 < 0.0f) {
		// Both planes' distances in the lanes of one vector; a -0 left as
		// it is is no greater than any distance, as the +0 of its magnitude
		// is not.
		const axPlane &g1 = sweep->guidePlane1;
		const axPlane &g2 = sweep->guidePlane2;
		const cmLanes4_t a = { g1.a, g2.a, 0.0f, 0.0f };
		const cmLanes4_t b = { g1.b, g2.b, 0.0f, 0.0f };
		const cmLanes4_t c = { g1.c, g2.c, 0.0f, 0.0f };
		const cmLanes4_t d = { g1.d, g2.d, 0.0f, 0.0f };
		// The vertices the move set out with: a contact found since may
		// have taken one out of use.
		const uint32_t used = sweep->usedVertices;
		cmLanes4_t greatest = { 0.0f, 0.0f, 0.0f, 0.0f };
		for (int i = 0; i < sweep->numVerts; i++) {
			if (!((used >> i) & 1u)) {
				continue;
			}
			const axVec3 &p = sweep->vertices[i].p;
			cmLanes4_t dist = a * p.x + b * p.y + c * p.z + d;
			dist = dist < 0.0f ? -dist : dist;
			greatest = dist > greatest ? dist : greatest;
		}
		sweep->guideDistance1 = greatest[0] + CM_BOUNDS_MARGIN;
		sweep->guideDistance2 = greatest[1] + CM_BOUNDS_MARGIN;
	}
	return plane == 1 ? sweep->guideDistance1 : sweep->guideDistance2;
}

void CM_FitShapePlanes(cmSweep_t *sweep) {
	for (int i = 0; i < sweep->numPolys; i++) {
		cmSweepPolygon_t &poly = sweep->polys[i];
		if (poly.used && poly.numEdges > 0) {
			poly.plane.FitThroughPoint(sweep->vertices[sweep->edges[CM_Abs(poly.edges[0])].vertexNum[0]].p);
		}
	}
	sweep->shapePlanesFit = true;
}

// The walk is made once for each kind of query, so that the kind is known
// where the walk tests it at every node and polygon instead of branching on
// the sweep's flags, which change from one query to the next.
enum class cmWalk_t { TRANSLATION, ROTATION, POSITION };

template <cmWalk_t WALK>
static bool CM_TestNodeFeatures(axCollisionModelManagerLocal &manager, cmSweep_t *sweep, cmNode_t *node) {
	if (WALK == cmWalk_t::POSITION) {
		if (sweep->trace.fraction == 0.0f) {
			return true;
		}
		for (cmBrushRef_t *ref = node->brushes; ref; ref = ref->next) {
			if (manager.BrushPositionTest(sweep, ref->brush)) {
				return true;
			}
		}
		if (!sweep->pointTrace) {
			for (cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
				if (CM_PolygonMayMeet(ref->polygon, sweep, manager.checkCount, false) &&
					manager.PolygonPositionTest(sweep, ref->polygon)) {
					return true;
				}
			}
		}
		return false;
	}
	for (cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
		if (!CM_PolygonMayMeet(ref->polygon, sweep, manager.checkCount, WALK == cmWalk_t::TRANSLATION)) {
			continue;
		}
		const bool stop = WALK == cmWalk_t::ROTATION ? manager.SweepPolygonRotation(sweep, ref->polygon)
													 : manager.SweepPolygonTranslation(sweep, ref->polygon);
		if (stop) {
			return true;
		}
	}
	return false;
}

template <cmWalk_t WALK>
static void CM_WalkNodeTree(axCollisionModelManagerLocal &manager, cmSweep_t *sweep, cmNode_t *node, float p1f,
							float p2f, const axVec3 &p1, const axVec3 &p2) {
	const bool positionTest = WALK == cmWalk_t::POSITION;
	// A node whose move lies on one side of its plane goes on down that side
	// in the same call.
	// Only a node's features change the trace and the exit: the checks of
	// them wait for a node that has some.
	int axis;
	float t1, t2;
	if (!node || sweep->quickExit || sweep->trace.fraction <= p1f) {
		return;
	}
	for (;;) {
		if (node->polygons || (positionTest && node->brushes)) {
			CM_TestNodeFeatures<WALK>(manager, sweep, node);
			if (sweep->quickExit || sweep->trace.fraction <= p1f || (positionTest && sweep->trace.fraction == 0.0f)) {
				return;
			}
		}
		if (node->planeType == -1) {
			return;
		}
		axis = node->planeType;
		t1 = p1[axis] - node->planeDist;
		t2 = p2[axis] - node->planeDist;
		const float offset = sweep->extents[axis];
		if (t1 >= offset && t2 >= offset) {
			node = node->children[0];
		} else if (t1 < -offset && t2 < -offset) {
			node = node->children[1];
		} else {
			break;
		}
		if (!node) {
			return;
		}
	}
	const float offset = sweep->extents[axis];
	int side;
	float frac, frac2;
	if (t1 < t2) {
		side = 1;
		frac = (t1 - offset) / (t1 - t2);
		frac2 = (t1 + offset) / (t1 - t2);
	} else if (t1 > t2) {
		side = 0;
		frac = (t1 + offset) / (t1 - t2);
		frac2 = (t1 - offset) / (t1 - t2);
	} else {
		side = 0;
		frac = 1.0f;
		frac2 = 0.0f;
	}
	frac = frac < 0.0f ? 0.0f : frac > 1.0f ? 1.0f : frac;
	frac2 = frac2 < 0.0f ? 0.0f : frac2 > 1.0f ? 1.0f : frac2;
	// The near side first.
	CM_WalkNodeTree<WALK>(manager, sweep, node->children[side], p1f, p1f + (p2f - p1f) * frac, p1, p1 + frac * (p2 - p1));
	CM_WalkNodeTree<WALK>(manager, sweep, node->children[side ^ 1], p1f + (p2f - p1f) * frac2, p2f, p1 + frac2 * (p2 - p1),
					p2);
}

// A position test's walk from a finite point: its box goes down each side
// it overlaps, the front one first, as the walk of a move of no length does
// without working out the fractions that stay 0 and 1 all the way.
static void CM_WalkPositionTree(axCollisionModelManagerLocal &manager, cmSweep_t *sweep, cmNode_t *node,
								const axVec3 &p) {
	if (!node || sweep->quickExit || sweep->trace.fraction <= 0.0f) {
		return;
	}
	for (;;) {
		if (node->polygons || node->brushes) {
			CM_TestNodeFeatures<cmWalk_t::POSITION>(manager, sweep, node);
			if (sweep->quickExit || sweep->trace.fraction <= 0.0f) {
				return;
			}
		}
		if (node->planeType == -1) {
			return;
		}
		const int axis = node->planeType;
		const float t = p[axis] - node->planeDist;
		const float offset = sweep->extents[axis];
		if (t >= offset) {
			node = node->children[0];
		} else if (t < -offset) {
			node = node->children[1];
		} else {
			CM_WalkPositionTree(manager, sweep, node->children[0], p);
			node = node->children[1];
			if (sweep->quickExit || sweep->trace.fraction <= 0.0f) {
				return;
			}
		}
		if (!node) {
			return;
		}
	}
}

void axCollisionModelManagerLocal::TraceSweepThroughModel(cmSweep_t *sweep) {
	cmNode_t *root = sweep->model->node;
	if (sweep->positionTest) {
		// An infinite coordinate makes the general walk's split points NaN.
		const axVec3 &p = sweep->start;
		if (p == sweep->end && axMath::Fabs(p.x) <= FLT_MAX && axMath::Fabs(p.y) <= FLT_MAX &&
			axMath::Fabs(p.z) <= FLT_MAX) {
			CM_WalkPositionTree(*this, sweep, root, p);
		} else {
			CM_WalkNodeTree<cmWalk_t::POSITION>(*this, sweep, root, 0.0f, 1.0f, sweep->start, sweep->end);
		}
	} else if (sweep->rotation) {
		CM_WalkNodeTree<cmWalk_t::ROTATION>(*this, sweep, root, 0.0f, 1.0f, sweep->start, sweep->end);
	} else {
		CM_WalkNodeTree<cmWalk_t::TRANSLATION>(*this, sweep, root, 0.0f, 1.0f, sweep->start, sweep->end);
	}
}

// Only the vertices, edges and faces in use are copied and compared.
static void CM_CopyInUse(axTraceModel &out, const axTraceModel &trm) {
	out.type = trm.type;
	out.numVerts = trm.numVerts;
	std::memcpy(static_cast<void *>(out.verts), trm.verts, sizeof(trm.verts[0]) * trm.numVerts);
	out.numEdges = trm.numEdges;
	std::memcpy(static_cast<void *>(out.edges), trm.edges, sizeof(trm.edges[0]) * (trm.numEdges + 1));
	out.numPolys = trm.numPolys;
	std::memcpy(static_cast<void *>(out.polys), trm.polys, sizeof(trm.polys[0]) * trm.numPolys);
	out.offset = trm.offset;
	out.bounds = trm.bounds;
	out.isConvex = trm.isConvex;
}

// Bitwise, so that equal sources shrink to equal bits: the vertices and the
// centre of mass, all the shape's vertex bounds are made of.
static bool CM_SameVertices(const axTraceModel &a, const axTraceModel &b) {
	return a.numVerts == b.numVerts && !std::memcmp(&a.offset, &b.offset, sizeof(a.offset)) &&
		   !std::memcmp(a.verts, b.verts, sizeof(a.verts[0]) * a.numVerts);
}

// The rest of what is in use, for shapes of the same vertices.
static bool CM_SameRestInUse(const axTraceModel &a, const axTraceModel &b) {
	return a.type == b.type && a.numEdges == b.numEdges && a.numPolys == b.numPolys && a.isConvex == b.isConvex &&
		   !std::memcmp(&a.bounds, &b.bounds, sizeof(a.bounds)) &&
		   !std::memcmp(a.edges, b.edges, sizeof(a.edges[0]) * (a.numEdges + 1)) &&
		   !std::memcmp(a.polys, b.polys, sizeof(a.polys[0]) * a.numPolys);
}

const axTraceModel *axCollisionModelManagerLocal::ShrunkAtStart(const axTraceModel &trm, bool same) {
	// Walking feet and movers trace the same shape again and again.
	if (same) {
		return &shrunkTrm;
	}
	static uint64_t keys = 0;
	CM_CopyInUse(shrunkFrom, trm);
	CM_CopyInUse(shrunkTrm, trm);
	shrunkTrm.Shrink(CM_START_SOLID_DEPTH);
	CM_MakeShapeBounds(shrunkFrom, shrunkFromBounds, shrunkFromInner);
	shrunkValid = true;
	shrunkKey = ++keys;
	shrunkSerial = trm.Serial();
	return &shrunkTrm;
}

// Moves and contact queries each keep their own: a move's start test has
// vouched for its shape, whose edges and faces the next move of the same
// shape finds in place.
static cmSweep_t &CM_TranslationSweep(bool contacts) {
	static cmSweep_t *moves = new cmSweep_t();
	static cmSweep_t *contactQueries = new cmSweep_t();
	return contacts ? *contactQueries : *moves;
}

void axCollisionModelManagerLocal::Translation(axTraceResult *results, const axVec3 &start, const axVec3 &end,
											   const axTraceModel *trm, const axMat3 &trmAxis, int contentMask,
											   cmHandle_t model, const axVec3 &modelOrigin,
											   const axMat3 &modelAxis) {
	// A shape's move has its answer written whole by its start test or its
	// sweep, and a contact query gives none: the other ways out answer from a
	// cleared result.
	if (static_cast<unsigned>(model) > CM_TRM_SLOT || model > maxModels || !models) {
		CM_ClearTrace(results);
		axLib::common->Printf("axCollisionModelManagerLocal::Translation: invalid model handle\n");
		return;
	}
	if (!models[model]) {
		CM_ClearTrace(results);
		axLib::common->Printf("axCollisionModelManagerLocal::Translation: invalid model\n");
		return;
	}
	if (start == end) {
		CM_ClearTrace(results);
		ShapeContents(results, start, trm, trmAxis, contentMask, model, modelOrigin, modelAxis);
		return;
	}
	const bool point = CM_TrmIsPoint(trm);
	if (!point && (end - start) * (end - start) > CM_MAX_TRANSLATION_SQUARED) {
		CM_ClearTrace(results);
		results->fraction = 0.0f;
		results->endpos = start;
		results->endAxis = trmAxis;
		results->c.point = start;
		if (session && session->rw) {
			session->rw->DebugArrow(axVec4(1.0f, 0.0f, 0.0f, 1.0f), start, end, 1, 0);
		}
		axLib::common->Printf("axCollisionModelManagerLocal::Translation: huge translation\n");
		return;
	}
	// The vertices compared with the shape last shrunk answer for the reach
	// test's bounds; the rest, compared only where the reach test cannot
	// answer, for the start test's shrunk shape and the contact query's edges
	// and faces.
	const bool knownShape = !point && shrunkValid && trm->Serial() && trm->Serial() == shrunkSerial;
	const bool shrunkVertices = knownShape || (!point && shrunkValid && CM_SameVertices(*trm, shrunkFrom));
	// Out of reach of every feature: the move goes its whole way and finds
	// no contact, as the full query would answer.
	if (!point && TranslationReachesNothing(start, end, trm, trmAxis, contentMask, models[model], modelOrigin,
					  modelAxis, !getContacts, shrunkVertices)) {
		numContacts = 0;
		if (!getContacts) {
			CM_ClearTrace(results);
			results->fraction = 1.0f;
			results->endpos = start + results->fraction * (end - start);
			results->endAxis = trmAxis;
		}
		return;
	}
	const bool shrunkShape = knownShape || (shrunkVertices && CM_SameRestInUse(*trm, shrunkFrom));
	// A move that starts in solid goes nowhere: the answer is the position
	// test's at the start. A shape only touching at the start (placed on a
	// floor, along an edge) is not held: the test takes it shrunk by a
	// little. Gathering contacts of a shape that rests in solid still looks
	// along the move.
	// The start test places the shape's faces as the sweep does: the
	// shrunk shape's normals are the shape's own.
	axVec3 placedNormals[MAX_TRM_POLYS];
	const bool normalsPlaced = !getContacts && !point;
	if (point) {
		CM_ClearTrace(results);
	}
	if (!getContacts && (ShapeContents(results, start, point ? trm : ShrunkAtStart(*trm, shrunkShape), trmAxis,
							  contentMask, model, modelOrigin, modelAxis, normalsPlaced ? placedNormals : nullptr) &
							contentMask)) {
		results->fraction = 0.0f;
		if (point) {
			results->endAxis = axMat3::identity;
		} else {
			CM_ContactToWorld(results->c, modelOrigin, modelAxis, CM_IsRotated(modelAxis));
		}
		return;
	}
	// No second clearing: the sweep's result replaces the clear start test's
	// whole, and a contact query never ran the test.
	checkCount++;
	cmSweep_t *sweep = &CM_TranslationSweep(getContacts);
	CM_InitSweep(sweep);
	sweep->contents = contentMask;
	sweep->getContacts = getContacts;
	sweep->contacts = contacts;
	sweep->maxContacts = maxContacts;
	sweep->model = models[model];
	sweep->start = start - modelOrigin;
	sweep->end = end - modelOrigin;
	sweep->dir = end - start;
	const bool modelRotated = CM_IsRotated(modelAxis);
	const axMat3 invModelAxis = modelAxis.Transpose();

	if (point) {
		if (modelRotated) {
			sweep->start *= invModelAxis;
			sweep->end *= invModelAxis;
			sweep->dir *= invModelAxis;
		}
		for (int i = 0; i < 3; i++) {
			if (sweep->start[i] < sweep->end[i]) {
				sweep->bounds[0][i] = sweep->start[i] - CM_BOUNDS_MARGIN;
				sweep->bounds[1][i] = sweep->end[i] + CM_BOUNDS_MARGIN;
			} else {
				sweep->bounds[0][i] = sweep->end[i] - CM_BOUNDS_MARGIN;
				sweep->bounds[1][i] = sweep->start[i] + CM_BOUNDS_MARGIN;
			}
		}
		sweep->extents = axVec3(CM_BOUNDS_MARGIN, CM_BOUNDS_MARGIN, CM_BOUNDS_MARGIN);
		sweep->size.Zero();
		CM_SetupGuidePlanes(sweep);
		sweep->guideDistance1 = sweep->guideDistance2 = 1.0f;
		sweep->guidesMade = true;
		sweep->numVerts = 1;
		sweep->vertices[0].used = 1;
		sweep->vertices[0].p = sweep->start;
		sweep->vertices[0].endp = sweep->start + sweep->dir;
		CM_RayPluecker(sweep->vertices[0].pl, sweep->start, sweep->dir);
		sweep->numEdges = sweep->numPolys = 0;
		sweep->usedEdges = 0;
		sweep->usedVertices = 0;
		sweep->usedEdgeVertices = 0;
		sweep->pointTrace = true;
		TraceSweepThroughModel(sweep);
		*results = sweep->trace;
		results->endpos = start + results->fraction * (end - start);
		results->endAxis = axMat3::identity;
		if (results->fraction < 1.0f) {
			CM_ContactToWorld(results->c, modelOrigin, modelAxis, modelRotated);
		}
		numContacts = sweep->numContacts;
		return;
	}

	sweep->pointTrace = false;
	sweep->size.Clear();
	// The start test has found the shape to be shrunkFrom; a contact query,
	// which makes none, finds it so by comparing (its shape is mostly the
	// last move's).
	const uint64_t key = !getContacts || shrunkShape ? shrunkKey : 0;
	CM_SetupSweepTopology(sweep, trm, key);
	const bool trmRotated = CM_IsRotated(trmAxis);
	const axVec3 shapeStart = sweep->start;
	axVec3 offset = trm->offset;
	if (trmRotated) {
		offset *= trmAxis;
	}
	sweep->start += offset;
	sweep->end += offset;
	if (modelRotated) {
		sweep->start *= invModelAxis;
		sweep->end *= invModelAxis;
		sweep->dir *= invModelAxis;
	}
	// Turned and placed in lanes.
	cmLanesMat_t trmRows, invModelRows;
	CM_ToLanes(trmRows, trmAxis);
	CM_ToLanes(invModelRows, invModelAxis);
	uint32_t usedVertices = 0;
	uint32_t usedEdgeVertices = 0;
	uint64_t usedEdges = 0;
	for (int i = 0; i < sweep->numPolys; i++) {
		cmSweepPolygon_t &poly = sweep->polys[i];
		axVec3 normal;
		if (normalsPlaced) {
			normal = placedNormals[i];
		} else {
			cmLanes4_t turned;
			CM_ToLanes(turned, trm->polys[i].normal);
			if (trmRotated) {
				CM_LanesTimes(turned, trmRows);
			}
			if (modelRotated) {
				CM_LanesTimes(turned, invModelRows);
			}
			CM_FromLanes(normal, turned);
		}
		poly.plane.SetNormal(normal);
		const float dot = normal * sweep->dir;
		poly.used = dot > 0.0f || (!sweep->isConvex && dot == 0.0f);
		if (poly.used) {
			if (!poly.bitsMade) {
				poly.edgeBits = 0;
				poly.vertexBits = 0;
				poly.edgeVertexBits = 0;
				for (int j = 0; j < poly.numEdges; j++) {
					const int edgeNum = CM_Abs(poly.edges[j]);
					const cmSweepEdge_t &edge = sweep->edges[edgeNum];
					const uint32_t ends = (1u << edge.vertexNum[0]) | (1u << edge.vertexNum[1]);
					poly.edgeBits |= uint64_t(1) << edgeNum;
					poly.vertexBits |= ends;
					// As the edges in use are numbered below.
					if (edgeNum >= 1 && edgeNum <= sweep->numEdges && edgeNum < 64) {
						poly.edgeVertexBits |= ends;
					}
				}
				poly.bitsMade = true;
			}
			usedEdges |= poly.edgeBits;
			usedVertices |= poly.vertexBits;
			usedEdgeVertices |= poly.edgeVertexBits;
		}
	}
	// An edge's line is made when a test first needs it: most polygons a
	// move meets are passed by its vertices alone.
	const int numEdges = sweep->numEdges;
	const uint64_t numbered =
		numEdges <= 0 ? 0 : numEdges >= 63 ? ~uint64_t(1) : (uint64_t(1) << (numEdges + 1)) - 2;
	sweep->usedEdges = usedEdges & numbered;
	sweep->usedVertices = usedVertices;
	sweep->usedEdgeVertices = usedEdgeVertices;
	sweep->shapeEdgeLinesMade = 0;
	// Only the vertices of the faces turned along the move take part; the
	// others are never placed. Worked out in locals: the vertices' stores
	// would otherwise make every pass read the sweep's start, move and size
	// again.
	cmLanes4_t sweepStart, sweepDir, shapeStart4, lo, hi;
	CM_ToLanes(sweepStart, sweep->start);
	CM_ToLanes(sweepDir, sweep->dir);
	CM_ToLanes(shapeStart4, shapeStart);
	CM_ToLanes(lo, sweep->size[0]);
	CM_ToLanes(hi, sweep->size[1]);
	const int numVerts = sweep->numVerts;
	for (int i = 0; i < numVerts; i++) {
		cmSweepVertex_t &v = sweep->vertices[i];
		v.used = (usedVertices >> i) & 1u;
		if (!v.used) {
			continue;
		}
		cmLanes4_t p;
		CM_ToLanes(p, trm->verts[i]);
		if (trmRotated) {
			CM_LanesTimes(p, trmRows);
		}
		p += shapeStart4;
		if (modelRotated) {
			CM_LanesTimes(p, invModelRows);
		}
		CM_LanesAddPoint(lo, hi, p - sweepStart);
		CM_FromLanes(v.p, p);
		CM_FromLanes(v.endp, p + sweepDir);
	}
	axBounds size;
	CM_FromLanes(size[0], lo);
	CM_FromLanes(size[1], hi);
	sweep->size = size;
	// Their rays, and the planes of the faces they hold, are made when a
	// test first needs them.
	sweep->shapeRaysMade = 0;
	for (int i = 0; i < 3; i++) {
		if (sweep->start[i] < sweep->end[i]) {
			sweep->bounds[0][i] = sweep->start[i] + sweep->size[0][i] - CM_BOUNDS_MARGIN;
			sweep->bounds[1][i] = sweep->end[i] + sweep->size[1][i] + CM_BOUNDS_MARGIN;
		} else {
			sweep->bounds[0][i] = sweep->end[i] + sweep->size[0][i] - CM_BOUNDS_MARGIN;
			sweep->bounds[1][i] = sweep->start[i] + sweep->size[1][i] + CM_BOUNDS_MARGIN;
		}
		const float lo = axMath::Fabs(sweep->size[0][i]);
		const float hi = axMath::Fabs(sweep->size[1][i]);
		sweep->extents[i] = (lo > hi ? lo : hi) + CM_BOUNDS_MARGIN;
	}
	// The guide planes are made when a test first needs them.
	TraceSweepThroughModel(sweep);

	if (sweep->getContacts) {
		for (int i = 0; i < sweep->numContacts; i++) {
			axContactInfo &c = sweep->contacts[i];
			if (modelRotated) {
				c.normal *= modelAxis;
				c.point *= modelAxis;
			}
			if (modelOrigin != axVec3(0.0f, 0.0f, 0.0f)) {
				c.point += modelOrigin;
				c.dist += modelOrigin * c.normal;
			}
		}
		numContacts = sweep->numContacts;
		return;
	}
	*results = sweep->trace;
	results->endpos = start + results->fraction * (end - start);
	results->endAxis = trmAxis;
	if (results->fraction < 1.0f) {
		if (results->fraction > 0.0f && results->endpos == start) {
			results->fraction = 0.0f;
		}
		CM_ContactToWorld(results->c, modelOrigin, modelAxis, modelRotated);
	}
	numContacts = sweep->numContacts;
}
