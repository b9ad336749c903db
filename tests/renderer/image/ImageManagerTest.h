// ImageManagerTest: the image tests over a GL that only records, every image setting registered.
#ifndef VORN3_TESTS_RENDERER_IMAGE_IMAGEMANAGERTEST_H
#define VORN3_TESTS_RENDERER_IMAGE_IMAGEMANAGERTEST_H

#include <cstdint>
#include <vector>

#include "renderer/image/ImageManager.h"
#include "renderer/image/TextureUpload.h"
#include "tests/renderer/image/ImageTest.h"

// The image tests over a GL that only records (textureRecorder), with every
// image setting registered at its default; the manager is emptied after each
// test. Tests that want the built-in images call Startup themselves.
class ImageManagerTest : public ImageTest {
protected:
	void SetUp() override;
	void TearDown() override;

	// The recorded texture of an image; fails the test when there is none.
	const axTextureRecorder::texture_t &Texture(const axImage *image);
	// The pixels of one level of a 2-D image, or of one face of a cube map.
	const std::vector<uint8_t> &Pixels(const axImage *image, int level = 0, int face = -1);
	// RGBA of one texel of level 0.
	std::vector<int> Texel(const axImage *image, int x, int y, int face = -1);
	// An image loaded by hand: allocated, sized and marked as having a texture.
	axImage *LoadedImage(const char *name, int width, int height, textureFormat_t internalFormat);
};

#endif
