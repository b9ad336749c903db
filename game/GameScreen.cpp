/*
 * Passes on the render system's width and height; renderSystem must be set beforehand.
 */
#include "game/GameLocal.h"
#include "renderer/RenderSystem.h"

void axGameLocal::GetScreenSize(int &width, int &height) const {
	width = renderSystem->GetScreenWidth();
	height = renderSystem->GetScreenHeight();
}
