// The player view's pictures, crops, captures and shots through the render
// system, in builds that have one.
#include "game/entities/player/PlayerView.h"

#include "renderer/material/Material.h"
#include "framework/services/RenderSystem.h"
#include "renderer/RenderWorld.h"

// Passes the player view's drawing, crops and captures on to the global render system. A crop
// stays in force until it is ended, so PlayerView_CropRender, the scene and
// PlayerView_CaptureRender with uncrop must follow in that order. PlayerView_RenderToFile does its
// own crop and capture, and it alone checks that a render system exists.
void PlayerView_DrawPicture(float x, float y, float w, float h, const axVec4 &texture, const axMaterial *material,
	const axVec4 &color) {
	renderSystem->SetColor4(color.x, color.y, color.z, color.w);
	renderSystem->DrawStretchPic(x, y, w, h, texture.x, texture.y, texture.z, texture.w, material);
}

void PlayerView_CropRender(int w, int h) {
	renderSystem->CropRenderSize(w, h, true, false);
}

void PlayerView_CaptureRender(const char *imageName, bool uncrop) {
	renderSystem->CaptureRenderToImage(imageName);
	if (uncrop) {
		renderSystem->UnCrop();
	}
}

bool PlayerView_UploadImage(const char *imageName, const unsigned char *data, int width, int height) {
	return renderSystem->UploadImage(imageName, data, width, height);
}

void PlayerView_RestartVideo(const axMaterial *material, int time) {
	material->ResetCinematicTime(time);
}

void PlayerView_SetScreenTime(int time) { renderSystem->SetFrameTime(time); }

bool PlayerView_RenderToFile(axRenderWorld *world, const renderView_t &view, const char *fileName) {
	if (!renderSystem || !world) {
		return false;
	}
	renderView_t shot = view;
	shot.width = 640;
	shot.height = 480;
	// The crop surrounds both the render and the file capture; ending it earlier would capture at
	// the wrong size.
	renderSystem->CropRenderSize(256, 256, true);
	world->RenderScene(&shot);
	renderSystem->CaptureRenderToFile(fileName);
	renderSystem->UnCrop();
	return true;
}
