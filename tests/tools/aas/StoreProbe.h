// axStoreProbe: the navigation file store's state over lists as large as a big level's.
#ifndef VORN3_TESTS_TOOLS_AAS_STOREPROBE_H
#define VORN3_TESTS_TOOLS_AAS_STOREPROBE_H

#include <functional>
#include <string>

#include "framework/aas/AASFileLocal.h"
#include "lib/core/Exception.h"
#include "tools/aas/AASBuild.h"

// The store's own state, as StoreAAS sets it up, over a file whose lists
// already hold what a large level would.
class axStoreProbe : public axAASBuild {
public:
	void Start(const axBounds &bounds, int areas, int faces, int planePairs) {
		vertexHash.reset(new axHashIndex(4096, 1024));
		edgeHash.reset(new axHashIndex(16384, 1024));
		ResetStoreHashes(bounds);
		delete file;
		file = new axAASFileLocal();
		file->edges.Append(aasEdge_t{});
		for (int i = 0; i < areas; i++) {
			file->areas.Append(aasArea_t{});
		}
		for (int i = 0; i < faces; i++) {
			file->faces.Append(aasFace_t{});
		}
		for (int i = 0; i < planePairs; i++) {
			file->planeList.FindOrAddPlane(axPlane(0, 0, 1, -1000.0f - i), 0.00001f, 0.01f);
		}
	}
	std::string Error(const std::function<void()> &store) {
		try {
			store();
		} catch (const axException &e) {
			return e.GetError();
		}
		return "";
	}
};

#endif
