// The map compiler's leak trace file from the outside down to the entity.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lib/text/MapEntity.h"
#include "tests/support/GameTree.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/tools/dmap/DmapTest.h"

namespace {

// Operating-system paths under a fresh temporary folder, whose folders are
// made only when asked for.
class axTempTreeFileSystem : public axMemoryFileSystem {
public:
	axTempTreeFileSystem() {
		// A name of its own: test programs run side by side, each with a folder.
		root = MakeTempDirectory("dmap-leak");
	}
	~axTempTreeFileSystem() override { std::filesystem::remove_all(root); }
	const char *RelativePathToOSPath(const char *relativePath, const char *basePath) override {
		path = (root / basePath / relativePath).string();
		return path.c_str();
	}
	void CreateOSPath(const char *OSPath) override {
		std::filesystem::create_directories(std::filesystem::path(OSPath).parent_path());
	}
	std::string Read(const std::string &relativePath) {
		std::ifstream in(root / "fs_devpath" / relativePath);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}
	bool Exists(const std::string &relativePath) { return std::filesystem::exists(root / "fs_devpath" / relativePath); }

	std::filesystem::path root;
	std::string path;
};

class DmapLeakFileTest : public axDmapTest {
protected:
	void SetUp() override {
		axDmapTest::SetUp();
		axStr::Copynz(dmapState.baseName, "maps/leaky", sizeof(dmapState.baseName));
		tree.outsideNode.portals = nullptr;
	}
	void TearDown() override {
		for (bspPortal_t &p : portals) {
			delete p.winding;
		}
		axDmapTest::TearDown();
	}

	// Joins the nodes through a portal whose centre is the point.
	void Join(int i, bspNode_t *a, bspNode_t *b, const axVec3 &centre) {
		bspPortal_t &p = portals[i];
		p.nodes[0] = a;
		p.nodes[1] = b;
		const axVec3 corners[3] = {centre + axVec3(-1, -1, 0), centre + axVec3(2, -1, 0), centre + axVec3(-1, 2, 0)};
		p.winding = new axWinding(corners, 3);
		p.next[0] = a->portals;
		a->portals = &p;
		p.next[1] = b->portals;
		b->portals = &p;
	}

	axTempTreeFileSystem files;
	bspTree_t tree{};
	bspNode_t leaves[3]{};
	bspPortal_t portals[4]{};
	axMapEntity entity;
	dmapEntity_t occupant{};
};

TEST_F(DmapLeakFileTest, TraceRunsFromOutsideDownToTheEntity) {
	entity.epairs.Set("origin", "16 32 48");
	occupant.mapEntity = &entity;
	tree.outsideNode.occupied = 3;
	leaves[0].occupied = 2;
	leaves[1].occupied = 1;
	leaves[1].occupant = &occupant;
	leaves[2].occupied = 2;
	// The later portal of the outside node also leads to a distance of 2:
	// the first one found stays.
	Join(0, &leaves[0], &tree.outsideNode, axVec3(100, 0, 0));
	Join(1, &leaves[2], &tree.outsideNode, axVec3(200, 0, 0));
	Join(2, &leaves[1], &leaves[0], axVec3(50, 0, 0));
	Join(3, &leaves[1], &leaves[2], axVec3(60, 0, 0));
	LeakFile(&tree);
	EXPECT_EQ(common->printed, "--- LeakFile ---\n    3 point linefile\n");
	EXPECT_EQ(files.Read("maps/leaky.lin"),
			  "200.000000 0.000000 0.000000\n60.000000 0.000000 0.000000\n16.000000 32.000000 48.000000\n")
		<< "portals are walked from the head of the node's list";
}

TEST_F(DmapLeakFileTest, AnEntityNextToTheOutsideWritesTwoLinesEndingInZeros) {
	occupant.mapEntity = &entity;
	tree.outsideNode.occupied = 2;
	leaves[0].occupied = 1;
	leaves[0].occupant = &occupant;
	Join(0, &tree.outsideNode, &leaves[0], axVec3(0, 8, 0));
	LeakFile(&tree);
	EXPECT_EQ(common->printed, "--- LeakFile ---\n    2 point linefile\n");
	EXPECT_EQ(files.Read("maps/leaky.lin"), "0.000000 8.000000 0.000000\n0.000000 0.000000 0.000000\n");
}

TEST_F(DmapLeakFileTest, AnUnreachedOutsideWritesNothing) {
	LeakFile(&tree);
	EXPECT_EQ(common->printed, "");
	EXPECT_FALSE(files.Exists("maps/leaky.lin"));
}

} // namespace
