// Decodes arbitrary bytes as an Ogg Vorbis or MP3 file image (FUZZ_KIND
// "Ogg" or "Mp3"), the way the sample cache and the streaming decoders use
// the streams: open, read every value, seek to the middle, read on. Reads
// must stay inside their buffers, and the decoder's own allocations inside
// its arena. The decoder itself is the installed library, as in the game.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "sound/Mp3Stream.h"
#include "sound/OggStream.h"

namespace {

// No stream the mixer takes has more values than this; past it the input is
// a forged length and decoding it whole only costs time.
constexpr int MAX_VALUES = 1 << 22;

void DecodeOgg(const uint8_t *data, size_t size) {
	axOggStream ogg;
	if (!ogg.Open(data, static_cast<int>(size))) {
		return;
	}
	const stb_vorbis_info info = stb_vorbis_get_info(ogg.stream);
	if (info.channels < 1 || info.channels > 2) {
		ogg.Close();
		return;
	}
	const unsigned int frames = stb_vorbis_stream_length_in_samples(ogg.stream);
	short buffer[4096];
	int total = 0;
	while (total < MAX_VALUES) {
		const int got = stb_vorbis_get_samples_short_interleaved(ogg.stream, info.channels, buffer, 4096);
		if (got <= 0) {
			break;
		}
		total += got * info.channels;
	}
	if (frames > 0 && stb_vorbis_seek(ogg.stream, frames / 2)) {
		stb_vorbis_get_samples_short_interleaved(ogg.stream, info.channels, buffer, 4096);
	}
	ogg.Close();
}

void DecodeMp3(const uint8_t *data, size_t size) {
	axMp3Stream mp3;
	if (mp3.Open(data, static_cast<int>(size)) != MP3_ERROR_NONE) {
		return;
	}
	const int64_t counted = mp3.CountByFrames();
	if (counted < 0) {
		std::abort();
	}
	int16_t buffer[4608];
	int total = 0;
	while (total < MAX_VALUES) {
		const int got = mp3.Read(buffer, 4608);
		if (got < 0 || got > 4608) {
			std::abort();
		}
		if (got == 0) {
			break;
		}
		total += got;
	}
	if (mp3.Seek(static_cast<int>(counted / 2 < MAX_VALUES ? counted / 2 : MAX_VALUES))) {
		const int got = mp3.Read(buffer, 4608);
		if (got < 0 || got > 4608) {
			std::abort();
		}
	}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	if (size == 0 || size > (1u << 24)) {
		return 0;
	}
	if (std::strcmp(FUZZ_KIND, "Ogg") == 0) {
		DecodeOgg(data, size);
	} else {
		DecodeMp3(data, size);
	}
	return 0;
}
