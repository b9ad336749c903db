// The bakers' records and steps: the triangle hash, the baked images, the
// traces, the dilation and the display.
#ifndef VORN3_TOOLS_RENDERBUMP_RENDERBUMP_H
#define VORN3_TOOLS_RENDERBUMP_RENDERBUMP_H

#include <cstdint>

#include "lib/math/Vector.h"
#include "lib/text/CmdArgs.h"

class axRenderModel;
struct srfTriangles_t;

// The triangle hash over the high-polygon model: 100 bins a side, each bin
// a chain of links to the triangles whose bounds reach it.
constexpr int HASH_AXIS_BINS = 100;
constexpr int LINKS_PER_BLOCK = 0x100000;
constexpr int MAX_LINK_BLOCKS = 256;

struct triLink_t {
	int32_t faceNum;
	int32_t nextLink;
};

struct binLink_t {
	int32_t triLink;
	int32_t rayNumber;
};

struct triHash_t {
	axVec3 bounds[2];
	axVec3 binSize;
	int32_t numLinkBlocks;
	triLink_t *linkBlocks[MAX_LINK_BLOCKS];
	binLink_t binLinks[HASH_AXIS_BINS][HASH_AXIS_BINS][HASH_AXIS_BINS];
};

// One image baked from the surfaces that name it.
struct renderBumpImage_t {
	char outputName[256];
	char highName[256];
	uint8_t *localPic;
	uint8_t *globalPic;
	uint8_t *colorPic;
	// -1 untouched, 0 filled from inside a triangle, 1 from its outline zone.
	float *edgeDistances;
	int width;
	int height;
	int antiAlias;
	int outline;
	bool saveGlobalMap;
	bool saveColorMap;
	float traceFrac;
	float traceDist;
	srfTriangles_t *mesh;
	axRenderModel *highModel;
	triHash_t *hash;
};

// The console commands.
void RenderBump_f(const axCmdArgs &args);
void RenderBumpFlat_f(const axCmdArgs &args);

// Twice the signed area of the triangle, halved.
float SignedArea2D(const axVec2 &a, const axVec2 &b, const axVec2 &c);

// A new model of one surface holding every surface of the given one, drawn
// with the default material; the given model is freed.
axRenderModel *CombineModelSurfaces(axRenderModel *model);

// The hash of the record's mesh (face planes derived); a flat mesh, or more
// links than maxLinkBlocks blocks hold, stops the command.
void CreateTriHash(renderBumpImage_t &rb, int maxLinkBlocks = MAX_LINK_BLOCKS);
void FreeTriHash(renderBumpImage_t &rb);
// The hit farthest along the direction within the trace distance: its
// interpolated normal and colour; false when nothing is hit.
bool TraceToHighPoly(const renderBumpImage_t &rb, const axVec3 &origin, const axVec3 &direction, axVec3 &normal,
	uint8_t color[4]);

// Bakes a low-polygon surface's texels into the record's maps.
void RenderBumpTriangles(srfTriangles_t *lowMesh, renderBumpImage_t &rb);

// Fill the untouched texels (R, G and B all 128) from their filled
// neighbours: one texel further out each call.
void DilateNormalMap(uint8_t *data, int width, int height);
void DilateColorMap(uint8_t *data, int width, int height);

// The game window's GL context is the main thread's (a window is open and
// no render thread holds it).
bool RenderBump_HasWindow();
// The window's progress display: the map drawn over the whole window.
// Nothing happens without the window.
void RenderBump_BeginDisplay();
void RenderBump_ShowMap(const uint8_t *rgba, int width, int height);

#endif
