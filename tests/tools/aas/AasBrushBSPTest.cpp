// The navigation compiler's brush tree: splits, portals, merges, the flood and the leak walk.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/aas/AASFile.h"
#include "tests/tools/aas/AasTest.h"
#include "tests/tools/aas/BrushBSPFixtures.h"
#include "tools/aas/AASBuild.h"
#include "tools/aas/Brush.h"
#include "tools/aas/BrushBSP.h"

namespace {

// Checks the brush tree from single leaves up to whole maps. The small tests make nodes by hand
// with BoxLeaf and Split and look at their portals and flags. The map tests mostly go through
// BuildLevel, whose order matters: the brushes are loaded, merged and expanded before the tree is
// built, and portals are made last. RemoveOutside then floods from entity origins through those
// portals, and Prune or WriteLeakFile work on what the flood left. Messages are read from the
// shared console object, cleared before the step whose output is compared.
class AasBrushBSPTest : public axAasTest {
protected:
	// The map's brushes loaded, merged and expanded for the human box, built
	// into the tree and portalized.
	void BuildLevel(axMapFile &source, const char *name = "maps/level") {
		ASSERT_TRUE(WriteAndParseMap(source, name, map));
		axTestBuild build(settings);
		axBrushList list = build.LoadBrushes(&map, axBrushList());
		list.Merge(BrushMergeAllowed);
		for (axBrush *b = list.Head(); b; b = b->next) {
			b->ExpandForAxialBox(settings.boundingBoxes[0]);
		}
		bsp.Build(list, AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
		bsp.Portalize();
	}
	// Rooms of 256 x 256 x 128 along x, each with a player start; the list
	// of rooms with a hole in their ceiling.
	static void AddRowOfRooms(axMapFile &map, int rooms, std::initializer_list<int> leaking) {
		axMapEntity *world = NewMapEntity("worldspawn");
		for (int i = 0; i < rooms; i++) {
			// A room is 288 wide with its walls, so room 0 spans -16 to 272 and room 1 spans 496
			// to 784, with a gap of 224 between them.
			const float x = i * 512.0f;
			const bool leaks = std::find(leaking.begin(), leaking.end(), i) != leaking.end();
			AddBoxBrush(world, axBounds(axVec3(x - 16, -16, -16), axVec3(x + 272, 272, 0)), AAS_WALL);
			if (leaks) {
				// Two strips leave the ceiling open from x + 64 to x + 192, over the room's whole
				// depth.
				AddBoxBrush(world, axBounds(axVec3(x - 16, -16, 128), axVec3(x + 64, 272, 144)), AAS_WALL);
				AddBoxBrush(world, axBounds(axVec3(x + 192, -16, 128), axVec3(x + 272, 272, 144)), AAS_WALL);
			} else {
				AddBoxBrush(world, axBounds(axVec3(x - 16, -16, 128), axVec3(x + 272, 272, 144)), AAS_WALL);
			}
			AddBoxBrush(world, axBounds(axVec3(x - 16, -16, 0), axVec3(x, 272, 128)), AAS_WALL);
			AddBoxBrush(world, axBounds(axVec3(x + 256, -16, 0), axVec3(x + 272, 272, 128)), AAS_WALL);
			// These two walls fit between the two above, so the room's brushes touch without
			// overlapping.
			AddBoxBrush(world, axBounds(axVec3(x, -16, 0), axVec3(x + 256, 0, 128)), AAS_WALL);
			AddBoxBrush(world, axBounds(axVec3(x, 256, 0), axVec3(x + 256, 272, 128)), AAS_WALL);
		}
		map.AddEntity(world);
		// The world is added first as entity 0, so room i's start is entity i + 1. The leak test
		// counts on this when it expects entity 2 for room 1.
		for (int i = 0; i < rooms; i++) {
			axMapEntity *start = NewMapEntity("info_player_start");
			start->epairs.Set("origin", axStr::FormatRotating("%g 128 0", i * 512.0f + 128));
			map.AddEntity(start);
		}
	}

	// Gives the text of the exception Portalize throws, or an empty string when it throws none.
	std::string RunPortalize() {
		try {
			bsp.Portalize();
		} catch (const axException &e) {
			return e.GetError();
		}
		return "";
	}

	axAASSettings settings;
	axMapFile map;
	axBrushBSP bsp;
	axStrList starts{16};
};

TEST_F(AasBrushBSPTest, SplittingALeaf) {
	// Portals link the box's leaves to this node, so it has to outlive them: declared first, it is
	// destroyed last.
	axBrushBSPNode outside;
	// Without portals the split always succeeds, joined by the whole plane.
	axBrushBSPNode bare;
	ASSERT_TRUE(bare.Split(axPlane(1, 0, 0, 0), 4));
	ASSERT_EQ(NumPortals(bare.children[0]), 1);
	const axBrushBSPPortal *joining = bare.children[0]->portals;
	// The front child comes first and the back child second; planeNum is the number handed to
	// Split.
	EXPECT_EQ(joining->nodes[0], bare.children[0]);
	EXPECT_EQ(joining->nodes[1], bare.children[1]);
	EXPECT_EQ(joining->planeNum, 4);
	EXPECT_EQ(joining->winding->GetNumPoints(), 4);
	delete bare.children[0];
	delete bare.children[1];

	std::unique_ptr<axBrushBSPNode> leaf(BoxLeaf(axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)), &outside));
	leaf->flags = AREA_FLOOR;
	leaf->contents = AREACONTENTS_WATER;
	// A plane beside the region changes nothing.
	EXPECT_FALSE(leaf->Split(axPlane(1, 0, 0, -100), 0));
	EXPECT_TRUE(leaf->IsLeaf());
	EXPECT_EQ(NumPortals(leaf.get()), 6);
	// The fourth value is minus the distance along the normal, so this plane is x = 100. The box
	// ends at 64 and lies wholly behind it; the plane x = 32 below cuts it.
	EXPECT_EQ(leaf->PlaneSide(axPlane(1, 0, 0, -100), 0.1f), axPlane::SIDE_BACK);
	EXPECT_EQ(leaf->PlaneSide(axPlane(1, 0, 0, -32), 0.1f), axPlane::SIDE_CROSS);
	EXPECT_TRUE(leaf->IsCenterInside());
	ASSERT_TRUE(leaf->Split(axPlane(1, 0, 0, -16), 2));
	// A split node passes its portals on to its children and keeps none, so portals are found on
	// leaves alone.
	EXPECT_EQ(NumPortals(leaf.get()), 0);
	// The front half keeps five of the box's portals in part or whole, and
	// the joining portal.
	axBrushBSPNode *front = leaf->children[0];
	axBrushBSPNode *back = leaf->children[1];
	// The face at x = 64, the front parts of the four faces that x = 16 cuts, and the joining
	// portal: 1 + 4 + 1 = 6.
	EXPECT_EQ(NumPortals(front), 6);
	EXPECT_EQ(NumPortals(back), 6);
	// Each half has five portals to the outside; the joining portal has both its ends inside the
	// box.
	EXPECT_EQ(NumPortals(&outside), 10);
	// The children take over the flags and contents set on the leaf before the split.
	EXPECT_EQ(front->flags, AREA_FLOOR);
	EXPECT_EQ(back->contents, AREACONTENTS_WATER);
	EXPECT_TRUE(front->PortalBounds().Compare(axBounds(axVec3(16, 0, 0), axVec3(64, 64, 64)), 0.01f));
	// The half lies in front of x = 16 but has its joining portal in that plane, and the answer is
	// SIDE_ON rather than front.
	EXPECT_EQ(front->PlaneSide(axPlane(1, 0, 0, -16), 0.1f), axPlane::SIDE_ON);
	delete front;
	delete back;
	// Destroyed nodes gave their portals up; the outside keeps its own.
	EXPECT_EQ(NumPortals(&outside), 10);
	while (outside.portals) {
		// The head is read afresh each round, because RemoveFromNode takes it off this list. The
		// leaves are gone by now, so the portal has no node left and is deleted here.
		axBrushBSPPortal *p = outside.portals;
		p->RemoveFromNode(&outside);
		delete p;
	}
}

TEST_F(AasBrushBSPTest, PortalLinkErrors) {
	axBrushBSPNode a, b, c;
	axBrushBSPPortal *p = new axBrushBSPPortal();
	p->winding = new axWinding();
	p->AddToNode(&a, &b);
	// Turns an exception into its text; a call that throws nothing gives an empty string and fails
	// the comparisons below.
	auto error = [](const std::function<void()> &f) -> std::string {
		try {
			f();
		} catch (const axException &e) {
			return e.GetError();
		}
		return "";
	};
	EXPECT_EQ(error([&] { p->AddToNode(&a, &c); }), "AddToNode: already included");
	EXPECT_EQ(error([&] { p->RemoveFromNode(&c); }), "axBrushBSPPortal::RemoveFromNode: portal not in node");
	// The two refused calls must have left the link between a and b intact, since this removal and
	// the checks after it rely on it.
	p->RemoveFromNode(&a);
	EXPECT_EQ(a.portals, nullptr);
	EXPECT_EQ(b.portals, p);
	// A's destruction would delete it once b let go; b's does.
}

TEST_F(AasBrushBSPTest, MergingLeavesAndCollapsingTheTree) {
	axBrushBSPNode *outside = new axBrushBSPNode();
	axBrushBSPNode *leaf = BoxLeaf(axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)), outside);
	ASSERT_TRUE(leaf->Split(axPlane(1, 0, 0, -32), 0));
	// The fixture's tree takes the hand-made nodes, so the test does not delete them itself.
	bsp.root = leaf;
	bsp.outside = outside;
	axBrushBSPNode *front = leaf->children[0];
	axBrushBSPNode *back = leaf->children[1];
	axBrushBSPPortal *between = nullptr;
	// A portal is in the lists of both its nodes, so NextOf has to be told whose list to follow,
	// and Across from which side to look.
	for (axBrushBSPPortal *p = front->portals; p; p = p->NextOf(front)) {
		if (p->Across(front) == back) {
			between = p;
		}
	}
	ASSERT_NE(between, nullptr);
	ASSERT_TRUE(bsp.TryMergeLeaves(between, 0));
	// Both child links name the kept leaf, which the collapse makes the root.
	EXPECT_EQ(leaf->children[0], front);
	EXPECT_EQ(leaf->children[1], front);
	// The merged leaf's portals moved over; the one between them went.
	EXPECT_EQ(NumPortals(front), 10);
	// A node above the merged one shows the collapse replacing it within its parent's child link.
	// The second child is an ordinary leaf that must stay as it is.
	axBrushBSPNode top;
	top.children[0] = leaf;
	top.children[1] = new axBrushBSPNode();
	leaf->parent = &top;
	top.children[1]->parent = &top;
	bsp.CollapseMergedNodes_r(&top);
	EXPECT_EQ(top.children[0], front);
	EXPECT_EQ(front->parent, &top);
	delete top.children[1];
	top.children[0] = top.children[1] = nullptr;
	// The tree's root still named the node that the collapse took out, so the kept leaf is put in
	// its place, with no parent as befits a root.
	bsp.root = front;
	front->parent = nullptr;
}

TEST_F(AasBrushBSPTest, FlagsAreClearedThroughTheTreeAndThePortals) {
	axBrushBSPNode root;
	ASSERT_TRUE(root.Split(axPlane(1, 0, 0, 0), 0));
	axBrushBSPNode *a = root.children[0];
	axBrushBSPNode *b = root.children[1];
	ASSERT_TRUE(a->Split(axPlane(0, 1, 0, 0), 2));
	// Every node starts with the same three marks, so what remains on a node shows which of the
	// calls below reached it.
	root.flags = a->flags = b->flags = a->children[0]->flags = a->children[1]->flags = NODE_DONE | NODE_VISITED | 1;
	// Takes off NODE_DONE and leaves the other two marks, here seen two levels below the root.
	bsp.ClearMeltMarks_r(&root);
	EXPECT_EQ(a->children[1]->flags, NODE_VISITED | 1);
	// The plane y = 0 cuts only the side of a, so both of a's children border b across x = 0, and
	// the flood can get from this leaf to either neighbour.
	a->children[0]->ClearFlagFlood(NODE_VISITED);
	// The flood crossed to the neighbours that carried the mark.
	EXPECT_EQ(a->children[1]->flags, 1);
	EXPECT_EQ(b->flags, 1);
	// The inner node a gave its portals to its children, so a flood through portals passes it by.
	EXPECT_EQ(a->flags, NODE_VISITED | 1);
	// This one follows child links instead of portals, so it does reach the inner node.
	root.ClearFlagSubtree(1);
	EXPECT_EQ(a->flags, NODE_VISITED);
	EXPECT_EQ(b->flags, 0);
	a->ClearFlagSubtreeFlood(NODE_VISITED);
	EXPECT_EQ(a->flags, 0);
	// The leaves are deleted before the inner node a, and the root on the stack then drops its
	// links to nodes that are gone.
	for (axBrushBSPNode *n : {a->children[0], a->children[1], b}) {
		delete n;
	}
	delete a;
	root.children[0] = root.children[1] = nullptr;
}

TEST_F(AasBrushBSPTest, GridCellCuts) {
	struct gridCase_t {
		const char *name;
		axBounds bounds;
		// The cells the build must report: 0 to 3000 is cut at 512, 1024, 1536, 2048 and 2560,
		// which gives 6, and 500 to 600 is cut at 512 on all three axes, which gives 2 x 2 x 2 =
		// 8.
		int cells;
		// The root's plane after the build, where (1, 0, 0, -1536) means x = 1536; the zero plane
		// stands for a root that was not split.
		axPlane rootPlane;
	};
	const gridCase_t cases[] = {
		{"511.5 to 1100: the only cut lies within a unit of the minimum",
			axBounds(axVec3(511.5f, 100, 100), axVec3(1100, 400, 400)), 1, axPlane::zero},
		{"0 to 3000: the first multiple of 512 above the middle", axBounds(axVec3(0, 100, 100), axVec3(3000, 400, 400)),
			6, axPlane(1, 0, 0, -1536)},
		{"100 to 400: a cell at once", axBounds(axVec3(100, 100, 100), axVec3(400, 400, 400)), 1, axPlane::zero},
		{"500 to 600: 512 on x first", axBounds(axVec3(500, 500, 500), axVec3(600, 600, 600)), 8,
			axPlane(1, 0, 0, -512)},
		{"-700 to -100: the floor of negatives", axBounds(axVec3(-700, 100, 100), axVec3(-100, 400, 400)), 2,
			axPlane(1, 0, 0, 512)},
	};
	for (const gridCase_t &c : cases) {
		axBrushBSP tree;
		axBrushList list;
		list.AddToTail(Box(c.bounds[0], c.bounds[1]));
		common->Clear();
		tree.Build(list, AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
		EXPECT_TRUE(Printed(std::string("\r") + axStr::FormatRotating("%6d", c.cells) + " grid cells\n"))
			<< c.name << ": " << common->printed;
		EXPECT_TRUE(tree.root->plane.Compare(c.rootPlane)) << c.name << ": " << tree.root->plane.ToString();
		// One brush filling its cells: every leaf solid, every split undone
		// but the grid's.
		ForEachLeaf(tree.root, [&](axBrushBSPNode *leaf) { EXPECT_EQ(leaf->contents, AREACONTENTS_SOLID) << c.name; });
	}
}

TEST_F(AasBrushBSPTest, AnEmptyListIsOneEmptyLeafThatCannotBePortalized) {
	common->Clear();
	bsp.Build(axBrushList(), AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
	EXPECT_EQ(common->printed, "[Brush BSP]\n     0 brushes\n\r     0 grid cells\n\r     0 %\r   100 %\n\r     0 splits\n");
	EXPECT_TRUE(bsp.root->IsLeaf());
	EXPECT_EQ(bsp.root->contents, 0);
	try {
		// A root that is itself a leaf is refused with an exception, so getting to the next line
		// is the failure.
		bsp.Portalize();
		ADD_FAILURE();
	} catch (const axException &e) {
		EXPECT_STREQ(e.GetError(), "empty BSP tree");
	}
}

TEST_F(AasBrushBSPTest, NodesBeyondTheWorldLimitAreReported) {
	axBrushList list;
	// The far side is at 131060, and the 32 units of boundary around the tree bring it to 131092.
	axBrush *huge = new axBrush();
	ASSERT_TRUE(huge->FromBounds(axBounds(axVec3(-8, -8, -8), axVec3(131060, 8, 8))));
	huge->contents = AREACONTENTS_SOLID;
	list.AddToTail(huge);
	// The tree stays inside the limit, its boundary 32 units around it not.
	bsp.Build(list, AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
	common->Clear();
	// Passing the limit gives a warning and no exception, so Portalize still runs to its end.
	EXPECT_EQ(RunPortalize(), "");
	EXPECT_TRUE(Printed("WARNING: node with unbounded volume\n")) << common->printed.substr(0, 200);
}

TEST_F(AasBrushBSPTest, SplitPlanesByScore) {
	// A floor and a ceiling: each faces one candidate plane of equal value,
	// the first in list order is taken.
	for (int ceilingFirst = 0; ceilingFirst < 2; ceilingFirst++) {
		axBrushBSP tree;
		axBrushList list;
		axBrush *floor = Box(axVec3(0, 0, 0), axVec3(512, 512, 16));
		axBrush *ceiling = Box(axVec3(0, 0, 100), axVec3(512, 512, 116));
		list.AddToTail(ceilingFirst ? ceiling : floor);
		list.AddToTail(ceilingFirst ? floor : ceiling);
		tree.Build(list, AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
		// (0, 0, 1, -16) is the floor's top at z = 16, and (0, 0, -1, 100) is the ceiling's
		// underside at z = 100, facing down.
		EXPECT_TRUE(tree.root->plane.Compare(ceilingFirst ? axPlane(0, 0, -1, 100) : axPlane(0, 0, 1, -16)))
			<< tree.root->plane.ToString();
		// One split at the floor's top and one at the ceiling's underside leave three leaves: two
		// solid ones and the gap between them.
		EXPECT_EQ(tree.numSplits, 2);
		int solid = 0;
		int empty = 0;
		ForEachLeaf(tree.root, [&](axBrushBSPNode *leaf) { (leaf->contents ? solid : empty)++; });
		EXPECT_EQ(solid, 2);
		EXPECT_EQ(empty, 1);
	}
	// Two solid halves of one split are one leaf again.
	axBrushList list;
	// The boxes share the face x = 64 and fill 0 to 128 together, so no empty space is left to
	// keep them apart.
	list.AddToTail(Box(axVec3(0, 0, 0), axVec3(64, 64, 64)));
	list.AddToTail(Box(axVec3(64, 0, 0), axVec3(128, 64, 64)));
	common->Clear();
	bsp.Build(list, AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
	EXPECT_TRUE(bsp.root->IsLeaf());
	EXPECT_EQ(bsp.root->contents, AREACONTENTS_SOLID);
	EXPECT_TRUE(Printed("\r     0 splits\n"));
}

TEST_F(AasBrushBSPTest, TheBrushMapTakesLeavesOfItsContents) {
	for (int contents : {AREACONTENTS_SOLID, AREACONTENTS_WATER}) {
		axBrushBSP tree;
		axBrushList list;
		list.AddToTail(Box(axVec3(0, 0, 0), axVec3(512, 512, 16)));
		list.AddToTail(Box(axVec3(0, 0, 100), axVec3(512, 512, 116)));
		// Opened before the build, which writes the leaves with these contents as brushes and
		// closes the map, leaving brushMap null.
		tree.OpenBrushMap("maps/leaves.map", axStr::FormatRotating("_%d", contents), contents);
		tree.Build(list, AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
		EXPECT_EQ(tree.brushMap, nullptr);
		axMapFile written;
		ASSERT_TRUE(written.Parse(axStr::FormatRotating("maps/leaves_%d.map", contents)));
		// The floor and the ceiling give two solid leaves; nothing here is water, so that map is
		// written without brushes.
		EXPECT_EQ(written.GetEntity(0)->GetNumPrimitives(), contents == AREACONTENTS_SOLID ? 2 : 0);
	}
}

TEST_F(AasBrushBSPTest, FloodFromTheStartsRemovesTheOutside) {
	axMapFile source;
	AddRowOfRooms(source, 1, {});
	BuildLevel(source);
	starts.Append("info_player_start");
	common->Clear();
	ASSERT_TRUE(bsp.RemoveOutside(&map, AREACONTENTS_SOLID, starts));
	// Searching backwards from position 0 can match only there, so this tests that the output
	// starts with the heading.
	EXPECT_EQ(common->printed.rfind("[Remove Outside]\n", 0), 0u);
	EXPECT_EQ(bsp.numInsideLeafNodes, 1);
	int inside = 0;
	ForEachLeaf(bsp.root, [&](axBrushBSPNode *leaf) {
		// A flooded leaf has a distance above zero. A leaf the flood did not reach must carry the
		// solid bit afterwards.
		if (leaf->occupied) {
			inside++;
			EXPECT_EQ(leaf->contents, 0);
		} else {
			EXPECT_EQ(leaf->contents & AREACONTENTS_SOLID, AREACONTENTS_SOLID);
		}
	});
	EXPECT_EQ(inside, 1);
	// Zero means the flood did not get to the outside, and WriteLeakFile then writes nothing.
	EXPECT_EQ(bsp.outside->occupied, 0);
	// No leak, no leak file.
	bsp.WriteLeakFile("maps/level.map");
	// Looked up with count, as indexing the map would create the entry.
	EXPECT_FALSE(files.files.count("maps/level.lin"));
}

TEST_F(AasBrushBSPTest, NoEntitiesInside) {
	struct insideCase_t {
		const char *name;
		std::function<void(axMapFile &)> entities;
	};
	const insideCase_t cases[] = {
		{"only the world", [](axMapFile &) {}},
		{"the listed entity in solid",
			[](axMapFile &m) {
				axMapEntity *start = NewMapEntity("info_player_start");
				// The room starts at z = 0, so a height of -8 is inside its 16 unit floor.
				start->epairs.Set("origin", "128 128 -8");
				m.AddEntity(start);
			}},
		{"no listed class",
			[](axMapFile &m) {
				axMapEntity *light = NewMapEntity("light");
				light->epairs.Set("origin", "128 128 64");
				m.AddEntity(light);
			}},
	};
	for (const insideCase_t &c : cases) {
		axMapFile source;
		axMapEntity *world = NewMapEntity("worldspawn");
		AddBoxRoom(world, axBounds(axVec3(0, 0, 0), axVec3(256, 256, 128)), 16, AAS_WALL);
		source.AddEntity(world);
		c.entities(source);
		axBrushBSP tree;
		ASSERT_TRUE(WriteAndParseMap(source, "maps/inside", map));
		axTestBuild build(settings);
		// BuildLevel is not used here: the brushes are neither merged nor expanded and keep the
		// size they were drawn with.
		axBrushList list = build.LoadBrushes(&map, axBrushList());
		tree.Build(list, AREACONTENTS_SOLID, ChopAllowed, MergeAllowed);
		tree.Portalize();
		axStrList classes;
		classes.Append("INFO_PLAYER_START");
		common->Clear();
		EXPECT_FALSE(tree.RemoveOutside(&map, AREACONTENTS_SOLID, classes)) << c.name;
		// A listed entity that cannot start a flood ends in the same warning as having no listed
		// entity.
		EXPECT_EQ(common->printed, "[Remove Outside]\nWARNING: no entities inside\n") << c.name;
	}
}

TEST_F(AasBrushBSPTest, ALaterEntityThatReachesTheOutsideIsNamedAndEndsTheFlood) {
	axMapFile source;
	AddRowOfRooms(source, 3, {1});
	BuildLevel(source);
	starts.Append("info_player_start");
	common->Clear();
	EXPECT_FALSE(bsp.RemoveOutside(&map, AREACONTENTS_SOLID, starts));
	EXPECT_EQ(common->printed, "[Remove Outside]\nWARNING: reached outside from entity 2 (info_player_start)\n");
	// Room 1's start is at 512 + 128 = 640, and the flood begins one unit above the entity's
	// origin, hence z = 1.
	EXPECT_TRUE(bsp.leakOrigin.Compare(axVec3(640, 128, 1)));
	// The third room's start was not flooded from.
	axBrushBSPNode *third = bsp.root;
	// Goes down to the leaf holding the third start, at 2 x 512 + 128 = 1152; child 0 is the front
	// side and also takes points on the plane.
	while (!third->IsLeaf()) {
		third = third->children[third->plane.Distance(axVec3(1152, 128, 1)) >= 0.0f ? 0 : 1];
	}
	EXPECT_EQ(third->occupied, 0);
	const int distance = bsp.outside->occupied;
	// The entity's own leaf has distance 1, so the outside is at 2 or more.
	ASSERT_GT(distance, 1);
	common->Clear();
	bsp.WriteLeakFile("maps/level.map");
	EXPECT_EQ(common->printed, "writing maps/level.lin...\n");
	const std::string &lin = files.files["maps/level.lin"].bytes;
	// A portal centre per step to the nearest neighbour, down to the entity's
	// leaf (at most distance - 1 of them), then the entity; CR LF each.
	const long lines = std::count(lin.begin(), lin.end(), '\n');
	EXPECT_GE(lines, 2);
	EXPECT_LE(lines, distance);
	EXPECT_EQ(std::count(lin.begin(), lin.end(), '\r'), lines);
	// The last line has 30 characters of numbers and spaces, and CR LF makes 32.
	EXPECT_EQ(lin.substr(lin.size() - 32), "640.000000 128.000000 1.000000\r\n");
}

TEST_F(AasBrushBSPTest, AnEntityOnASplitPlaneFloodsFromTheFront) {
	axBrushBSPNode *outside = new axBrushBSPNode();
	axBrushBSPNode *leaf = BoxLeaf(axBounds(axVec3(0, 0, 0), axVec3(64, 64, 64)), outside);
	ASSERT_TRUE(leaf->Split(axPlane(1, 0, 0, -32), 0));
	bsp.root = leaf;
	bsp.outside = outside;
	// The point is at distance 0 from x = 32, which counts as the front, so that half gets 1 and
	// the back half 2.
	EXPECT_TRUE(bsp.FloodFromPoint(axVec3(32, 32, 32), AREACONTENTS_SOLID));
	EXPECT_EQ(leaf->children[0]->occupied, 1);
	EXPECT_EQ(leaf->children[1]->occupied, 2);
	// The outside borders both halves and can be entered from either, so only a distance above the
	// start's is asked for.
	EXPECT_GT(outside->occupied, 1);
	// Already flooded.
	EXPECT_FALSE(bsp.FloodFromPoint(axVec3(32, 32, 32), AREACONTENTS_SOLID));
}

// The flood as a recursion over the portals, for comparing distances.
void FloodRecursively(axBrushBSPNode *node, int contents, int distance) {
	// Marked before going on, so the recursion does not come back here. The distance is the depth
	// at which a node is first entered, not the shortest way to it, so the order of the portal
	// lists matters.
	node->occupied = distance;
	for (axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
		axBrushBSPNode *other = p->Across(node);
		// Skips portals with no node on the far side, nodes that already have a distance, and
		// nodes whose contents block the flood.
		if (other && !other->occupied && !(other->contents & contents)) {
			FloodRecursively(other, contents, distance + 1);
		}
	}
}

TEST_F(AasBrushBSPTest, TheFloodGivesTheDistancesOfTheRecursion) {
	AddWalledLevel("maps/walled");
	axMapFile source;
	ASSERT_TRUE(source.Parse("maps/walled.map"));
	BuildLevel(source, "maps/level");
	const axVec3 start(64, 256, 1);
	std::map<const axBrushBSPNode *, int> flooded;
	ASSERT_TRUE(bsp.FloodFromPoint(start, AREACONTENTS_SOLID));
	// The outside node is not part of the tree below the root, so the leaf walk would miss it.
	std::vector<axBrushBSPNode *> nodes = {bsp.outside};
	ForEachLeaf(bsp.root, [&](axBrushBSPNode *leaf) { nodes.push_back(leaf); });
	int reached = 0;
	for (axBrushBSPNode *n : nodes) {
		flooded[n] = n->occupied;
		reached += n->occupied != 0;
		// The distance is saved and then cleared, because FloodRecursively passes over nodes that
		// still have one.
		n->occupied = 0;
	}
	// Makes sure the comparison covers a real flood and not a handful of nodes.
	EXPECT_GT(reached, 10);
	axBrushBSPNode *leaf = bsp.root;
	while (!leaf->IsLeaf()) {
		leaf = leaf->children[leaf->plane.Distance(start) >= 0.0f ? 0 : 1];
	}
	// Starts at 1, the distance that FloodFromPoint gives the leaf holding the point.
	FloodRecursively(leaf, AREACONTENTS_SOLID, 1);
	for (axBrushBSPNode *n : nodes) {
		ASSERT_EQ(n->occupied, flooded[n]);
	}
}

TEST_F(AasBrushBSPTest, PruningJoinsSolidSiblingsWithTheirPortals) {
	AddWalledLevel("maps/walled");
	axMapFile source;
	ASSERT_TRUE(source.Parse("maps/walled.map"));
	BuildLevel(source, "maps/level");
	starts.Append("info_player_start");
	// Comes before the pruning because it makes the leaves out of the flood's reach solid, which
	// gives Prune solid siblings to join.
	ASSERT_TRUE(bsp.RemoveOutside(&map, AREACONTENTS_SOLID, starts));
	common->Clear();
	bsp.Prune(AREACONTENTS_SOLID);
	EXPECT_GT(bsp.numPrunedSplits, 0);
	EXPECT_EQ(common->printed,
		std::string("[Prune BSP]\n") + axStr::FormatRotating("%6d", bsp.numPrunedSplits) + " splits pruned\n");
	// No split is left below which both sides are solid, and every portal
	// still lies between two nodes that list it.
	std::function<void(axBrushBSPNode *)> check = [&](axBrushBSPNode *node) {
		// The lambda calls itself, so it is held in a named std::function that it captures by
		// reference.
		if (node->IsLeaf()) {
			for (axBrushBSPPortal *p = node->portals; p; p = p->NextOf(node)) {
				EXPECT_TRUE(p->nodes[0] == node || p->nodes[1] == node);
				// A portal between two joined leaves would have the same node on both sides, so
				// none of those may remain.
				EXPECT_NE(p->Across(node), node);
			}
			return;
		}
		// The bits of both children are combined, so the result is nonzero only when both are
		// solid.
		EXPECT_FALSE(node->children[0]->contents & node->children[1]->contents & AREACONTENTS_SOLID);
		EXPECT_EQ(NumPortals(node), 0);
		check(node->children[0]);
		check(node->children[1]);
	};
	check(bsp.root);
}

TEST_F(AasBrushBSPTest, TheLeakWalkEndsWhereNoNodeIsNearer) {
	axMapFile source;
	AddRowOfRooms(source, 1, {});
	BuildLevel(source);
	// An outside node marked far off with nothing nearer around it.
	bsp.outside->occupied = 7;
	// No flood has run, so the other nodes still have no distance and none counts as nearer than
	// 7. The walk stops at once, and the file holds just this origin.
	bsp.leakOrigin.Set(1, 2, 3);
	// The name has no extension here, and the file still ends in .lin, as it does for a .map name.
	bsp.WriteLeakFile("maps/level");
	EXPECT_EQ(files.files["maps/level.lin"].bytes, "1.000000 2.000000 3.000000\r\n");
}

} // namespace
