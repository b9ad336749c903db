// axWaveFile's wave path: the RIFF header, its chunks, the data, reads and
// seeks.
#include "sound/WaveFile.h"

#include <cstring>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Str.h"
#include "lib/core/Swap.h"

namespace {

// Opens a sound by name and, for a wave, walks its RIFF chunks to the sample bytes. Open chooses
// between the codec paths and ReadWave, which needs ReadRiffHeader to run before FindData, because
// the frame size comes from the format and the chunk search only moves forward. A successful open
// leaves the file at the first data byte, so Read can follow at once. Read and Seek choose their
// path by which decoder stream is set, falling back to the plain file.
constexpr uint32_t FourCC(const char *id) {
	return static_cast<uint32_t>(static_cast<uint8_t>(id[0])) | static_cast<uint32_t>(static_cast<uint8_t>(id[1])) << 8 |
		static_cast<uint32_t>(static_cast<uint8_t>(id[2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(id[3])) << 24;
}

uint32_t LittleWord(const uint8_t *p) {
	return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
		static_cast<uint32_t>(p[3]) << 24;
}

uint16_t LittleHalf(const uint8_t *p) {
	return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Any result but -1 counts as present, zero included.
bool Exists(const axStr &name) {
	return axLib::fileSystem->ReadFile(name.Text(), nullptr) != -1;
}

}  // namespace

int axWaveFile::Open(const char *fileName, waveFormat_t *formatOut) {
	Close();
	if (!fileName || !fileName[0]) {
		return -1;
	}
	axStr name = fileName;
	name.SetFileExtension(".ogg");
	// An Ogg file wins over a wave, and a wave over an MP3: asked for "door.wav", this opens
	// door.ogg if it exists, and door.mp3 only when neither of the others does. With none chosen,
	// the caller's name is opened as given.
	if (Exists(name)) {
		return OpenOGG(name.Text(), formatOut);
	}
	name.SetFileExtension(".wav");
	if (!Exists(name)) {
		name.SetFileExtension(".mp3");
		if (Exists(name)) {
			return OpenMP3(name.Text(), formatOut);
		}
	}

	file = axLib::fileSystem->OpenFileRead(fileName);
	if (!file) {
		return -1;
	}
	ownsFile = true;
	return ReadWave(formatOut);
}

int axWaveFile::OpenFile(axFile *waveFile, waveFormat_t *formatOut) {
	Close();
	file = waveFile;
	// Every failure in ReadWave calls Close, which then drops the pointer but leaves the caller's
	// file open.
	ownsFile = false;
	return file ? ReadWave(formatOut) : -1;
}

int axWaveFile::ReadWave(waveFormat_t *formatOut) {
	if (file->Length() <= 0 || !ReadRiffHeader()) {
		Close();
		return -1;
	}
	timestamp = file->Timestamp();
	if (!FindData()) {
		Close();
		return -1;
	}
	// Counts values over all channels: 1000 stereo frames of 16 bits are 4000 bytes and 2000
	// values.
	sampleCount = dataSize / 2;
	if (formatOut) {
		*formatOut = format;
	}
	return 0;
}

// Searches from the current position and on success leaves the file at the chunk's first body
// byte, with its unpadded length in size.
bool axWaveFile::FindChunk(uint32_t id, uint32_t &size) {
	uint8_t header[8];
	while (file->Read(header, 8) == 8) {
		size = LittleWord(header + 4);
		if (LittleWord(header) == id) {
			return true;
		}
		// Bodies are padded to an even length; one running past the end
		// leaves nothing after it to find.
		const int64_t next = static_cast<int64_t>(file->Tell()) + size + (size & 1);
		// With the body at 44 and a size of 5, the next header is at 44 + 5 + 1 = 50. The sum is
		// 64-bit so that a huge size cannot wrap around and pass this test.
		if (next > file->Length() || file->Seek(static_cast<long>(next), FS_FROM_START) != 0) {
			return false;
		}
	}
	return false;
}

bool axWaveFile::ReadRiffHeader() {
	format = {};
	uint8_t riff[12];
	if (file->Read(riff, 12) != 12 || LittleWord(riff) != FourCC("RIFF") || LittleWord(riff + 8) != FourCC("WAVE")) {
		return false;
	}
	uint32_t size = 0;
	if (!FindChunk(FourCC("fmt "), size) || size < 16) {
		return false;
	}
	uint8_t fmt[16];
	if (file->Read(fmt, 16) != 16) {
		return false;
	}
	format.formatTag = LittleHalf(fmt);
	format.channels = LittleHalf(fmt + 2);
	format.samplesPerSec = LittleWord(fmt + 4);
	format.avgBytesPerSec = LittleWord(fmt + 8);
	format.blockAlign = LittleHalf(fmt + 12);
	format.bitsPerSample = LittleHalf(fmt + 14);
	format.extraSize = 0;
	// FindData divides by a frame size made from the channel count, so zero channels must stop
	// here.
	if (format.formatTag != WAVE_FORMAT_TAG_PCM || format.channels == 0) {
		return false;
	}
	// Step over the rest of the chunk (an 18-byte "fmt " carries an extra size).
	const int64_t next = static_cast<int64_t>(file->Tell()) + (size - 16) + (size & 1);
	return next <= file->Length() && file->Seek(static_cast<long>(next), FS_FROM_START) == 0;
}

// The data chunk's size is taken as far as the file holds it, in whole
// frames, so a truncated file plays what it has.
bool axWaveFile::FindData() {
	uint32_t size = 0;
	if (!FindChunk(FourCC("data"), size) || size == 0xFFFFFFFFu) {
		return false;
	}
	dataStart = file->Tell();
	const uint32_t held = static_cast<uint32_t>(file->Length() - dataStart);
	if (size > held) {
		size = held;
	}
	// Rounds up to whole bytes: 12 bits take (12 + 7) / 8 = 2. Anything up to 8 bits, zero
	// included, takes 1, which keeps the frame size above zero.
	const uint32_t bytesPerValue = format.bitsPerSample > 8 ? (format.bitsPerSample + 7u) / 8u : 1u;
	const uint32_t frame = bytesPerValue * format.channels;
	// For 16-bit stereo the frame is 4 bytes, so 1003 bytes become 1000.
	dataSize = size - size % frame;
	return true;
}

int axWaveFile::Read(void *buffer, int bytes, int *bytesRead) {
	if (ogg.stream) {
		return ReadOGG(buffer, bytes, bytesRead);
	}
	if (mp3Stream) {
		return ReadMP3(buffer, bytes, bytesRead);
	}
	if (!file || !buffer || bytes < 0) {
		return -1;
	}
	// Nothing here stops at the end of the data chunk; the caller has to keep within GetDataSize.
	const int got = file->Read(buffer, bytes);
	// Compressed files kept for the decoders are bytes, not values.
	if (SwapIsBigEndian() && format.formatTag == WAVE_FORMAT_TAG_PCM) {
		int16_t *values = static_cast<int16_t *>(buffer);
		for (int i = 0; i < got / 2; i++) {
			values[i] = SwapLittleShort(values[i]);
		}
	}
	if (bytesRead) {
		*bytesRead = got;
	}
	return got;
}

int axWaveFile::Seek(int offset) {
	if (ogg.stream) {
		axLib::common->FatalError("axWaveFile::Seek: cannot seek on an OGG file\n");
	}
	if (mp3Stream) {
		axLib::common->FatalError("axWaveFile::Seek: cannot seek on an MP3 file\n");
	}
	if (!file) {
		return -1;
	}
	if (file->Tell() != dataStart + offset) {
		file->Seek(dataStart + offset, FS_FROM_START);
	}
	return 0;
}

int axWaveFile::Close() {
	if (ogg.stream) {
		CloseOGG();
	}
	if (mp3Stream) {
		CloseMP3();
	}
	isOgg = false;
	isMp3 = false;
	// CloseOGG and CloseMP3 have already closed their file and cleared the pointer, so this acts
	// on a wave or on a compressed file reopened for the decoders.
	CloseOwnFile();
	return 0;
}

void axWaveFile::CloseOwnFile() {
	if (file && ownsFile) {
		axLib::fileSystem->CloseFile(file);
	}
	file = nullptr;
	ownsFile = false;
}
