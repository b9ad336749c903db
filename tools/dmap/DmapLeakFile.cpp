// The leak trace: the portal path from an entity to the outside, written
// as the ".lin" file of points.
#include <cstdio>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Str.h"
#include "lib/text/MapEntity.h"
#include "tools/dmap/Dmap.h"

namespace {

// The node on the other side of the portal from node.
bspNode_t *OtherNode(const bspPortal_t *portal, const bspNode_t *node) {
	return portal->nodes[0] == node ? portal->nodes[1] : portal->nodes[0];
}

// The portal list of node continues through the link of node's own end.
const bspPortal_t *NextPortal(const bspPortal_t *portal, const bspNode_t *node) {
	return portal->next[portal->nodes[1] == node ? 1 : 0];
}

} // namespace

void LeakFile(bspTree_t *tree) {
	if (tree->outsideNode.occupied == 0) {
		return;
	}
	axLib::common->Printf("--- LeakFile ---\n");

	axStr name;
	axStr::Format(name, "%s.lin", dmapState.baseName);
	axStr osPath;
	osPath = axLib::fileSystem->RelativePathToOSPath(name.Text(), "fs_devpath");
	// A tree without "maps/" under the development path yet still gets its trace.
	axLib::fileSystem->CreateOSPath(osPath.Text());
	FILE *linefile = std::fopen(osPath.Text(), "w");
	if (linefile == nullptr) {
		axLib::common->Error("Couldn't open %s\n", name.Text());
	}

	// Walk from the outside down the flood distances to the entity's leaf.
	const bspNode_t *node = &tree->outsideNode;
	int count = 0;
	while (node->occupied > 1) {
		int best = node->occupied;
		const bspPortal_t *bestPortal = nullptr;
		const bspNode_t *bestNode = nullptr;
		for (const bspPortal_t *p = node->portals; p != nullptr; p = NextPortal(p, node)) {
			const bspNode_t *other = OtherNode(p, node);
			if (other->occupied != 0 && other->occupied < best) {
				best = other->occupied;
				bestPortal = p;
				bestNode = other;
			}
		}
		if (bestPortal == nullptr) {
			std::fclose(linefile);
			axLib::common->Error("LeakFile: no portal leads closer to the entity");
		}
		node = bestNode;
		const axVec3 mid = bestPortal->winding->GetCenter();
		std::fprintf(linefile, "%f %f %f\n", mid.x, mid.y, mid.z);
		count++;
	}

	axVec3 origin(0.0f, 0.0f, 0.0f);
	if (node->occupant != nullptr && node->occupant->mapEntity != nullptr) {
		node->occupant->mapEntity->epairs.GetVector("origin", "0 0 0", origin);
	}
	std::fprintf(linefile, "%f %f %f\n", origin.x, origin.y, origin.z);
	axLib::common->Printf("%5i point linefile\n", count + 1);
	std::fclose(linefile);
}
