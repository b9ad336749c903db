// A LightWave object's polygons turned into model surfaces.
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "lib/math/Math.h"
#include "renderer/models/ModelStatic.h"
#include "renderer/models/import/ImportSurfaces.h"
#include "renderer/models/import/LwoCorners.h"
#include "renderer/models/import/LwoObject.h"

namespace {

// A corner normal with y and z exchanged, snapped onto an axis it lies on.
axVec3 SnappedNormal(const float normal[3]) {
	// The file's (0, 1, 0) becomes (0, 0, 1), the same exchange that the positions get, so normals
	// and points stay in one space.
	axVec3 n(normal[0], normal[2], normal[1]);
	if (n.x == 0.0f && n.y == 0.0f) {
		// With two parts zero the third is set to full length and keeps its sign, so (0, 0, 0.98)
		// gives (0, 0, 1). A zero vector also takes this branch and gives (0, 0, -1).
		n.z = n.z > 0.0f ? 1.0f : -1.0f;
	} else if (n.x == 0.0f && n.z == 0.0f) {
		n.y = n.y > 0.0f ? 1.0f : -1.0f;
	} else if (n.y == 0.0f && n.z == 0.0f) {
		n.x = n.x > 0.0f ? 1.0f : -1.0f;
	} else if (axMath::Fabs(n.x) == 1.0f) {
		// A part of exactly 1 or -1 already has the whole unit length, so small remainders in the
		// other two are cleared.
		n.y = n.z = 0.0f;
	} else if (axMath::Fabs(n.y) == 1.0f) {
		n.x = n.z = 0.0f;
	} else if (axMath::Fabs(n.z) == 1.0f) {
		n.x = n.y = 0.0f;
	}
	return n;
}

}  // namespace

// Positions and texture coordinates are gathered and welded once, since all surfaces index the
// same layer; only the corner streams are rebuilt per surface. When the layer has no points the
// result is false, but by then the timestamp is set and SurfaceFor has run for each surface.
bool axRenderModelStatic::ConvertLWOToModelSurfaces(axLwoObject *lwo) {
	if (!lwo || !lwo->surfaces) {
		return false;
	}
	timestamp = lwo->timeStamp;
	axImportSurfaceBuilder builder(*this, {"ConvertLWOToModelSurfaces", "LWO"});
	axList<int> mergeTo;
	// mergeTo is filled in list order and read back through surfaceIndex, so this walk and the
	// later one must visit the surfaces in the same order.
	for (const axLwoSurface *s = lwo->surfaces; s; s = s->next) {
		mergeTo.Append(builder.SurfaceFor(declManager->FindMaterial(s->name, true)));
	}
	axLwoLayer *layer = lwo->layers;
	if (layer->points.count <= 0) {
		axLib::common->Warning("ConvertLWOToModelSurfaces: model '%s' has bad or missing vertex data", name.Text());
		return false;
	}
	axList<axVec3> positions;
	positions.SetGranularity(1);
	positions.SetNum(layer->points.count);
	for (int i = 0; i < layer->points.count; i++) {
		const float *p = layer->points.points[i].pos;
		positions[i] = axVec3(p[0], p[2], p[1]);
	}
	axList<axVec2> texCoords;
	if (!LWO_GatherTexCoords(layer, texCoords)) {
		axLib::common->Warning("ConvertLWOToModelSurfaces: model '%s' has bad or missing uv data", name.Text());
		// Missing uv data does not end the conversion as missing points do: a zero coordinate is
		// added and the work goes on.
		texCoords.Append(axVec2(0.0f, 0.0f));
	}
	axList<int> positionRemap, texCoordRemap;
	builder.WeldPositions(positions.Ptr(), positions.Num(), positionRemap);
	builder.WeldTexCoords(texCoords.Ptr(), texCoords.Num(), texCoordRemap);

	axList<int> cornerPositions, cornerTexCoords;
	axList<axVec3> normals;
	axList<importColor_t> colors;
	int surfaceIndex = 0;
	for (const axLwoSurface *s = lwo->surfaces; s; s = s->next, surfaceIndex++) {
		const axMaterial *material = declManager->FindMaterial(s->name, true);
		cornerPositions.SetNum(0);
		cornerTexCoords.SetNum(0);
		normals.SetNum(0);
		colors.SetNum(0);
		const bool useNormals = R_ImportUsesNormals(material, true);
		for (int j = 0; j < layer->polygons.count; j++) {
			const axLwoPolygon &poly = layer->polygons.polygons[j];
			// Polygons are matched to their surface by pointer, and the whole polygon list is
			// scanned once for each surface.
			if (poly.surface != s) {
				continue;
			}
			if (poly.numVerts != 3) {
				axLib::common->Warning(
					"ConvertLWOToModelSurfaces: model %s has too many verts for a poly! Make sure you triplet it down",
					name.Text());
				// Skipping the polygon before anything is appended keeps the corner streams in
				// step with each other.
				continue;
			}
			for (int k = 0; k < 3; k++) {
				const axLwoPolVert &corner = poly.verts[k];
				int texCoordIndex;
				importColor_t color;
				LWO_CornerTextureAndColor(s, layer->points.points[corner.index], corner, texCoordIndex, color.rgba);
				R_ImportAppend(cornerPositions, corner.index);
				R_ImportAppend(cornerTexCoords, texCoordIndex);
				R_ImportAppend(colors, color);
				if (useNormals) {
					R_ImportAppend(normals, SnappedNormal(corner.normal));
				}
			}
		}
		importObject_t source;
		source.positions = positions.Ptr();
		source.numPositions = positions.Num();
		source.texCoords = texCoords.Ptr();
		source.numTexCoords = texCoords.Num();
		// Counted from the corners kept, not from the polygons: ten polygons with one quad among
		// them leave 27 corners and 9 faces. A surface without triangles reaches Collapse with 0
		// faces.
		source.numFaces = cornerPositions.Num() / 3;
		source.positionIndexes = cornerPositions.Ptr();
		source.texCoordIndexes = cornerTexCoords.Ptr();
		source.normals = useNormals ? normals.Ptr() : nullptr;
		source.colors = colors.Ptr();
		source.normalThreshold = fastLoad ? 1.0f : builder.NormalThreshold();
		builder.Merge(mergeTo[surfaceIndex], builder.Collapse(source, positionRemap.Ptr(), texCoordRemap.Ptr()));
	}
	return true;
}
