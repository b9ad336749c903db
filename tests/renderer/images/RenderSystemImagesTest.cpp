/*
 * Uploads raw RGBA pixels by image name and reads them back from the recorded texture, including
 * repeated uploads that change the image's size and type. A name without an image is refused and
 * makes none.
 */
#include <cstdint>
#include <vector>

#include "renderer/GLDefs.h"
#include "renderer/RenderSystem.h"
#include "tests/renderer/images/ImageManagerTest.h"

namespace {

using RenderSystemImagesTest = ImageManagerTest;

TEST_F(RenderSystemImagesTest, UploadsGoIntoNamedImagesOnly) {
	axImage *image = imageManager->AllocImage("_uploaded");
	const struct {
		int width;
		int height;
		int type;
	} cases[] = {{4, 2, TT_2D}, {4, 2, TT_2D}, {2, 12, TT_CUBIC}, {3, 5, TT_2D}};
	for (const auto &c : cases) {
		std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * c.height * 4);
		for (size_t i = 0; i < rgba.size(); i++) {
			rgba[i] = static_cast<uint8_t>(i * 7 + c.width);
		}
		EXPECT_TRUE(renderSystem->UploadImage("_uploaded", rgba.data(), c.width, c.height));
		EXPECT_EQ(c.type, image->type);
		// A picture six times as high as wide is taken as a cube map: 2 x 12 becomes six faces of
		// 2 x 2, and the last 16 bytes are face 5. The 3 x 5 picture keeps its odd size.
		const int faceHeight = c.type == TT_CUBIC ? c.height / 6 : c.height;
		EXPECT_EQ(c.width, image->uploadWidth);
		EXPECT_EQ(faceHeight, image->uploadHeight);
		const size_t faceBytes = static_cast<size_t>(c.width) * faceHeight * 4;
		const std::vector<uint8_t> last(rgba.end() - faceBytes, rgba.end());
		EXPECT_EQ(last, Pixels(image, 0, c.type == TT_CUBIC ? 5 : -1)) << c.width << "x" << c.height;
	}
	const uint8_t pixel[4] = {};
	EXPECT_FALSE(renderSystem->UploadImage("_nowhere", pixel, 1, 1));
	EXPECT_EQ(nullptr, imageManager->FindImage("_nowhere"));
}

} // namespace
