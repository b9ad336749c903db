// Clusters of navigation files made here: areas joined by faces and walks,
// some of them portal areas.

#include <string>
#include <utility>
#include <vector>

#include "framework/aas/AASFileLocal.h"
#include "lib/core/Exception.h"
#include "tests/tools/aas/AasTest.h"
#include "tools/aas/AASCluster.h"

namespace {

// Areas 1 to n (0 the dummy), each pair of a join sharing a face and, unless
// told otherwise, walks both ways.
class axJoinedAreas {
public:
	explicit axJoinedAreas(int numAreas, int flags = AREA_FLOOR | AREA_REACHABLE_WALK) {
		file.areas.Append(aasArea_t{});
		file.faces.Append(aasFace_t{});
		for (int i = 0; i < numAreas; i++) {
			aasArea_t area = {};
			area.flags = static_cast<uint16_t>(flags);
			file.areas.Append(area);
		}
		file.DeleteClusters();
	}
	void Join(int a, int b, bool walk = true) {
		joins.push_back({a, b});
		if (walk) {
			Walk(a, b);
			Walk(b, a);
		}
	}
	void Walk(int from, int to) {
		axReachability *reach = axReachability::Allocate(TRAVEL_WALK);
		reach->fromAreaNum = static_cast<int16_t>(from);
		reach->toAreaNum = static_cast<int16_t>(to);
		reach->next = file.areas[from].reach;
		file.areas[from].reach = reach;
	}
	void Portal(int areaNum) { file.areas[areaNum].contents |= AREACONTENTS_CLUSTERPORTAL; }
	// Each area lists the faces of its joins.
	axAASFileLocal &Finish() {
		for (const auto &join : joins) {
			file.faces.Append(aasFace_t{0, 0, 0, 0, {static_cast<int16_t>(join.first), static_cast<int16_t>(join.second)}});
		}
		for (int i = 1; i < file.areas.Num(); i++) {
			aasArea_t &area = file.areas[i];
			area.firstFace = file.faceIndex.Num();
			for (size_t j = 0; j < joins.size(); j++) {
				if (joins[j].first == i) {
					file.faceIndex.Append(static_cast<int>(j) + 1);
				} else if (joins[j].second == i) {
					file.faceIndex.Append(-static_cast<int>(j) - 1);
				}
			}
			area.numFaces = file.faceIndex.Num() - area.firstFace;
		}
		file.LinkReversedReachabilities();
		return file;
	}

	axAASFileLocal file;
	std::vector<std::pair<int, int>> joins;
};

// The builder's steps on a file of the test's, without a whole build.
class axClusterProbe : public axAASClusterBuilder {
public:
	explicit axClusterProbe(axAASFileLocal &aasFile) { file = &aasFile; }
};

class AasClusterTest : public axAasTest {
protected:
	std::string Cluster(axAASFileLocal &file) {
		common->Clear();
		try {
			axAASClusterBuilder().Build(&file);
		} catch (const axException &e) {
			return e.GetError();
		}
		return "";
	}
};

TEST_F(AasClusterTest, WithoutPortalsEveryConnectedGroupIsACluster) {
	axJoinedAreas areas(6);
	areas.Join(1, 2);
	areas.Join(2, 3);
	areas.Join(4, 5);
	// Area 6 walks nowhere: a cluster of its own.
	axAASFileLocal &file = areas.Finish();
	EXPECT_EQ(Cluster(file), "");
	EXPECT_EQ(common->printed, "[Clustering]\n\r     0 invalid portals removed\n\r     1\r     1 portals\n     4 clusters\n"
							   "     0 reachable areas in cluster 0\n     3 reachable areas in cluster 1\n"
							   "     2 reachable areas in cluster 2\n     1 reachable areas in cluster 3\n"
							   "     6 reachable areas\n     6 reachabilities\n     0 KB max routing cache\n");
	const int clusters[] = {0, 1, 1, 1, 2, 2, 3};
	for (int i = 1; i < file.areas.Num(); i++) {
		EXPECT_EQ(file.areas[i].cluster, clusters[i]) << i;
	}
	EXPECT_EQ(file.clusters[1].numAreas, 3);
	EXPECT_EQ(file.portalIndex.Num(), 0);
}

TEST_F(AasClusterTest, APortalBetweenTwoClustersNumbersReachableAreasFirst) {
	// 1 - 2 (portal) - 3, and 4 beyond 3, which walks into 4 but does not
	// walk itself.
	axJoinedAreas areas(4);
	areas.Join(1, 2);
	areas.Join(2, 3);
	areas.Join(3, 4, false);
	areas.Walk(3, 4);
	areas.Portal(2);
	axAASFileLocal &file = areas.Finish();
	file.areas[4].flags = 0;
	EXPECT_EQ(Cluster(file), "");
	ASSERT_EQ(file.portals.Num(), 2);
	ASSERT_EQ(file.clusters.Num(), 3);
	const aasPortal_t &portal = file.portals[1];
	EXPECT_EQ(portal.areaNum, 2);
	EXPECT_EQ(portal.clusters[0], 1);
	EXPECT_EQ(portal.clusters[1], 2);
	EXPECT_EQ(file.areas[2].cluster, -1);
	EXPECT_EQ(file.portalIndex.Num(), 2);
	// Cluster 2: area 3 (reachable), the portal (reachable), area 4.
	EXPECT_EQ(file.areas[3].clusterAreaNum, 0);
	EXPECT_EQ(portal.clusterAreaNum[1], 1);
	EXPECT_EQ(file.areas[4].cluster, 2);
	EXPECT_EQ(file.areas[4].clusterAreaNum, 2);
	EXPECT_EQ(file.clusters[2].numAreas, 3);
	EXPECT_EQ(file.clusters[2].numReachableAreas, 2);
	EXPECT_EQ(file.clusters[2].numPortals, 1);
	EXPECT_EQ(file.clusters[1].firstPortal, 0);
	EXPECT_EQ(file.clusters[2].firstPortal, 1);
}

TEST_F(AasClusterTest, PortalsThatSeparateNothingOrTooMuchAreDropped) {
	struct portalCase_t {
		const char *name;
		std::vector<std::pair<int, int>> joins;
		int portal;
		const char *removed;
		int clusters;
	};
	const portalCase_t cases[] = {
		// Touching one open area (its other faces lead to a portal or twice
		// to the same area); the portal beside it then separates two.
		{"one side", {{1, 2}, {2, 1}, {2, 3}, {3, 4}}, 2, "\r     1 invalid portals removed\n\r     2\r     2 portals\n", 3},
		// Between three clusters: demoted, and the three grow into one.
		{"three sides", {{1, 4}, {2, 4}, {3, 4}}, 4,
			"\r     0 invalid portals removed\n\r     2\r     1\r     1 portals\n     2 clusters\n", 2},
	};
	for (const portalCase_t &c : cases) {
		axJoinedAreas areas(4);
		for (const auto &join : c.joins) {
			areas.Join(join.first, join.second);
		}
		areas.Portal(c.portal);
		if (c.portal == 2) {
			areas.Portal(3);
		}
		axAASFileLocal &file = areas.Finish();
		file.areas[c.portal].contents |= AREACONTENTS_WATER;
		EXPECT_EQ(Cluster(file), "") << c.name;
		EXPECT_TRUE(Printed(c.removed)) << c.name << common->printed;
		EXPECT_EQ(file.areas[c.portal].contents & AREACONTENTS_CLUSTERPORTAL, 0) << c.name;
		EXPECT_GT(file.areas[c.portal].cluster, 0) << c.name;
		EXPECT_TRUE(file.areas[c.portal].contents & AREACONTENTS_WATER) << c.name;
		EXPECT_EQ(file.clusters.Num(), c.clusters) << c.name;
	}
	// A portal beside one walking area and one that no walk reaches borders
	// one cluster: the check drops it.
	axJoinedAreas lonely(3);
	lonely.Join(1, 2);
	lonely.Join(2, 3, false);
	lonely.Portal(2);
	axAASFileLocal &file = lonely.Finish();
	file.areas[3].flags = 0;
	EXPECT_EQ(Cluster(file), "");
	EXPECT_TRUE(Printed("\r     0 invalid portals removed\n\r     2\r     1\r     1 portals\n     2 clusters\n"))
		<< common->printed;
	EXPECT_EQ(file.areas[2].cluster, 1);
	EXPECT_EQ(file.areas[3].cluster, 0);
}

TEST_F(AasClusterTest, FloodErrorsAndALongChainOnItsOwnStack) {
	axJoinedAreas areas(3);
	areas.Join(1, 2);
	areas.Portal(3);
	axAASFileLocal &file = areas.Finish();
	axClusterProbe probe(file);
	probe.CreatePortals();
	try {
		probe.JoinPortalToCluster(1, 1);
		ADD_FAILURE();
	} catch (const axException &e) {
		EXPECT_STREQ(e.GetError(), "no portal for area 1");
	}
	file.areas[2].cluster = 5;
	try {
		probe.FloodCluster(1, 1);
		ADD_FAILURE();
	} catch (const axException &e) {
		EXPECT_STREQ(e.GetError(), "cluster 1 touched cluster 5 at area 2\r\n");
	}

	// As many areas in a row as a file numbers: more than a call per area
	// has stack for on the target.
	constexpr int CHAIN = 32767;
	axJoinedAreas chain(CHAIN);
	for (int i = 1; i < CHAIN; i++) {
		chain.Walk(i, i + 1);
		chain.Walk(i + 1, i);
	}
	axAASFileLocal &long_ = chain.Finish();
	EXPECT_EQ(Cluster(long_), "");
	EXPECT_EQ(long_.clusters.Num(), 2);
	EXPECT_EQ(long_.clusters[1].numAreas, CHAIN);
	EXPECT_EQ(long_.areas[CHAIN].clusterAreaNum, CHAIN - 1);
}

TEST_F(AasClusterTest, OneClusterOfEveryArea) {
	axJoinedAreas areas(3);
	areas.Join(1, 2);
	areas.Portal(2);
	axAASFileLocal &file = areas.Finish();
	file.areas[1].flags = 0;
	common->Clear();
	EXPECT_TRUE(axAASClusterBuilder().BuildSingleCluster(&file));
	EXPECT_TRUE(Printed("[Clustering]\n     1 portals\n     2 clusters\n     0 reachable areas in cluster 0\n"
						"     2 reachable areas in cluster 1\n"))
		<< common->printed;
	const int numbers[] = {2, 3, 0, 1};
	for (int i = 0; i < file.areas.Num(); i++) {
		EXPECT_EQ(file.areas[i].cluster, 1) << i;
		EXPECT_EQ(file.areas[i].clusterAreaNum, numbers[i]) << i;
	}
	EXPECT_EQ(file.clusters[1].numAreas, 4);
}

} // namespace
