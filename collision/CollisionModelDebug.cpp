// The collision debug settings, the drawing of models and contacts, and
// the stress test of random traces.
#include <cstdio>

#include "collision/CollisionModelSweep.h"
#include "collision/CollisionModelCVars.h"
#include "framework/Common.h"
#include "framework/session/Session.h"
#include "lib/math/Angles.h"
#include "lib/text/CmdArgs.h"
#include "platform/Sys.h"
#include "renderer/RenderWorld.h"

// Draws the polygons, edges and normals of one collision model, and times batches of traces, both
// steered by the console variables below. DrawModel moves the viewer into model space, fills a
// cmDrawContext_t and walks the node tree; a new checkCount stamp keeps a polygon or edge that is
// reached twice from being drawn twice. DebugOutput works apart from that: it picks random points,
// runs Translation and Rotation over them and adds the elapsed time to statistics that live on
// between calls. The completion function here offers one line per name until the null entry that
// ends the table.
static void CM_CompleteDrawMask(const axCmdArgs &args, argCompletionCallback_t callback) {
	char text[1024];
	for (int i = 0; cm_contentsNameByIndex[i]; i++) {
		std::snprintf(text, sizeof(text), "%s %s", args.Argv(0), cm_contentsNameByIndex[i]);
		callback(text);
	}
}

const int CM_CVAR_FLAGS = CVAR_GAME | CVAR_STATIC;

// DrawModel reads this setting as an integer index into cm_contentsFlagByIndex, not as a bit mask.
axCVar cm_drawMask("cm_drawMask", "none", CM_CVAR_FLAGS, "collision mask", cm_contentsNameByIndex,
				   CM_CompleteDrawMask);
axCVar cm_drawColor("cm_drawColor", "1 0 0 .5", CM_CVAR_FLAGS, "color used to draw the collision models");
axCVar cm_drawFilled("cm_drawFilled", "0", CM_CVAR_FLAGS | CVAR_BOOL, "draw filled polygons");
axCVar cm_drawInternal("cm_drawInternal", "1", CM_CVAR_FLAGS | CVAR_BOOL, "draw internal edges green");
axCVar cm_drawNormals("cm_drawNormals", "0", CM_CVAR_FLAGS | CVAR_BOOL, "draw polygon and edge normals");
axCVar cm_backFaceCull("cm_backFaceCull", "0", CM_CVAR_FLAGS | CVAR_BOOL, "cull back facing polygons");
axCVar cm_debugCollision("cm_debugCollision", "0", CM_CVAR_FLAGS | CVAR_BOOL, "debug the collision detection");
// Gates the whole of DebugOutput; the cm_test settings after it have no effect while it is off.
axCVar cm_testCollision("cm_testCollision", "0", CM_CVAR_FLAGS | CVAR_BOOL, "");
axCVar cm_testRotation("cm_testRotation", "1", CM_CVAR_FLAGS | CVAR_BOOL, "");
axCVar cm_testModel("cm_testModel", "0", CM_CVAR_FLAGS | CVAR_INTEGER, "");
axCVar cm_testTimes("cm_testTimes", "1000", CM_CVAR_FLAGS | CVAR_INTEGER, "");
// When on, the whole batch repeats one random point, so the same trace is timed over and over
// instead of a spread of different ones.
axCVar cm_testRandomMany("cm_testRandomMany", "0", CM_CVAR_FLAGS | CVAR_BOOL, "");
// Written by DebugOutput while cm_testWalk is on, and read by it while cm_testWalk is off.
// Switching the walk off therefore freezes the test at the last viewer position, rounded to two
// decimals.
axCVar cm_testOrigin("cm_testOrigin", "0 0 0", CM_CVAR_FLAGS, "");
// Works as a trigger: DebugOutput clears both statistics and then sets this back to false.
axCVar cm_testReset("cm_testReset", "0", CM_CVAR_FLAGS | CVAR_BOOL, "");
// Two corners, minimum first, as six numbers. Components missing at the end of the string stay
// zero.
axCVar cm_testBox("cm_testBox", "-16 -16 0 16 16 64", CM_CVAR_FLAGS, "");
axCVar cm_testBoxRotation("cm_testBoxRotation", "0 0 0", CM_CVAR_FLAGS, "");
axCVar cm_testWalk("cm_testWalk", "1", CM_CVAR_FLAGS | CVAR_BOOL, "");
// Half the side of the cube around the start from which translation end points are drawn. With
// 1024, a component lies from -1024 to just under 1024 away from the start.
axCVar cm_testLength("cm_testLength", "1024", CM_CVAR_FLAGS | CVAR_FLOAT, "");
// The same half side for the points that serve as rotation origins.
axCVar cm_testRadius("cm_testRadius", "64", CM_CVAR_FLAGS | CVAR_FLOAT, "");
axCVar cm_testAngle("cm_testAngle", "60", CM_CVAR_FLAGS | CVAR_FLOAT, "");

// The parsed form of cm_drawColor, kept between calls so that the string is scanned only after a
// change. Its initial value equals the default string.
static axVec4 cm_color(1.0f, 0.0f, 0.0f, 0.5f);

static const axVec4 colorRed(1.0f, 0.0f, 0.0f, 1.0f);
static const axVec4 colorGreen(0.0f, 1.0f, 0.0f, 1.0f);
static const axVec4 colorBlue(0.0f, 0.0f, 1.0f, 1.0f);
static const axVec4 colorMagenta(1.0f, 0.0f, 1.0f, 1.0f);
static const axVec4 colorCyan(0.0f, 1.0f, 1.0f, 1.0f);

namespace {

// Where and how one model is drawn.
struct cmDrawContext_t {
	axCollisionModelManagerLocal *manager;
	axRenderWorld *world;
	const cmModel_t *model;
	axVec3 origin;
	axMat3 axis;
	// False when the axis does not rotate, which lets the two conversions below skip the matrix
	// product.
	bool rotated;
	// The viewer in model space, so it can be compared directly with polygon bounds, vertices and
	// node planes.
	axVec3 viewPos;
	// Zero turns distance culling off and draws the whole tree.
	float radius;
	int mask;

	axVec3 ToWorld(const axVec3 &v) const { return (rotated ? v * axis : v) + origin; }
	// Directions take the rotation but not the origin; adding the origin would bend a normal
	// toward the model's position.
	axVec3 DirToWorld(const axVec3 &v) const { return rotated ? v * axis : v; }
};

}

// The sign of edgeNum gives the direction in which the polygon runs along the edge, and so which
// vertex the arrow starts from. Edges with more than two users show blue. The normal is drawn even
// for an internal edge whose own line is switched off.
static void CM_DebugDrawEdge(const cmDrawContext_t &ctx, int edgeNum) {
	const cmEdge_t &edge = ctx.model->edges[CM_Abs(edgeNum)];
	const axVec3 start = ctx.ToWorld(ctx.model->vertices[CM_EdgeFirstVertex(edge, edgeNum)].p);
	const axVec3 end = ctx.ToWorld(ctx.model->vertices[CM_EdgeSecondVertex(edge, edgeNum)].p);
	if (!edge.internal) {
		ctx.world->DebugArrow(edge.numUsers > 2 ? colorBlue : cm_color, start, end, 1, 0);
	} else if (cm_drawInternal.GetBool()) {
		ctx.world->DebugArrow(colorGreen, start, end, 1, 0);
	}
	if (cm_drawNormals.GetBool()) {
		const axVec3 mid = (start + end) * 0.5f;
		ctx.world->DebugArrow(colorCyan, mid, mid + 5.0f * ctx.DirToWorld(edge.normal), 1, 0);
	}
}

static void CM_DebugDrawPolygon(const cmDrawContext_t &ctx, const cmPolygon_t *p) {
	const cmModel_t *model = ctx.model;
	if (cm_backFaceCull.GetBool()) {
		const axVec3 &v = CM_PolygonFirstVertex(model, p->edges[0]);
		// A positive product means the polygon faces away. With normal (0 0 1) and a vertex at
		// height 0, a viewer at height 10 gives -10 and the polygon is drawn, while a viewer at
		// height -10 gives 10 and it is culled. Leaving before the edge loop keeps the edges
		// unstamped, so a visible neighbour still draws them.
		if (p->plane.Normal() * (v - ctx.viewPos) > 0.0f) {
			return;
		}
	}
	if (cm_drawNormals.GetBool()) {
		axVec3 center(0.0f, 0.0f, 0.0f);
		for (int i = 0; i < p->numEdges; i++) {
			center += CM_PolygonFirstVertex(model, p->edges[i]);
		}
		center *= 1.0f / p->numEdges;
		const axVec3 c = ctx.ToWorld(center);
		ctx.world->DebugArrow(colorMagenta, c, c + 5.0f * ctx.DirToWorld(p->plane.Normal()), 1, 0);
	}
	if (cm_drawFilled.GetBool()) {
		axFixedWinding winding;
		// The winding takes the vertices in the reverse of the polygon's own order.
		for (int i = p->numEdges - 1; i >= 0; i--) {
			winding.AddPoint(ctx.ToWorld(CM_PolygonFirstVertex(model, p->edges[i])));
		}
		ctx.world->DebugPolygon(cm_color, winding, 0, false);
		// A filled polygon is drawn without its edges, so neither the edge colours nor the edge
		// normals appear in this mode.
		return;
	}
	for (int i = 0; i < p->numEdges; i++) {
		cmEdge_t &edge = model->edges[CM_Abs(p->edges[i])];
		// Neighbouring polygons share edges; the stamp lets the first one drawn claim the edge.
		if (edge.checkCount == ctx.manager->checkCount) {
			continue;
		}
		edge.checkCount = ctx.manager->checkCount;
		CM_DebugDrawEdge(ctx, p->edges[i]);
	}
}

// Recurses into children[1] and loops on into children[0], so only one side of a split costs
// stack. The stamp is needed because a polygon can be referred to from several nodes.
static void CM_DebugDrawNodePolygons(const cmDrawContext_t &ctx, const cmNode_t *node) {
	while (node) {
		for (const cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			cmPolygon_t *p = ref->polygon;
			if (ctx.radius != 0.0f) {
				bool outside = false;
				for (int i = 0; i < 3; i++) {
					// The polygon is skipped when its bounds miss the cube of half side radius
					// around the viewer on at least one axis.
					if (p->bounds[0][i] > ctx.viewPos[i] + ctx.radius || p->bounds[1][i] < ctx.viewPos[i] - ctx.radius) {
						outside = true;
					}
				}
				if (outside) {
					continue;
				}
			}
			if (p->checkCount == ctx.manager->checkCount) {
				continue;
			}
			if (p->contents & ctx.mask) {
				CM_DebugDrawPolygon(ctx, p);
				p->checkCount = ctx.manager->checkCount;
			}
		}
		if (node->planeType == -1) {
			break;
		}
		// A side is left out only when the viewer is more than radius beyond the plane. With
		// planeDist 100 and radius 50, a viewer at 160 needs children[0] alone, while one at 120
		// needs both sides.
		if (ctx.radius != 0.0f && ctx.viewPos[node->planeType] > node->planeDist + ctx.radius) {
			node = node->children[0];
		} else if (ctx.radius != 0.0f && ctx.viewPos[node->planeType] < node->planeDist - ctx.radius) {
			node = node->children[1];
		} else {
			CM_DebugDrawNodePolygons(ctx, node->children[1]);
			node = node->children[0];
		}
	}
}

void axCollisionModelManagerLocal::DrawModel(cmHandle_t handle, const axVec3 &modelOrigin, const axMat3 &modelAxis,
											 const axVec3 &viewOrigin, float radius) {
	if (handle < 0 || handle >= numModels) {
		return;
	}
	if (cm_drawColor.IsModified()) {
		// Components that fail to parse keep their former value. The modified flag is cleared
		// afterwards, so a bad string is not scanned again on the next call.
		std::sscanf(cm_drawColor.GetString(), "%f %f %f %f", &cm_color.x, &cm_color.y, &cm_color.z, &cm_color.w);
		cm_drawColor.ClearModified();
	}
	if (!session || !session->rw) {
		return;
	}
	// Must change before the walk, or polygons and edges stamped by an earlier walk would count as
	// already drawn.
	checkCount++;
	cmDrawContext_t ctx;
	ctx.manager = this;
	ctx.world = session->rw;
	ctx.model = models[handle];
	ctx.origin = modelOrigin;
	ctx.axis = modelAxis;
	ctx.rotated = CM_IsRotated(modelAxis);
	// Undoes ToWorld: first the origin comes off, then the transposed axis turns the offset back.
	// The transpose is the inverse only for an orthonormal axis.
	ctx.viewPos = (viewOrigin - modelOrigin) * modelAxis.Transpose();
	ctx.radius = radius;
	int maskIndex = cm_drawMask.GetInteger();
	// An index outside 0 to 14 falls back to entry 0, so the table is not read out of range.
	if (maskIndex < 0 || maskIndex > 14) {
		maskIndex = 0;
	}
	ctx.mask = cm_contentsFlagByIndex[maskIndex];
	CM_DebugDrawNodePolygons(ctx, ctx.model->node);
}

namespace {

// The stress test's numbers: 69069 s + 1, from seed 0 on every call.
class axCMTestRandom {
public:
	// Uses the low 15 bits and returns values from -1 up to, but not including, 1. The first call
	// moves the seed from 0 to 1 and returns 2 * (1 / 32768 - 0.5), about -0.99994.
	float Crandom() {
		Next();
		return 2.0f * (static_cast<float>(seed & 0x7fff) / 32768.0f - 0.5f);
	}
	float Random() {
		Next();
		return static_cast<float>(seed & 0x7fff) / 32768.0f;
	}

private:
	uint32_t seed = 0;
	void Next() { seed = 69069u * seed + 1u; }
};

struct cmTestStats_t {
	// The extremes start beyond expected timings so that the first Add replaces both of them.
	int min = 999999;
	int max = -999999;
	int total = 0;
	int runs = 0;

	void Reset() { *this = cmTestStats_t(); }
	void Add(int t) {
		min = t < min ? t : min;
		max = t > max ? t : max;
		total += t;
		runs++;
	}
};

}

static cmTestStats_t cm_translationStats;
static cmTestStats_t cm_rotationStats;
static axVec3 cm_testStart(0.0f, 0.0f, 0.0f);

// Fills as many points as the list already holds. In the repeated mode only the first point draws
// random numbers, so the generator stands elsewhere afterwards than it does when all the points
// are random.
static void CM_TestPoints(axCMTestRandom &random, axList<axVec3> &points, const axVec3 &start, float length) {
	const int count = points.Num();
	for (int i = 0; i < count; i++) {
		if (cm_testRandomMany.GetBool() && i > 0) {
			points[i] = points[0];
			continue;
		}
		const float x = random.Crandom();
		const float y = random.Crandom();
		const float z = random.Crandom();
		points[i] = start + length * axVec3(x, y, z);
	}
}

void axCollisionModelManagerLocal::DebugOutput(const axVec3 &viewOrigin) {
	if (!cm_testCollision.GetBool()) {
		return;
	}
	// A negative setting becomes zero: the lists stay empty and the loops run no trace, but a
	// timing is still added and printed.
	const int testTimes = cm_testTimes.GetInteger() > 0 ? cm_testTimes.GetInteger() : 0;
	axList<axVec3> points;
	points.SetNum(testTimes);
	if (cm_testReset.GetBool()) {
		cm_translationStats.Reset();
		cm_rotationStats.Reset();
		cm_testReset.SetBool(false);
	}
	if (cm_testWalk.GetBool()) {
		cm_testStart = viewOrigin;
		char text[128];
		std::snprintf(text, sizeof(text), "%1.2f %1.2f %1.2f", cm_testStart.x, cm_testStart.y, cm_testStart.z);
		cm_testOrigin.SetString(text);
	} else {
		axVec3 start;
		// The old start is kept unless all three numbers parse.
		if (std::sscanf(cm_testOrigin.GetString(), "%f %f %f", &start.x, &start.y, &start.z) == 3) {
			cm_testStart = start;
		}
	}
	axBounds bounds(axVec3(0.0f, 0.0f, 0.0f));
	std::sscanf(cm_testBox.GetString(), "%f %f %f %f %f %f", &bounds[0].x, &bounds[0].y, &bounds[0].z, &bounds[1].x,
				&bounds[1].y, &bounds[1].z);
	axAngles angles(0.0f, 0.0f, 0.0f);
	std::sscanf(cm_testBoxRotation.GetString(), "%f %f %f", &angles.pitch, &angles.yaw, &angles.roll);
	axTraceModel itm;
	itm.SetupBox(bounds);
	const axMat3 boxAxis = angles.ToMat3();
	const int contentMask = 0x1 | 0x8;
	const cmHandle_t model = cm_testModel.GetInteger();

	char countText[32];
	// Long counts are cut to whole thousands to keep the column narrow: 10500 prints as " 10K",
	// while 1000 prints in full.
	if (testTimes >= 10000) {
		std::snprintf(countText, sizeof(countText), "%3dK", testTimes / 1000);
	} else {
		std::snprintf(countText, sizeof(countText), "%4d", testTimes);
	}
	// Created anew on each call, so with unchanged settings every run traces the same offsets from
	// the start and its timings can be compared.
	axCMTestRandom random;
	CM_TestPoints(random, points, cm_testStart, cm_testLength.GetFloat());
	axTraceResult trace;
	uint32_t t0 = axLib::sys->GetMilliseconds();
	for (int i = 0; i < testTimes; i++) {
		// The result is overwritten each time and not looked at; only the elapsed time matters
		// here.
		Translation(&trace, cm_testStart, points[i], &itm, boxAxis, contentMask, model, axVec3(0.0f, 0.0f, 0.0f),
					axMat3::identity);
	}
	int t = static_cast<int>(axLib::sys->GetMilliseconds() - t0);
	// Added before printing, so runs is at least 1 when the average divides by it.
	cm_translationStats.Add(t);
	axLib::common->Printf("%s translations: %4u milliseconds, (min = %u, max = %u, av = %1.1f)\n", countText,
				   static_cast<unsigned>(t), static_cast<unsigned>(cm_translationStats.min),
				   static_cast<unsigned>(cm_translationStats.max),
				   static_cast<float>(cm_translationStats.total) / cm_translationStats.runs);

	// Refills the list, now as rotation origins. The generator goes on from where the first
	// filling left it.
	CM_TestPoints(random, points, cm_testStart, cm_testRadius.GetFloat());
	if (cm_testRotation.GetBool()) {
		axVec3 axis(random.Crandom(), random.Crandom(), random.Random());
		axis.Normalize();
		t0 = axLib::sys->GetMilliseconds();
		for (int i = 0; i < testTimes; i++) {
			const axRotation rotation(points[i], axis, cm_testAngle.GetFloat());
			Rotation(&trace, cm_testStart, rotation, &itm, boxAxis, contentMask, model, axVec3(0.0f, 0.0f, 0.0f),
					 axMat3::identity);
		}
		t = static_cast<int>(axLib::sys->GetMilliseconds() - t0);
		cm_rotationStats.Add(t);
		axLib::common->Printf("%s rotation: %4d milliseconds, (min = %d, max = %d, av = %1.1f)\n", countText, t,
					   cm_rotationStats.min, cm_rotationStats.max,
					   static_cast<float>(cm_rotationStats.total) / cm_rotationStats.runs);
	}
}
