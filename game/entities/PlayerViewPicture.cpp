/*
 * Thin wrappers through which view code draws pictures, crops and captures the render, and uploads
 * images, all by way of the render system.
 */
#include "game/entities/PlayerView.h"

#include "renderer/RenderSystem.h"

void PlayerView_DrawPicture(float x, float y, float w, float h, const axVec4 &texture, const axMaterial *material,
	const axVec4 &color) {
	// The colour is set first because the draw call doesn't take one.
	renderSystem->SetColor4(color.x, color.y, color.z, color.w);
	renderSystem->DrawStretchPic(x, y, w, h, texture.x, texture.y, texture.z, texture.w, material);
}

void PlayerView_CropRender(int w, int h) {
	renderSystem->CropRenderSize(w, h, true, false);
}

void PlayerView_CaptureRender(const char *imageName, bool uncrop) {
	// Captured before the crop is undone.
	renderSystem->CaptureRenderToImage(imageName);
	if (uncrop) {
		renderSystem->UnCrop();
	}
}

bool PlayerView_UploadImage(const char *imageName, const unsigned char *data, int width, int height) {
	return renderSystem->UploadImage(imageName, data, width, height);
}
