// axRoqImage, a picture of the RoQ encoder.
#ifndef VORN3_TOOLS_ROQ_ROQIMAGE_H
#define VORN3_TOOLS_ROQ_ROQIMAGE_H

#include <cstdint>

// A picture of the RoQ encoder: RGBA pixels, four bytes each, rows one
// after another. The encoder's input pictures and the codec's two
// reconstructions are held in these. The pixels live in the renderer's
// static memory, as the image readers deliver them.
class axRoqImage {
public:
	axRoqImage() = default;
	~axRoqImage() { releasePixels(); }
	axRoqImage(const axRoqImage &) = delete;
	axRoqImage &operator=(const axRoqImage &other);

	// Reads a TGA picture; a name outside the game's folders, a missing
	// file or one the reader cannot decode ends the command.
	void load(const char *name);
	// A new zero-filled picture; the timestamp is kept.
	void allocate(int newWidth, int newHeight);
	void releasePixels();

	int bytesPerPixel() const { return 4; }
	int getWidth() const { return width; }
	int getHeight() const { return height; }
	int32_t getTimestamp() const { return timestamp; }
	uint8_t *bitmapData() const { return pixels; }
	// Every user takes the picture as RGB (A = 255).
	bool hasAlpha() const { return false; }

private:
	uint8_t *pixels = nullptr;
	int width = 0;
	int height = 0;
	int32_t timestamp = 0;
};

#endif
