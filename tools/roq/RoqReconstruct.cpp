// The reconstruction of a coded RoQ frame, drawn as a player draws it, so
// that the next frame is coded against what will be shown.
#include <cstring>

#include "framework/Common.h"
#include "lib/core/Lib.h"
#include "tools/roq/RoqCodec.h"
#include "tools/roq/RoqEncoder.h"
#include "tools/roq/RoqImage.h"

// Draws a size x size block of an entry, each entry pixel covering scale x
// scale pixels; sameAsBefore stays true while every component drawn
// already held the entry's value.
void axRoqCodec::drawEntry(uint8_t *dest, int lineBytes, const double *entry, int size, int scale,
	bool &sameAsBefore) const {
	const int side = size / scale;
	const int components = side == 4 ? dim4 / 16 : dim2 / 4;
	for (int y = 0; y < size; y++) {
		uint8_t *row = dest + y * lineBytes;
		for (int x = 0; x < size; x++) {
			const double *value = entry + ((y / scale) * side + x / scale) * components;
			uint8_t *pixel = row + x * 4;
			for (int c = 0; c < 3; c++) {
				sameAsBefore = sameAsBefore && pixel[c] == value[c];
				pixel[c] = static_cast<uint8_t>(value[c]);
			}
			pixel[3] = components == 4 ? static_cast<uint8_t>(value[3]) : 255;
		}
	}
}

void axRoqCodec::drawImage(roqQuadCel_t *cells) {
	std::memset(used2, 0, sizeof(used2));
	std::memset(used4, 0, sizeof(used4));
	if (!recon[0]) {
		for (axRoqImage *&image : recon) {
			image = new axRoqImage;
			image->allocate(width & ~15, height & ~15);
		}
	}
	axRoqImage *destination = recon[frameCount % 2];
	const axRoqImage *source = recon[(frameCount + 1) % 2];
	const int w = destination->getWidth();
	const int h = destination->getHeight();
	const int lineBytes = w * 4;
	uint8_t *dest = destination->bitmapData();
	const uint8_t *from = source->bitmapData();
	// The player doubles the motion offsets of a picture four times as wide
	// as high; "scaleable" streams are drawn as the file says, as players do.
	const int scale = (w == 4 * h) ? 2 : 1;

	for (int i = 0; i < numQuadCels; i++) {
		const roqQuadCel_t &cel = cells[i];
		if (cel.size == 0) {
			continue;
		}
		uint8_t *at = dest + cel.yat * lineBytes + cel.xat * 4;
		bool same = true;
		switch (cel.type) {
		case SPLIT:
		case MOT:
			break;
		case FCC: {
			const int sx = cel.xat - scale * ((cel.mot >> 8) - 128);
			const int sy = cel.yat - scale * ((cel.mot & 0xff) - 128);
			if (sx < 0 || sy < 0 || sx + cel.size > w || sy + cel.size > h) {
				break;
			}
			for (int row = 0; row < cel.size; row++) {
				std::memcpy(at + row * lineBytes, from + (sy + row) * lineBytes + sx * 4, static_cast<size_t>(cel.size) * 4);
			}
			break;
		}
		case CCC:
			for (int q = 0; q < 4; q++) {
				used2[cel.cb2Index[q]] = 1;
				drawEntry(at + (q >> 1) * 2 * lineBytes + (q & 1) * 8, lineBytes, codebook2[cel.cb2Index[q]], 2, 1, same);
			}
			break;
		case SLD:
			used4[cel.cb4Index] = 1;
			drawEntry(at, lineBytes, codebook4[cel.cb4Index], cel.size, 2, same);
			if (same && frameCount != 0) {
				axLib::common->Printf("drawImage: SLD just changed the same thing\n");
			}
			break;
		case PAT:
			used4[cel.cb4Index] = 1;
			drawEntry(at, lineBytes, codebook4[cel.cb4Index], cel.size, 1, same);
			if (same && frameCount != 0) {
				axLib::common->Printf("drawImage: PAT just changed the same thing\n");
			}
			break;
		default:
			axLib::common->Error("bad code!!\n");
		}
	}
	if (frameCount == 0) {
		std::memcpy(recon[1]->bitmapData(), recon[0]->bitmapData(), static_cast<size_t>(lineBytes) * h);
	}
	if (!roqEncoder->isQuiet()) {
		int count4 = 0;
		int count2 = 0;
		for (int e = 0; e < 256; e++) {
			count4 += used4[e];
			count2 += used2[e];
		}
		axLib::common->Printf("drawImage: used %d 4x4 and %d 2x2 VQ cels\n", count4, count2);
	}
}
