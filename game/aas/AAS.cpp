// The navigation object's life cycle and its thin area, edge and wall queries.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/Common.h"
#include "framework/aas/AASFileManager.h"
#include "game/aas/AASLocal.h"

axAAS *axAAS::Alloc() {
	return new axAASLocal;
}

axAASLocal::axAASLocal() {
	obstacleList.SetGranularity(16);
}

axAASLocal::~axAASLocal() {
	Shutdown();
	obstacleList.Clear();
}

bool axAASLocal::Init(const axStr &fileName, uint32_t mapFileCRC) {
	if (file && fileName.CompareNoCase(file->name.Text()) == 0 && mapFileCRC == file->crc) {
		axLib::common->Printf("Keeping %s\n", file->name.Text());
		RemoveAllObstacles();
		return true;
	}
	Shutdown();
	file = aasFileManager->LoadAAS(fileName.Text(), mapFileCRC);
	if (!file) {
		axLib::common->DevPrintf("Couldn't load AAS file: '%s'\n", fileName.Text());
		return false;
	}
	if (!InitRouting()) {
		// The level runs without this navigation.
		FreeRouting();
		aasFileManager->FreeAAS(file);
		file = nullptr;
		return false;
	}
	InitAreaTree();
	InitFloorEdges();
	InitWallCandidates();
	return true;
}

void axAASLocal::Shutdown() {
	if (!file) {
		return;
	}
	FreeRouting();
	FreeFloorEdges();
	areaTree.clear();
	pointAreas.clear();
	wallCandidates.clear();
	firstWallCandidate.clear();
	wallEdgeListed.clear();
	RemoveAllObstacles();
	aasFileManager->FreeAAS(file);
	file = nullptr;
}

const axAASSettings *axAASLocal::GetSettings() const {
	return file ? &file->settings : nullptr;
}

axBounds axAASLocal::DefaultSearchBounds() const {
	return file->settings.boundingBoxes[0];
}

void axAASLocal::InitAreaTree() {
	const axAASFile &f = *file;
	areaTree.assign(f.nodes.Num(), areaTreeNode_t());
	for (int i = 1; i < f.nodes.Num(); i++) {
		const aasNode_t &node = f.nodes[i];
		areaTreeNode_t &t = areaTree[i];
		const axPlane &plane = f.planeList[node.planeNum];
		t.children[0] = node.children[0];
		t.children[1] = node.children[1];
		t.normal = plane.Normal();
		t.offset = -plane.Dist();
		t.axis = 3;
		for (int k = 0; k < 3; k++) {
			if (std::fabs(t.normal[k]) == 1.0f && t.normal[(k + 1) % 3] == 0.0f && t.normal[(k + 2) % 3] == 0.0f) {
				t.axis = k;
			}
		}
	}
	pointAreas.assign(POINT_AREA_CACHE_SIZE, pointArea_t());
}

int axAASLocal::TreeAreaNum(const axVec3 &origin) const {
	// For a finite point an axial plane's distance is the one coordinate
	// times the normal's +-1 plus the offset: the other terms add exact
	// zeros. Infinite coordinates take the whole sum, as 0 * inf is NaN.
	const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
	const areaTreeNode_t *const nodes = areaTree.data();
	int nodeNum = 1;
	while (nodeNum > 0) {
		const areaTreeNode_t &node = nodes[nodeNum];
		const float dist = finite && node.axis < 3
			? node.normal[node.axis] * origin[node.axis] + node.offset
			: node.normal.x * origin.x + node.normal.y * origin.y + node.normal.z * origin.z + node.offset;
		nodeNum = node.children[dist >= 0.0f ? 0 : 1];
	}
	return -nodeNum;
}

int axAASLocal::PointAreaNum(const axVec3 &origin) const {
	// The tree starts at node 1; a file without it is all solid.
	if (!file || areaTree.size() <= 1) {
		return 0;
	}
	// The tree never changes, so a point's area is kept by the point's bits:
	// a think asks for its own origin several times, every monster for
	// their enemy's.
	uint32_t key[3];
	std::memcpy(key, &origin.x, sizeof(key));
	uint32_t hash = key[0] * 0x9e3779b1u ^ key[1] * 0x85ebca77u ^ key[2] * 0xc2b2ae3du;
	hash ^= hash >> 15;
	pointArea_t &slot = pointAreas[hash & (POINT_AREA_CACHE_SIZE - 1)];
	if (slot.areaNum >= 0 && slot.key[0] == key[0] && slot.key[1] == key[1] && slot.key[2] == key[2]) {
		return slot.areaNum;
	}
	slot.areaNum = TreeAreaNum(origin);
	std::memcpy(slot.key, key, sizeof(key));
	return slot.areaNum;
}

int axAASLocal::PointReachableAreaNum(const axVec3 &origin, const axBounds &searchBounds, int areaFlags) const {
	if (!file) {
		return 0;
	}
	// Most points lie in an area that passes: the file's search starts
	// with the same look-up and goes on only where it fails.
	const int areaNum = PointAreaNum(origin);
	if (areaNum && (file->areas[areaNum].flags & areaFlags) && !(file->areas[areaNum].travelFlags & TRAVEL_INVALID)) {
		return areaNum;
	}
	return file->PointReachableAreaNum(origin, searchBounds, areaFlags, TRAVEL_INVALID);
}

int axAASLocal::BoundsReachableAreaNum(const axBounds &bounds, int areaFlags) const {
	return file ? file->BoundsReachableAreaNum(bounds, areaFlags, TRAVEL_INVALID) : 0;
}

void axAASLocal::PushPointIntoAreaNum(int areaNum, axVec3 &origin) const {
	if (ValidArea(areaNum)) {
		file->PushPointIntoAreaNum(areaNum, origin);
	}
}

axVec3 axAASLocal::AreaCenter(int areaNum) const {
	return ValidArea(areaNum) ? file->areas[areaNum].center : axVec3(0.0f, 0.0f, 0.0f);
}

int axAASLocal::AreaFlags(int areaNum) const {
	return ValidArea(areaNum) ? file->areas[areaNum].flags : 0;
}

int axAASLocal::AreaTravelFlags(int areaNum) const {
	return ValidArea(areaNum) ? file->areas[areaNum].travelFlags : 0;
}

bool axAASLocal::Trace(aasTrace_t &trace, const axVec3 &start, const axVec3 &end) const {
	if (!file) {
		trace.fraction = 0.0f;
		trace.lastAreaNum = 0;
		trace.numAreas = 0;
		return true;
	}
	return file->Trace(trace, start, end);
}

const axPlane &axAASLocal::GetPlane(int planeNum) const {
	if (!file || planeNum < 0 || planeNum >= file->planeList.Num()) {
		static const axPlane none(0.0f, 0.0f, 0.0f, 0.0f);
		return none;
	}
	return file->planeList[planeNum];
}

bool axAASLocal::ValidEdge(int edgeNum) const {
	// The most negative int has no positive counterpart.
	return file && edgeNum != 0 && edgeNum != INT32_MIN && std::abs(edgeNum) < file->edges.Num();
}

void axAASLocal::GetEdgeVertexNumbers(int edgeNum, int verts[2]) const {
	if (!ValidEdge(edgeNum)) {
		verts[0] = verts[1] = 0;
		return;
	}
	const aasEdge_t &edge = file->edges[std::abs(edgeNum)];
	const int first = edgeNum < 0 ? 1 : 0;
	verts[0] = edge.vertexNum[first];
	verts[1] = edge.vertexNum[first ^ 1];
}

void axAASLocal::GetEdge(int edgeNum, axVec3 &start, axVec3 &end) const {
	if (!ValidEdge(edgeNum)) {
		start.Zero();
		end.Zero();
		return;
	}
	int verts[2];
	GetEdgeVertexNumbers(edgeNum, verts);
	start = file->vertices[verts[0]];
	end = file->vertices[verts[1]];
}

namespace {

// Whether another floor face of the area uses the edge.
bool SharedWithOtherFloorFace(const axAASFile &file, const aasArea_t &area, int faceNum, int absEdge) {
	for (int j = 0; j < area.numFaces; j++) {
		const int other = std::abs(file.faceIndex[area.firstFace + j]);
		if (other == faceNum || !(file.faces[other].flags & FACE_FLAG_FLOOR)) {
			continue;
		}
		const aasFace_t &face = file.faces[other];
		for (int k = 0; k < face.numEdges; k++) {
			if (std::abs(file.edgeIndex[face.firstEdge + k]) == absEdge) {
				return true;
			}
		}
	}
	return false;
}

bool CrossedByReachability(const aasArea_t &area, int travelFlags, int absEdge) {
	for (const axReachability *reach = area.reach; reach; reach = reach->next) {
		if ((reach->travelType & travelFlags) && reach->edgeNum == absEdge) {
			return true;
		}
	}
	return false;
}

} // namespace

void axAASLocal::InitWallCandidates() {
	const axAASFile &f = *file;
	wallCandidates.clear();
	firstWallCandidate.assign(static_cast<size_t>(f.areas.Num()) + 1, 0);
	for (int a = 0; a < f.areas.Num(); a++) {
		const aasArea_t &area = f.areas[a];
		firstWallCandidate[a] = static_cast<int>(wallCandidates.size());
		for (int i = 0; i < area.numFaces; i++) {
			const int faceNum = std::abs(f.faceIndex[area.firstFace + i]);
			const aasFace_t &face = f.faces[faceNum];
			if (!(face.flags & FACE_FLAG_FLOOR)) {
				continue;
			}
			for (int j = 0; j < face.numEdges; j++) {
				const int edgeNum = f.edgeIndex[face.firstEdge + j];
				if (!SharedWithOtherFloorFace(f, area, faceNum, std::abs(edgeNum))) {
					wallCandidates.push_back(edgeNum);
				}
			}
		}
	}
	firstWallCandidate[f.areas.Num()] = static_cast<int>(wallCandidates.size());
	wallEdgeListed.assign(2 * static_cast<size_t>(f.edges.Num()), 0);
	wallListStamp = 0;
}

int axAASLocal::GetWallEdges(int areaNum, const axBounds &bounds, int travelFlags, int *edges, int maxEdges) const {
	if (!ValidArea(areaNum) || maxEdges <= 0) {
		return 0;
	}
	const axAASFile &f = *file;
	if (++wallListStamp == 0) {
		std::fill(wallEdgeListed.begin(), wallEdgeListed.end(), 0);
		wallListStamp = 1;
	}
	int numEdges = 0;
	int queueStart = 0;
	int queueEnd = 0;
	// Only the queued areas were marked: clearing them leaves the whole
	// array clear for the next call without touching every area of the level.
	const auto unmark = [&]() {
		for (int i = 0; i < queueEnd; i++) {
			wallAreaVisited[wallAreaQueue[i]] = 0;
		}
		return numEdges;
	};
	wallAreaQueue[queueEnd++] = areaNum;
	wallAreaVisited[areaNum] = 1;
	while (queueStart < queueEnd) {
		const int curArea = wallAreaQueue[queueStart++];
		const aasArea_t &area = f.areas[curArea];
		for (int c = firstWallCandidate[curArea]; c < firstWallCandidate[curArea + 1]; c++) {
			const int edgeNum = wallCandidates[c];
			const int absEdge = std::abs(edgeNum);
			if (CrossedByReachability(area, travelFlags, absEdge)) {
				continue;
			}
			uint32_t &listed = wallEdgeListed[2 * static_cast<size_t>(absEdge) + (edgeNum < 0)];
			if (listed == wallListStamp) {
				continue;
			}
			listed = wallListStamp;
			edges[numEdges++] = edgeNum;
			if (numEdges >= maxEdges) {
				return unmark();
			}
		}
		for (const axReachability *reach = area.reach; reach; reach = reach->next) {
			if (!(reach->travelType & travelFlags) || wallAreaVisited[reach->toAreaNum]) {
				continue;
			}
			if (!f.areas[reach->toAreaNum].bounds.IntersectsBounds(bounds)) {
				continue;
			}
			wallAreaVisited[reach->toAreaNum] = 1;
			wallAreaQueue[queueEnd++] = reach->toAreaNum;
		}
	}
	return unmark();
}

void axAASLocal::SortWallEdges(int *edges, int numEdges) const {
	if (!file) {
		return;
	}
	// Every listed edge is distinct, so the scratch holds any list of them.
	if (numEdges > static_cast<int>(wallEdges.size())) {
		numEdges = static_cast<int>(wallEdges.size());
	}
	int numSequences = numEdges;
	for (int i = 0; i < numEdges; i++) {
		wallEdge_t &edge = wallEdges[i];
		edge.edgeNum = edges[i];
		GetEdgeVertexNumbers(edges[i], edge.verts);
		edge.next = nullptr;
		wallSequenceFirst[i] = &edge;
		wallSequenceLast[i] = &edge;
	}
	// Sequence j joins sequence i, before or after it, when their ends meet.
	const auto joins = [this](int i, int j) {
		return wallSequenceFirst[i]->verts[0] == wallSequenceLast[j]->verts[1] ||
			   wallSequenceLast[i]->verts[1] == wallSequenceFirst[j]->verts[0];
	};
	// Always the first joining pair (i, j), i < j, is merged into i. Only the
	// merged sequence has new ends, so after a merge the next pair is the
	// first earlier sequence that joins it, or else one at i or later.
	int i = 0;
	while (i < numSequences) {
		int j = i + 1;
		while (j < numSequences && !joins(i, j)) {
			j++;
		}
		if (j == numSequences) {
			i++;
			continue;
		}
		if (wallSequenceFirst[i]->verts[0] == wallSequenceLast[j]->verts[1]) {
			wallSequenceLast[j]->next = wallSequenceFirst[i];
			wallSequenceFirst[i] = wallSequenceFirst[j];
		} else {
			wallSequenceLast[i]->next = wallSequenceFirst[j];
			wallSequenceLast[i] = wallSequenceLast[j];
		}
		for (int k = j; k < numSequences - 1; k++) {
			wallSequenceFirst[k] = wallSequenceFirst[k + 1];
			wallSequenceLast[k] = wallSequenceLast[k + 1];
		}
		numSequences--;
		for (int k = 0; k < i; k++) {
			if (joins(k, i)) {
				i = k;
				break;
			}
		}
	}
	int n = 0;
	for (int i = 0; i < numSequences; i++) {
		for (const wallEdge_t *edge = wallSequenceFirst[i]; edge; edge = edge->next) {
			edges[n++] = edge->edgeNum;
		}
	}
}
