// axMp3Stream, one MP3 decoder over a file image, and its error codes.
#ifndef VORN3_SOUND_MP3STREAM_H
#define VORN3_SOUND_MP3STREAM_H

#include <cstdint>

struct mpg123_handle_struct;

// Error codes of the MP3 paths, shown by MP3ErrorName.
enum : int {
	MP3_ERROR_NONE = 0,
	MP3_ERROR_PARAM = -1,
	MP3_ERROR_MEMORY = -2,
	MP3_ERROR_IOERROR = -3,
	MP3_ERROR_USER = -4,
	MP3_ERROR_DECODE = -5,
};

// "PARAM", "MEMORY", "IOERROR", "USER", "DECODE", else "No Error".
const char *MP3ErrorName(int error);

// One MP3 decoder over a file image in memory, delivering interleaved 16-bit
// values; positions count values over all channels. Each stream owns its
// decoder handle: the codec state cannot be copied.
class axMp3Stream {
public:
	axMp3Stream() = default;
	~axMp3Stream() { Close(); }
	axMp3Stream(const axMp3Stream &) = delete;
	axMp3Stream &operator=(const axMp3Stream &) = delete;

	// MP3_ERROR_NONE, or why the image cannot be decoded. The image must
	// outlive the stream.
	int Open(const uint8_t *image, int length);
	void Close();
	bool IsOpen() const { return handle != nullptr; }

	// Values read into the buffer, 0 at the end of the data or on an error
	// (LastError tells which).
	int Read(int16_t *buffer, int values);
	// Moves to a position in values; false on failure.
	bool Seek(int value);
	// Values over all channels that decoding every frame on its own gives;
	// leaves the stream at its start.
	int64_t CountByFrames();

	int LastError() const { return lastError; }
	int Channels() const { return channels; }
	int SampleRate() const { return sampleRate; }

	// Read pieces of the data: its memory reader's position and length.
	const uint8_t *image = nullptr;
	int64_t length = 0;
	int64_t position = 0;

private:
	int Fail(int mpg123Error);

	mpg123_handle_struct *handle = nullptr;
	int lastError = MP3_ERROR_NONE;
	int channels = 0;
	int sampleRate = 0;
};

#endif
