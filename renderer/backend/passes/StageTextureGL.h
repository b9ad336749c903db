// A stage's texture matrix and image on the current texture unit.
#ifndef VORN3_RENDERER_BACKEND_PASSES_STAGETEXTUREGL_H
#define VORN3_RENDERER_BACKEND_PASSES_STAGETEXTUREGL_H

// A stage's texture matrix and image put on the current texture unit.

struct textureStage_t;

// The stage's texture matrix loaded as the GL texture matrix, leaving
// model-view mode current.
void RB_LoadStageTextureMatrix(const float *registers, const textureStage_t &texture);
// The stage's image, or its cinematic's frame at the view's time.
void RB_BindStageImage(const textureStage_t &texture);

#endif
