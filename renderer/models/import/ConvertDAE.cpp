// A Collada scene's nodes turned into model surfaces, each placed by its
// transform and named for its material.
#include "framework/decl/DeclManager.h"
#include "lib/math/Math.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/ColladaParser.h"
#include "renderer/models/import/ImportSurfaces.h"

namespace {

// "_default" without a material target; otherwise the first target with
// "_" made "/" and one trailing "-material" cut.
axStr NodeMaterialName(const ColladaNode &node) {
	const axStrList &targets = node.meshes[0].materials;
	if (targets.Num() < 1) {
		return "_default";
	}
	axStr name = targets[0];
	name.Replace("_", "/");
	name.StripTrailingOnce("-material");
	return name;
}

// Row r of the matrix applied to (x, y, z, w).
float Row(const axMat4 &m, int r, const axVec3 &v, float w) {
	return m[r][0] * v.x + m[r][1] * v.y + m[r][2] * v.z + m[r][3] * w;
}

}

// Nodes in the library's order, each placed by its own transform alone; a
// node whose first mesh instance names no mesh of the library adds no
// surface and no triangles.
bool axRenderModelStatic::ConvertDAEToModelSurfaces(const ColladaParser *dae) {
	if (!dae || dae->nodeLibrary.Num() < 1) {
		return false;
	}
	timestamp = dae->FileTimestamp();
	struct part_t {
		const ColladaNode *node;
		const ColladaMesh *mesh;
		const axMaterial *material;
	};
	axList<part_t> parts;
	dae->nodeLibrary.ForEach([&](ColladaNode *const &node) {
		if (node->meshes.Num() < 1) {
			return;
		}
		ColladaMesh *const *mesh = dae->meshLibrary.Get(node->meshes[0].meshId.Text());
		if (mesh) {
			axGrowForAppend(parts, 1024);
			parts.Append({node, *mesh, declManager->FindMaterial(NodeMaterialName(*node).Text(), true)});
		}
	});
	axImportSurfaceBuilder builder(*this, {"ConvertDAEToModelSurfaces", "DAE"});
	axList<int> mergeTo;
	builder.MergeTable(parts.Num(), dae->materialLibrary.Num() > 0, [&parts](int i) { return parts[i].material; },
		mergeTo);
	axList<axVec3> positions, normals;
	axList<int> corners, positionRemap, texCoordRemap;
	axList<importColor_t> colors;
	for (int i = 0; i < parts.Num(); i++) {
		const ColladaMesh &mesh = *parts[i].mesh;
		const axMat4 m = ColladaParser::ComputeNodeTransform(parts[i].node->transforms);
		const int numCorners = mesh.facePosIndices.Num();
		const int numFaces = numCorners > 2 ? numCorners / 3 : 0;
		// Streams shorter than the corners, from points of a later primitive
		// without that input, are not used.
		const bool useNormals =
			R_ImportUsesNormals(parts[i].material, mesh.normals.Num() > 0) && mesh.normals.Num() >= numFaces * 3;
		const bool useColors = mesh.colors.Num() > 0 && mesh.colors.Num() >= numFaces * 3;

		positions.SetNum(mesh.positions.Num());
		for (int p = 0; p < mesh.positions.Num(); p++) {
			const axVec3 &v = mesh.positions[p];
			const float w = m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3];
			if (w == 0.0f) {
				positions[p].Zero();
				continue;
			}
			positions[p].Set(Row(m, 0, v, 1.0f), Row(m, 1, v, 1.0f), Row(m, 2, v, 1.0f));
			if (w != 1.0f) {
				positions[p] *= 1.0f / w;
			}
		}
		corners.SetNum(numFaces * 3);
		normals.SetNum(useNormals ? numFaces * 3 : 0);
		colors.SetNum(useColors ? numFaces * 3 : 0);
		for (int t = 0; t < numFaces; t++) {
			for (int k = 0; k < 3; k++) {
				const int c = 3 * t + 2 - k;
				corners[3 * t + k] = c;
				if (useNormals) {
					const axVec3 &n = mesh.normals[c];
					const float q[4] = {Row(m, 0, n, 0.0f), Row(m, 1, n, 0.0f), Row(m, 2, n, 0.0f), Row(m, 3, n, 0.0f)};
					const float scale = axMath::RSqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
					normals[3 * t + k].Set(q[0] * scale, q[1] * scale, q[2] * scale);
				}
				if (useColors) {
					// Packed red first, as PackColor makes it.
					const uint32_t packed = mesh.colors[c];
					for (int b = 0; b < 4; b++) {
						colors[3 * t + k].rgba[b] = static_cast<uint8_t>(packed >> (24 - 8 * b));
					}
				}
			}
		}
		builder.WeldPositions(positions.Ptr(), positions.Num(), positionRemap);
		builder.WeldTexCoords(mesh.texCoords.Ptr(), mesh.texCoords.Num(), texCoordRemap);
		importObject_t source;
		source.positions = positions.Ptr();
		source.numPositions = positions.Num();
		source.numFaces = numFaces;
		source.positionIndexes = corners.Ptr();
		if (mesh.texCoords.Num() > 0) {
			source.texCoords = mesh.texCoords.Ptr();
			source.numTexCoords = mesh.texCoords.Num();
			source.texCoordIndexes = corners.Ptr();
		}
		source.normals = useNormals ? normals.Ptr() : nullptr;
		source.colors = useColors ? colors.Ptr() : nullptr;
		source.normalThreshold = builder.NormalThreshold();
		builder.Merge(mergeTo[i], builder.Collapse(source, positionRemap.Ptr(), texCoordRemap.Ptr()));
	}
	return true;
}
