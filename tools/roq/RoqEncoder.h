// axRoqEncoder, one RoQ stream, and the "roq" command.
#ifndef VORN3_TOOLS_ROQ_ROQENCODER_H
#define VORN3_TOOLS_ROQ_ROQENCODER_H

#include <cstdint>

#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"
#include "tools/roq/RoqCodec.h"
#include "tools/roq/RoqImage.h"
#include "tools/roq/RoqParams.h"

class axFile;

// RoQ chunk kinds the encoder writes.
constexpr int RoQ_FILE_HEADER = 0x1084;
constexpr int RoQ_INFO = 0x1001;
constexpr int RoQ_QUAD_CODEBOOK = 0x1002;
constexpr int RoQ_QUAD_VQ = 0x1011;
constexpr int RoQ_QUAD_REPEAT = 0x1013;

// One RoQ stream: the parameters, the codec, the current input picture and
// the output file with its chunk writers. The codec reaches it through
// roqEncoder.
class axRoqEncoder {
public:
	axRoqEncoder() = default;
	~axRoqEncoder();
	axRoqEncoder(const axRoqEncoder &) = delete;
	axRoqEncoder &operator=(const axRoqEncoder &) = delete;

	// The frame loop over a parameter file.
	void encodeStream(const char *paramFile);
	void loadAndDisplayImage(const char *name);

	// The writer.
	void initRoQFile(const char *name);
	void initRoQPatterns();
	void writeCodeBook(const uint8_t *table, int size, int argument);
	void writeFrame(const roqQuadCel_t *cels);
	void writeRepeatFrame();
	void copyCodebook(const uint8_t *block);
	void closeRoQFile();

	// What the codec asks.
	bool isQuiet() const { return quietMode; }
	bool isLastFrame() const { return lastFrame; }
	axRoqImage *currentImage() const { return image; }
	int numberOfFrames() const { return numFrames; }
	const char *currentFilename() const { return currentFile.Text(); }
	bool isScaleable() const { return params && params->IsScaleable(); }
	bool noAlpha() const { return params && params->NoAlpha(); }
	bool hasSound() const { return params && params->HasSound(); }
	int firstFrameSize() const { return params ? params->FirstFrameSize() : 57344; }
	int normalFrameSize() const { return params ? params->NormalFrameSize() : 20000; }
	void markQuadx(int, int, int, int) {}

	// The parts encodeStream sets up, handed in by a test; the encoder owns
	// them from then on (null releases what it held).
	void setStream(axRoqCodec *newCodec, axRoqParams *newParams, axRoqImage *newImage, int frames);
	axRoqCodec *getCodec() const { return codec; }
	const uint8_t *codebookCopy() const { return codes; }

private:
	void closeFile();
	void writeBytes(const uint8_t *bytes, int count);
	void writeChunkHeader(int kind, uint32_t size, int argument);

	axRoqCodec *codec = nullptr;
	axRoqParams *params = nullptr;
	axFile *file = nullptr;
	axRoqImage *image = nullptr;
	int numQuadCels = 0;
	bool quietMode = false;
	bool lastFrame = false;
	axStr roqOutfile;
	axStr currentFile;
	int numFrames = 0;
	uint8_t codes[ROQ_CODEBOOK_BLOCK] = {};
	bool dataStuff = false;
};

// The encoder of the running "roq" command; the next command's replaces it.
extern axRoqEncoder *roqEncoder;

// The "roq" console command: encodes the RoQ video a parameter file describes.
void RoQFileEncode_f(const axCmdArgs &args);
// Releases the last command's encoder (at shutdown).
void RoQ_Shutdown();

#endif
