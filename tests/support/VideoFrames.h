// Frames of two generated clips for the video encoder, written as TGA files.
#ifndef VORN3_TESTS_SUPPORT_VIDEOFRAMES_H
#define VORN3_TESTS_SUPPORT_VIDEOFRAMES_H

#include <string>

#include "tests/support/ImageFileWriter.h"

// Frames of two generated clips for the video encoder, frame k of either
// the same on every run. The smooth clip is a colour gradient with a
// soft-edged disc moving across it and soft bars scrolling past; the busy
// one is thin strokes and hard-edged saturated colour patches that move.
enum videoClip_t { VIDEO_SMOOTH, VIDEO_BUSY };

axTestPicture MakeVideoFrame(videoClip_t clip, int width, int height, int frame);

// Writes frames 0 .. count - 1 as top-down 24-bit TGA files named
// directory/prefix_0000.tga and on; false when a file could not be written.
bool WriteVideoFrames(const std::string &directory, const std::string &prefix, videoClip_t clip, int width,
	int height, int count);

// Peak signal-to-noise ratio in dB of two RGB pictures of width x height
// pixels, pixels 3 bytes each (a) and 4 bytes each (b); 99 when equal.
double RgbPsnr(const unsigned char *rgb, const unsigned char *rgba, int width, int height);

#endif
