// Bringing a file into its final form and reporting on it.

#include <cstdlib>

#include "framework/Common.h"
#include "framework/aas/AASFileLocal.h"

// Derives area data from the other lists, links reachabilities backwards, clears or compacts
// lists, and prints size and routing figures. Elements refer to each other by index, and a
// negative face or edge index means the element is used in reverse, so entry 0, which can carry no
// sign, stays a placeholder. Optimize renumbers vertices, edges and faces along with the indices
// that areas and reachabilities hold, so a number saved elsewhere before the call no longer fits.
// PrintInfo changes nothing and gathers its figures from the counting methods below it.
void axAASFileLocal::FinishAreas() {
	for (int i = 0; i < areas.Num(); i++) {
		areas[i].center = AreaReachableGoal(i);
		areas[i].bounds = AreaBounds(i);
	}
}

// Pushes each reachability onto the front of its target area's list, so the last one visited comes
// first. The rev_reach heads must be null beforehand, since a second run would link entries to
// themselves.
void axAASFileLocal::LinkReversedReachabilities() {
	for (int i = 0; i < areas.Num(); i++) {
		for (axReachability *reach = areas[i].reach; reach; reach = reach->next) {
			aasArea_t &to = areas[reach->toAreaNum];
			reach->rev_next = to.rev_reach;
			to.rev_reach = reach;
		}
	}
}

void axAASFileLocal::DeleteReachabilities() {
	FreeReachabilities();
}

void axAASFileLocal::DeleteClusters() {
	portals.Clear();
	portalIndex.Clear();
	clusters.Clear();
	// Entry 0 is put back at once, so the first real portal or cluster appended gets number 1.
	portals.Append(aasPortal_t{});
	clusters.Append(aasCluster_t{});
}

void axAASFileLocal::Optimize() {
	axList<int> vertexRemap;
	axList<int> edgeRemap;
	axList<int> faceRemap;
	vertexRemap.SetNum(vertices.Num());
	edgeRemap.SetNum(edges.Num());
	faceRemap.SetNum(faces.Num());
	for (int i = 0; i < vertices.Num(); i++) {
		// Vertex 0 is a real vertex, so "not moved yet" has to be -1; for edges and faces 0 can
		// serve.
		vertexRemap[i] = -1;
	}
	for (int i = 0; i < edges.Num(); i++) {
		edgeRemap[i] = 0;
	}
	for (int i = 0; i < faces.Num(); i++) {
		faceRemap[i] = 0;
	}

	axList<axVec3> newVertices(16);
	axList<aasEdge_t> newEdges(16);
	axList<int> newEdgeIndex(16);
	axList<aasFace_t> newFaces(16);
	axList<int> newFaceIndex(16);
	newVertices.Resize(vertices.Num());
	newEdges.Resize(edges.Num());
	newEdgeIndex.Resize(edgeIndex.Num());
	newFaces.Resize(faces.Num());
	newFaceIndex.Resize(faceIndex.Num());
	newEdges.Append(aasEdge_t{});
	newFaces.Append(aasFace_t{});

	for (int i = 0; i < areas.Num(); i++) {
		aasArea_t &area = areas[i];
		const int firstFace = newFaceIndex.Num();
		for (int j = 0; j < area.numFaces; j++) {
			const int faceNum = faceIndex[area.firstFace + j];
			const int absFace = std::abs(faceNum);
			// A face shared by two areas is copied once. If the first area lists 7 and -3, they
			// become 1 and -2, and a later -7 becomes -1.
			if (!faceRemap[absFace]) {
				faceRemap[absFace] = newFaces.Num();
				aasFace_t face = faces[absFace];
				// Only floor and ladder faces keep their edges; edges and vertices that no such
				// face uses are not copied.
				if (!(face.flags & (FACE_FLAG_FLOOR | FACE_FLAG_LADDER))) {
					face.firstEdge = 0;
					face.numEdges = 0;
				} else {
					const int firstEdge = newEdgeIndex.Num();
					for (int k = 0; k < face.numEdges; k++) {
						const int edgeNum = edgeIndex[face.firstEdge + k];
						const int absEdge = std::abs(edgeNum);
						if (!edgeRemap[absEdge]) {
							edgeRemap[absEdge] = edgeNum < 0 ? -newEdges.Num() : newEdges.Num();
							aasEdge_t edge = edges[absEdge];
							for (int &v : edge.vertexNum) {
								if (vertexRemap[v] < 0) {
									vertexRemap[v] = newVertices.Num();
									newVertices.Append(vertices[v]);
								}
								v = vertexRemap[v];
							}
							newEdges.Append(edge);
						}
						// The direction comes from this face's own edgeNum, not from the face that
						// first brought the edge in.
						const int newEdge = std::abs(edgeRemap[absEdge]);
						newEdgeIndex.Append(edgeNum < 0 ? -newEdge : newEdge);
					}
					face.firstEdge = firstEdge;
					face.numEdges = newEdgeIndex.Num() - firstEdge;
				}
				newFaces.Append(face);
			}
			newFaceIndex.Append(faceNum < 0 ? -faceRemap[absFace] : faceRemap[absFace]);
		}
		area.firstFace = firstFace;
		area.numFaces = newFaceIndex.Num() - firstFace;
		for (axReachability *reach = area.reach; reach; reach = reach->next) {
			// An edge that no face has kept so far maps to 0, the placeholder.
			reach->edgeNum = std::abs(edgeRemap[std::abs(reach->edgeNum)]);
		}
	}

	// The old lists are read until the last area is done, so they are replaced only here.
	vertices = newVertices;
	edges = newEdges;
	edgeIndex = newEdgeIndex;
	faces = newFaces;
	faceIndex = newFaceIndex;
}

int axAASFileLocal::MaxTreeDepth() const {
	// Children lie below their node, so the depths come from the last node
	// to the first without recursion.
	if (nodes.Num() <= 1) {
		// Node 0 is a placeholder and node 1 the root, so one node or none means no tree.
		return 0;
	}
	axList<int> depth;
	depth.SetNum(nodes.Num());
	for (int i = nodes.Num() - 1; i >= 1; i--) {
		int deepest = 0;
		for (int child : nodes[i].children) {
			// Only a child with a higher number already has its depth set; other values count as
			// leaves. With node 1 leading to 2 and node 2 to leaves, depth[2] is 1 and the result
			// 2.
			if (child > i && child < nodes.Num() && depth[child] > deepest) {
				deepest = depth[child];
			}
		}
		depth[i] = deepest + 1;
	}
	return depth[1];
}

int axAASFileLocal::MemorySize() const {
	// Counts allocated entries, not used ones, so spare capacity is included.
	int size = planeList.NumAllocated() * static_cast<int>(sizeof(axPlane)) +
			   vertices.NumAllocated() * static_cast<int>(sizeof(axVec3)) +
			   edges.NumAllocated() * static_cast<int>(sizeof(aasEdge_t)) +
			   edgeIndex.NumAllocated() * static_cast<int>(sizeof(int)) +
			   faces.NumAllocated() * static_cast<int>(sizeof(aasFace_t)) +
			   faceIndex.NumAllocated() * static_cast<int>(sizeof(int)) +
			   areas.NumAllocated() * static_cast<int>(sizeof(aasArea_t)) +
			   nodes.NumAllocated() * static_cast<int>(sizeof(aasNode_t)) +
			   portals.NumAllocated() * static_cast<int>(sizeof(aasPortal_t)) +
			   portalIndex.NumAllocated() * static_cast<int>(sizeof(int)) +
			   clusters.NumAllocated() * static_cast<int>(sizeof(aasCluster_t));
	size += static_cast<int>(sizeof(planeList) + sizeof(vertices) + sizeof(edges) + sizeof(edgeIndex) +
							 sizeof(faces) + sizeof(faceIndex) + sizeof(areas) + sizeof(nodes) + sizeof(portals) +
							 sizeof(portalIndex) + sizeof(clusters));
	return size + NumReachabilities() * static_cast<int>(sizeof(axReachability));
}

int axAASFileLocal::NumReachabilities() const {
	int count = 0;
	for (int i = 0; i < areas.Num(); i++) {
		for (const axReachability *reach = areas[i].reach; reach; reach = reach->next) {
			count++;
		}
	}
	return count;
}

void axAASFileLocal::PrintInfo() const {
	axCommon *common = axLib::common;
	common->Printf("%6d KB file size\n", MemorySize() >> 10);
	common->Printf("%6d areas\n", areas.Num());
	common->Printf("%6d max tree depth\n", MaxTreeDepth());
	ReportRoutingEfficiency();
}

void axAASFileLocal::ReportRoutingEfficiency() const {
	// In 64 bits: the squares of large clusters overflow 32.
	int64_t reachable = 0;
	int64_t squares = 0;
	for (int i = 0; i < clusters.Num(); i++) {
		const int64_t n = clusters[i].numReachableAreas;
		reachable += n;
		squares += n * n;
	}
	// Multiplies before dividing to keep precision: clusters of 100 and 200 reachable areas with
	// 10 portals give (50000 + 3000) * 3 / 1024, or 155.
	const int64_t cacheKB = (squares + reachable * portals.Num()) * 3 / 1024;
	axCommon *common = axLib::common;
	common->Printf("%6lld reachable areas\n", static_cast<long long>(reachable));
	common->Printf("%6d reachabilities\n", NumReachabilities());
	common->Printf("%6lld KB max routing cache\n", static_cast<long long>(cacheKB));
}
