#ifndef VORN3_TOOLS_AAS_AASBUILD_H
#define VORN3_TOOLS_AAS_AASBUILD_H

#include "lib/core/Str.h"
#include "lib/math/Mat3.h"
#include "tools/aas/BrushList.h"

class axAASSettings;
class axMapBrush;
class axMapEntity;
class axMapFile;
class axMapPatch;

// Bit AREACONTENTS_BBOX_BIT + i marks a brush expanded for bounding box i.
constexpr int AREACONTENTS_BBOX_BIT = 24;

// The pair tests the merge and the brush BSP are given.
bool BrushMergeAllowed(const axBrush *b1, const axBrush *b2);
bool ChopAllowed(const axBrush *b1, const axBrush *b2);
bool MergeAllowed(const axBrush *b1, const axBrush *b2);

// The driver of one command's builds, for every navigation type and map.
class axAASBuild {
public:
	axAASBuild() : aasSettings(nullptr) {}
	~axAASBuild() { Shutdown(); }
	axAASBuild(const axAASBuild &) = delete;
	axAASBuild &operator=(const axAASBuild &) = delete;

	// Builds the map's navigation for the type. A map no entity of the type
	// stands in gives no file; a leak writes the leak file instead.
	bool Build(const axStr &fileName, const axAASSettings *settings);
	// The distinct classes of the map's entities that use the type.
	bool FindEntityClasses(const axMapFile *mapFile, axStrList &entityClassNames);
	void Shutdown();

	// The world's and the navigation obstacles' brushes, and their patches
	// when the type uses them, appended to the list.
	axBrushList LoadBrushes(const axMapFile *mapFile, axBrushList brushList);
	axBrushList LoadEntityBrushes(const axMapEntity *mapEnt, int entityNum, axBrushList brushList);
	axBrushList ConvertMapBrush(const axMapBrush *mapBrush, const axVec3 &origin, const axMat3 &axis, int entityNum,
		int primitiveNum, axBrushList brushList);
	axBrushList ConvertMapPatch(const axMapPatch *mapPatch, const axVec3 &origin, const axMat3 &axis, int entityNum,
		int primitiveNum, axBrushList brushList);
	// The AAS contents of material contents flags.
	static int ContentsToAAS(int contents);

protected:
	const axAASSettings *aasSettings;
};

#endif
