// A stage's texture matrix and image on the current texture unit.
#include <GL/gl.h>

#include "platform/GLimp.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/image/Image.h"
#include "renderer/image/ImageManager.h"
#include "renderer/material/Material.h"
#include "renderer/ViewDef.h"
#include "renderer/backend/BackEnd.h"
#include "renderer/backend/DrawCVars.h"
#include "renderer/backend/passes/StageTextureGL.h"
#include "renderer/view/StageTexture.h"

void RB_LoadStageTextureMatrix(const float *registers, const textureStage_t &texture) {
	float matrix[16];
	RB_StageTextureMatrix(registers, texture.matrix, matrix);
	glMatrixMode(GL_TEXTURE);
	glLoadMatrixf(matrix);
	glMatrixMode(GL_MODELVIEW);
}

void RB_BindStageImage(const textureStage_t &texture) {
	if (!texture.cinematic) {
		if (texture.image) {
			texture.image->Bind();
		}
		return;
	}
	if (r_skipDynamicTextures.GetBool()) {
		imageManager->defaultImage->Bind();
		return;
	}
	const viewDef_t *view = backEnd.viewDef;
	const int milliseconds = static_cast<int>(1000.0f * (view->timeSeconds + view->renderView.shaderParms[11]));
	if (glimpRenderThreadEnabled) {
		// The render thread decodes no video: the frame comes with the
		// image's queued update, black until it is ready.
		if (texture.image) {
			texture.image->Bind();
			texture.image->cinematicTime = milliseconds;
			imageManager->QueueImageLoad(texture.image, false, true);
		}
		return;
	}
	const cinFrame_t frame = texture.cinematic->ImageForTime(milliseconds);
	if (frame.pixels) {
		imageManager->cinematicImage->UploadScratch(frame.pixels, frame.width, frame.height);
	} else {
		imageManager->blackImage->Bind();
	}
}
