// The bakers' progress in the game window: the map as far as it is baked,
// drawn over the whole window after every triangle.
#include "platform/GLimp.h"
#include "renderer/GLConfig.h"
#include "renderer/backend/BackEnd.h"
#include "tools/renderbump/RenderBump.h"

bool RenderBump_HasWindow() {
	return glConfig.isInitialized && !glimpRenderThreadEnabled;
}

void RenderBump_BeginDisplay() {
	if (!RenderBump_HasWindow()) {
		return;
	}
	RB_BakeProgressBegin();
}

void RenderBump_ShowMap(const uint8_t *rgba, int width, int height) {
	if (!RenderBump_HasWindow()) {
		return;
	}
	RB_BakeProgressShow(rgba, width, height);
}
