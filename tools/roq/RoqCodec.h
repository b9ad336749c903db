// axRoqCodec, the RoQ frame coder.
#ifndef VORN3_TOOLS_ROQ_ROQCODEC_H
#define VORN3_TOOLS_ROQ_ROQCODEC_H

#include <cstdint>

#include "tools/roq/RoqEntrySearch.h"
#include "tools/roq/RoqQuadCel.h"

class axRoqImage;

// Bytes of the codebook block: 256 2 x 2 entries (Y0 Y1 Y2 Y3 U V), then
// 256 4 x 4 entries (the numbers of their four 2 x 2 entries); the rest of
// the 4096 bytes stays zero.
constexpr int ROQ_CODEBOOK_BLOCK = 4096;
constexpr int ROQ_CODEBOOK_BYTES = 2560;
constexpr int ROQ_CODEBOOK4_OFFSET = 1536;

// The RoQ frame coder: covers a picture with a quadtree of cells, codes
// each by skipping, motion copy or the two codebooks it rebuilds per frame,
// holds the frame near its byte budget, hands the cells to the encoder's
// writer and redraws the frame as a player shows it.
class axRoqCodec {
public:
	axRoqCodec();
	~axRoqCodec() { resetCodec(); }
	axRoqCodec(const axRoqCodec &) = delete;
	axRoqCodec &operator=(const axRoqCodec &) = delete;

	// Codes the encoder's current image as the next frame.
	void sparseEncode();
	// Seeds both reconstructions with a picture (the frame loop does not).
	void setPreviousImage(const char *name, const axRoqImage *image);
	int getMotionMeanX() const { return motionMeanX; }
	int getMotionMeanY() const { return motionMeanY; }

	// The parts of a frame's coding, open to the encoder's tests: the
	// encoder's current image taken as the picture to code, the cell layout.
	void startFrame();
	void initImage();
	void segment();
	// At most 256 entries from count vectors of dim byte components; the
	// weights are changed.
	void VQ(int count, int dim, const uint8_t *vectors, float *weights, double **codebook, bool windowed);
	int nearestEntry(const uint8_t *vector, int dim, double *const *codebook) const;
	void getCelPixels(uint8_t *buffer, int size, int x, int y, const axRoqImage *image) const;
	float celRmse(const uint8_t *a, const uint8_t *b, int n) const;
	float rmse4x4(const uint8_t *a, const uint8_t *b) const;
	bool isUnchanged(const uint8_t *a, const uint8_t *b, int n) const;
	void motionSearch(const uint8_t *pixels, int size, int xat, int yat, roqQuadCel_t &cel);
	void evalSLD(const uint8_t *pixels, roqQuadCel_t &cel);
	void evalPAT(const uint8_t *pixels, roqQuadCel_t &cel);
	void evalCCC(const uint8_t *pixels, roqQuadCel_t &cel);
	void chooseCoding(roqQuadCel_t &cel) const;
	void splitCel(roqQuadCel_t *cells, int i);
	void drawImage(roqQuadCel_t *cells);

	// The block of the file's codebook from the 2 x 2 codebook before
	// quantisation and the 4 x 4 codebook; and both codebooks as a player
	// decodes that block.
	void quantiseCodebooks(uint8_t *block) const;
	void decodeCodebooks(const uint8_t *block);

	// The entries, open to change: the frame's searches over them are dropped.
	double **codebook2Entries() {
		dropSearches();
		return codebook2;
	}
	double **codebook4Entries() {
		dropSearches();
		return codebook4;
	}
	roqQuadCel_t *cells() const { return cels; }
	int numCells() const { return numQuadCels; }
	int frames() const { return frameCount; }
	int getSlop() const { return slop; }
	void setSlop(int value) { slop = value; }
	axRoqImage *reconstruction(int which) const { return recon[which]; }
	const uint8_t *usedEntries2() const { return used2; }
	const uint8_t *usedEntries4() const { return used4; }
	// The frame's byte budget by the stream's length and targets.
	int frameTarget() const;

private:
	void resetCodec();
	bool inRGBMode() const { return dim4 == 48; }
	// The cell's motion vector lies in the writer's nibble range.
	bool motionInRange(const roqQuadCel_t &cel) const;
	void reportCodings() const;
	// The cell coders' nearest entries: through the frame's searches once
	// segment has built them, else the plain search.
	int nearest2(const uint8_t *vector) const;
	int nearest4(const uint8_t *vector) const;
	void dropSearches() {
		search2.Drop();
		search4.Drop();
	}
	void drawEntry(uint8_t *dest, int lineBytes, const double *entry, int size, int scale, bool &sameAsBefore) const;

	const axRoqImage *currentImage = nullptr;
	axRoqImage *recon[2] = {nullptr, nullptr};
	int numQuadCels = 0;
	int frameCount = 0;
	int slop = 0;
	uint8_t noUnchangedMarking = 0;
	roqQuadCel_t *cels = nullptr;
	int motionMeanX = 0;
	int motionMeanY = 0;
	int width = 0;
	int height = 0;
	uint8_t used2[256] = {};
	uint8_t used4[256] = {};
	int dim2 = 12;
	int dim4 = 48;
	uint8_t *lutImage = nullptr;
	double **codebook2 = nullptr;
	double **codebook4 = nullptr;
	axRoqEntrySearch search2;
	axRoqEntrySearch search4;
};

#endif
