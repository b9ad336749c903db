// Pixel operations on RGBA images.
#ifndef VORN3_RENDERER_IMAGE_IMAGEPROCESS_H
#define VORN3_RENDERER_IMAGE_IMAGEPROCESS_H

#include <cstdint>

// Pixel operations on RGBA images (four bytes a texel, rows without padding).
// Images they return come from R_StaticAlloc; their input is never freed.

uint8_t *R_MipMap(const uint8_t *in, int width, int height, bool preserveBorder);
uint8_t *R_MipMap3D(const uint8_t *in, int width, int height, int depth, bool preserveBorder);
// The widest and tallest output R_ResampleTexture makes; larger asks are cut to it.
constexpr int RESAMPLE_MAX_SIZE = 4096;
uint8_t *R_ResampleTexture(const uint8_t *in, int inWidth, int inHeight, int outWidth, int outHeight);
uint8_t *R_PointSampleResize(const uint8_t *in, int inWidth, int inHeight, int outWidth, int outHeight);

void R_FillBorderTexels(uint8_t *data, int width, int height, const uint8_t colour[4]);
void R_FillBorderTexels3D(uint8_t *data, int width, int height, int depth, const uint8_t colour[4]);
void R_HorizontalFlip(uint8_t *data, int width, int height);
void R_VerticalFlip(uint8_t *data, int width, int height);
// Square images only.
void R_TransposePixels(uint8_t *data, int size);

#endif
