// The navigation file: areas, faces, edges, the plane tree, clusters and
// portals, the links between areas and the settings it was built with.
#ifndef VORN3_FRAMEWORK_AAS_AASFILE_H
#define VORN3_FRAMEWORK_AAS_AASFILE_H

#include <cstdint>

#include "lib/core/Dict.h"
#include "lib/core/List.h"
#include "lib/core/Str.h"
#include "lib/geometry/Bounds.h"
#include "lib/math/PlaneSet.h"
#include "lib/math/Vector.h"

class axFile;
class axLexer;

// The text file's identifier and version.
constexpr const char *AAS_FILEID = "VornAAS";
constexpr const char *AAS_FILEVERSION = "1.07";

constexpr int MAX_AAS_BOUNDING_BOXES = 4;
// Entries of the trace's stack; files with deeper trees are refused.
constexpr int AAS_TRACE_STACK_DEPTH = 128;

// Travel types (one per reachability) and area travel flags.
constexpr int TRAVEL_INVALID = 0x00000001;
constexpr int TRAVEL_WALK = 0x00000002;
constexpr int TRAVEL_WALKOFFLEDGE = 0x00000008;
constexpr int TRAVEL_BARRIERJUMP = 0x00000010;
constexpr int TRAVEL_SWIM = 0x00000080;
constexpr int TRAVEL_WATERJUMP = 0x00000100;
constexpr int TRAVEL_FLY = 0x00000800;
constexpr int TRAVEL_SPECIAL = 0x00001000;
constexpr int TRAVEL_WATER = 0x00200000;
constexpr int TRAVEL_AIR = 0x00400000;

// Area flags.
constexpr int AREA_FLOOR = 0x0001;
constexpr int AREA_GAP = 0x0002;
constexpr int AREA_LEDGE = 0x0004;
constexpr int AREA_LADDER = 0x0008;
constexpr int AREA_LIQUID = 0x0010;
constexpr int AREA_CROUCH = 0x0020;
constexpr int AREA_REACHABLE_WALK = 0x0040;
constexpr int AREA_REACHABLE_FLY = 0x0080;

// Area contents; the compiler also marks brushes and leaves with them.
constexpr int AREACONTENTS_SOLID = 0x0001;
constexpr int AREACONTENTS_WATER = 0x0002;
constexpr int AREACONTENTS_CLUSTERPORTAL = 0x0004;
constexpr int AREACONTENTS_OBSTACLE = 0x0008;

// Face flags. The compiler marks walls solid; the file only carries the bit.
constexpr int FACE_FLAG_SOLID = 0x0001;
constexpr int FACE_FLAG_LADDER = 0x0002;
constexpr int FACE_FLAG_FLOOR = 0x0004;

// The route finder stops on an area with more reachabilities than this.
constexpr int MAX_REACH_PER_AREA = 256;

// A link from one area into another. Records are allocated one by one and
// zeroed; a special one (travelType TRAVEL_SPECIAL) is an
// axReachability_Special and must be released as one (axAASFile does).
class axReachability {
public:
	int travelType;
	int16_t toAreaNum;
	int16_t fromAreaNum;
	axVec3 start;
	axVec3 end;
	int edgeNum;
	uint16_t travelTime;
	uint8_t number;
	uint8_t disableCount;
	axReachability *next;
	axReachability *rev_next;
	uint16_t *areaTravelTimes;

	// Every field but the links and the route finder's times.
	void CopyBase(const axReachability &other);
	// A zeroed record of the kind the travel type asks for.
	static axReachability *Allocate(int travelType);
	// Releases the record as the kind it was allocated as.
	static void Free(axReachability *reach);
};

class axReachability_Special : public axReachability {
public:
	axDict dict;
};

struct aasEdge_t {
	int vertexNum[2];
};

struct aasFace_t {
	uint16_t planeNum;
	uint16_t flags;
	int numEdges;
	int firstEdge;
	int16_t areas[2];
};

struct aasArea_t {
	int numFaces;
	int firstFace;
	axBounds bounds;
	axVec3 center;
	uint16_t flags;
	uint16_t contents;
	int16_t cluster;
	int16_t clusterAreaNum;
	int travelFlags;
	axReachability *reach;
	axReachability *rev_reach;
};

struct aasNode_t {
	uint16_t planeNum;
	int children[2];
};

struct aasPortal_t {
	int16_t areaNum;
	int16_t clusters[2];
	int16_t clusterAreaNum[2];
	uint16_t maxAreaTravelTime;
};

struct aasCluster_t {
	int numAreas;
	int numReachableAreas;
	int numPortals;
	int firstPortal;
};

// The in/out record of axAASFile::Trace.
struct aasTrace_t {
	int flags = 0;
	int travelFlags = 0;
	int maxAreas = 0;
	int getOutOfSolid = 0;
	float fraction = 0.0f;
	axVec3 endpos;
	int planeNum = 0;
	int lastAreaNum = 0;
	int blockingAreaNum = 0;
	int numAreas = 0;
	int *areas = nullptr;
	axVec3 *points = nullptr;
};

// What one navigation file was built with.
class axAASSettings {
public:
	axAASSettings();

	// Every key of the definition, or the engine's Error naming the first one
	// missing (or an extension that cannot be part of a path).
	bool FromDict(const char *name, const axDict *dict);
	// The block after "settings": false at its first failing key.
	bool FromParser(axLexer &src);
	// A file holding "settings" and a block; failures are Errors.
	bool FromFile(const axStr &fileName);
	bool WriteToFile(axFile *fp) const;
	// The bounds lie inside box 0, faces included.
	bool ValidForBounds(const axBounds &bounds) const;
	// Whether entities of the class use this file's creature size.
	bool ValidEntity(const char *classname) const;

	int numBoundingBoxes;
	axBounds boundingBoxes[MAX_AAS_BOUNDING_BOXES];
	bool usePatches;
	bool writeBrushMap;
	bool playerFlood;
	bool noOptimize;
	bool allowSwimReachabilities;
	bool allowFlyReachabilities;
	axStr fileExtension;
	axVec3 gravity;
	axVec3 gravityDir;
	axVec3 invGravityDir;
	float gravityValue;
	float maxStepHeight;
	float maxBarrierHeight;
	float maxWaterJumpHeight;
	float maxFallHeight;
	float minFloorCos;
	int tt_barrierJump;
	int tt_startCrouching;
	int tt_waterJump;
	int tt_startWalkOffLedge;

	// The direction, its opposite and the length of gravity; a zero gravity
	// points down with the value 0.
	void DeriveGravity();
	// Letters, digits and '_': the extension becomes part of file paths.
	static bool ValidFileExtension(const char *extension);
};

// One loaded navigation file. It owns its lists and every reachability.
class axAASFile {
public:
	axAASFile();
	virtual ~axAASFile();
	axAASFile(const axAASFile &) = delete;
	axAASFile &operator=(const axAASFile &) = delete;

	virtual axVec3 EdgeCenter(int edgeNum) const = 0;
	virtual axVec3 FaceCenter(int faceNum) const = 0;
	virtual axVec3 AreaCenter(int areaNum) const = 0;
	virtual axBounds EdgeBounds(int edgeNum) const = 0;
	virtual axBounds FaceBounds(int faceNum) const = 0;
	virtual axBounds AreaBounds(int areaNum) const = 0;
	virtual int PointAreaNum(const axVec3 &origin) const = 0;
	virtual int PointReachableAreaNum(const axVec3 &origin, const axBounds &searchBounds, int areaFlags,
		int excludeTravelFlags) const = 0;
	virtual int BoundsReachableAreaNum(const axBounds &bounds, int areaFlags, int excludeTravelFlags) const = 0;
	virtual void PushPointIntoAreaNum(int areaNum, axVec3 &point) const = 0;
	virtual bool Trace(aasTrace_t &trace, const axVec3 &start, const axVec3 &end) const = 0;
	virtual void PrintInfo() const = 0;

	axStr name;
	uint32_t crc;
	axPlaneSet planeList;
	axList<axVec3> vertices;
	axList<aasEdge_t> edges;
	axList<int> edgeIndex;
	axList<aasFace_t> faces;
	axList<int> faceIndex;
	axList<aasArea_t> areas;
	axList<aasNode_t> nodes;
	axList<aasPortal_t> portals;
	axList<int> portalIndex;
	axList<aasCluster_t> clusters;
	axAASSettings settings;

protected:
	// Releases every reachability of every area.
	void FreeReachabilities();
};

#endif
