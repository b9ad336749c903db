// The navigation file's text form: load, write, refusals and the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/aas/AASFileManager.h"
#include "lib/core/Exception.h"
#include "tests/game/aas/TwoRoomAAS.h"

namespace {

// Loads navigation files from texts, writes them back, and checks both the resulting lists and the
// exact lines printed. LoadText puts a text under the two-room file's name, loads it and hands
// back what was printed after the opening. ExpectSameLists compares two loaded files list by list,
// and ChainFile makes a file with a tree of a chosen depth. Loading puts each reachability row at
// the head of its area's chain, so one load and write turn the order round, which the round-trip
// case relies on.
class AASFileTest : public testing::Test, public axTwoRoomFile {
protected:
	// Loads the text as the two-room file; what Load printed after its two
	// opening lines goes to refusal.
	bool LoadText(const std::string &text, axAASFileLocal &file, std::string &refusal, unsigned crc = 0) {
		// Each text goes under the same name, so the refusals quote maps/two.aas48 whatever the
		// case.
		files.AddFile(TWO_ROOM_NAME, text);
		// Emptied first, so that printed holds the output of this load alone.
		common->Clear();
		const bool loaded = file.Load(TWO_ROOM_NAME, crc);
		const std::string opening = std::string("[Load AAS]\nloading ") + TWO_ROOM_NAME + "\n";
		EXPECT_EQ(common->printed.compare(0, opening.size(), opening), 0) << common->printed;
		// substr throws for a start past the end. The min gives an empty refusal instead when less
		// than the opening was printed, which the check above has then already reported.
		refusal = common->printed.substr(std::min(opening.size(), common->printed.size()));
		return loaded;
	}
};

// The lists of two files agree; with reversed, each area's reachabilities
// run in the opposite order in b.
void ExpectSameLists(const axAASFileLocal &a, const axAASFileLocal &b, bool reversed) {
	// ASSERT_EQ leaves this function when the lengths differ, so no loop indexes past the shorter
	// list. The caller carries on after it.
	ASSERT_EQ(a.planeList.Num(), b.planeList.Num());
	for (int i = 0; i < a.planeList.Num(); i++) {
		EXPECT_TRUE(a.planeList[i].Compare(b.planeList[i])) << "plane " << i;
	}
	ASSERT_EQ(a.vertices.Num(), b.vertices.Num());
	for (int i = 0; i < a.vertices.Num(); i++) {
		EXPECT_TRUE(a.vertices[i].Compare(b.vertices[i])) << "vertex " << i;
	}
	ASSERT_EQ(a.edges.Num(), b.edges.Num());
	for (int i = 0; i < a.edges.Num(); i++) {
		EXPECT_EQ(a.edges[i].vertexNum[0], b.edges[i].vertexNum[0]);
		EXPECT_EQ(a.edges[i].vertexNum[1], b.edges[i].vertexNum[1]);
	}
	// The three index lists share one type, so a single loop compares them through pairs of
	// pointers.
	for (const auto &pair : {std::make_pair(&a.edgeIndex, &b.edgeIndex), std::make_pair(&a.faceIndex, &b.faceIndex),
			 std::make_pair(&a.portalIndex, &b.portalIndex)}) {
		ASSERT_EQ(pair.first->Num(), pair.second->Num());
		for (int i = 0; i < pair.first->Num(); i++) {
			EXPECT_EQ((*pair.first)[i], (*pair.second)[i]);
		}
	}
	ASSERT_EQ(a.faces.Num(), b.faces.Num());
	for (int i = 0; i < a.faces.Num(); i++) {
		const aasFace_t &fa = a.faces[i];
		const aasFace_t &fb = b.faces[i];
		EXPECT_TRUE(fa.planeNum == fb.planeNum && fa.flags == fb.flags && fa.numEdges == fb.numEdges &&
					fa.firstEdge == fb.firstEdge && fa.areas[0] == fb.areas[0] && fa.areas[1] == fb.areas[1])
			<< "face " << i;
	}
	ASSERT_EQ(a.areas.Num(), b.areas.Num());
	for (int i = 0; i < a.areas.Num(); i++) {
		const aasArea_t &aa = a.areas[i];
		const aasArea_t &ab = b.areas[i];
		EXPECT_TRUE(aa.numFaces == ab.numFaces && aa.firstFace == ab.firstFace && aa.flags == ab.flags &&
					aa.contents == ab.contents && aa.cluster == ab.cluster && aa.clusterAreaNum == ab.clusterAreaNum &&
					aa.travelFlags == ab.travelFlags && aa.bounds.Compare(ab.bounds) && aa.center.Compare(ab.center))
			<< "area " << i;
		// The chains are walked through next, one way only, so they are copied to vectors, where
		// one can be read from its end.
		std::vector<const axReachability *> ra, rb;
		for (const axReachability *r = aa.reach; r; r = r->next) {
			ra.push_back(r);
		}
		for (const axReachability *r = ab.reach; r; r = r->next) {
			rb.push_back(r);
		}
		ASSERT_EQ(ra.size(), rb.size()) << "area " << i;
		for (size_t j = 0; j < ra.size(); j++) {
			const axReachability *x = ra[j];
			// With three links and reversed set, j = 0 takes rb[2] and j = 2 takes rb[0].
			const axReachability *y = reversed ? rb[rb.size() - 1 - j] : rb[j];
			EXPECT_TRUE(x->travelType == y->travelType && x->toAreaNum == y->toAreaNum &&
						x->fromAreaNum == y->fromAreaNum && x->start.Compare(y->start) && x->end.Compare(y->end) &&
						x->edgeNum == y->edgeNum && x->travelTime == y->travelTime)
				<< "area " << i << " reachability " << j;
			// Only the special kind has a dict, so the type is looked at before the cast.
			if (x->travelType == TRAVEL_SPECIAL) {
				EXPECT_STREQ(static_cast<const axReachability_Special *>(y)->dict.GetString("door"), "door1");
			}
		}
	}
	ASSERT_EQ(a.nodes.Num(), b.nodes.Num());
	for (int i = 0; i < a.nodes.Num(); i++) {
		EXPECT_TRUE(a.nodes[i].planeNum == b.nodes[i].planeNum && a.nodes[i].children[0] == b.nodes[i].children[0] &&
					a.nodes[i].children[1] == b.nodes[i].children[1])
			<< "node " << i;
	}
	ASSERT_EQ(a.portals.Num(), b.portals.Num());
	for (int i = 0; i < a.portals.Num(); i++) {
		const aasPortal_t &pa = a.portals[i];
		const aasPortal_t &pb = b.portals[i];
		EXPECT_TRUE(pa.areaNum == pb.areaNum && pa.clusters[0] == pb.clusters[0] && pa.clusters[1] == pb.clusters[1] &&
					pa.clusterAreaNum[0] == pb.clusterAreaNum[0] && pa.clusterAreaNum[1] == pb.clusterAreaNum[1]);
	}
	ASSERT_EQ(a.clusters.Num(), b.clusters.Num());
	for (int i = 0; i < a.clusters.Num(); i++) {
		const aasCluster_t &ca = a.clusters[i];
		const aasCluster_t &cb = b.clusters[i];
		EXPECT_TRUE(ca.numAreas == cb.numAreas && ca.numReachableAreas == cb.numReachableAreas &&
					ca.numPortals == cb.numPortals && ca.firstPortal == cb.firstPortal);
	}
}

// A file of one area below a chain of depth nodes, node i splitting on the
// plane x = -i; its near side holds the next node, so a trace from x = -200
// to 200 stacks one entry per level.
std::string ChainFile(int depth) {
	// The header has a CRC of 0, and just the sections that a trace needs follow. Load accepts a
	// file without the others.
	std::string text = "VornAAS \"1.07\"\n0\n";
	text += "planes " + std::to_string(2 * (depth + 1)) + " {\n";
	// Planes come in opposed pairs: 2i faces +x at x = -i, and 2i + 1 is the same plane facing -x.
	// Pair 0 goes with the dummy node 0, which is why there are depth + 1 pairs.
	for (int i = 0; i <= depth; i++) {
		text += "\t" + std::to_string(2 * i) + " ( 1 0 0 " + std::to_string(-i) + " )\n";
		text += "\t" + std::to_string(2 * i + 1) + " ( -1 0 0 " + std::to_string(i) + " )\n";
	}
	text += "}\nareas 2 {\n\t0 ( 0 0 0 0 0 0 ) 0 {\n\t}\n\t1 ( 65 0 0 0 0 0 ) 0 {\n\t}\n}\n";
	text += "nodes " + std::to_string(depth + 1) + " {\n\t0 ( 0 0 0 )\n";
	for (int i = 1; i <= depth; i++) {
		// Positive children are nodes and negative ones areas, so -1 is area 1. For depth 2, node
		// 1 has the children -1 and 2, and node 2 has -1 on both sides, which ends the chain.
		const int deeper = i < depth ? i + 1 : -1;
		text += "\t" + std::to_string(i) + " ( " + std::to_string(2 * i) + " -1 " + std::to_string(deeper) + " )\n";
	}
	return text + "}\n";
}

TEST_F(AASFileTest, LoadsWithCrcZeroAndItsOwnCrcAndRefusesAnother) {
	axAASFileLocal file;
	std::string refusal;
	// A CRC of 0 asks for no check, so the file loads whatever number its header holds.
	EXPECT_TRUE(LoadText(TWO_ROOM_AAS, file, refusal, 0));
	EXPECT_EQ(refusal, "done.\n");
	// Three real areas and the dummy area 0, which is counted too.
	EXPECT_EQ(file.areas.Num(), 4);
	EXPECT_EQ(file.name, TWO_ROOM_NAME);
	axAASFileLocal own;
	EXPECT_TRUE(LoadText(TWO_ROOM_AAS, own, refusal, TWO_ROOM_CRC));
	axAASFileLocal other;
	EXPECT_FALSE(LoadText(TWO_ROOM_AAS, other, refusal, 99));
	EXPECT_EQ(refusal, "WARNING: AAS file 'maps/two.aas48' is out of date\n");
	// Refused at the header, the object keeps what it had.
	EXPECT_FALSE(LoadText(TWO_ROOM_AAS, file, refusal, 99));
	EXPECT_EQ(file.areas.Num(), 4);
}

TEST_F(AASFileTest, ReadsEveryListAndTheSettings) {
	axAASFileLocal file;
	std::string refusal;
	ASSERT_TRUE(LoadText(TWO_ROOM_AAS, file, refusal));
	EXPECT_EQ(file.planeList.Num(), 16);
	// The distance of the text is negated into d.
	EXPECT_TRUE(file.planeList[12].Compare(axPlane(0.0f, 1.0f, 0.0f, 0.5f)));
	EXPECT_EQ(file.vertices.Num(), 16);
	EXPECT_EQ(file.edges.Num(), 29);
	EXPECT_EQ(file.edgeIndex.Num(), 64);
	EXPECT_EQ(file.faces.Num(), 17);
	EXPECT_EQ(file.faceIndex.Num(), 18);
	EXPECT_EQ(file.nodes.Num(), 9);
	EXPECT_EQ(file.portals.Num(), 2);
	EXPECT_EQ(file.clusters.Num(), 3);
	const aasArea_t &portal = file.areas[2];
	EXPECT_EQ(portal.contents, AREACONTENTS_CLUSTERPORTAL);
	EXPECT_EQ(portal.cluster, -1);
	EXPECT_EQ(portal.travelFlags, TRAVEL_AIR);
	// Rows in reverse file order; the entering chains follow.
	ASSERT_NE(portal.reach, nullptr);
	EXPECT_EQ(portal.reach->toAreaNum, 3);
	EXPECT_EQ(portal.reach->next->toAreaNum, 1);
	EXPECT_EQ(portal.reach->fromAreaNum, 2);
	const aasArea_t &room = file.areas[1];
	ASSERT_NE(room.rev_reach, nullptr);
	// Area 1 is entered from areas 3 and 2. The link from the later area stands first, and the
	// chain ends after the two.
	EXPECT_EQ(room.rev_reach->fromAreaNum, 3);
	EXPECT_EQ(room.rev_reach->rev_next->fromAreaNum, 2);
	EXPECT_EQ(room.rev_reach->rev_next->rev_next, nullptr);
	const axReachability *special = file.areas[3].reach;
	// Asserted and not just expected, since the cast below is valid only for a special link.
	ASSERT_EQ(special->travelType, TRAVEL_SPECIAL);
	EXPECT_STREQ(static_cast<const axReachability_Special *>(special)->dict.GetString("door"), "door1");

	EXPECT_TRUE(file.settings.playerFlood);
	EXPECT_EQ(file.settings.maxStepHeight, 18.0f);
	EXPECT_EQ(file.settings.maxFallHeight, 100.0f);
	EXPECT_EQ(file.settings.minFloorCos, 0.7f);
	// The text gives gravity as (0 0 -1066); gravityDir is the same direction at length 1.
	EXPECT_TRUE(file.settings.gravityDir.Compare(axVec3(0, 0, -1)));
}

TEST_F(AASFileTest, WrittenAndLoadedAgainIsEqualWithReachabilitiesReversed) {
	axAASFileLocal file;
	std::string refusal;
	ASSERT_TRUE(LoadText(TWO_ROOM_AAS, file, refusal));
	common->Clear();
	ASSERT_TRUE(file.Write("maps/again.aas48", 77));
	EXPECT_EQ(common->printed, "[Write AAS]\nwriting maps/again.aas48\ndone.\n");
	// Write also makes the CRC it was given the object's own.
	EXPECT_EQ(file.crc, 77u);
	const std::string written = files.files["maps/again.aas48"].bytes;
	// rfind from position 0 can match only at the start, so this asks whether the text begins this
	// way.
	EXPECT_EQ(written.rfind("VornAAS \"1.07\"\n\n77\n\nsettings\n{\n", 0), 0u) << written.substr(0, 40);
	// The plane's distance is negated back to -0.5 on the way out, and 0.7 appears as the nearest
	// float, written with ten decimals.
	for (const char *number : {"\t\t(-16 -16 0)-(16 16 72)\n", "( 0 1 0 -0.5 )", "\tminFloorCos = 0.6999999881\n"}) {
		EXPECT_NE(written.find(number), std::string::npos) << number;
	}
	EXPECT_NE(written.find("\t\t4096 1 (100 32 1) (16 32 1) 0 200\n\t\t{\n\t\t\t\"door\" \"door1\"\n\t\t}\n\n"),
		std::string::npos);
	axAASFileLocal again;
	ASSERT_TRUE(again.Load("maps/again.aas48", 77));
	// Write follows each chain from its head, and Load puts each row it reads at the head, so
	// after one round every chain runs the other way.
	ExpectSameLists(file, again, true);
	// Twice reversed is the order of the hand-written file.
	ASSERT_TRUE(again.Write("maps/twice.aas48", TWO_ROOM_CRC));
	EXPECT_EQ(files.files["maps/twice.aas48"].bytes, TWO_ROOM_AAS);
}

TEST_F(AASFileTest, AFileThatCannotBeOpenedForWritingIsAnError) {
	axAASFileLocal file;
	files.refuseWrites = true;
	try {
		file.Write("maps/none.aas48", 0);
		// Reached only if Write returned instead of throwing.
		ADD_FAILURE();
	} catch (const axException &e) {
		EXPECT_STREQ(e.GetError(), "Error opening maps/none.aas48");
	}
	// Exactly one open was tried, under fs_devpath: the refusal leads to no attempt at another
	// base path.
	EXPECT_EQ(files.writeBasePaths, std::vector<std::string>{"fs_devpath"});
}

// The file system has said the write failed; the writer says no more.
TEST_F(AASFileTest, AWriteWhoseCloseFailsFails) {
	axAASFileLocal file;
	files.failCloses = true;
	common->Clear();
	// Here the open succeeds and the close reports the failure, so Write returns false and the
	// "done." line stays away.
	EXPECT_FALSE(file.Write("maps/full.aas48", 0));
	EXPECT_EQ(common->printed, "[Write AAS]\nwriting maps/full.aas48\n");
}

TEST_F(AASFileTest, HeaderAndFormatCases) {
	struct formatCase_t {
		const char *name;
		std::string text;
		bool loads;
		const char *printed;
	};
	// Most rows change one piece of the two-room text; the others are small files of their own.
	// Sections may be absent, as the file of only a header shows, but a section given twice is
	// refused even when it is empty.
	const formatCase_t cases[] = {
		{"version 1.06", Edited("\"1.07\"", "\"1.06\""), false,
			"WARNING: AAS file 'maps/two.aas48' has version 1.06 instead of 1.07\n"},
		// A special number takes the three characters after its '#': the
		// refusal stays one line.
		{"version 1.07# across lines", Edited("\"1.07\"", "1.07#\n0\n"), false,
			"WARNING: AAS file 'maps/two.aas48' has version 1.07# instead of 1.07\n"},
		{"not an AAS file", Edited("VornAAS", "VornCM"), false, "WARNING: Not an AAS file: 'maps/two.aas48'\n"},
		{"no CRC", Edited("1234", "crc"), false, "WARNING: AAS file 'maps/two.aas48' has no map file CRC\n"},
		{"header only", "VornAAS \"1.07\"\n\n5\n\n", true, "done.\n"},
		{"plane row 3 of 0 0 1 64", "VornAAS \"1.07\"\n0\nplanes 1 {\n\t3 ( 0 0 1 64 )\n}\n", true, "done.\n"},
		{"upper-case keyword", Edited("planes 16", "PLANES 16"), false,
			"WARNING: file maps/two.aas48, line 28: axAASFileLocal::Load: bad token \"PLANES\"\n"},
		{"a section twice", std::string(TWO_ROOM_AAS) + "portalIndex 0 {\n}\n", false,
			"WARNING: file maps/two.aas48, line 243: portalIndex: the section is given twice\n"},
		{"five boxes",
			Edited("\t\t(-16 -16 0)-(16 16 72)\n", std::string(5, ' ') + "(1 1 1)-(2 2 2) (1 1 1)-(2 2 2) (1 1 1)-(2 2 2) "
																		"(1 1 1)-(2 2 2) (1 1 1)-(2 2 2)\n"),
			false, "WARNING: file maps/two.aas48, line 9: settings: too many bounding boxes\n"},
		{"an extension outside the path rule", Edited("\"aas48\"", "\"../aas48\""), false,
			"WARNING: file maps/two.aas48, line 16: settings: fileExtension \"../aas48\" holds more than letters, "
			"digits and '_'\n"},
		{"rows numbered from 5", "VornAAS \"1.07\"\n0\nvertices 3 {\n\t5 ( 1 2 3 )\n\t6 ( 4 5 6 )\n\t7 ( 7 8 9 )\n}\n",
			true, "done.\n"},
	};
	for (const formatCase_t &c : cases) {
		// A new object for each row, so that nothing from an earlier load can affect the result.
		axAASFileLocal file;
		std::string refusal;
		// The load stands in a statement of its own because it fills refusal, which the next line
		// compares.
		EXPECT_EQ(LoadText(c.text, file, refusal), c.loads) << c.name;
		EXPECT_EQ(refusal, c.printed) << c.name;
	}
	axAASFileLocal plane;
	std::string refusal;
	// The number in front of a row does not place it: row 3 lands at index 0, with the distance 64
	// stored as d = -64, and is written again as row 0 with 64.
	ASSERT_TRUE(LoadText("VornAAS \"1.07\"\n0\nplanes 1 {\n\t3 ( 0 0 1 64 )\n}\n", plane, refusal));
	EXPECT_TRUE(plane.planeList[0].Compare(axPlane(0.0f, 0.0f, 1.0f, -64.0f)));
	plane.Write("maps/plane.aas48", 0);
	EXPECT_NE(files.files["maps/plane.aas48"].bytes.find("planes 1 {\n\t0 ( 0 0 1 64 )\n}\n"), std::string::npos);
	axAASFileLocal rows;
	ASSERT_TRUE(LoadText("VornAAS \"1.07\"\n0\nvertices 3 {\n\t5 ( 1 2 3 )\n\t6 ( 4 5 6 )\n\t7 ( 7 8 9 )\n}\n", rows,
		refusal));
	// Rows numbered 5 to 7 land at 0 to 2, in file order.
	EXPECT_TRUE(rows.vertices[0].Compare(axVec3(1, 2, 3)));
	EXPECT_TRUE(rows.vertices[2].Compare(axVec3(7, 8, 9)));
}

TEST_F(AASFileTest, HostileFilesAreRefusedWithOnePrintedLine) {
	struct hostileCase_t {
		const char *name;
		std::string text;
		const char *printed;
	};
	const std::string whole = TWO_ROOM_AAS;
	// The ranges quoted follow from the lists. With nodes 0 to 8, a child of node 2 must lie in 3
	// to 8: children come after their parent, so a walk down the tree cannot loop. A child of -9
	// names area 9, but the areas end at 3. A reachability may not lead to area 0. Where printed
	// is empty, the exact words are left open.
	const hostileCase_t cases[] = {
		{"truncated", whole.substr(0, whole.size() / 2),
			"WARNING: file maps/two.aas48, line 95: edgeIndex: count 64 beyond what the 214 bytes left can hold\n"},
		{"a count of 2e9", Edited("vertices 16 {", "vertices 2000000000 {"), ""},
		{"a count of -1", Edited("faceIndex 18 {", "faceIndex -1 {"), ""},
		{"an edge index of 1e6", Edited("\t9 ( 9 )\n", "\t9 ( 1000000 )\n"),
			"WARNING: file maps/two.aas48: edgeIndex row 9: edge 1000000 outside 0 to 28\n"},
		{"a node child naming itself", Edited("\t2 ( 10 0 3 )", "\t2 ( 10 0 2 )"),
			"WARNING: file maps/two.aas48: nodes row 2: child node 2 outside 3 to 8\n"},
		{"a node child naming an area past the list", Edited("\t8 ( 4 -3 -2 )", "\t8 ( 4 -9 -2 )"),
			"WARNING: file maps/two.aas48: nodes row 8: child area 9 outside 0 to 3\n"},
		{"a tree 129 deep", ChainFile(129), "WARNING: file maps/two.aas48: axAASFileLocal::Load: tree depth = 129\n"},
		{"a reachability to area 0", Edited("\t\t2 2 (63 32 1)", "\t\t2 0 (63 32 1)"),
			"WARNING: file maps/two.aas48: areas row 1: reachability to area 0 outside 1 to 3\n"},
		{"a travel time of 70000", Edited("(65 32 1) 0 3\n", "(65 32 1) 0 70000\n"),
			"WARNING: file maps/two.aas48, line 204: areas row 1: 70000 outside 0 to 65535\n"},
		// Values no float holds, and words for numbers: each names its section.
		{"a plane of 1e39", Edited("\t2 ( 1 0 0 64 )", "\t2 ( 1 0 0 1e39 )"),
			"WARNING: file maps/two.aas48, line 31: planes row 2: 1e39 is not a finite number\n"},
		{"a vertex of -1e39", Edited("\t1 ( 0 64 0 )", "\t1 ( 0 -1e39 0 )"),
			"WARNING: file maps/two.aas48, line 48: vertices row 1: -1e39 is not a finite number\n"},
		{"a reachability starting at nan", Edited("\t\t2 2 (63 32 1)", "\t\t2 2 (nan 32 1)"),
			"WARNING: file maps/two.aas48, line 204: areas row 1: expected float value, found 'nan'\n"},
		{"a reachability starting at 1.#QNAN", Edited("\t\t2 2 (63 32 1)", "\t\t2 2 (1.#QNAN 32 1)"), ""},
		{"gravity of nan", Edited("gravity = (0 0 -1066)", "gravity = (0 0 nan)"),
			"WARNING: file maps/two.aas48, line 27: settings: expected float value, found 'nan'\n"},
		{"gravity of 1e39", Edited("gravity = (0 0 -1066)", "gravity = (0 0 1e39)"),
			"WARNING: file maps/two.aas48, line 17: settings: gravity (0 0 inf) is not finite\n"},
		{"a step height of 1e39", Edited("maxStepHeight = 18", "maxStepHeight = 1e39"),
			"WARNING: file maps/two.aas48, line 18: settings: maxStepHeight inf is not a finite number\n"},
		// A token holding line breaks, quoted in a refusal of one line.
		{"a settings token of three lines", Edited("\ttt_startWalkOffLedge = 100\n}",
												"\ttt_startWalkOffLedge = 100\n\t0.#\n\t\n}"),
			"WARNING: file maps/two.aas48, line 27: settings: invalid token '0.#   '\n"},
		// A count past 32 bits is named as written.
		{"a count of 12e9", Edited("vertices 16 {", "vertices 12000000000 {"),
			"WARNING: file maps/two.aas48, line 46: vertices: count 12000000000 beyond what the "},
	};
	for (const hostileCase_t &c : cases) {
		// An empty text would say nothing about the case it is named for, so it stops the test.
		ASSERT_FALSE(c.text.empty()) << c.name;
		axAASFileLocal file;
		std::string refusal;
		EXPECT_FALSE(LoadText(c.text, file, refusal)) << c.name;
		// This holds for every row, whatever its own text: the warning comes first and there is a
		// single line break, so a token from the file cannot add lines to the output.
		EXPECT_EQ(refusal.rfind("WARNING: ", 0), 0u) << c.name << ": " << refusal;
		EXPECT_EQ(std::count(refusal.begin(), refusal.end(), '\n'), 1) << c.name << ": " << refusal;
		// A whole line, or the start of one.
		const std::string printed = c.printed;
		// back() on an empty string is undefined, so emptiness is asked first. A text that ends in
		// a line break must match whole; any other is only a beginning, as for the count of 12e9,
		// where the number of bytes left is not spelled out.
		if (!printed.empty() && printed.back() == '\n') {
			EXPECT_EQ(refusal, printed) << c.name;
		} else if (!printed.empty()) {
			EXPECT_EQ(refusal.rfind(printed, 0), 0u) << c.name << ": " << refusal;
		}
	}
	axAASFileLocal file;
	std::string refusal;
	// 2000000000 still fits a 32-bit int, whose limit is 2147483647, so it is the comparison with
	// the bytes left in the file that refuses it.
	EXPECT_FALSE(LoadText(Edited("vertices 16 {", "vertices 2000000000 {"), file, refusal));
	EXPECT_EQ(refusal.rfind("WARNING: file maps/two.aas48, line 46: vertices: count 2000000000 beyond what the ", 0), 0u)
		<< refusal;
	// No storage was reserved for the count.
	EXPECT_EQ(file.vertices.NumAllocated(), 0);
}

TEST_F(AASFileTest, TreeOf128LevelsLoadsAndItsDeepestTraceFitsTheStack) {
	axAASFileLocal file;
	std::string refusal;
	// The deepest tree that Load accepts: with one level more, ChainFile(129) is refused in the
	// case above.
	ASSERT_TRUE(LoadText(ChainFile(128), file, refusal));
	EXPECT_EQ(file.MaxTreeDepth(), 128);
	aasTrace_t trace;
	// The start lies behind all the planes, x = -1 to -128, and the end in front of them, so every
	// node splits the segment and has to put one part off. Nothing blocks the way, hence false.
	EXPECT_FALSE(file.Trace(trace, axVec3(-200, 0, 0), axVec3(200, 0, 0)));
	EXPECT_EQ(trace.lastAreaNum, 1);
	EXPECT_TRUE(common->errors.empty());
}

TEST_F(AASFileTest, ClearReleasesTheReachabilitiesOfAnEarlierLoad) {
	// Sanitizers see a leak should the first load's links survive.
	axAASFileLocal file;
	std::string refusal;
	ASSERT_TRUE(LoadText(TWO_ROOM_AAS, file, refusal));
	ASSERT_TRUE(LoadText(TWO_ROOM_AAS, file, refusal));
	// The same object has loaded the file twice. 5 and not 10 links show that the second load
	// replaced those of the first.
	EXPECT_EQ(file.NumReachabilities(), 5);
	file.Clear();
	EXPECT_EQ(file.areas.Num(), 0);
	EXPECT_EQ(file.planeList.Num(), 0);
}

TEST_F(AASFileTest, ManagerHandsOutLoadedFilesAndNullForFailures) {
	axAASFile *file = aasFileManager->LoadAAS(TWO_ROOM_NAME, 0);
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(file->areas.Num(), 4);
	// A file from LoadAAS is given back through FreeAAS. Null may be given back as well, so the
	// result of a failed load needs no check.
	aasFileManager->FreeAAS(file);
	aasFileManager->FreeAAS(nullptr);
	common->Clear();
	// A file that is not there gives null after the two opening lines, with no warning from the
	// loader.
	EXPECT_EQ(aasFileManager->LoadAAS("maps/none.aas48", 0), nullptr);
	EXPECT_EQ(common->printed, "[Load AAS]\nloading maps/none.aas48\n");
	// The file exists, but its CRC is not 5: the caller gets null and never an object that failed
	// to load. A null name is answered in the same way.
	EXPECT_EQ(aasFileManager->LoadAAS(TWO_ROOM_NAME, 5), nullptr);
	EXPECT_EQ(aasFileManager->LoadAAS(nullptr, 0), nullptr);
}

} // namespace
