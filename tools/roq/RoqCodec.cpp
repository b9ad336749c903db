// The RoQ frame coder: the cell layout of a picture, the frame's byte
// budget and the passes that decide, split and spend it.
#include "tools/roq/RoqCodec.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "lib/core/Lib.h"
#include "tools/roq/RoqEncoder.h"
#include "tools/roq/RoqImage.h"

namespace {

// One work-list entry: a cell and its error when the list was made.
struct roqWorkEntry_t {
	// The list is not sorted again once cells are split or recoded, so later passes still see the
	// error the cell had when it was listed.
	float rmse;
	int cel;
};

// Largest error first: the gaps 3h + 1 down to 1, each element moved
// forward while it is larger than the one a gap before it.
void SortByError(std::vector<roqWorkEntry_t> &list) {
	// Grows h past n through 1, 4, 13, 40. Since h is always 3g + 1, h / 3 gives the previous gap
	// g exactly: for n = 5, h stops at 13 and the gaps are 4, then 1. An h of 8 or less means the
	// gap of 1 has just run, and an empty list leaves at once.
	const int n = static_cast<int>(list.size());
	int h = 1;
	while (h <= n) {
		h = 3 * h + 1;
	}
	for (;;) {
		const int gap = h / 3;
		for (int p = gap; p < n && gap > 0; p++) {
			const roqWorkEntry_t moving = list[p];
			int q = p;
			while (q >= gap && moving.rmse > list[q - gap].rmse) {
				list[q] = list[q - gap];
				q -= gap;
			}
			list[q] = moving;
		}
		if (h <= 8) {
			break;
		}
		h = gap;
	}
}

} // namespace

// The codebooks are allocated once, zeroed, at their largest size (4 and 16 pixels of four
// components), so a change between RGB and alpha frames needs no new memory.
axRoqCodec::axRoqCodec() {
	axLib::common->Printf("init: initing.....\n");
	codebook2 = new double *[256];
	codebook4 = new double *[256];
	for (int e = 0; e < 256; e++) {
		codebook2[e] = new double[16]();
		codebook4[e] = new double[64]();
	}
}

// Each pointer is nulled after its delete, so a second call does no harm. The codebooks go too,
// and only the constructor allocates them.
void axRoqCodec::resetCodec() {
	axLib::common->Printf("codec: resetting\n");
	delete[] cels;
	cels = nullptr;
	numQuadCels = 0;
	delete[] lutImage;
	lutImage = nullptr;
	for (axRoqImage *&image : recon) {
		delete image;
		image = nullptr;
	}
	if (codebook2) {
		for (int e = 0; e < 256; e++) {
			delete[] codebook2[e];
			delete[] codebook4[e];
		}
		delete[] codebook2;
		delete[] codebook4;
		codebook2 = codebook4 = nullptr;
	}
}

// The old reconstructions are deleted before the copy, so image must not be one of them. Both
// buffers get the same picture, so either parity of frameCount reads it.
void axRoqCodec::setPreviousImage(const char *name, const axRoqImage *image) {
	for (axRoqImage *&previous : recon) {
		delete previous;
		previous = nullptr;
	}
	axLib::common->Printf("setPreviousImage:%s\n", name);
	recon[0] = new axRoqImage;
	recon[1] = new axRoqImage;
	frameCount = 1;
	*recon[0] = *image;
	*recon[1] = *image;
	width = recon[0]->getWidth();
	height = recon[0]->getHeight();
	axLib::common->Printf("setPreviousImage: %dx%d\n", width, height);
}

// Lays out 21 cells per 16 x 16 block in depth-first order: the block at slot 0, its 8 x 8 cells
// at 1, 6, 11 and 16, each followed by its four 4 x 4 cells. sparseEncode relies on the children
// of cell i being i + 1 to i + 4. Sizes are cut to multiples of 16, so a width of 40 gets cells
// for 32 pixels.
void axRoqCodec::initImage() {
	delete[] cels;
	numQuadCels = RoQ_NumQuadCels(width, height);
	cels = new roqQuadCel_t[numQuadCels]();
	const int w = width & ~15;
	const int h = height & ~15;
	int slot = 0;
	auto layOut = [this, &slot](int size, int x, int y) {
		roqQuadCel_t &cel = cels[slot++];
		cel.size = static_cast<uint8_t>(size);
		cel.xat = static_cast<uint16_t>(x);
		cel.yat = static_cast<uint16_t>(y);
		cel.rmse = ROQ_FRESH_RMSE;
	};
	for (int y = 0; y < h; y += 16) {
		for (int x = 0; x < w; x += 16) {
			layOut(16, x, y);
			for (int q = 0; q < 4; q++) {
				const int x8 = x + (q & 1) * 8;
				const int y8 = y + (q >> 1) * 8;
				layOut(8, x8, y8);
				for (int c = 0; c < 4; c++) {
					layOut(4, x8 + (c & 1) * 4, y8 + (c >> 1) * 4);
				}
			}
		}
	}

	if (!recon[0]) {
		return;
	}
	width = recon[0]->getWidth();
	height = recon[0]->getHeight();
	// This is the opposite buffer to the one sparseEncode measures MOT against: at frameCount 3
	// the luma comes from recon[0] and MOT uses recon[1].
	const int previous = (frameCount + 1) % 2;
	// Allocated once and then reused, which holds only while the picture size stays the same;
	// loadAndDisplayImage raises an error on a different size.
	if (!lutImage) {
		lutImage = new uint8_t[static_cast<size_t>(width) * height];
	}
	if (!roqEncoder->isQuiet()) {
		axLib::common->Printf("initImage: remaking lut image using buffer %d\n", previous);
	}
	const uint8_t *pixels = recon[previous]->bitmapData();
	for (int i = 0; i < width * height; i++, pixels += 4) {
		lutImage[i] = static_cast<uint8_t>(0.299 * pixels[0] + 0.587 * pixels[1] + 0.114 * pixels[2]);
	}
}

// A fiftieth of the slop is added to the base size, or taken away when slop is negative. With a
// normal size of 20000, no sound and a slop of 100000, a later frame gets 22000; with sound it
// gets 6000 + 2000 = 8000. There is no lower limit: a target of 2 or less just stops the spending
// passes at once.
int axRoqCodec::frameTarget() const {
	const int normal = roqEncoder->normalFrameSize();
	int target;
	if (roqEncoder->numberOfFrames() <= 2) {
		target = 57344 + slop / 50;
	} else {
		const int base = recon[0] ? normal : roqEncoder->firstFrameSize();
		if (roqEncoder->hasSound() && base > 6000) {
			target = (recon[0] ? 6000 : base) + slop / 50;
		} else {
			target = base + slop / 50;
		}
	}
	if (target > 64000) {
		target = 64000;
	}
	// In a two-frame stream with a normal size of 20000, this cuts the second frame from 57344 to
	// 40000.
	if (recon[0] && target > normal * 2) {
		target = normal * 2;
	}
	return target;
}

// The high byte of mot is x and the low byte y, each biased by 120. With zero means 0x7f80 gives 7
// and 8 and fits, while a byte of 0x77 gives -1 and does not.
bool axRoqCodec::motionInRange(const roqQuadCel_t &cel) const {
	const int hx = (cel.mot >> 8) - motionMeanX - 120;
	const int ly = (cel.mot & 0xff) - motionMeanY - 120;
	return hx >= 0 && hx <= 15 && ly >= 0 && ly <= 15;
}

void axRoqCodec::reportCodings() const {
	for (const int size : {8, 4}) {
		int counts[NUM_ROQ_CODINGS] = {};
		for (int i = 0; i < numQuadCels; i++) {
			if (cels[i].size == size && cels[i].type != SPLIT && cels[i].type >= 0 && cels[i].type < NUM_ROQ_CODINGS) {
				counts[cels[i].type]++;
			}
		}
		axLib::common->Printf("sparseEncode: for %02dx%02d CCC = %d, FCC = %d, MOT = %d, SLD = %d, PAT = %d\n", size, size,
			counts[CCC], counts[FCC], counts[MOT], counts[SLD], counts[PAT]);
	}
}

// Sets the vector lengths to pixels times components: 4 x 3 and 16 x 3, or 4 x 4 and 16 x 4 with
// alpha. The RGB values are set first because the last frame may have left the alpha ones, and
// inRGBMode goes by dim4.
void axRoqCodec::startFrame() {
	currentImage = roqEncoder->currentImage();
	width = currentImage->getWidth();
	height = currentImage->getHeight();
	dim2 = 12;
	dim4 = 48;
	if (currentImage->hasAlpha() && !roqEncoder->noAlpha()) {
		dim2 = 16;
		dim4 = 64;
	}
}

// Codes the 8 x 8 cells once, lets segment make the codebooks, codes the cells again with them,
// then splits cells until the byte target is met. startFrame must come first because initImage
// sizes the cells from its width and height.
void axRoqCodec::sparseEncode() {
	startFrame();
	uint8_t pixels[1024];
	uint8_t previous[1024];
	const bool first = recon[0] == nullptr;
	if (first) {
		axLib::common->Printf("sparseEncode: sparsely encoding a %d,%d image\n", width, height);
	}
	initImage();
	const int target = frameTarget();
	const bool quiet = roqEncoder->isQuiet();

	for (int i = 0; i < numQuadCels; i++) {
		roqQuadCel_t &cel = cels[i];
		for (float &error : cel.snr) {
			error = ROQ_UNTRIED;
		}
		cel.unchanged = 0;
		// Only 8 x 8 cells are coded here. Size 0 keeps a 4 x 4 cell out of the work list and the
		// bit count while its parent is whole.
		if (cel.size != 8) {
			cel.type = SPLIT;
			if (cel.size == 16) {
				cel.rmse = 0.0f;
			} else if (cel.size == 4) {
				cel.size = 0;
			}
			continue;
		}
		if (recon[0]) {
			getCelPixels(pixels, 8, cel.xat, cel.yat, currentImage);
			getCelPixels(previous, 8, cel.xat, cel.yat, recon[frameCount % 2]);
			cel.snr[MOT] = celRmse(pixels, previous, 8);
			if (inRGBMode() && isUnchanged(pixels, previous, 8)) {
				cel.unchanged = 1;
			} else {
				motionSearch(pixels, 8, cel.xat, cel.yat, cel);
			}
		}
		chooseCoding(cel);
	}
	auto reportQuad0 = [&] {
		if (!quiet) {
			axLib::common->Printf("sparseEncode: rmse of quad0 is %f, size is %d (meant to be %d)\n",
				static_cast<double>(RoQ_AverageError(cels, numQuadCels)), RoQ_EstimatedSize(cels, numQuadCels), target);
		}
	};
	reportQuad0();

	// segment picks its training blocks by the rmse the first pass left in the cells, so it must
	// run after that pass and before the recoding below.
	segment();
	motionMeanX = 0;
	motionMeanY = 0;
	axLib::common->Printf("sparseEncode: dx/dy mean is %d,%d\n", motionMeanX, motionMeanY);
	noUnchangedMarking = 0;

	int outsideLimits = 0;
	for (int i = 0; i < numQuadCels; i++) {
		roqQuadCel_t &cel = cels[i];
		// A cell that copying already reproduces exactly cannot be improved, so it keeps its first
		// coding.
		if (cel.size != 8 || cel.unchanged || !(cel.snr[MOT] > 0.0f)) {
			continue;
		}
		getCelPixels(pixels, 8, cel.xat, cel.yat, currentImage);
		evalSLD(pixels, cel);
		if (recon[0] && !motionInRange(cel)) {
			cel.snr[FCC] = ROQ_UNTRIED;
			outsideLimits++;
			motionSearch(pixels, 8, cel.xat, cel.yat, cel);
			if (!motionInRange(cel) && cel.snr[FCC] != ROQ_UNTRIED && cel.type == FCC) {
				axLib::common->Printf("sparseEncode: something is wrong here, dx/dy is %d,%d after being clamped\n",
					(cel.mot >> 8) - motionMeanX - 120, (cel.mot & 0xff) - motionMeanY - 120);
				axLib::common->Printf("xat:    %d\n", cel.xat);
				axLib::common->Printf("yat:    %d\n", cel.yat);
				axLib::common->Printf("size    %d\n", cel.size);
				axLib::common->Printf("type:   %d\n", cel.type);
				axLib::common->Printf("mot:    %04x\n", cel.mot);
				axLib::common->Printf("motsnr: %0f\n", static_cast<double>(cel.snr[FCC]));
				axLib::common->Printf("rmse:   %0f\n", static_cast<double>(cel.rmse));
				axLib::common->Error("need to go away now\n");
			}
		}
		chooseCoding(cel);
	}
	reportQuad0();
	if (!quiet) {
		axLib::common->Printf("sparseEncode: %d outside fcc limits\n", outsideLimits);
	}

	// Spend the budget on the worst cells first. The work list holds the
	// 8 x 8 cells (nothing is split yet); the size is kept as a bit count
	// that each step updates over the cell and its four children.
	std::vector<roqWorkEntry_t> list;
	for (int i = 0; i < numQuadCels; i++) {
		if (cels[i].size != 0 && cels[i].type != SPLIT) {
			list.push_back({cels[i].rmse, i});
		}
	}
	SortByError(list);
	auto groupBits = [this](int first, int last) {
		int sum = 0;
		for (int c = first; c <= last && c < numQuadCels; c++) {
			if (cels[c].size >= 1 && cels[c].size <= 15) {
				sum += RoQ_CodingBits(cels[c].type);
			}
		}
		return sum;
	};
	int bits = groupBits(0, numQuadCels - 1);
	// Whole bytes plus two: 83 bits give 10 + 2 = 12.
	auto estimate = [&bits] { return (bits >> 3) + 2; };
	// Runs a change of the cell and its children with the size kept current.
	auto change = [&](int i, auto &&work) {
		// The old cost must be taken off before the work changes types and sizes. The work may
		// touch only cells i to i + 4, or the running total drifts from the cells.
		bits -= groupBits(i, i + 4);
		work();
		bits += groupBits(i, i + 4);
	};

	// Stops at the first unchanged cell instead of passing over it, so changed cells listed after
	// it wait for the last pass.
	for (const roqWorkEntry_t &entry : list) {
		if (estimate() >= target || !(entry.rmse > 0.0f) || cels[entry.cel].unchanged) {
			break;
		}
		change(entry.cel, [&] { splitCel(cels, entry.cel); });
	}
	// Spends what is left on recoding unchanged cells, and ends once one comes out with an rmse of
	// 3 or less.
	for (const roqWorkEntry_t &entry : list) {
		if (estimate() >= target) {
			break;
		}
		roqQuadCel_t &cel = cels[entry.cel];
		if (!cel.unchanged) {
			continue;
		}
		change(entry.cel, [&] {
			noUnchangedMarking = 0;
			cel.unchanged = 0;
			getCelPixels(pixels, 8, cel.xat, cel.yat, currentImage);
			evalSLD(pixels, cel);
			if (recon[0]) {
				motionSearch(pixels, 8, cel.xat, cel.yat, cel);
			}
			chooseCoding(cel);
		});
		if (cel.rmse <= 3.0f) {
			break;
		}
	}
	// Starts again from the top of the list, so splitCel must accept a cell that the first pass
	// has already split.
	for (const roqWorkEntry_t &entry : list) {
		if (estimate() >= target || !(entry.rmse > 0.0f)) {
			break;
		}
		noUnchangedMarking = 1;
		change(entry.cel, [&] { splitCel(cels, entry.cel); });
	}

	const int estimatedSize = estimate();
	const float averageError = RoQ_AverageError(cels, numQuadCels);
	axLib::common->Printf("sparseEncode: rmse of frame %d is %f, size is %d\n", frameCount,
		static_cast<double>(averageError), estimatedSize);
	// Measured against the nominal size, not the target: 20000 - 18500 adds 1500 to slop, which
	// raises the next target by 30 bytes. A frame over its nominal size lowers it.
	slop += (recon[0] ? roqEncoder->normalFrameSize() : roqEncoder->firstFrameSize()) - estimatedSize;

	if (!quiet) {
		reportCodings();
		int active = 0;
		for (int i = 0; i < numQuadCels; i++) {
			active += (cels[i].size == 8 || cels[i].size == 4) && cels[i].type != SPLIT;
		}
		axLib::common->Printf(
			"sparseEncode: average RMSE = %f, numActiveQuadCels = %d, estSize = %d, slop = %d \n",
			static_cast<double>(averageError), active, estimatedSize, slop);
	}

	roqEncoder->writeFrame(cels);
	drawImage(cels);
	// Advanced last, as its parity picks the buffers: until here the whole frame has to see one
	// value.
	frameCount++;
}
