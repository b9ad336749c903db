// axAASBuild, the navigation compiler's run over one map and one
// navigation type, with the records its stages share.
#ifndef VORN3_TOOLS_AAS_AASBUILD_H
#define VORN3_TOOLS_AAS_AASBUILD_H

#include <cstdint>
#include <memory>

#include "lib/core/HashIndex.h"
#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "tools/aas/BrushList.h"
#include "tools/aas/Ledge.h"

class axAASFileLocal;
class axAASSettings;
class axBrushBSP;
class axBrushBSPNode;
class axBrushBSPPortal;
class axBrushMap;
class axLexer;
class axMapBrush;
class axMapEntity;
class axMapFile;
class axMapPatch;
class axWinding;

// Bit AREACONTENTS_BBOX_BIT + i marks a brush expanded for bounding box i.
constexpr int AREACONTENTS_BBOX_BIT = 24;

// A mark of the gravitational subdivision on the floor portals of the leaf
// it works on.
constexpr int FACE_CHECKED = static_cast<int>(0x80000000u);

// The pair tests the merge and the brush BSP are given.
bool BrushMergeAllowed(const axBrush *b1, const axBrush *b2);
bool ChopAllowed(const axBrush *b1, const axBrush *b2);
bool MergeAllowed(const axBrush *b1, const axBrush *b2);

// One node of a compiled level's BSP. A child above 0 is a node, 0 opaque
// space and a negative one an area (-1 - area number).
struct procNode_t {
	axPlane plane;
	int children[2];
};

// The driver of one command's builds, for every navigation type and map.
class axAASBuild {
public:
	axAASBuild();
	~axAASBuild();
	axAASBuild(const axAASBuild &) = delete;
	axAASBuild &operator=(const axAASBuild &) = delete;

	// Builds and writes the map's navigation file for the type. A map no
	// entity of the type stands in gives no file; a leak writes the leak
	// file instead.
	bool Build(const axStr &fileName, const axAASSettings *settings);
	// Recomputes the reachabilities and clusters of the written file.
	bool BuildReachability(const axStr &fileName, const axAASSettings *settings);
	// The distinct classes of the map's entities that use the type.
	bool FindEntityClasses(const axMapFile *mapFile, axStrList &entityClassNames);
	void Shutdown();

	// The world's and the navigation obstacles' brushes, and their patches
	// when the type uses them, appended to the list.
	axBrushList LoadBrushes(const axMapFile *mapFile, axBrushList brushList);
	axBrushList LoadEntityBrushes(const axMapEntity *mapEnt, int entityNum, axBrushList brushList);
	axBrushList ConvertMapBrush(const axMapBrush *mapBrush, const axVec3 &origin, const axMat3 &axis, int entityNum,
		int primitiveNum, axBrushList brushList);
	axBrushList ConvertMapPatch(const axMapPatch *mapPatch, const axVec3 &origin, const axMat3 &axis, int entityNum,
		int primitiveNum, axBrushList brushList);
	// The AAS contents of material contents flags.
	static int ContentsToAAS(int contents);

	// The compiled level's BSP nodes, when its file is there, no older than
	// the source and sound. Sides buried in its opaque space are no split
	// candidates.
	bool LoadProcBSP(const char *fileName, int32_t sourceFileTime);
	bool ParseProcNodes(axLexer &src);
	void ClipBrushSidesWithProcBSP(const axBrushList &brushList);
	// Whether every piece of the winding ends in opaque space below the
	// node; the centre and radius bound the whole side.
	bool WindingInsideProcSolid(int nodeNum, const axWinding &winding, const axVec3 &normal, const axVec3 &center,
		float radius) const;
	void FreeProcNodes();

	// Floors and walls against solid, then leaves split until floors and
	// the gaps one falls through lie apart.
	void SubdivideByGravity(axBrushBSP &bsp);
	void FlagFloorPortals(axBrushBSPNode *node);
	// The portal seen from the leaf on that side is open space below it.
	bool IsGapPortal(const axBrushBSPPortal *portal, int side) const;
	void SubdivideTreeByGravity(axBrushBSPNode *node);
	void SubdivideLeafByGravity(axBrushBSPNode *leaf);

	// Floor edges over a drop deeper than a step, and the leaves within the
	// box's reach of them split off and marked.
	void OpenLedgeMap(const axStr &fileName, const axStr &suffix);
	void SubdivideLedges(axBrushBSP &bsp);
	void CollectLedges_r(axBrushBSPNode *root, axBrushBSPNode *node);
	void CollectLeafLedges(axBrushBSPNode *root, axBrushBSPNode *leaf);
	bool EdgeHasDrop_r(axBrushBSPNode *node, const axWinding &strip, const axPlane &testPlane, const axVec3 &normal,
		const axVec3 &center, float radius) const;
	void MergeOrAppendLedge(const axVec3 &start, const axVec3 &end, axBrushBSPNode *leaf);
	void SplitByLedges();
	void SplitLeavesByLedge_r(axBrushBSPNode *node, const axLedge &ledge);
	void SplitLeafByLedge_r(axBrushBSPNode *leaf, const axLedge &ledge);
	const axList<axLedge> &Ledges() const { return ledgeList; }

	// Neighbouring open leaves of the same contents and compatible marks
	// joined where their union stays convex.
	void MergeLeaves(axBrushBSP &bsp);
	void MergeLeavesInTree(axBrushBSP &bsp, axBrushBSPNode *node);
	bool MergeLeafWithNeighbours(axBrushBSP &bsp, axBrushBSPNode *leaf);
	bool GapsLeadOnlyTo(const axBrushBSPNode *leaf, const axBrushBSPNode *other) const;

	// The tree as a new navigation file: leaves as areas, portals as faces.
	bool StoreAAS(axBrushBSP &bsp);
	void ResetStoreHashes(const axBounds &bounds);
	bool FindOrAddVertex(const axVec3 &point, int &vertexNum);
	bool FindOrAddEdge(const axVec3 &p1, const axVec3 &p2, int &edgeNum, int v1num);
	bool CreatePortalFace(axBrushBSPPortal *portal, int side, int &faceNum);
	bool PortalFace(axBrushBSPPortal *portal, int side, int &faceNum);
	bool LeafNodeArea(axBrushBSPNode *leaf, int &areaNum);
	int StoreNode(axBrushBSPNode *node);
	int StoreChild(axBrushBSPNode *node);
	void ReserveStoreSizes(const axBrushBSP &bsp, axAASFileLocal &aasFile) const;
	// Stops the build when the stored file holds more areas, faces or planes
	// than its 16-bit fields number, saying how many it holds.
	void CheckStoredSizes() const;

	axAASFileLocal *GetFile() const { return file; }

protected:
	struct storeSizes_t {
		int numNodes;
		int numAreas;
		int numFaces;
		int numEdgeIndexes;
	};
	void CountStoreSizes(const axBrushBSPNode *parent, const axBrushBSPNode *node, storeSizes_t &sizes) const;
	int StorePlane(const axPlane &plane);

	const axAASSettings *aasSettings;
	axAASFileLocal *file;
	procNode_t *procNodes;
	int numProcNodes;
	int numGravitationalSubdivisions;
	int numMergedLeafNodes;
	int numLedgeSubdivisions;
	axList<axLedge> ledgeList;
	axBrushMap *ledgeMap;

	// While ledges are collected: the list's ledges by the cells they reach,
	// made by the first edge that looks.
	std::unique_ptr<axLedgeLookup> ledgeLookup;

	// While a tree is stored.
	std::unique_ptr<axHashIndex> vertexHash;
	std::unique_ptr<axHashIndex> edgeHash;
	axBounds vertexBounds;
};

#endif
