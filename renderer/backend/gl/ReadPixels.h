// Reading pixels of the back buffer.
#ifndef VORN3_RENDERER_BACKEND_GL_READPIXELS_H
#define VORN3_RENDERER_BACKEND_GL_READPIXELS_H

// Reads a rectangle (x, y, width, height, window pixels) of the back
// buffer, tightly packed rows, 4 bytes (RGBA) or 3 bytes (RGB) a pixel.
void RB_ReadPixelsRGBA(const int *rect, unsigned char *buffer);
void RB_ReadPixelsRGB(const int *rect, unsigned char *buffer);

#endif
