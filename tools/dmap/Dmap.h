// The map compiler's records and stages: planes, brushes, triangles, areas,
// the compilation's state and every stage's entry point.
#ifndef VORN3_TOOLS_DMAP_DMAP_H
#define VORN3_TOOLS_DMAP_DMAP_H

#include "lib/core/HashIndex.h"
#include "lib/core/List.h"
#include "lib/geometry/Bounds.h"
#include "lib/geometry/DrawVert.h"
#include "lib/geometry/Winding.h"
#include "lib/math/Plane.h"
#include "lib/math/PlaneSet.h"
#include "lib/math/Vector.h"
#include "renderer/RenderLightLocal.h"

class axDict;
class axFile;
class axMat3;
class axMapFile;
class axMapEntity;
class axMaterial;
struct srfTriangles_t;

// Planes of one compilation, stored in opposite pairs: plane n xor 1 faces
// the other way, and the even member of an axial pair faces along +axis.
class dmapPlaneSet : public axPlaneSet {
public:
	// The number of the matching plane, adding the pair when none matches.
	// Sets *fixedDegeneracies when the normal had to be snapped.
	int FindMapPlane(const axPlane &plane, bool *fixedDegeneracies);
};

// The content bit of area-portal materials and brushes.
constexpr int CONTENTS_AREAPORTAL_FLAG = 0x100000;
// Whether the material (null for sides the compiler made) separates areas.
bool IsAreaPortalMaterial(const axMaterial *material);

constexpr float DMAP_DIST_EPSILON = 0.01f;
constexpr float DMAP_NORMAL_EPSILON = 0.00001f;

struct bspSide_t {
	int planeNum;
	const axMaterial *material;
	axVec4 texVec[2];
	axWinding *winding;
	axWinding *visibleHull;
};

// One heap block: the header, then numSides sides (the capacity was fixed at
// allocation).
struct bspBrush_t {
	bspBrush_t *next;
	bspBrush_t *sourceBrush;
	int entityNum;
	int brushNum;
	const axMaterial *contentMaterial;
	int contents;
	bool opaque;
	int outputNumber;
	axBounds bounds;
	int numSides;
	bspSide_t sides[1];
};

struct dmapTri_t {
	dmapTri_t *next;
	const axMaterial *material;
	// Triangles with different groups never merge into one surface.
	const void *mergeGroup;
	int planeNum;
	axDrawVert v[3];
	struct hashVertex_t *hashVerts[3];
	struct optVertex_t *optVerts[3];
};

constexpr int MAX_GROUP_LIGHTS = 16;

// The triangles of one area sharing plane, material, merge group, texture
// vectors and (after light carving) lights.
struct triGroup_t {
	triGroup_t *next;
	axBounds bounds;
	bool smoothed;
	int planeNum;
	int areaNum;
	const axMaterial *material;
	int numGroupLights;
	struct dmapLight_t *groupLights[MAX_GROUP_LIGHTS];
	const void *mergeGroup;
	axVec4 texVec[2];
	bool surfaceEmitted;
	dmapTri_t *triList;
	dmapTri_t *regeneratedTris;
	axVec3 axis[2];
};

struct dmapArea_t {
	triGroup_t *groups;
};

struct bspPortal_t;

struct bspNode_t {
	int planeNum; // -1 on a leaf
	bspNode_t *parent;
	axBounds bounds;
	bspSide_t *side;
	bspNode_t *children[2]; // front, back
	int nodeNumber;
	bool opaque;
	bspBrush_t *brushList;
	int area;
	// 0 until the entity flood reaches the leaf, then its distance from the
	// entity's own leaf (1).
	int occupied;
	struct dmapEntity_t *occupant;
	bspPortal_t *portals;
};

struct bspPortal_t {
	axPlane plane;
	bspNode_t *onNode;
	bspNode_t *nodes[2]; // front, back
	bspPortal_t *next[2]; // continues the portal list of nodes[i]
	axWinding *winding;
};

struct bspTree_t {
	bspNode_t *headNode;
	bspNode_t outsideNode;
	axBounds bounds;
};

struct dmapPrimitive_t {
	dmapPrimitive_t *next;
	bspBrush_t *brush;
	dmapTri_t *tris;
};

struct dmapEntity_t {
	axMapEntity *mapEntity;
	axVec3 origin;
	dmapPrimitive_t *primitives;
	bspTree_t *tree;
	int numAreas;
	dmapArea_t *areas;
};

struct dmapInterAreaPortal_t {
	int area0; // on the front of the side's plane
	int area1;
	bspSide_t *side;
};

struct bspFace_t {
	bspFace_t *next;
	int planeNum; // the even member of its pair
	bool portal;
	bool tested;
	axWinding *winding;
};

struct dmapLight_t {
	axRenderLightLocal def;
	char name[256];
	srfTriangles_t *shadowTris;
};

struct dmapState_t {
	char baseName[1024];
	axMapFile *mapFile;
	dmapPlaneSet planes;
	int numEntities;
	dmapEntity_t *entities;
	int currentEntity;
	axList<dmapLight_t *> lights;
	bool verbose;
	bool noOptimize;
	bool verboseEntities;
	bool noCurves;
	bool carve;
	bool noTJunc;
	bool noFlood;
	bool noClipSides;
	bool noLightCarve;
	int shadowOptLevel;
	axBounds drawBounds;
	bool drawFlag;
	int totalShadowTriangles;
	int totalShadowVerts;

	// Back to the state before any run; the lights were released by the
	// previous run.
	void Reset();
};

extern dmapState_t dmapState;

// The plane set's lookup of the running compilation.
inline int FindFloatPlane(const axPlane &plane, bool *fixedDegeneracies = nullptr) {
	return dmapState.planes.FindMapPlane(plane, fixedDegeneracies);
}

// Map loading: false when the source cannot be read.
constexpr int MAX_BUILD_SIDES = 300;
bool LoadDMapFile(const char *filename);
// The loader's scratch brush, kept from the load until the release.
extern bspBrush_t *buildBrush;
// Frees the compile data: the scratch brush, every entity's tree,
// primitives and areas, the entity array and the lights.
void ReleaseDmapData();
// Whether surfaces of the material must stay apart from others.
bool IsDiscreteMaterial(const axMaterial *material);

// Surfaces from brush sides.
// A material casts shadows unless "noShadows" without "forceShadows".
bool MaterialCastsShadows(const axMaterial *material);
void ClipSidesByTree(dmapEntity_t *e);
void PutPrimitivesInAreas(dmapEntity_t *e);
// The one area the winding lies in; -1 for none, -2 for several.
int AreaOfWindingInTree(const axWinding *w, const bspNode_t *node);
dmapTri_t *TriListForSide(const bspSide_t *side, const axWinding *w);
void AddTrisToAreaGroups(dmapEntity_t *e, dmapTri_t *tris, int planeNum, int area, const axVec4 texVec[2]);
void TextureVectorsOfTri(axVec4 texVec[2], const dmapTri_t *tri);
// Where a func_static stands: "rotation", else the yaw of "angle", and "origin".
void EntityModelPlacement(const axDict &keys, axMat3 &axis, axVec3 &origin);

// T-junction fixing over a 1/32 snapping grid.
struct hashVertex_t {
	hashVertex_t *next;
	axVec3 v;
	int iv[3];
};
void FixAreaGroupsTjunctions(triGroup_t *groups);
void FixAreaGroupsTjunctionsIfEnabled(triGroup_t *groups);
void FixAllAreasTjunctions(dmapEntity_t *e);
void FixGlobalTjunctions(dmapEntity_t *e);
void ClearHashVertices();
int GroupListTriCount(const triGroup_t *groups);
void HashGroupListVertices(triGroup_t *groups);
// Snaps p onto the grid vertex it merges into.
hashVertex_t *FindHashVertex(axVec3 &p);
dmapTri_t *SplitTriAtHashVertices(const dmapTri_t *tri);

// Triangle optimiser: each group rebuilt with the fewest triangles covering
// the same surface.
void OptimizeEntity(dmapEntity_t *e);
void OptimizeAreaGroups(triGroup_t *groups);
void OptimizeTriGroup(triGroup_t *group);
// Frees the groups and their triangles.
void FreeTriGroupList(triGroup_t *groups);

// Light shadows and carving.
// The light's optimised shadow of the groups, which are optimised in place;
// null when they hold no triangles or nothing casts a shadow.
srfTriangles_t *CreateLightShadow(triGroup_t *groups, dmapLight_t *light);
void ProcessEntityLights(dmapEntity_t *e);
void SplitTriByLightVolume(const dmapLight_t *light, const dmapTri_t *tri, dmapTri_t **inside, dmapTri_t **outside);

// The "proc" file.
void WriteProcNumber(axFile *f, float v);
void WriteProcVector(axFile *f, int count, const float *values);
int CountAreaSurfaces(const dmapArea_t *area);
srfTriangles_t *BuildSharedVertexSurface(const dmapTri_t *tris);
void WriteOutputFile();

// Leak trace and debug drawing.
void LeakFile(bspTree_t *tree);
void DebugDrawClear();
void DebugDrawBegin();
void DebugDrawSideWinding(const axWinding *winding, int code);
void DebugDrawEnd();

// Triangle lists.
dmapTri_t *NewTri();
void DeleteTri(dmapTri_t *tri);
dmapTri_t *AppendTriList(dmapTri_t *a, dmapTri_t *b);
void DeleteTriList(dmapTri_t *list);
dmapTri_t *DuplicateTriList(const dmapTri_t *list);
int TriListLength(const dmapTri_t *list);
dmapTri_t *DuplicateTri(const dmapTri_t *tri);
float TriArea(const dmapTri_t *tri);
dmapTri_t *DuplicatePositiveAreaTris(const dmapTri_t *list);
void TriListBounds(const dmapTri_t *list, axBounds &bounds);
void DebugDrawTri(const dmapTri_t *tri);
void ReverseTriListWinding(dmapTri_t *list);
axWinding *TriToWinding(const dmapTri_t *tri);
void InterpolateTriVerts(dmapTri_t *tri, const dmapTri_t *source);
dmapTri_t *WindingToTris(const axWinding *winding, const dmapTri_t *source);
void SplitTriList(const dmapTri_t *list, const axPlane &plane, float epsilon, dmapTri_t **front, dmapTri_t **back);
void TriPlane(const dmapTri_t *tri, axPlane &plane);

// Brushes, trees and nodes.
constexpr float DMAP_WORLD_LIMIT = 131072.0f;
bspBrush_t *NewBspBrush(int numSides);
void DeleteBspBrush(bspBrush_t *brush);
void DeleteBspBrushList(bspBrush_t *brushes);
bspBrush_t *DuplicateBspBrush(const bspBrush_t *brush);
int CountBspBrushes(const bspBrush_t *brushes);
bool ComputeBspBrushBounds(bspBrush_t *brush);
bool BuildBspBrushWindings(bspBrush_t *brush);
bspBrush_t *BoxBspBrush(const axBounds &bounds);
float ComputeBspBrushVolume(const bspBrush_t *brush);
int BspBrushPlaneSide(const bspBrush_t *brush, const axPlane &plane);
void SplitBspBrushByPlane(const bspBrush_t *brush, int planeNum, bspBrush_t **front, bspBrush_t **back);
bspTree_t *NewBspTree();
bspNode_t *NewBspNode();
void DumpBspBrush(const bspBrush_t *brush);
void DebugDrawBspBrushes(const bspBrush_t *brushes);
void WriteBrushListAsMap(const char *name, const bspBrush_t *brushes);

// Face BSP.
bspFace_t *CollectStructuralFaces(const dmapPrimitive_t *primitives);
bspTree_t *FaceBSP(bspFace_t *faces);
int ChooseSplitPlane(const bspNode_t *node, bspFace_t *faces);
void SplitFaceNode_r(bspNode_t *node, bspFace_t *faces);
void DeleteNodePortals_r(bspNode_t *node);
void DeleteNodes_r(bspNode_t *node);
void DeleteBspTree(bspTree_t *tree);

// Tree portals.
bspPortal_t *NewTreePortal();
void DeleteTreePortal(bspPortal_t *portal);
void AddPortalToNode(bspPortal_t *portal, bspNode_t *front, bspNode_t *back);
void RemovePortalFromNode(bspPortal_t *portal, bspNode_t *node);
void MakeTreePortals(bspTree_t *tree);
bspSide_t *FindSideForPortal(const bspPortal_t *portal);

// Brushes into the tree's leaves.
int FilterBspBrushIntoNode(bspBrush_t *brush, bspNode_t *node);
void FilterBrushesIntoTree(dmapEntity_t *e);

// Entity flood, outside fill and areas.
constexpr int MAX_INTER_AREA_PORTALS = 1024;
extern int numInterAreaPortals;
extern dmapInterAreaPortal_t interAreaPortals[MAX_INTER_AREA_PORTALS];
bool FloodEntities(bspTree_t *tree);
void FillOutside(dmapEntity_t *e);
bool Portal_EntityFlood(const bspPortal_t *p);
void FloodAreas(dmapEntity_t *e);

#endif
