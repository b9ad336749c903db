// Writing the "cm" file: vertices, edges, nodes, polygons and brushes of
// every model.
#include "collision/CollisionModelManagerLocal.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"

// Writes collision models as text in the layout that LoadCollisionModelFile reads back:
// identifier, version and map checksum, then one block per model. Within a block the vertices,
// edges and nodes come before the polygons and brushes, because the reader checks each section
// against the earlier ones. Polygons and brushes are gathered by walking the node tree, with a new
// checkCount stamp for each walk so that one filed in several nodes is written once. Both public
// methods share the same header and model writers; one takes a range of loaded models, the other
// builds a temporary model from a map entity.
const char *const CM_FILE_ID = "CM";
const char *const CM_FILE_VERSION = "1.00";

static void CM_WriteVertices(axFile *fp, const cmModel_t *model) {
	fp->WriteFloatString("\tvertices { /* numVertices = */ %d\n", model->numVertices);
	for (int i = 0; i < model->numVertices; i++) {
		const axVec3 &p = model->vertices[i].p;
		// The index stands in a comment for people reading the file; the reader goes by position
		// alone, so the order of the lines is what edges refer to.
		fp->WriteFloatString("\t/* %d */ ( %f %f %f )\n", i, p.x, p.y, p.z);
	}
	fp->WriteFloatString("\t}\n");
}

// Writes edge 0 as well, although polygons do not use it, so that the edge numbers in the polygon
// section need no shift.
static void CM_WriteEdges(axFile *fp, const cmModel_t *model) {
	fp->WriteFloatString("\tedges { /* numEdges = */ %d\n", model->numEdges);
	for (int i = 0; i < model->numEdges; i++) {
		const cmEdge_t &edge = model->edges[i];
		fp->WriteFloatString("\t/* %d */ ( %d %d ) %d %d\n", i, edge.vertexNum[0], edge.vertexNum[1], edge.internal,
							 edge.numUsers);
	}
	fp->WriteFloatString("\t}\n");
}

// Pre-order, front child before back child, as ParseNodes expects. A leaf also writes its
// planeDist, since the reader takes a number there for every node.
static void CM_WriteNodes(axFile *fp, const cmNode_t *node) {
	fp->WriteFloatString("\t( %d %f )\n", node->planeType, node->planeDist);
	if (node->planeType != -1) {
		CM_WriteNodes(fp, node->children[0]);
		CM_WriteNodes(fp, node->children[1]);
	}
}

// Pre-order walk over every polygon once; f gets each.
template <class F> static void CM_ForEachTreePolygon(const cmNode_t *node, int stamp, F &&f) {
	for (const cmPolygonRef_t *ref = node->polygons; ref; ref = ref->next) {
		if (ref->polygon->checkCount != stamp) {
			ref->polygon->checkCount = stamp;
			f(ref->polygon);
		}
	}
	if (node->planeType != -1) {
		CM_ForEachTreePolygon(node->children[0], stamp, f);
		CM_ForEachTreePolygon(node->children[1], stamp, f);
	}
}

// The same walk for brushes. The caller must pass a stamp not used before: brushes that already
// carry it are passed over.
template <class F> static void CM_ForEachTreeBrush(const cmNode_t *node, int stamp, F &&f) {
	for (const cmBrushRef_t *ref = node->brushes; ref; ref = ref->next) {
		if (ref->brush->checkCount != stamp) {
			ref->brush->checkCount = stamp;
			f(ref->brush);
		}
	}
	if (node->planeType != -1) {
		CM_ForEachTreeBrush(node->children[0], stamp, f);
		CM_ForEachTreeBrush(node->children[1], stamp, f);
	}
}

// Edge numbers keep their sign, which holds the direction along the edge. Contents are left out
// because the reader derives them from the material name.
static void CM_WritePolygon(axFile *fp, const cmPolygon_t *p) {
	fp->WriteFloatString("\t%d (", p->numEdges);
	for (int i = 0; i < p->numEdges; i++) {
		fp->WriteFloatString(" %d", p->edges[i]);
	}
	const axVec3 normal = p->plane.Normal();
	fp->WriteFloatString(" ) ( %f %f %f ) %f", normal.x, normal.y, normal.z, p->plane.Dist());
	fp->WriteFloatString(" ( %f %f %f )", p->bounds[0].x, p->bounds[0].y, p->bounds[0].z);
	fp->WriteFloatString(" ( %f %f %f )", p->bounds[1].x, p->bounds[1].y, p->bounds[1].z);
	fp->WriteFloatString(" \"%s\"\n", CM_MaterialName(p->material));
}

// Contents with a bit that has no name are written as a number, which the
// reader takes, so they survive the round trip.
static bool CM_ContentsHaveNames(int contents) {
	int named = 0;
	// Starts at entry 1 and stops at the first zero flag. If only 0x1 and 0x2 had names, contents
	// 0x5 would leave 0x4 over and the result would be false.
	for (int i = 1; cm_contentsFlagByIndex[i]; i++) {
		named |= cm_contentsFlagByIndex[i];
	}
	return (contents & ~named) == 0;
}

// The last item is either a quoted list of names or a bare number; the reader tells them apart by
// the type of the token.
static void CM_WriteBrush(axFile *fp, const cmBrush_t *b) {
	fp->WriteFloatString("\t%d {\n", b->numPlanes);
	for (int i = 0; i < b->numPlanes; i++) {
		const axVec3 normal = b->planes[i].Normal();
		fp->WriteFloatString("\t\t( %f %f %f ) %f\n", normal.x, normal.y, normal.z, b->planes[i].Dist());
	}
	fp->WriteFloatString("\t} ( %f %f %f )", b->bounds[0].x, b->bounds[0].y, b->bounds[0].z);
	if (CM_ContentsHaveNames(b->contents)) {
		fp->WriteFloatString(" ( %f %f %f ) \"%s\"\n", b->bounds[1].x, b->bounds[1].y, b->bounds[1].z,
							 ContentsToString(b->contents));
	} else {
		fp->WriteFloatString(" ( %f %f %f ) %u\n", b->bounds[1].x, b->bounds[1].y, b->bounds[1].z,
							 static_cast<unsigned>(b->contents));
	}
}

static void CM_WriteCollisionModel(axCollisionModelManagerLocal &manager, axFile *fp, const cmModel_t *model) {
	fp->WriteFloatString("collisionModel \"%s\" {\n", model->name.Text());
	CM_WriteVertices(fp, model);
	CM_WriteEdges(fp, model);
	fp->WriteFloatString("\tnodes {\n");
	CM_WriteNodes(fp, model->node);
	fp->WriteFloatString("\t}\n");

	int polygonMemory = 0;
	// The total stands ahead of the records, so the tree is walked twice: once to add up sizes and
	// once to write. Each walk raises the stamp, or the second would find everything already
	// visited. The reader sizes its memory block from this total.
	CM_ForEachTreePolygon(model->node, ++manager.checkCount,
						  [&](const cmPolygon_t *p) { polygonMemory += CM_PolygonSize(p->numEdges); });
	fp->WriteFloatString("\tpolygons /* polygonMemory = */ %d {\n", polygonMemory);
	CM_ForEachTreePolygon(model->node, ++manager.checkCount, [&](const cmPolygon_t *p) { CM_WritePolygon(fp, p); });
	fp->WriteFloatString("\t}\n");

	int brushMemory = 0;
	CM_ForEachTreeBrush(model->node, ++manager.checkCount,
						[&](const cmBrush_t *b) { brushMemory += CM_BrushSize(b->numPlanes); });
	fp->WriteFloatString("\tbrushes /* brushMemory = */ %d {\n", brushMemory);
	CM_ForEachTreeBrush(model->node, ++manager.checkCount, [&](const cmBrush_t *b) { CM_WriteBrush(fp, b); });
	fp->WriteFloatString("\t}\n");
	fp->WriteFloatString("}\n");
}

static void CM_WriteHeader(axFile *fp, uint32_t mapFileCRC) {
	fp->WriteFloatString("%s \"%s\"\n\n", CM_FILE_ID, CM_FILE_VERSION);
	fp->WriteFloatString("%u\n\n", mapFileCRC);
}

// Writes the models from firstModel up to, but not including, lastModel. If the file cannot be
// opened, a warning is printed and nothing else happens.
void axCollisionModelManagerLocal::WriteCollisionModelsToFile(const char *filename, int firstModel, int lastModel,
															  uint32_t mapFileCRC) {
	axStr name = filename;
	name.SetFileExtension("cm");
	axLib::common->Printf("writing %s\n", name.Text());
	axFile *fp = axLib::fileSystem->OpenFileWrite(name.Text(), "fs_devpath");
	if (!fp) {
		axLib::common->Warning("axCollisionModelManagerLocal::WriteCollisionModelsToFile: Error opening file %s\n",
						name.Text());
		return;
	}
	CM_WriteHeader(fp, mapFileCRC);
	for (int i = firstModel; i < lastModel; i++) {
		CM_WriteCollisionModel(*this, fp, models[i]);
	}
	axLib::fileSystem->CloseFile(fp);
}

// Builds a model for one entity, writes it alone and deletes it again; it does not enter the
// models array here. False means that no model could be built or the file could not be opened.
bool axCollisionModelManagerLocal::WriteCollisionModelForMapEntity(const axMapEntity *mapEnt, const char *filename,
																   bool testTraceModel) {
	// The build state has to surround ModelFromMapEntity, and it is ended before the null check so
	// that the failing path closes it too.
	BeginBuildState();
	cmModel_t *model = ModelFromMapEntity(mapEnt);
	EndBuildState();
	if (!model) {
		return false;
	}
	model->name = filename;
	axStr name = filename;
	name.SetFileExtension("cm");
	axLib::common->Printf("writing %s\n", name.Text());
	axFile *fp = axLib::fileSystem->OpenFileWrite(name.Text(), "fs_devpath");
	if (!fp) {
		axLib::common->Printf("axCollisionModelManagerLocal::WriteCollisionModelForMapEntity: Error opening file %s\n",
					   name.Text());
		DeleteModel(model);
		return false;
	}
	// No map checksum belongs to a single entity, so 0 is written.
	CM_WriteHeader(fp, 0);
	CM_WriteCollisionModel(*this, fp, model);
	axLib::fileSystem->CloseFile(fp);
	// The conversion is run on the finished model and its result is dropped with the local
	// variable.
	if (testTraceModel) {
		axTraceModel trm;
		TraceModelFromModel(model, trm);
	}
	DeleteModel(model);
	return true;
}
