// The triangle corners of the skeletal formats turned into model surfaces.
#include "renderer/models/import/CornerParts.h"

#include "framework/decl/DeclManager.h"
#include "renderer/models/ModelStatic.h"

// Feeds parts made of loose triangle corners through the shared surface builder.
// R_ConvertCornerParts first assigns each part a surface, then reuses one corner buffer from part
// to part: the gather callback refills it, the builder welds and collapses it, and the result is
// merged into the assigned surface. The callback has to empty the buffer through Start, since Add
// only appends.
void importCorners_t::Start(int numCorners, bool withNormals) {
	positions.SetNum(0, false);
	texCoords.SetNum(0, false);
	normals.SetNum(0, false);
	positions.Resize(numCorners > 0 ? numCorners : 1);
	texCoords.Resize(numCorners > 0 ? numCorners : 1);
	normals.Resize(withNormals && numCorners > 0 ? numCorners : 1);
}

void R_ConvertCornerParts(axRenderModelStatic &model, const importFormat_t &format, int numParts,
	const std::function<const char *(int)> &materialName, const std::function<void(int, importCorners_t &)> &gather) {
	axImportSurfaceBuilder builder(model, format);
	axList<int> mergeTo;
	builder.MergeTable(numParts, true, [&](int i) { return declManager->FindMaterial(materialName(i), true); },
		mergeTo);
	importCorners_t corners;
	axList<int> cornerNumbers, positionRemap, texCoordRemap;
	for (int i = 0; i < numParts; i++) {
		gather(i, corners);
		const int numCorners = corners.positions.Num();
		cornerNumbers.SetNum(numCorners);
		for (int c = 0; c < numCorners; c++) {
			// Each corner carries its own position and texture coordinate, so the index list is
			// the identity; sharing comes from the weld remaps alone. Six corners give 0 to 5 and
			// two faces.
			cornerNumbers[c] = c;
		}
		const axMaterial *material = declManager->FindMaterial(materialName(i), true);
		const bool useNormals = R_ImportUsesNormals(material, corners.normals.Num() > 0);
		builder.WeldPositions(corners.positions.Ptr(), numCorners, positionRemap);
		builder.WeldTexCoords(corners.texCoords.Ptr(), corners.texCoords.Num(), texCoordRemap);
		importObject_t source;
		source.positions = corners.positions.Ptr();
		source.numPositions = numCorners;
		source.numFaces = numCorners / 3;
		source.positionIndexes = cornerNumbers.Ptr();
		if (corners.texCoords.Num() > 0) {
			source.texCoords = corners.texCoords.Ptr();
			source.numTexCoords = corners.texCoords.Num();
			source.texCoordIndexes = cornerNumbers.Ptr();
		}
		// Null makes Collapse ignore normals and mark the surface to generate them.
		source.normals = useNormals ? corners.normals.Ptr() : nullptr;
		source.normalThreshold = builder.NormalThreshold();
		builder.Merge(mergeTo[i], builder.Collapse(source, positionRemap.Ptr(), texCoordRemap.Ptr()));
	}
}
