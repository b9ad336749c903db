// The corner reads both LightWave conversions share.
#ifndef VORN3_RENDERER_MODELS_IMPORT_LWOCORNERS_H
#define VORN3_RENDERER_MODELS_IMPORT_LWOCORNERS_H

#include <cstdint>

#include "lib/core/List.h"
#include "lib/math/Vector.h"
#include "renderer/models/import/LwoObject.h"

// What both conversions of a LightWave layer read of its corners.

// The values of the layer's "TXUV" maps end to end as (u, 1 - v), each map's
// offset set to where its values begin; false when there are none.
bool LWO_GatherTexCoords(axLwoLayer *layer, axList<axVec2> &texCoords);

// A corner's texture index and colour: the surface's colour, then the
// point's vertex-map references, then the corner's own; later ones win.
void LWO_CornerTextureAndColor(const axLwoSurface *surface, const axLwoPoint &point, const axLwoPolVert &corner,
	int &texCoordIndex, uint8_t color[4]);

#endif
