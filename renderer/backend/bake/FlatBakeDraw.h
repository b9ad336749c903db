// The flat normal-map baker's drawing: a model seen along its y axis.
#ifndef VORN3_RENDERER_BACKEND_BAKE_FLATBAKEDRAW_H
#define VORN3_RENDERER_BACKEND_BAKE_FLATBAKEDRAW_H

class axBounds;
class axRenderModel;

// What a pass colours each vertex with.
enum flatBakeColors_t {
	// ((nx + 1) / 2, (1 - nz) / 2, (1 - ny) / 2) from its normal; every
	// vertex of a "nullNormal" surface grey, that is no normal.
	FLAT_NORMALS,
	// Its vertex colour's red, green and blue bytes.
	FLAT_VERTEX_COLORS
};

// The state of the passes: width x height pixels of the window showing the
// bounds orthographically along y (x across, z up, the smallest y kept),
// front faces culled, depth tested and written, no stencil, scissor,
// alpha test, blending or texturing.
void RB_FlatBakeState(const axBounds &bounds, int width, int height);
// One pass: colour (0.5, 0.5, 0.5, 0) and depth cleared, every triangle of
// every surface in index order with (x, y, z) sent as
// (x + offsetX, z + offsetZ, y), then flushed.
void RB_FlatBakePass(const axRenderModel *model, float offsetX, float offsetZ, flatBakeColors_t colors);

#endif
