// axCollisionModelManagerLocal and the sweep records of its queries.
#ifndef VORN3_COLLISION_COLLISIONMODELMANAGERLOCAL_H
#define VORN3_COLLISION_COLLISIONMODELMANAGERLOCAL_H

#include "collision/CollisionModelManager.h"
#include "collision/CollisionModelRecords.h"
#include "lib/core/HashIndex.h"
#include "lib/geometry/TraceModel.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Pluecker.h"
#include "lib/math/Rotation.h"

class axFile;
class axLexer;
class axMapBrush;
class axMapPatch;
class axSurface;

const float CM_CLIP_MARGIN = 0.25f;
const float CM_BOUNDS_MARGIN = 1.0f;
const float CM_MAX_TRANSLATION = 4096.0f;
const float CM_PLANESIDE_EPSILON = 0.1f;
const float CM_ARC_STEP_SQUARED = 1024.0f;
const float CM_AXIS_DISTANCE_SQUARED = 0.00390625f;
const float CM_ROTATION_MARGIN = 0.2501f;
const float CM_ROTATION_START_EPSILON = 0.0001f;
// How deep a shape must reach into solid at the start of a translation to be held there.
const float CM_START_SOLID_DEPTH = 0.1f;
const float CM_NO_ROOT = 1e10f;

const int CM_MAX_WINDING_LIST = 128;

// Windings a polygon is chopped into against the brushes of its model.
struct cmWindingList_t {
	int numWindings;
	axFixedWinding w[CM_MAX_WINDING_LIST];
	axVec3 normal;
	axBounds bounds;
	axVec3 origin;
	float radius;
	int contents;
	int primitiveNum;
};

struct cmSweepVertex_t {
	int used;
	axVec3 p;
	axVec3 endp;
	axPluecker pl;
	axVec3 rotationOrigin;
	axBounds rotationBounds;
};

struct cmSweepEdge_t {
	int used;
	axVec3 start;
	axVec3 end;
	int vertexNum[2];
	axPluecker pl;
	axVec3 cross;
	// The line in the rotation's axis frame, made when a test first needs it.
	axPluecker axisFramePl;
	axBounds rotationBounds;
	uint16_t axisSide;
	uint16_t bitNum;
	bool axisFrameSet;
	// The rotation makes pl too when a test first needs it.
	bool lineSet;
};

struct cmSweepPolygon_t {
	int used;
	axPlane plane;
	int numEdges;
	// The trace model's own face edges: a query reads them while the trace
	// model it was given lives.
	const int *edges;
	// The rotation's union of its edges' arcs, made when a test first needs it.
	axBounds rotationBounds;
	bool rotationBoundsSet;
	// A translation's bits of the face's edges and of their vertices, and of
	// the vertices of those of its edges the shape numbers, made when the
	// face is first used after its edges were copied.
	bool bitsMade;
	uint64_t edgeBits;
	uint32_t vertexBits;
	uint32_t edgeVertexBits;
};

// Everything one translation, rotation or position test works on.
struct cmSweep_t {
	int numVerts;
	cmSweepVertex_t vertices[MAX_TRM_VERTS];
	int numEdges;
	cmSweepEdge_t edges[MAX_TRM_EDGES + 1];
	int numPolys;
	cmSweepPolygon_t polys[MAX_TRM_POLYS];
	cmModel_t *model;
	axVec3 start;
	axVec3 end;
	axVec3 dir;
	axBounds bounds;
	axBounds size;
	axVec3 extents;
	int contents;
	axTraceResult trace;
	bool rotation;
	bool pointTrace;
	bool positionTest;
	bool isConvex;
	// A turn's axis passes through the convex shape; worked out when a test
	// first asks (CM_AxisIntersectsTrm).
	bool axisIntersectsTrm;
	bool axisIntersectsTrmSet;
	bool getContacts;
	bool quickExit;
	// Position test only: the shape's edge lines are made.
	bool shapeLinesMade;
	// Position test only: every placed vertex is finite and within
	// vertexBounds; the shape planes that last put a polygon's vertices
	// outside, by their place in it, and the brush plane that last put the
	// shape outside, asked first.
	bool verticesBounded;
	axBounds vertexBounds;
	uint8_t outShapePlanes[16];
	int outBrushPlane;
	// Rotation only.
	axVec3 origin;
	axVec3 axis;
	float angle;
	float maxTan;
	float radius;
	axMat3 axisFrame;
	// The turn back, made when a test first needs it.
	axRotation inverseRotation;
	bool inverseRotationMade;
	axContactInfo *contacts;
	int maxContacts;
	int numContacts;
	axPlane guidePlane1;
	float guideDistance1;
	// A turn's greatest vertex distance from its guide plane so far, and the
	// vertices it has taken: the rest are asked only of a polygon the
	// distance so far would refuse.
	float guideReach;
	int guideVertices;
	axPlane guidePlane2;
	float guideDistance2;
	// A translation makes its guide planes, a turn its guide plane, when a
	// test first needs them.
	bool guidesMade;
	// A translation's line: its greatest axis, -1 where only the guide
	// planes can answer, and the move's reciprocal along it, made when a
	// test first asks.
	int lineAxis;
	float lineInvDir;
	bool lineMade;
	// A translation fits its used shape faces' planes through the placed
	// vertices, and a turn turns and fits them, when a test first needs them.
	bool shapePlanesFit;
	// The turn's frames its shape face normals turn by, in order.
	const axMat3 *planeAxes[3];
	int numPlaneAxes;
	// A turn copies its shape's edges from these and joins their arcs when a
	// test first needs them.
	const axTraceModelEdge *turnEdges;
	bool turnEdgesMade;
	axPluecker edgePlueckerCache[CM_MAX_POLYGON_EDGES];
	// The entries of edgePlueckerCache made for the polygon in test.
	uint64_t edgeLinesMade;
	// The translation's shape vertices whose rays are made.
	uint32_t shapeRaysMade;
	// The translation's shape edges in use and those whose lines are made, by
	// number; the vertices in use as the move set out, and those of the
	// edges in use.
	uint64_t usedEdges;
	uint64_t shapeEdgeLinesMade;
	uint32_t usedVertices;
	uint32_t usedEdgeVertices;
	axPluecker vertexPlueckerCache[CM_MAX_POLYGON_EDGES];
	// The translation's entries of vertexPlueckerCache made for the polygon in test.
	uint64_t vertexRaysMade;
	// The trace model the edges and faces were last copied from, and the key
	// its query vouched for its contents by (0: none), see
	// CM_SetupSweepTopology.
	const axTraceModel *topologyTrm;
	uint64_t topologyKey;
};

class axCollisionModelManagerLocal : public axCollisionModelManager {
public:
	axCollisionModelManagerLocal() = default;
	~axCollisionModelManagerLocal() override = default;

	void LoadMap(const axMapFile *mapFile) override;
	void FreeMap() override;
	cmHandle_t LoadModel(const char *modelName, bool precache) override;
	cmHandle_t SetupTrmModel(const axTraceModel &trm, const axMaterial *material) override;
	bool TrmFromModel(const char *modelName, axTraceModel &trm) override;

	const char *GetModelName(cmHandle_t model) const override;
	bool GetModelBounds(cmHandle_t model, axBounds &bounds) const override;
	bool GetModelContents(cmHandle_t model, int &contents) const override;
	bool GetModelVertex(cmHandle_t model, int vertexNum, axVec3 &vertex) const override;
	bool GetModelEdge(cmHandle_t model, int edgeNum, axVec3 &start, axVec3 &end) const override;
	bool GetModelPolygon(cmHandle_t model, int polygonNum, axFixedWinding &winding) const override;

	void Translation(axTraceResult *results, const axVec3 &start, const axVec3 &end, const axTraceModel *trm,
					 const axMat3 &trmAxis, int contentMask, cmHandle_t model, const axVec3 &modelOrigin,
					 const axMat3 &modelAxis) override;
	void Rotation(axTraceResult *results, const axVec3 &start, const axRotation &rotation, const axTraceModel *trm,
				  const axMat3 &trmAxis, int contentMask, cmHandle_t model, const axVec3 &modelOrigin,
				  const axMat3 &modelAxis) override;
	int Contents(const axVec3 &start, const axTraceModel *trm, const axMat3 &trmAxis, int contentMask,
				 cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis) override;
	int Contacts(axContactInfo *contacts, int maxContacts, const axVec3 &start, const axVec3 &dir, float depth,
				 const axTraceModel *trm, const axMat3 &trmAxis, int contentMask, cmHandle_t model,
				 const axVec3 &modelOrigin, const axMat3 &modelAxis) override;
	bool BoundsMeetNothing(const axBounds &bounds, int contentMask, cmHandle_t model, bool brushes) const override;

	void DebugOutput(const axVec3 &viewOrigin) override;
	void DrawModel(cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis, const axVec3 &viewOrigin,
				   float radius) override;
	void ModelInfo(cmHandle_t model) override;
	void ListModels() override;
	bool WriteCollisionModelForMapEntity(const axMapEntity *mapEnt, const char *filename,
										 bool testTraceModel = true) override;

	int NumModels() const { return numModels; }

	// Record operations (CollisionModelRecords.cpp).
	static cmModel_t *NewModel();
	void DeleteModel(cmModel_t *model);
	static cmNode_t *NewNode(cmModel_t *model, int blockSize);
	static cmPolygonRef_t *NewPolygonRef(cmModel_t *model, int blockSize);
	static cmBrushRef_t *NewBrushRef(cmModel_t *model, int blockSize);
	static cmPolygon_t *NewPolygon(cmModel_t *model, int numEdges);
	static cmBrush_t *NewBrush(cmModel_t *model, int numPlanes);
	static void DeletePolygon(cmModel_t *model, cmPolygon_t *polygon);
	static void DeleteBrush(cmModel_t *model, cmBrush_t *brush);
	static void LinkPolygon(cmModel_t *model, cmNode_t *node, cmPolygon_t *polygon);
	static void LinkBrush(cmModel_t *model, cmNode_t *node, cmBrush_t *brush);
	static bool StraddlesAllSplits(const cmNode_t *node, const axBounds &bounds);
	static void FilterPolygonDown(cmModel_t *model, cmNode_t *node, cmPolygonRef_t *ref, cmPolygon_t *polygon);
	static void FilterBrushDown(cmModel_t *model, cmNode_t *node, cmBrushRef_t *ref, cmBrush_t *brush);
	static void UnlinkPolygonEverywhere(cmNode_t *node, cmPolygon_t *polygon);
	static void UnlinkBrushEverywhere(cmNode_t *node, cmBrush_t *brush);
	static void DeleteTree(cmModel_t *model, cmNode_t *root, cmNode_t *node);
	static axBounds TreeBounds(const cmNode_t *node);
	static int TreeContents(const cmNode_t *node);
	void NumberPolygons(cmModel_t *model);
	void CreateTraceModelSlot();
	void FreeTraceModelSlot();
	void ResetState();

	// Split tree (CollisionModelTree.cpp).
	cmNode_t *BuildNodeTree(cmModel_t *model, cmNode_t *root);

	// Building (CollisionModelBuild.cpp).
	void BeginBuildState();
	void EndBuildState();
	void ResetVertexEdgeHash(const axBounds &bounds);
	cmModel_t *ModelFromMapEntity(const axMapEntity *mapEnt);
	cmModel_t *ModelFromRenderModel(const char *fileName);
	void PolygonFromWinding(cmModel_t *model, axFixedWinding *w, const axPlane &plane, const axMaterial *material,
							int primitiveNum);
	bool FindOrAddVertex(cmModel_t *model, const axVec3 &v, int *vertexNum);
	bool FindOrAddEdge(cmModel_t *model, const axVec3 &v1, const axVec3 &v2, int *edgeNum, int v1num);

	// Chopping (CollisionModelChop.cpp).
	axFixedWinding *ClipWindingByBrushes(cmModel_t *model, axFixedWinding *w, const axPlane &plane, int contents,
										 int primitiveNum, cmNode_t *root);
	bool InsideProcSolid(const axFixedWinding &w, const axPlane &plane, int contents) const;

	// Finishing (CollisionModelFinish.cpp).
	void FinalizeModel(cmModel_t *model);
	void ComputeEdgeNormals(cmModel_t *model, cmNode_t *node);

	// The "cm" file (CollisionModelFile.cpp).
	void WriteCollisionModelsToFile(const char *filename, int firstModel, int lastModel, uint32_t mapFileCRC);
	bool LoadCollisionModelFile(const char *name, uint32_t mapFileCRC);

	// Loading (CollisionModelLoad.cpp).
	void PrintModelStatistics(const cmModel_t *model) const;
	void SumModelStatistics(cmModel_t *model) const;
	bool TraceModelFromModel(cmModel_t *model, axTraceModel &trm);

	// Queries.
	// placedNormals, where given, takes the shape faces' normals as placed
	// in the model's frame (not for a point).
	int ShapeContents(axTraceResult *results, const axVec3 &start, const axTraceModel *trm, const axMat3 &trmAxis,
					  int contentMask, cmHandle_t model, const axVec3 &modelOrigin, const axMat3 &modelAxis,
					  axVec3 *placedNormals = nullptr);
	// The trace model moved in by the start-solid depth, in shrunkTrm; kept
	// while the next trace's model is the same (same: found so already).
	const axTraceModel *ShrunkAtStart(const axTraceModel &trm, bool same);
	int TransformedModelPointContents(const axVec3 &p, cmModel_t *model, const axVec3 &origin,
									  const axMat3 &axis) const;
	static int ModelPointContents(const axVec3 &p, const cmModel_t *model);
	void Rotation180(axTraceResult *results, const axVec3 &rotationOrigin, const axVec3 &rotationAxis,
					 float startAngle, float endAngle, const axVec3 &start, const axTraceModel *trm,
					 const axMat3 &trmAxis, int contentMask, cmHandle_t model, const axVec3 &modelOrigin,
					 const axMat3 &modelAxis);

	// True when the query cannot meet any feature of the model
	// (CollisionModelReach.cpp); positionTest takes the start test's brushes
	// in too; shrunkVertices, that the shape's vertices are shrunkFrom's.
	bool TranslationReachesNothing(const axVec3 &start, const axVec3 &end, const axTraceModel *trm,
		const axMat3 &trmAxis, int contentMask, const cmModel_t *model, const axVec3 &modelOrigin,
		const axMat3 &modelAxis, bool positionTest, bool shrunkVertices) const;
	bool RotationReachesNothing(const axVec3 &rotationOrigin, const axVec3 &rotationAxis, const axVec3 &start,
		const axTraceModel *trm, const axMat3 &trmAxis, int contentMask, const cmModel_t *model,
		const axVec3 &modelOrigin, const axMat3 &modelAxis) const;

	// The query walk and polygon tests (CollisionModelTranslation*.cpp,
	// CollisionModelContents.cpp, CollisionModelRotation*.cpp). The walk
	// hands the polygon tests only polygons CM_PolygonMayMeet let through.
	void TraceSweepThroughModel(cmSweep_t *sweep);
	bool SweepPolygonTranslation(cmSweep_t *sweep, cmPolygon_t *poly);
	bool SweepPolygonRotation(cmSweep_t *sweep, cmPolygon_t *poly);
	bool BrushPositionTest(cmSweep_t *sweep, cmBrush_t *brush);
	bool PolygonPositionTest(cmSweep_t *sweep, cmPolygon_t *poly);

	// Build state, alive while models are built.
	struct buildState_t {
		axHashIndex vertexHash{ 4096, 1024 };
		axHashIndex edgeHash{ 16384, 1024 };
		axBounds hashOrigin;
		cmWindingList_t chopList;
		cmWindingList_t chopOutList;
		cmWindingList_t chopTempList;
	};

	axStr mapName;
	int mapFileTime = 0;
	int loaded = 0;
	int checkCount = 0;
	int maxModels = 0;
	int numModels = 0;
	cmModel_t **models = nullptr;
	cmPolygonRef_t *trmPolygons[MAX_TRM_POLYS] = {};
	cmBrushRef_t *trmBrush = nullptr;
	const axMaterial *trmMaterial = nullptr;
	int numProcNodes = 0;
	cmProcNode_t *procNodes = nullptr;
	bool getContacts = false;
	axContactInfo *contacts = nullptr;
	int maxContacts = 0;
	int numContacts = 0;
	// The shape a translation tests at its start, moved in a little, and
	// the shape it was made from.
	axTraceModel shrunkTrm;
	axTraceModel shrunkFrom;
	bool shrunkValid = false;
	// shrunkFrom's vertex bounds and inner reach, as the reach tests take them.
	axBounds shrunkFromBounds;
	float shrunkFromInner = 0.0f;
	// Taken afresh from one count of every manager each time shrunkFrom is
	// replaced: a trace model found equal to shrunkFrom under the same key
	// holds the same contents as when the key was taken.
	uint64_t shrunkKey = 0;
	// The serial of the sealed model shrunkFrom was copied from, else 0: a
	// model of that serial is shrunkFrom without being compared.
	uint64_t shrunkSerial = 0;
	buildState_t *build = nullptr;

private:
	void BuildModels(const axMapFile *mapFile);
	void LoadProcBSP(const char *name);
	int FindModelByName(const char *name) const;
};

extern axCollisionModelManagerLocal collisionModelManagerLocal;

// usedMemory from the model's counts and accounted sizes.
void CM_ComputeUsedMemory(cmModel_t *model);

// Material properties the builder and the file read.
int CM_MaterialContents(const axMaterial *material);
bool CM_MaterialIsTwoSided(const axMaterial *material);
bool CM_MaterialIsCollisionHull(const axMaterial *material);
const char *CM_MaterialName(const axMaterial *material);

// Contents names (CollisionModelContents names table).
int ContentsFromString(const char *string);
const char *ContentsToString(int contents);
extern const char *cm_contentsNameByIndex[];
extern const int cm_contentsFlagByIndex[];

#endif
