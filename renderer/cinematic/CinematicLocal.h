// The RoQ video player and its decoder state.
#ifndef VORN3_RENDERER_CINEMATIC_CINEMATICLOCAL_H
#define VORN3_RENDERER_CINEMATIC_CINEMATICLOCAL_H

#include "lib/core/Str.h"
#include "renderer/cinematic/Cinematic.h"

class axFile;

// RoQ chunk kinds.
constexpr int ROQ_SIGNATURE = 0x1084;
constexpr int ROQ_INFO = 0x1001;
constexpr int ROQ_CODEBOOK = 0x1002;
constexpr int ROQ_VQ_FRAME = 0x1011;
constexpr int ROQ_JPEG_FRAME = 0x1012;
constexpr int ROQ_HANG = 0x1013;
constexpr int ROQ_SOUND_MONO = 0x1020;
constexpr int ROQ_SOUND_STEREO = 0x1021;
constexpr int ROQ_PACKET = 0x1030;

constexpr int ROQ_CHUNK_HEADER = 8;
// Largest chunk body; the read buffer holds one and the next header.
constexpr int ROQ_MAX_CHUNK = 65536;
// Largest movie side accepted (the frame buffer holds two frames).
constexpr int ROQ_MAX_SIDE = 2048;

// A RoQ video player. Frames are decoded in place into two alternating
// halves of one buffer; each vector-quantised frame changes only the blocks
// its code stream names.
class axCinematicLocal : public axCinematic {
public:
	axCinematicLocal();
	~axCinematicLocal() override;

	bool InitFromFile(const char *name, bool looping) override;
	int AnimationLength() override { return lengthMs; }
	cinFrame_t ImageForTime(int milliseconds) override;
	void Close() override;
	void ResetTime() override;

private:
	void Restart();
	// Loads the chunk header at the start of the read buffer's bytes given;
	// false when its size is above the largest chunk or it is a signature.
	bool LoadHeader(const uint8_t *header);
	// Reads the chunk in hand (and the next header) and processes it.
	void Step();
	void StepUntilFrame();
	void ReachedEnd();
	void ProcessChunks();
	bool SetUpFrameBuffer(const uint8_t *body, int size);
	void DecodeVQFrame(const uint8_t *body, int size);
	bool DecodeJPEGFrame(const uint8_t *body, int size);
	// The half of the frame buffer the next coded frame is decoded into:
	// repeated frames draw nothing and do not count.
	int Parity() const { return (framesDecoded - repeatsShown) & 1; }

	int motionOffsets[256];
	// Per 8 x 8 block of the frame, its address and its four 4 x 4 quarters'
	// (five entries), then null; one list per half of the frame buffer.
	uint8_t **blockLists[2] = {nullptr, nullptr};
	int blockListEntries = 0;
	axStr fileName;
	int width = 512;
	int height = 512;
	axFile *file = nullptr;
	cinStatus_t status = CIN_ENDED;
	int dueFrame = 0;
	// File offset of the end of the body of the chunk in hand.
	int bytesConsumed = 0;
	int fileLength = 0;
	int roq_size = 0;
	int blockCount = 0;
	int framesDecoded = -1;
	// Frames of RoQ_QUAD_REPEAT chunks among framesDecoded.
	int repeatsShown = 0;
	int lineBytes = 0;
	int roq_id = 0;
	int halfOffset = 0;
	uint8_t *image = nullptr;
	int pixelBytes = 4;
	int movieWidth = 0;
	int movieHeight = 0;
	int chunkArg = 0;
	int meanX = 0;
	int meanY = 0;
	int halfDelta[2] = {0, 0};
	int lengthMs = 100000;
	int startTime = -1;
	float frameRate = 30.0f;
	uint8_t *frameBuffer = nullptr;
	int frameBufferBytes = 0;
	bool looping = false;
	bool packetPending = false;
	// A vector-quantised frame was decoded since the last rewind: a looping
	// file without one would rewind for ever.
	bool frameSinceRestart = false;
};

// The shared decoder state (R_StartCinematicDecoder).
struct roqDecoder_t {
	// One chunk body and the next chunk's header.
	uint8_t *readBuffer;
	// 2 x 2, 4 x 4 and doubled (8 x 8) pictures of the codebook, pixels as
	// four bytes red, green, blue, 0.
	uint32_t *codebook2;
	uint32_t *codebook4;
	uint32_t *codebook8;
	int ubTable[256];
	int vrTable[256];
	int ugTable[256];
	int vgTable[256];
	int yTable[256];
};

extern roqDecoder_t roqDecoder;

constexpr int ROQ_READ_BUFFER = ROQ_MAX_CHUNK + ROQ_CHUNK_HEADER;

// Rebuilds the three codebooks from a codebook chunk; false when the body is
// shorter than its argument's vector counts need.
bool RoQ_ReadCodebook(const uint8_t *body, int size, int argument);
// One pixel (red, green, blue, 0 in memory) through the colour tables.
uint32_t RoQ_YUVToPixel(int y, int u, int v);

// Decodes a JPEG into width x height pixels (four bytes each), the first
// scanline at the bottom; false when it is no JPEG of that size.
bool RoQ_DecodeJPEG(const uint8_t *bytes, int length, uint8_t *pixels, int width, int height);

#endif
