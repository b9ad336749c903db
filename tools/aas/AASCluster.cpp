// Clusters of a navigation file: portal areas that separate nothing lose
// their mark, then clusters grow along reachabilities from every walking
// area, again without the portals that would join three clusters or fail
// the checks, until every portal joins exactly two.

#include "tools/aas/AASCluster.h"

#include <algorithm>
#include <cstdlib>

#include "framework/Common.h"
#include "framework/aas/AASFileLocal.h"

namespace {

bool Reachable(const aasArea_t &area) {
	return (area.flags & (AREA_REACHABLE_WALK | AREA_REACHABLE_FLY)) != 0;
}

bool IsPortal(const aasArea_t &area) {
	return (area.contents & AREACONTENTS_CLUSTERPORTAL) != 0;
}

int OtherArea(const axAASFileLocal &file, int faceNum) {
	const aasFace_t &face = file.faces[std::abs(faceNum)];
	return faceNum >= 0 ? face.areas[1] : face.areas[0];
}

} // namespace

bool axAASClusterBuilder::Build(axAASFileLocal *aasFile) {
	axLib::common->Printf("[Clustering]\n");
	file = aasFile;
	floodByReachOnly = true;
	DropInvalidPortals();
	for (;;) {
		// Every failed pass has dropped a portal mark.
		file->DeleteClusters();
		CreatePortals();
		axLib::common->Printf("\r%6d", file->portals.Num());
		if (GrowClusters() && CheckPortals()) {
			break;
		}
	}
	axLib::common->Printf("\r%6d portals\n", file->portals.Num());
	PrintClusters();
	return true;
}

void axAASClusterBuilder::PrintClusters() const {
	axLib::common->Printf("%6d clusters\n", file->clusters.Num());
	for (int i = 0; i < file->clusters.Num(); i++) {
		axLib::common->Printf("%6d reachable areas in cluster %d\n", file->clusters[i].numReachableAreas, i);
	}
	file->ReportRoutingEfficiency();
}

bool axAASClusterBuilder::BuildSingleCluster(axAASFileLocal *aasFile) {
	axLib::common->Printf("[Clustering]\n");
	file = aasFile;
	file->DeleteClusters();
	const int clusterNum = file->clusters.Num();
	aasCluster_t cluster = {};
	for (int pass = 0; pass < 2; pass++) {
		for (int i = 0; i < file->areas.Num(); i++) {
			aasArea_t &area = file->areas[i];
			if (Reachable(area) != (pass == 0)) {
				continue;
			}
			area.cluster = static_cast<int16_t>(clusterNum);
			area.clusterAreaNum = static_cast<int16_t>(cluster.numAreas++);
			cluster.numReachableAreas += pass == 0 ? 1 : 0;
		}
	}
	file->clusters.Append(cluster);
	axLib::common->Printf("%6d portals\n", file->portals.Num());
	PrintClusters();
	return true;
}

void axAASClusterBuilder::DropInvalidPortals() {
	int numRemoved = 0;
	std::vector<int> others;
	for (int i = 0; i < file->areas.Num(); i++) {
		aasArea_t &area = file->areas[i];
		if (!IsPortal(area)) {
			continue;
		}
		// A portal needs two open areas beside it.
		int numOpen = 0;
		others.clear();
		for (int j = 0; j < area.numFaces; j++) {
			const int other = OtherArea(*file, file->faceIndex[area.firstFace + j]);
			if (other != 0 && std::find(others.begin(), others.end(), other) == others.end() &&
				!IsPortal(file->areas[other])) {
				numOpen++;
			}
			others.push_back(other);
		}
		if (numOpen <= 1) {
			area.contents &= ~AREACONTENTS_CLUSTERPORTAL;
			numRemoved++;
		}
	}
	axLib::common->Printf("\r%6d invalid portals removed\n", numRemoved);
}

void axAASClusterBuilder::CreatePortals() {
	areaPortals.assign(file->areas.Num(), 0);
	for (int i = 1; i < file->areas.Num(); i++) {
		if (IsPortal(file->areas[i])) {
			aasPortal_t portal = {};
			portal.areaNum = static_cast<int16_t>(i);
			areaPortals[i] = file->portals.Append(portal);
		}
	}
}

void axAASClusterBuilder::ResetAreaClusters() {
	for (int i = 1; i < file->areas.Num(); i++) {
		file->areas[i].cluster = 0;
	}
}

bool axAASClusterBuilder::GrowClusters() {
	ResetAreaClusters();
	for (int i = 1; i < file->areas.Num(); i++) {
		const aasArea_t &area = file->areas[i];
		if (area.cluster != 0 || IsPortal(area) || (floodByReachOnly && !Reachable(area))) {
			continue;
		}
		const int clusterNum = file->clusters.Num();
		aasCluster_t cluster = {};
		cluster.firstPortal = file->portalIndex.Num();
		file->clusters.Append(cluster);
		clusterAreas.clear();
		if (!FloodCluster(i, clusterNum)) {
			return false;
		}
		NumberClusterAreas(clusterNum);
	}
	return true;
}

bool axAASClusterBuilder::JoinPortalToCluster(int areaNum, int clusterNum) {
	const int portalNum = areaNum < static_cast<int>(areaPortals.size()) ? areaPortals[areaNum] : 0;
	if (!portalNum) {
		axLib::common->Error("no portal for area %d", areaNum);
	}
	aasPortal_t &portal = file->portals[portalNum];
	if (portal.clusters[0] == clusterNum || portal.clusters[1] == clusterNum) {
		return true;
	}
	if (portal.clusters[0] && portal.clusters[1]) {
		// A third cluster: the area is no portal any more.
		file->areas[areaNum].contents &= ~AREACONTENTS_CLUSTERPORTAL;
		return false;
	}
	portal.clusters[portal.clusters[0] ? 1 : 0] = static_cast<int16_t>(clusterNum);
	file->areas[areaNum].cluster = static_cast<int16_t>(-portalNum);
	file->portalIndex.Append(portalNum);
	file->clusters[clusterNum].numPortals++;
	return true;
}

bool axAASClusterBuilder::FloodCluster(int areaNum, int clusterNum) {
	// Depth first as a recursion would go: each area's faces (unless only
	// reachabilities count), then its reachabilities, then those that end in
	// it, each followed to its end before the next. The walk keeps its own
	// stack, for levels of more areas in a row than the call stack holds.
	struct floodFrame_t {
		int areaNum;
		int face;
		const axReachability *reach;
		const axReachability *reversed;
	};
	std::vector<floodFrame_t> stack;
	// False when the flood must stop; true for an area done already, a
	// portal that joined and an area that now waits on the stack.
	auto enter = [&](int num) {
		aasArea_t &area = file->areas[num];
		if (area.cluster > 0) {
			if (area.cluster != clusterNum) {
				axLib::common->Error("cluster %d touched cluster %d at area %d\r\n", clusterNum, area.cluster, num);
			}
			return true;
		}
		if (IsPortal(area)) {
			return JoinPortalToCluster(num, clusterNum);
		}
		area.cluster = static_cast<int16_t>(clusterNum);
		clusterAreas.push_back(num);
		stack.push_back({num, 0, area.reach, area.rev_reach});
		return true;
	};
	if (!enter(areaNum)) {
		return false;
	}
	while (!stack.empty()) {
		floodFrame_t &frame = stack.back();
		const aasArea_t &area = file->areas[frame.areaNum];
		int next;
		if (!floodByReachOnly && frame.face < area.numFaces) {
			next = OtherArea(*file, file->faceIndex[area.firstFace + frame.face++]);
			if (!next) {
				continue;
			}
		} else if (frame.reach) {
			next = frame.reach->toAreaNum;
			frame.reach = frame.reach->next;
		} else if (frame.reversed) {
			next = frame.reversed->fromAreaNum;
			frame.reversed = frame.reversed->rev_next;
		} else {
			stack.pop_back();
			continue;
		}
		if (!enter(next)) {
			return false;
		}
	}
	return true;
}

void axAASClusterBuilder::NumberClusterAreas(int clusterNum) {
	// The areas the flood of the cluster gave it, in area order: reachable
	// areas and portals first.
	std::sort(clusterAreas.begin(), clusterAreas.end());
	aasCluster_t &cluster = file->clusters[clusterNum];
	cluster.numAreas = 0;
	cluster.numReachableAreas = 0;
	for (int pass = 0; pass < 2; pass++) {
		const bool reachable = pass == 0;
		for (int areaNum : clusterAreas) {
			aasArea_t &area = file->areas[areaNum];
			if (Reachable(area) == reachable) {
				area.clusterAreaNum = static_cast<int16_t>(cluster.numAreas++);
				cluster.numReachableAreas += reachable ? 1 : 0;
			}
		}
		for (int i = 0; i < cluster.numPortals; i++) {
			aasPortal_t &portal = file->portals[file->portalIndex[cluster.firstPortal + i]];
			if (Reachable(file->areas[portal.areaNum]) == reachable) {
				portal.clusterAreaNum[portal.clusters[0] == clusterNum ? 0 : 1] =
					static_cast<int16_t>(cluster.numAreas++);
				cluster.numReachableAreas += reachable ? 1 : 0;
			}
		}
	}
}

bool axAASClusterBuilder::CheckPortals() {
	bool valid = true;
	for (int i = 1; i < file->portals.Num(); i++) {
		const aasPortal_t &portal = file->portals[i];
		aasArea_t &area = file->areas[portal.areaNum];
		if (!IsPortal(area)) {
			continue;
		}
		// Beside a portal dropped in this check the clusters will change:
		// the next pass decides.
		auto droppedPortal = [this](int areaNum) {
			const aasArea_t &other = file->areas[areaNum];
			return !IsPortal(other) && other.cluster < 0;
		};
		bool besideDropped = false;
		for (const axReachability *reach = area.reach; reach; reach = reach->next) {
			besideDropped |= droppedPortal(reach->toAreaNum);
		}
		for (const axReachability *reach = area.rev_reach; reach; reach = reach->rev_next) {
			besideDropped |= droppedPortal(reach->fromAreaNum);
		}
		if (besideDropped) {
			continue;
		}
		if (!portal.clusters[0] || !portal.clusters[1]) {
			area.contents &= ~AREACONTENTS_CLUSTERPORTAL;
			valid = false;
			continue;
		}
		// A portal reached from this one must lie between the same clusters.
		for (const axReachability *reach = area.reach; reach; reach = reach->next) {
			aasArea_t &target = file->areas[reach->toAreaNum];
			if (!IsPortal(target)) {
				continue;
			}
			const aasPortal_t &other = file->portals[target.cluster > 0 ? 0 : -target.cluster];
			auto shared = [&portal](int cluster) {
				return cluster == portal.clusters[0] || cluster == portal.clusters[1];
			};
			if (target.cluster > 0 || !shared(other.clusters[0]) || !shared(other.clusters[1])) {
				target.contents &= ~AREACONTENTS_CLUSTERPORTAL;
				valid = false;
			}
		}
	}
	return valid;
}
