// The texture coordinates and colours of a LightWave layer's corners.
#include "renderer/models/import/LwoCorners.h"

#include "lib/math/Math.h"

namespace {

// Turns a layer's vertex maps into a flat texture coordinate list and into per-corner indexes and
// colours. LWO_GatherTexCoords must run first: it writes each texture map's offset into that list,
// and LWO_CornerTextureAndColor adds the offset to the references it resolves.
const uint32_t ID_TXUV = LWO_ID('T', 'X', 'U', 'V');
const uint32_t ID_RGBA = LWO_ID('R', 'G', 'B', 'A');

uint8_t ColorByte(float value) {
	// Truncates, so 0.5 gives 127.
	return static_cast<uint8_t>(axMath::TruncateToInt(value * 255.0f));
}

// Component k of a map's entry; maps of fewer dimensions give 0.
float Value(const axLwoVMap *map, int entry, int k) {
	return k < map->dim ? map->values[entry][k] : 0.0f;
}

void ApplyReference(const axLwoVMapRef &ref, int &texCoordIndex, uint8_t color[4]) {
	if (ref.vmap->type == ID_TXUV) {
		// If the first map holds 4 values, entry 2 of the second map has index 4 + 2 = 6.
		texCoordIndex = ref.vmap->offset + ref.index;
	} else if (ref.vmap->type == ID_RGBA) {
		// An RGBA reference replaces all four bytes, alpha included.
		for (int k = 0; k < 4; k++) {
			color[k] = ColorByte(Value(ref.vmap, ref.index, k));
		}
	}
}

}  // namespace

bool LWO_GatherTexCoords(axLwoLayer *layer, axList<axVec2> &texCoords) {
	texCoords.SetNum(0);
	for (axLwoVMap *map = layer->vmaps; map; map = map->next) {
		if (map->type != ID_TXUV) {
			continue;
		}
		map->offset = texCoords.Num();
		for (int i = 0; i < map->numValues; i++) {
			axGrowForAppend(texCoords, 1024);
			texCoords.Append(axVec2(Value(map, i, 0), 1.0f - Value(map, i, 1)));
		}
	}
	return texCoords.Num() > 0;
}

void LWO_CornerTextureAndColor(const axLwoSurface *surface, const axLwoPoint &point, const axLwoPolVert &corner,
	int &texCoordIndex, uint8_t color[4]) {
	texCoordIndex = 0;
	for (int k = 0; k < 3; k++) {
		color[k] = ColorByte(surface->color.rgb[k]);
	}
	color[3] = 255;
	for (int i = 0; i < point.numVMaps; i++) {
		ApplyReference(point.vmaps[i], texCoordIndex, color);
	}
	// Applied last, so a corner on a seam can override the value its point shares with other
	// polygons.
	for (int i = 0; i < corner.numVMaps; i++) {
		ApplyReference(corner.vmaps[i], texCoordIndex, color);
	}
}
