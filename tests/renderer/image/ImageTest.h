// ImageTest: loading pictures from the file system, and ImageMagick's files of them.
#ifndef VORN3_TESTS_RENDERER_IMAGE_IMAGETEST_H
#define VORN3_TESTS_RENDERER_IMAGE_IMAGETEST_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ImageFileWriter.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingCommon.h"

// A loaded picture; empty pixels when none came back.
struct axLoadedImage {
	int width = 0;
	int height = 0;
	int32_t timestamp = 0;
	std::vector<uint8_t> rgba;
};

// Loads through R_LoadImageFile from the file system in place.
axLoadedImage LoadImage(const char *name, bool makePowerOf2 = false);

// ImageMagick's RGBA of a file's bytes ("tga", "bmp", ...).
std::vector<uint8_t> ImageMagickRGBA(const std::string &bytes, const char *format);
// Files made by ImageMagick from a picture: the options go before the output
// name ("-quality 90 jpg:" style prefix in output).
std::string ImageMagickEncode(const axTestPicture &picture, const std::string &options, const std::string &output);

// Each test runs over an empty in-memory file system with recorded output,
// with the image settings registered as at start-up.
class ImageTest : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	axMemoryFileSystem files;
	axCommonRecording recording;
};

#endif
