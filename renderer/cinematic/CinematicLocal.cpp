// RoQ playback: the chunk reader, the frame timing and the vector-quantised
// frame decoder. Every size and offset taken from the file is checked before
// it is used; a stream that breaks them ends playback.
#include "renderer/cinematic/CinematicLocal.h"

#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Heap.h"
#include "renderer/backend/BackEnd.h"

// Plays a RoQ file on demand: a requested time becomes a frame number, and chunks are read and
// decoded until that frame is reached. Each read takes the body of the chunk whose header is
// already loaded plus the header after it, so one step's header sizes the next step's read. Coded
// frames alternate between the two halves of one buffer; an untouched block keeps what its half
// last held, while motion copies from the other half. The read buffer and codebooks are shared by
// all players, so R_StartCinematicDecoder must run before a file is opened.
static axCVar r_skipROQ("r_skipROQ", "0", CVAR_RENDERER | CVAR_INTEGER, "skip ROQ decoding");

namespace {

int Little16(const uint8_t *p) {
	return p[0] | (p[1] << 8);
}

} // namespace

axCinematicLocal::axCinematicLocal() {
	memset(motionOffsets, 0, sizeof(motionOffsets));
}

axCinematicLocal::~axCinematicLocal() {
	Close();
	Mem_Free(blockLists[0]);
	Mem_Free(blockLists[1]);
}

bool axCinematicLocal::InitFromFile(const char *name, bool loop) {
	Close();
	lengthMs = 100000;
	packetPending = false;
	// A bare name such as intro.roq becomes video/intro.roq; a name with either kind of slash is
	// used as given.
	if (strchr(name, '/') || strchr(name, '\\')) {
		fileName = name;
	} else {
		axStr::Format(fileName, "video/%s", name);
	}
	file = axLib::fileSystem->OpenFileRead(fileName.Text());
	if (!file) {
		fileName.Empty();
		return false;
	}
	fileLength = file->Length();
	looping = loop;
	width = 512;
	height = 512;
	pixelBytes = 4;
	startTime = 0;
	image = nullptr;

	uint8_t header[16];
	// The signature takes the first 8 bytes and the first chunk's header the next 8, so one read
	// covers both.
	const bool whole = file->Read(header, 16) == 16;
	if (!whole || Little16(header) != ROQ_SIGNATURE || !LoadHeader(header + 8)) {
		axLib::common->Printf("Couldn't play %s: %s\n", fileName.Text(),
			!whole ? "it is shorter than a RoQ header" : "its header is not a RoQ video's");
		axLib::fileSystem->CloseFile(file);
		file = nullptr;
		fileName.Empty();
		return false;
	}
	// A stored rate of 32 plays at 31.25 frames a second, which is exactly 32 ms a frame.
	frameRate = header[6] == 32 ? 31.25f : static_cast<float>(header[6]);
	bytesConsumed = 16 + roq_size;
	framesDecoded = -1;
	repeatsShown = 0;
	frameSinceRestart = false;
	// ImageForTime returns nothing for an idle player, so the status must be playing while the
	// first picture is decoded. Afterwards a player that does not loop waits idle until ResetTime.
	status = CIN_PLAYING;
	ImageForTime(0);
	status = looping ? CIN_PLAYING : CIN_IDLE;
	return true;
}

// Frees the frame buffer and closes the file whatever the status (an idle,
// never played player still holds its file).
void axCinematicLocal::Close() {
	if (frameBuffer) {
		Mem_Free(frameBuffer);
		frameBuffer = nullptr;
		frameBufferBytes = 0;
		image = nullptr;
	}
	status = CIN_IDLE;
	if (file) {
		axLib::fileSystem->CloseFile(file);
		file = nullptr;
	}
	fileName.Empty();
}

// Does not rewind by itself: ImageForTime does so when it finds fewer frames due than decoded, or
// when the start time is -1, in which case the clock starts at that request.
void axCinematicLocal::ResetTime() {
	status = CIN_PLAYING;
	startTime = backEnd.hasCurrentView ? static_cast<int>(backEnd.currentViewTime * 1000.0f) : -1;
}

// The argument doubles as the mean motion, one signed byte each: 0x02FF gives meanX 2 and meanY
// -1. Members are set only after the checks, so a refused header leaves the chunk in hand
// unchanged.
bool axCinematicLocal::LoadHeader(const uint8_t *header) {
	const int kind = Little16(header);
	const int size = header[2] | (header[3] << 8) | (header[4] << 16);
	if (size > ROQ_MAX_CHUNK || kind == ROQ_SIGNATURE) {
		return false;
	}
	roq_id = kind;
	roq_size = size;
	chunkArg = Little16(header + 6);
	meanX = static_cast<int8_t>(chunkArg >> 8);
	meanY = static_cast<int8_t>(chunkArg & 0xff);
	return true;
}

// Leaves image alone, so a looping movie can keep showing its last picture until a new one is
// decoded; callers that need a fresh picture clear it themselves.
void axCinematicLocal::Restart() {
	uint8_t header[16];
	if (!file || file->Seek(0, FS_FROM_START) != 0 || file->Read(header, 16) != 16 || !LoadHeader(header + 8)) {
		status = CIN_ENDED;
		return;
	}
	bytesConsumed = 16 + roq_size;
	framesDecoded = -1;
	repeatsShown = 0;
	frameSinceRestart = false;
	status = CIN_RESTARTED;
}

// At the end a looping file rewinds, unless its last pass showed no frame.
void axCinematicLocal::ReachedEnd() {
	if (looping && frameSinceRestart) {
		Restart();
	} else {
		status = CIN_ENDED;
	}
}

void axCinematicLocal::Step() {
	if (!file) {
		status = CIN_ENDED;
		return;
	}
	uint8_t *buffer = roqDecoder.readBuffer;
	// LoadHeader's size limit keeps this within the read buffer: at most 65536 + 8 bytes.
	const int wanted = roq_size + ROQ_CHUNK_HEADER;
	int got = file->Read(buffer, wanted);
	if (got < 0) {
		got = 0;
	}
	// The last chunk has no header after it; a cut file no whole body.
	memset(buffer + got, 0, ROQ_READ_BUFFER - got);
	// Only the body has to be whole. At the last chunk the missing header is normal, and
	// ProcessChunks ends the pass when it finds no room for another.
	if (bytesConsumed <= fileLength && got >= roq_size) {
		ProcessChunks();
	} else {
		ReachedEnd();
	}
}

// Ends even for a looping file without pictures, because ReachedEnd does not rewind after a pass
// that decoded no coded frame.
void axCinematicLocal::StepUntilFrame() {
	while (!image && status != CIN_ENDED) {
		Step();
	}
}

cinFrame_t axCinematicLocal::ImageForTime(int milliseconds) {
	cinFrame_t frame = {};
	if (r_skipROQ.GetInteger() != 0 || status == CIN_IDLE || status == CIN_ENDED) {
		return frame;
	}
	const int t = milliseconds < 0 ? 0 : milliseconds;
	// Without a picture or a start time, the clock starts at this request, so frame 0 is due.
	if (!image || startTime == -1) {
		if (startTime == -1) {
			Restart();
		}
		startTime = t;
		dueFrame = 0;
	} else {
		// At 30 frames a second, a request 510 ms after the start makes frame 15 due (15.3 cut
		// down).
		dueFrame = static_cast<int>((t - startTime) * (frameRate * 0.001f));
		if (dueFrame < 0) {
			dueFrame = 0;
		}
	}

	// Frames build on the ones before them, so going back means decoding from the start. This
	// request shows the first picture; later ones step forward to the frame due.
	if (dueFrame < framesDecoded) {
		Restart();
		image = nullptr;
		status = CIN_PLAYING;
		StepUntilFrame();
	} else if (!image) {
		StepUntilFrame();
	} else {
		// Skipped frames are decoded too, since the next ones copy from them: with 12 decoded and
		// 15 due, three are decoded and only the last is shown. A rewind or the end also stops the
		// loop.
		while (status == CIN_PLAYING && framesDecoded != dueFrame) {
			Step();
		}
	}

	// The new pass is timed from this request, not from the moment the last one ran out.
	if (status == CIN_RESTARTED) {
		status = CIN_PLAYING;
		while (!image && status == CIN_PLAYING) {
			Step();
		}
		startTime = t;
	}
	// A player that does not loop still returns its last picture here; from the next request on it
	// is idle and returns none.
	if (status == CIN_ENDED) {
		if (!looping) {
			status = CIN_IDLE;
		} else {
			Restart();
			image = nullptr;
			if (status == CIN_RESTARTED) {
				status = CIN_PLAYING;
			}
			StepUntilFrame();
			startTime = t;
		}
	}
	frame.width = width;
	frame.height = height;
	frame.pixels = image;
	frame.status = status;
	return frame;
}

// Handles the chunk in hand, then loads the header behind it for the next Step. The loop goes
// round again only for a chunk inside a packet.
void axCinematicLocal::ProcessChunks() {
	const uint8_t *buffer = roqDecoder.readBuffer;
	const uint8_t *body = buffer;
	for (;;) {
		switch (roq_id) {
		case ROQ_INFO:
			if (framesDecoded == -1 && !SetUpFrameBuffer(body, roq_size)) {
				status = CIN_ENDED;
			}
			if (framesDecoded != 1) {
				framesDecoded = 0;
			}
			break;
		case ROQ_CODEBOOK:
			if (!RoQ_ReadCodebook(body, roq_size, chunkArg)) {
				status = CIN_ENDED;
			}
			break;
		case ROQ_VQ_FRAME:
			if (!frameBuffer || framesDecoded < 0) {
				status = CIN_ENDED;
				break;
			}
			DecodeVQFrame(body, roq_size);
			// Must come before framesDecoded is raised, because that flips Parity to the other
			// half.
			image = frameBuffer + Parity() * halfOffset;
			// The first frame fills both halves, so the second one, decoded into the other half,
			// finds a picture under its unchanged blocks.
			if (framesDecoded == 0) {
				memcpy(frameBuffer + halfOffset, frameBuffer, halfOffset);
			}
			framesDecoded++;
			frameSinceRestart = true;
			break;
		case ROQ_JPEG_FRAME:
			// A JPEG that is not one of the movie's size seeds nothing.
			if (framesDecoded == 0 && frameBuffer &&
				RoQ_DecodeJPEG(body, roq_size, frameBuffer, movieWidth, movieHeight)) {
				// Both halves get the picture as a base for the coded frames that follow. image is
				// not set here, so StepUntilFrame reads on to a coded frame.
				memcpy(frameBuffer + halfOffset, frameBuffer, halfOffset);
				framesDecoded++;
			}
			break;
		case ROQ_HANG:
			// The picture shown stays for one more frame; the halves keep
			// their parts for the next coded frame.
			roq_size = 0;
			if (image && framesDecoded > 0) {
				framesDecoded++;
				repeatsShown++;
			}
			break;
		case ROQ_SOUND_MONO:
		case ROQ_SOUND_STEREO:
			break;
		case ROQ_PACKET:
			// With size 0 the next header examined is the one right behind the packet's own, that
			// of the inner chunk. The packet's size already counted those bytes in bytesConsumed,
			// so the inner chunk adds nothing to it.
			roq_size = 0;
			packetPending = chunkArg != 0;
			break;
		default:
			status = CIN_ENDED;
			break;
		}
		// In a file of 1000 bytes, a body ending at 1000 leaves no room for the 8 header bytes, so
		// the pass is over.
		if (bytesConsumed + ROQ_CHUNK_HEADER > fileLength) {
			ReachedEnd();
			return;
		}
		const uint8_t *next = body + roq_size;
		if (next + ROQ_CHUNK_HEADER > buffer + ROQ_READ_BUFFER) {
			status = CIN_ENDED;
			return;
		}
		if (!LoadHeader(next)) {
			axLib::common->DevPrintf("roq_size>65536||roq_id==0x1084\n");
			status = CIN_ENDED;
			if (looping && frameSinceRestart) {
				Restart();
			}
			return;
		}
		if (!packetPending || status == CIN_ENDED) {
			bytesConsumed += roq_size + ROQ_CHUNK_HEADER;
			return;
		}
		// A packet's inner chunk is decoded at once; it must lie in the bytes read.
		packetPending = false;
		body = next + ROQ_CHUNK_HEADER;
		if (body + roq_size > buffer + ROQ_READ_BUFFER) {
			status = CIN_ENDED;
			return;
		}
	}
}

bool axCinematicLocal::SetUpFrameBuffer(const uint8_t *body, int size) {
	if (size < 4) {
		return false;
	}
	const int w = Little16(body);
	const int h = Little16(body + 2);
	// Blocks are laid out in 16 x 16 macroblocks, so both sides must be multiples of 16. The side
	// limit also keeps the buffer size within an int: 2 x 2048 x 2048 x 4 is 33554432 bytes.
	if (w <= 0 || h <= 0 || (w & 15) || (h & 15) || w > ROQ_MAX_SIDE || h > ROQ_MAX_SIDE) {
		return false;
	}
	movieWidth = w;
	movieHeight = h;
	width = w;
	height = h;
	lineBytes = 4 * w;
	halfOffset = lineBytes * h;
	// A buffer of the same size is kept together with image, so the picture on show survives the
	// info chunk being read again after a rewind.
	if (frameBuffer && frameBufferBytes != 2 * halfOffset) {
		Mem_Free(frameBuffer);
		frameBuffer = nullptr;
		image = nullptr;
	}
	if (!frameBuffer) {
		frameBufferBytes = 2 * halfOffset;
		frameBuffer = static_cast<uint8_t *>(Mem_AllocZeroed(frameBufferBytes));
	}
	halfDelta[0] = halfOffset;
	halfDelta[1] = -halfOffset;

	// Five entries per 8 x 8 block, four blocks per macroblock, and the null.
	const int entries = (w / 16) * (h / 16) * 4 * 5 + 1;
	// The lists only grow. A 512 x 256 movie needs 32 x 16 x 20 + 1 = 10241 entries; a smaller one
	// leaves the tail unused behind its null.
	if (entries > blockListEntries) {
		Mem_Free(blockLists[0]);
		Mem_Free(blockLists[1]);
		blockLists[0] = static_cast<uint8_t **>(Mem_Alloc(entries * static_cast<int>(sizeof(uint8_t *))));
		blockLists[1] = static_cast<uint8_t **>(Mem_Alloc(entries * static_cast<int>(sizeof(uint8_t *))));
		blockListEntries = entries;
	}
	blockCount = 0;
	for (int y = 0; y < h; y += 16) {
		for (int x = 0; x < w; x += 16) {
			for (int block = 0; block < 4; block++) {
				// The order of the blocks must match the code stream, which carries no positions.
				// With 2048 bytes a line, block 3 of the first macroblock starts at 8 x 2048 + 32
				// = 16416.
				const int origin = (y + (block >> 1) * 8) * lineBytes + (x + (block & 1) * 8) * 4;
				int offsets[5] = {origin, origin, origin + 16, origin + 4 * lineBytes, origin + 4 * lineBytes + 16};
				for (int e = 0; e < 5; e++) {
					blockLists[0][blockCount] = frameBuffer + offsets[e];
					blockLists[1][blockCount] = frameBuffer + halfOffset + offsets[e];
					blockCount++;
				}
			}
		}
	}
	blockLists[0][blockCount] = nullptr;
	blockLists[1][blockCount] = nullptr;
	return true;
}

namespace {

// Reads the code stream of one frame: 2-bit codes from 16-bit words, most
// significant first, each word read when the previous one's 8 codes are used;
// the bytes a code needs follow in order. Reads past the chunk fail.
class axRoqCodeReader {
public:
	axRoqCodeReader(const uint8_t *bytes, int size) : bytes(bytes), size(size) {}

	bool Code(int &code) {
		// The next word is fetched only when a code is wanted: the bytes belonging to the previous
		// codes lie before it, and an early fetch would swallow them.
		if (codesLeft == 0) {
			if (position + 2 > size) {
				return false;
			}
			word = bytes[position] | (bytes[position + 1] << 8);
			position += 2;
			codesLeft = 8;
		}
		codesLeft--;
		// The word 0xE400 yields 3, 2, 1, 0 and then four more zeros.
		code = (word >> (codesLeft * 2)) & 3;
		return true;
	}

	bool Byte(int &value) {
		if (position >= size) {
			return false;
		}
		value = bytes[position++];
		return true;
	}

private:
	const uint8_t *bytes;
	int size;
	int position = 0;
	int word = 0;
	int codesLeft = 0;
};

void DrawCell(uint8_t *dest, int lineBytes, const uint32_t *cell, int side) {
	for (int row = 0; row < side; row++) {
		memcpy(dest + row * lineBytes, cell + row * side, side * 4);
	}
}

} // namespace

void axCinematicLocal::DecodeVQFrame(const uint8_t *body, int size) {
	const int parity = Parity();
	int pixelStep = 4;
	int lineStep = lineBytes;
	if (movieWidth == 4 * movieHeight) {
		pixelStep *= 2;
		lineStep *= 2;
	}
	// The low four bits move by lines, the high four by pixels. With zero means and single steps,
	// 0x88 copies from the same place in the other half, and 0x79 from one line up and one pixel
	// right.
	for (int b = 0; b < 256; b++) {
		motionOffsets[b] = halfDelta[parity] + (8 - meanY - (b & 15)) * lineStep + (8 - meanX - (b >> 4)) * pixelStep;
	}
	const uint8_t *bufferStart = frameBuffer;
	const uint8_t *bufferEnd = frameBuffer + frameBufferBytes;
	// A displaced copy whose source leaves the frame buffer is not made.
	auto motion = [&](uint8_t *dest, int side, int value) {
		const uint8_t *source = dest + motionOffsets[value];
		if (source < bufferStart || source + (side - 1) * lineBytes + side * 4 > bufferEnd) {
			return;
		}
		for (int row = 0; row < side; row++) {
			memmove(dest + row * lineBytes, source + row * lineBytes, side * 4);
		}
	};

	axRoqCodeReader stream(body, size);
	uint8_t *const *blocks = blockLists[parity];
	for (int i = 0; blocks[i]; i += 5) {
		int code;
		int value;
		// A stream that runs out leaves the remaining blocks as this half held them; the caller
		// still counts the frame.
		if (!stream.Code(code)) {
			return;
		}
		switch (code) {
		case 0:
			break;
		case 1:
			if (!stream.Byte(value)) {
				return;
			}
			motion(blocks[i], 8, value);
			break;
		case 2:
			if (!stream.Byte(value)) {
				return;
			}
			DrawCell(blocks[i], lineBytes, roqDecoder.codebook8 + value * 64, 8);
			break;
		default:
			// The quarters use the same codes at half the size, except that 3 splits a quarter
			// into four 2 x 2 cells, each with its own codebook byte.
			for (int q = 1; q <= 4; q++) {
				uint8_t *quarter = blocks[i + q];
				if (!stream.Code(code)) {
					return;
				}
				if (code == 0) {
					continue;
				}
				if (code == 3) {
					for (int k = 0; k < 4; k++) {
						if (!stream.Byte(value)) {
							return;
						}
						DrawCell(quarter + (k >> 1) * 2 * lineBytes + (k & 1) * 8, lineBytes,
							roqDecoder.codebook2 + value * 4, 2);
					}
					continue;
				}
				if (!stream.Byte(value)) {
					return;
				}
				if (code == 1) {
					motion(quarter, 4, value);
				} else {
					DrawCell(quarter, lineBytes, roqDecoder.codebook4 + value * 16, 4);
				}
			}
			break;
		}
	}
}
