// The same picture calls for the self-contained build: nothing is drawn and
// no shot is taken.
#include "game/entities/player/PlayerView.h"

void PlayerView_DrawPicture(float, float, float, float, const axVec4 &, const axMaterial *, const axVec4 &) {}

void PlayerView_CropRender(int, int) {}

void PlayerView_CaptureRender(const char *, bool) {}

bool PlayerView_UploadImage(const char *, const unsigned char *, int, int) {
	return true;
}

void PlayerView_RestartVideo(const axMaterial *, int) {}

void PlayerView_SetScreenTime(int) {}

bool PlayerView_RenderToFile(axRenderWorld *, const renderView_t &, const char *) {
	return false;
}
