// A trace model made from a loaded collision model.
#include "collision/CollisionModelManagerLocal.h"
#include "framework/Common.h"

// Copies every polygon of the tree once; false when the trace model's
// polygons run out.
static bool CM_CopyTreePolygonsToTrace(int stamp, axTraceModel &trm, const cmNode_t *node) {
	while (node) {
		for (const cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
			cmPolygon_t *p = ref->polygon;
			// A polygon may be referenced from several nodes. One already carrying this walk's
			// stamp has been copied, so the caller must pass a stamp no earlier walk has used.
			if (p->checkCount == stamp) {
				continue;
			}
			p->checkCount = stamp;
			if (trm.numPolys >= MAX_TRM_POLYS) {
				return false;
			}
			// A trace polygon holds at most 16 edge numbers.
			if (p->numEdges > MAX_TRM_POLYEDGES) {
				return false;
			}
			axTraceModelPoly &poly = trm.polys[trm.numPolys++];
			poly.bounds = p->bounds;
			poly.normal = p->plane.Normal();
			poly.dist = p->plane.Dist();
			poly.numEdges = p->numEdges;
			for (int i = 0; i < p->numEdges; i++) {
				// The numbers keep their sign and stay valid because the caller copies the model's
				// edge table index for index.
				poly.edges[i] = p->edges[i];
			}
		}
		if (node->planeType == -1) {
			break;
		}
		// Only the second child recurses; the first is taken by the loop, which saves stack depth.
		if (!CM_CopyTreePolygonsToTrace(stamp, trm, node->children[1])) {
			return false;
		}
		node = node->children[0];
	}
	return true;
}

// On failure trm may be left partly filled, so callers must use it only when this returns true.
bool axCollisionModelManagerLocal::TraceModelFromModel(cmModel_t *model, axTraceModel &trm) {
	if (model->numVertices > MAX_TRM_VERTS) {
		axLib::common->Printf("axCollisionModelManagerLocal::TrmFromModel: model %s has too many vertices.\n",
					   model->name.Text());
		PrintModelStatistics(model);
		return false;
	}
	// Entry 0 of the model's edge table is not counted as an edge, hence the one extra.
	if (model->numEdges > MAX_TRM_EDGES + 1) {
		axLib::common->Printf("axCollisionModelManagerLocal::TrmFromModel: model %s has too many edges.\n",
					   model->name.Text());
		PrintModelStatistics(model);
		return false;
	}
	trm.type = TRM_CUSTOM;
	trm.numVerts = 0;
	trm.numEdges = 1;
	trm.numPolys = 0;
	trm.bounds.Clear();
	checkCount++;
	if (!CM_CopyTreePolygonsToTrace(checkCount, trm, model->node)) {
		axLib::common->Printf("axCollisionModelManagerLocal::TrmFromModel: model %s has too many polygons.\n",
					   model->name.Text());
		PrintModelStatistics(model);
		return false;
	}
	for (int i = 0; i < model->numVertices; i++) {
		trm.verts[i] = model->vertices[i].p;
		trm.bounds.AddPoint(trm.verts[i]);
	}
	trm.numVerts = model->numVertices;
	for (int i = 0; i < model->numEdges; i++) {
		trm.edges[i].v[0] = model->edges[i].vertexNum[0];
		trm.edges[i].v[1] = model->edges[i].vertexNum[1];
	}
	// With 13 table entries this gives 12 edges, numbered 1 to 12.
	trm.numEdges = model->numEdges - 1;
	int edgeIsUsed[MAX_TRM_EDGES + 1] = {};
	for (int i = 0; i < trm.numPolys; i++) {
		for (int j = 0; j < trm.polys[i].numEdges; j++) {
			edgeIsUsed[CM_Abs(trm.polys[i].edges[j])]++;
		}
	}
	// In a closed hull each edge joins exactly two polygons: a cube's 6 faces of 4 edges make 24
	// uses of 12 edges. An edge used by no polygon fails too.
	for (int i = 1; i <= trm.numEdges; i++) {
		if (edgeIsUsed[i] != 2) {
			axLib::common->Printf("axCollisionModelManagerLocal::TrmFromModel: model %s has dangling edges, the model has to "
						   "be an enclosed hull.\n",
						   model->name.Text());
			PrintModelStatistics(model);
			return false;
		}
	}
	trm.isConvex = true;
	for (int i = 0; i < trm.numPolys && trm.isConvex; i++) {
		for (int j = 0; j < trm.numVerts; j++) {
			// A vertex more than 0.01 in front of a face plane makes the shape concave; the slack
			// absorbs rounding. A concave shape is still returned as a success.
			if (trm.polys[i].normal * trm.verts[j] - trm.polys[i].dist > 0.01f) {
				trm.isConvex = false;
				break;
			}
		}
	}
	trm.offset = trm.bounds.GetCenter();
	trm.ComputeEdgeNormals();
	return true;
}

bool axCollisionModelManagerLocal::TrmFromModel(const char *modelName, axTraceModel &trm) {
	const cmHandle_t handle = LoadModel(modelName, false);
	// Handle 0 means that no model was loaded.
	if (!handle) {
		axLib::common->Printf("axCollisionModelManagerLocal::TrmFromModel: model %s not found.\n", modelName);
		return false;
	}
	return TraceModelFromModel(models[handle], trm);
}
