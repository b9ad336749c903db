// Storing brush BSP trees as navigation files: areas of leaves, faces of
// portals shared by sign, snapped vertices, and numbers that must fit the
// file's 16-bit fields.

#include <cstdlib>
#include <string>

#include "framework/aas/AASFileLocal.h"
#include "lib/core/Exception.h"
#include "tests/tools/aas/AasTest.h"
#include "tests/tools/aas/BrushBSPFixtures.h"
#include "tests/tools/aas/StoreProbe.h"

namespace {

class AasStoreTest : public axAasTest {
protected:
	// The solid node has to exist before OneLeaf, which passes it to BoxLeaf as the space around
	// the leaf.
	void SetUp() override {
		axAasTest::SetUp();
		bsp.outside = new axBrushBSPNode();
		bsp.outside->contents = AREACONTENTS_SOLID;
	}
	// The tree of one open leaf inside solid around the bounds.
	void OneLeaf(const axBounds &bounds) {
		bsp.root = BoxLeaf(bounds, bsp.outside);
		bsp.treeBounds = bounds;
	}
	// The result refers to the build's own file and not to a copy, so a test finishes its checks
	// on one tree before it stores the next.
	const axAASFileLocal &Store() {
		build.StoreAAS(bsp);
		return *build.GetFile();
	}

	// Declared before the build, which is constructed from it; members are initialized in the
	// order of their declaration.
	axAASSettings settings;
	axTestBuild build{settings};
	axBrushBSP bsp;
};

TEST_F(AasStoreTest, ASingleLeafRootIsOneAreaBelowNoNode) {
	OneLeaf(axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)));
	bsp.root->flags = AREA_FLOOR | AREA_LEDGE;
	bsp.root->contents = AREACONTENTS_WATER;
	const axAASFileLocal &file = Store();
	EXPECT_TRUE(Printed("[Store AAS]\n")) << common->printed;
	EXPECT_TRUE(Printed("\r     2 areas\n")) << common->printed;
	// Areas, nodes, faces and edges count an unused entry 0: 6 walls make 7 faces and 12 edges
	// make 13. Vertices and the edge index have none, with 8 corners and 6 faces of 4 edges, 24. A
	// lone leaf needs no node, so only entry 0 is there.
	ASSERT_EQ(file.areas.Num(), 2);
	EXPECT_EQ(file.nodes.Num(), 1);
	EXPECT_EQ(file.faces.Num(), 7);
	EXPECT_EQ(file.vertices.Num(), 8);
	EXPECT_EQ(file.edges.Num(), 13);
	EXPECT_EQ(file.edgeIndex.Num(), 24);
	const aasArea_t &area = file.areas[1];
	EXPECT_EQ(area.numFaces, 6);
	EXPECT_EQ(area.flags, AREA_FLOOR | AREA_LEDGE);
	EXPECT_EQ(area.contents, AREACONTENTS_WATER);
	EXPECT_TRUE(area.bounds.Compare(axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64))));
	// Every wall lists the area as its first.
	for (int i = 1; i < file.faces.Num(); i++) {
		EXPECT_EQ(file.faces[i].areas[0], 1);
		EXPECT_EQ(file.faces[i].areas[1], 0);
	}
}

TEST_F(AasStoreTest, CornersSnapToWholeNumbersWithinAHundredth) {
	// 15.995 is 0.005 from 16 and snaps to it; 15.98 is 0.02 away and has to stay as it is.
	OneLeaf(axBounds(axVec3(0, 0, 0), axVec3(15.995f, 15.98f, 64)));
	const axAASFileLocal &file = Store();
	ASSERT_EQ(file.vertices.Num(), 8);
	for (int i = 0; i < file.vertices.Num(); i++) {
		const axVec3 &v = file.vertices[i];
		EXPECT_TRUE(v.x == 0.0f || v.x == 16.0f) << v.x;
		EXPECT_TRUE(v.y == 0.0f || v.y == 15.98f) << v.y;
	}
}

TEST_F(AasStoreTest, TheAreasOnBothSidesOfAPortalShareItsFaceAndEdgesBySign) {
	OneLeaf(axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)));
	// The plane is x = 32, which cuts the box into two equal leaves.
	ASSERT_TRUE(bsp.root->Split(axPlane(1, 0, 0, -32), -1));
	const axAASFileLocal &file = Store();
	ASSERT_EQ(file.areas.Num(), 3);
	ASSERT_EQ(file.nodes.Num(), 2);
	// Child 0, in front of the plane, was reached first.
	EXPECT_EQ(file.nodes[1].children[0], -1);
	EXPECT_EQ(file.nodes[1].children[1], -2);
	EXPECT_EQ(file.planeList[file.nodes[1].planeNum], axPlane(1, 0, 0, -32));
	int shared = 0;
	for (int i = 1; i < file.faces.Num(); i++) {
		const aasFace_t &face = file.faces[i];
		// Only the face on the split has an area on both sides; outer walls have 0 for the second.
		if (face.areas[0] && face.areas[1]) {
			shared = i;
		}
	}
	ASSERT_GT(shared, 0);
	auto lists = [&](int areaNum, int faceNum) {
		const aasArea_t &area = file.areas[areaNum];
		for (int i = 0; i < area.numFaces; i++) {
			if (file.faceIndex[area.firstFace + i] == faceNum) {
				return true;
			}
		}
		return false;
	};
	EXPECT_TRUE(lists(file.faces[shared].areas[0], shared));
	// The second area lists the same face negated, so one stored face serves both sides.
	EXPECT_TRUE(lists(file.faces[shared].areas[1], -shared));
	// 12 corners, the split's edges used by the faces on both sides: 20
	// edges, some of them run backwards.
	EXPECT_EQ(file.vertices.Num(), 12);
	// The split adds 4 corners to the box's 8. It cuts 4 of the 12 edges in two, making 16, and
	// adds 4 around itself, making 20; entry 0 is the last of the 21.
	EXPECT_EQ(file.edges.Num(), 21);
	int backwards = 0;
	for (int i = 0; i < file.edgeIndex.Num(); i++) {
		backwards += file.edgeIndex[i] < 0;
	}
	EXPECT_GT(backwards, 0);
}

TEST_F(AasStoreTest, SolidSpaceStoresNothing) {
	OneLeaf(axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)));
	ASSERT_TRUE(bsp.root->Split(axPlane(1, 0, 0, -32), -1));
	// A subtree of solid leaves removes its node again.
	bsp.root->children[0]->contents = AREACONTENTS_SOLID;
	bsp.root->children[1]->contents = AREACONTENTS_SOLID;
	const axAASFileLocal &subtree = Store();
	EXPECT_EQ(subtree.nodes.Num(), 1);
	EXPECT_EQ(subtree.areas.Num(), 1);
	// Now the root itself is solid, and the result must be as empty as for its solid children.
	bsp.root->contents = AREACONTENTS_SOLID;
	const axAASFileLocal &root = Store();
	EXPECT_EQ(root.nodes.Num(), 1);
	EXPECT_EQ(root.areas.Num(), 1);
	EXPECT_EQ(root.faces.Num(), 1);
	EXPECT_EQ(root.edges.Num(), 1);
	EXPECT_EQ(root.vertices.Num(), 0);
}

TEST_F(AasStoreTest, NumbersPastTheFilesFieldsStopTheBuild) {
	OneLeaf(axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)));
	struct limitCase_t {
		int areas;
		int faces;
		int planePairs;
		const char *error;
	};
	// The box's six faces and their six planes are the last to be stored.
	const limitCase_t cases[] = {
		{32767, 1, 0, ""},
		{32768, 1, 0, "axAASBuild::StoreAAS: the level needs 32768 areas, more than the 32767 a file numbers"},
		{1, 32762, 0, ""},
		{1, 32763, 0, ""},
		{1, 70000, 0, ""},
		{1, 1, 32762, ""},
		{1, 1, 32763, "axAASBuild::StoreAAS: the level needs 65538 planes, more than the 65536 a file numbers"},
	};
	// The box adds 6 planes, each with its opposite, so 12 entries: 32762 pairs make 65524 + 12 =
	// 65536, which still fits, and one pair more makes 65538. Faces have no such limit, as 70000
	// of them pass.
	for (const limitCase_t &c : cases) {
		axStoreProbe probe;
		probe.Start(bsp.treeBounds, c.areas, c.faces, c.planePairs);
		int areaNum;
		// The probe gives back the message of the error thrown inside, or an empty string if the
		// numbers fit.
		EXPECT_EQ(probe.Error([&] {
			probe.LeafNodeArea(bsp.root, areaNum);
			probe.CheckStoredSizes();
		}),
			c.error)
			<< c.areas << " " << c.faces;
		// The leaf and its portals are shared by all the cases, so the numbers that one case
		// stored in them are reset, or the next would find its faces and area already numbered.
		for (axBrushBSPPortal *p = bsp.root->portals; p; p = p->NextOf(bsp.root)) {
			p->faceNum = 0;
		}
		bsp.root->areaNum = 0;
	}
}

} // namespace
