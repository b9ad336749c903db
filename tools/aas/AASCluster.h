// axAASClusterBuilder, which groups a navigation file's areas into clusters.
#ifndef VORN3_TOOLS_AAS_AASCLUSTER_H
#define VORN3_TOOLS_AAS_AASCLUSTER_H

#include <vector>

class axAASFileLocal;

// Groups a navigation file's areas into clusters that meet only in portal
// areas (area-portal contents), flooding along reachabilities, and drops the
// portal marks that separate nothing or would join three clusters.
class axAASClusterBuilder {
public:
	axAASClusterBuilder() : file(nullptr), floodByReachOnly(false) {}

	bool Build(axAASFileLocal *file);
	// Every area in one cluster without portals. Build does not use it.
	bool BuildSingleCluster(axAASFileLocal *file);

	void DropInvalidPortals();
	void CreatePortals();
	bool GrowClusters();
	bool FloodCluster(int areaNum, int clusterNum);
	bool JoinPortalToCluster(int areaNum, int clusterNum);
	void NumberClusterAreas(int clusterNum);
	bool CheckPortals();
	void ResetAreaClusters();

protected:
	axAASFileLocal *file;
	bool floodByReachOnly;
	// The portal of each area, 0 for none, while clusters grow.
	std::vector<int> areaPortals;
	// The areas each flood gave its cluster.
	std::vector<int> clusterAreas;

	void PrintClusters() const;
};

#endif
