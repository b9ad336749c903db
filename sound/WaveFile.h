// axWaveFile, one sound file opened for the sample cache.
#ifndef VORN3_SOUND_WAVEFILE_H
#define VORN3_SOUND_WAVEFILE_H

#include <cstdint>

#include "sound/OggStream.h"

class axFile;
class axMp3Stream;

// Format tags of a sound: what the sample cache keeps and how it plays it.
enum : uint16_t {
	WAVE_FORMAT_TAG_DEFAULT = 0,
	WAVE_FORMAT_TAG_PCM = 1,
	WAVE_FORMAT_TAG_OGG = 2,
	WAVE_FORMAT_TAG_MP3 = 3,
};

// The format of an opened sound, as its "fmt " chunk gives it.
struct waveFormat_t {
	uint16_t formatTag;
	uint16_t channels;
	uint32_t samplesPerSec;
	uint32_t avgBytesPerSec;
	uint16_t blockAlign;
	uint16_t bitsPerSample;
	uint16_t extraSize;
};

// One sound file opened for the sample cache: the Ogg Vorbis, wave or MP3
// file that exists for a name, its format, sample count and data.
class axWaveFile {
public:
	axWaveFile() = default;
	~axWaveFile() { Close(); }
	axWaveFile(const axWaveFile &) = delete;
	axWaveFile &operator=(const axWaveFile &) = delete;

	// 0 on success, -1 on failure (nothing is printed).
	int Open(const char *fileName, waveFormat_t *format = nullptr);
	// Reads a wave from a file the caller opened and keeps.
	int OpenFile(axFile *waveFile, waveFormat_t *format = nullptr);
	// Bytes read, -1 without an open file or buffer; PCM comes out in the
	// machine's byte order.
	int Read(void *buffer, int bytes, int *bytesRead = nullptr);
	// Moves to a byte offset from the start of the data; -1 without a file.
	// A compressed stream has no byte offsets: seeking one is a fatal error.
	int Seek(int offset);
	int Close();

	// The compressed kinds: with s_realTimeDecoding set, the format tag says
	// Ogg Vorbis or MP3 and Read gives the file's own bytes for the sample
	// decoders; otherwise they are read as 16-bit PCM. The self-contained
	// build has no codecs: they never open.
	int OpenOGG(const char *fileName, waveFormat_t *format);
	int ReadOGG(void *buffer, int bytes, int *bytesRead = nullptr);
	int CloseOGG();
	int OpenMP3(const char *fileName, waveFormat_t *format);
	int ReadMP3(void *buffer, int bytes, int *bytesRead = nullptr);
	int CloseMP3();

	// Number of 16-bit values in the data, the data's size in bytes.
	uint32_t GetSampleCount() const { return sampleCount; }
	uint32_t GetDataSize() const { return dataSize; }
	int32_t GetTimestamp() const { return timestamp; }

private:
	int ReadWave(waveFormat_t *format);
	bool ReadRiffHeader();
	bool FindData();
	// Reads chunk headers, skipping the bodies of others, until one with the identifier.
	bool FindChunk(uint32_t id, uint32_t &size);
	void CloseOwnFile();
	bool OpenAfresh(const char *fileName);
	bool ReopenForDecoders(const char *fileName, uint16_t formatTag);

	waveFormat_t format = {};
	axFile *file = nullptr;
	// Opened here through the file system, and closed there again.
	bool ownsFile = false;
	uint32_t sampleCount = 0;
	uint32_t dataSize = 0;
	int32_t dataStart = 0;
	int32_t timestamp = 0;

	axOggStream ogg;
	uint8_t *oggImage = nullptr;
	bool isOgg = false;
	axMp3Stream *mp3Stream = nullptr;
	uint8_t *mp3Image = nullptr;
	bool isMp3 = false;
};

#endif
