// Navigation files of areas and links only, for the route finder.
#ifndef VORN3_TESTS_GAME_AAS_GRAPHAAS_H
#define VORN3_TESTS_GAME_AAS_GRAPHAAS_H

#include <string>
#include <vector>

#include "lib/core/Str.h"
#include "lib/math/Vector.h"
#include "tests/game/aas/TwoRoomAAS.h"

// A navigation file of areas and links only (no geometry, no plane tree),
// all of its areas in one cluster: enough for the route finder.
struct graphArea_t {
	int flags = 65;
	int contents = 0;
};

struct graphLink_t {
	int from;
	int to;
	axVec3 start;
	axVec3 end;
	int travelTime;
	int travelType = 2;
};

inline std::string GraphAASText(const std::vector<graphArea_t> &areas, const std::vector<graphLink_t> &links) {
	// The two-room file's header and settings, with a CRC of 0.
	const std::string twoRoom = TWO_ROOM_AAS;
	std::string text = twoRoom.substr(0, twoRoom.find("planes"));
	text.replace(text.find("1234"), 4, "0");
	text += R"(planes 2 {
	0 ( 1 0 0 0 )
	1 ( -1 0 0 0 )
}
vertices 1 {
	0 ( 0 0 0 )
}
edges 1 {
	0 ( 0 0 )
}
edgeIndex 0 {
}
faces 1 {
	0 ( 0 0 0 0 0 0 )
}
faceIndex 0 {
}
)";
	const int numAreas = static_cast<int>(areas.size()) + 1;
	text += axStr::FormatRotating("areas %d {\n\t0 ( 0 0 0 0 0 0 ) 0 {\n\t}\n", numAreas);
	for (int i = 1; i < numAreas; i++) {
		std::vector<const graphLink_t *> leaving;
		for (const graphLink_t &link : links) {
			if (link.from == i) {
				leaving.push_back(&link);
			}
		}
		const graphArea_t &area = areas[static_cast<size_t>(i - 1)];
		text += axStr::FormatRotating("\t%d ( %d %d 0 0 1 %d ) %d {\n", i, area.flags, area.contents, i - 1,
			static_cast<int>(leaving.size()));
		for (const graphLink_t *link : leaving) {
			text += axStr::FormatRotating("\t\t%d %d (%g %g %g) (%g %g %g) 0 %d\n", link->travelType, link->to,
				link->start.x, link->start.y, link->start.z, link->end.x, link->end.y, link->end.z,
				link->travelTime);
		}
		text += "\t}\n";
	}
	text += "}\nnodes 1 {\n\t0 ( 0 0 0 )\n}\nportals 1 {\n\t0 ( 0 0 0 0 0 )\n}\nportalIndex 0 {\n}\n";
	text += axStr::FormatRotating("clusters 2 {\n\t0 ( 0 0 0 0 )\n\t1 ( %d %d 0 0 )\n}\n", numAreas - 1,
		numAreas - 1);
	return text;
}

#endif
