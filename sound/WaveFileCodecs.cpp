// The Ogg Vorbis and MP3 paths of the sound file reader.
#include "sound/WaveFile.h"

#include <climits>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "framework/Common.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "lib/core/Heap.h"
#include "platform/Threads.h"
#include "sound/Mp3Stream.h"
#include "sound/SoundCVars.h"

namespace {

// Decodes Ogg Vorbis and MP3 sounds from a heap image of the whole file. OpenOGG and OpenMP3 both
// load the image, open a decoder on it and work out the length. They then either keep the decoder
// for reads as 16-bit PCM or, with s_realTimeDecoding set, drop it and reopen the raw file. The
// image must live as long as its decoder, so the close methods free it last. Decoder work runs
// under critical section 1, which the open methods still hold when they call a close method that
// enters it again.
constexpr int MP3_READ_PIECE = 2304;

// The whole file in a heap block, null when it cannot be read.
uint8_t *ReadImage(axFile *file) {
	const int length = file->Length();
	if (length <= 0) {
		return nullptr;
	}
	uint8_t *image = static_cast<uint8_t *>(Mem_Alloc(length));
	// A short read counts as failure; on success the caller owns the block and releases it with
	// Mem_Free.
	if (file->Read(image, length) != length) {
		Mem_Free(image);
		return nullptr;
	}
	return image;
}

// A value count the channels, the mixer's 44.1 kHz positions and int32
// sizes can all hold.
bool CountFits(int64_t values, uint32_t rate) {
	// At 11025 Hz, 600,000,000 values fit as 1,200,000,000 bytes but scale to 2,400,000,000
	// positions, above INT32_MAX, and are refused.
	const int64_t scale = rate == 11025 ? 4 : rate == 22050 ? 2 : 1;
	return values >= 0 && values * scale <= INT32_MAX && values * 2 <= INT32_MAX;
}

}  // namespace

// Nothing of an earlier file left, this one opened.
bool axWaveFile::OpenAfresh(const char *fileName) {
	Close();
	// Close leaves the format alone, so the last sound's fields are cleared here.
	format = {};
	file = axLib::fileSystem->OpenFileRead(fileName);
	ownsFile = file != nullptr;
	return ownsFile;
}

// The compressed file itself, read as it is by the sample cache for the
// decoders that play it.
bool axWaveFile::ReopenForDecoders(const char *fileName, uint16_t formatTag) {
	// Only the tag changes: channels, rate and sampleCount still describe the decoded sound, while
	// dataSize becomes the compressed file's length.
	format.formatTag = formatTag;
	file = axLib::fileSystem->OpenFileRead(fileName);
	if (!file) {
		return false;
	}
	ownsFile = true;
	dataSize = static_cast<uint32_t>(file->Length());
	return true;
}

int axWaveFile::OpenOGG(const char *fileName, waveFormat_t *formatOut) {
	if (!OpenAfresh(fileName)) {
		return -1;
	}
	axCriticalSectionLock lock(1);
	oggImage = ReadImage(file);
	if (!ogg.Open(oggImage, file->Length())) {
		// Close reaches the image only through CloseOGG, which does nothing without a stream, so a
		// failed open frees it here.
		Mem_Free(oggImage);
		oggImage = nullptr;
		Close();
		return -1;
	}
	timestamp = file->Timestamp();
	const stb_vorbis_info info = stb_vorbis_get_info(ogg.stream);
	const unsigned int frames = stb_vorbis_stream_length_in_samples(ogg.stream);
	if (frames == 0) {
		// Asking for the error also clears it in stb_vorbis. Left pending, it would make a later
		// ReadOGG that returns no values look like a failure.
		stb_vorbis_get_error(ogg.stream);
	}
	const int64_t values = static_cast<int64_t>(frames) * info.channels;
	if (info.channels <= 0 || !CountFits(values, info.sample_rate)) {
		Close();
		return -1;
	}
	format.formatTag = WAVE_FORMAT_TAG_PCM;
	format.channels = static_cast<uint16_t>(info.channels);
	format.samplesPerSec = info.sample_rate;
	format.bitsPerSample = 16;
	sampleCount = static_cast<uint32_t>(values);
	if (s_realTimeDecoding.GetBool()) {
		// The decoder was needed only for the format and length. With ogg.stream gone, Read takes
		// the plain file path and hands out the compressed bytes.
		CloseOGG();
		if (!ReopenForDecoders(fileName, WAVE_FORMAT_TAG_OGG)) {
			return -1;
		}
	} else {
		dataSize = sampleCount * 2;
	}
	if (formatOut) {
		*formatOut = format;
	}
	isOgg = true;
	return 0;
}

int axWaveFile::ReadOGG(void *buffer, int bytes, int *bytesRead) {
	if (!ogg.stream || !buffer || bytes < 0) {
		return -1;
	}
	axCriticalSectionLock lock(1);
	// Takes the buffer size in shorts but returns samples per channel: 4096 stereo bytes ask for
	// 2048 shorts and give up to 1024, which the sum below turns back into 4096 bytes.
	const int values = stb_vorbis_get_samples_short_interleaved(ogg.stream, format.channels, static_cast<short *>(buffer),
		bytes / 2);
	// Zero values without an error is the end of the stream and returns 0. The error is fetched
	// first, so it is cleared even when some values came out.
	if (stb_vorbis_get_error(ogg.stream) != VORBIS__no_error && values == 0) {
		return -1;
	}
	const int got = values * format.channels * 2;
	if (bytesRead) {
		*bytesRead = got;
	}
	return got;
}

int axWaveFile::CloseOGG() {
	if (!ogg.stream) {
		return -1;
	}
	{
		axCriticalSectionLock lock(1);
		ogg.Close();
	}
	Mem_Free(oggImage);
	oggImage = nullptr;
	CloseOwnFile();
	return 0;
}

int axWaveFile::OpenMP3(const char *fileName, waveFormat_t *formatOut) {
	if (!OpenAfresh(fileName)) {
		return -1;
	}
	axCriticalSectionLock lock(1);
	mp3Image = ReadImage(file);
	if (!mp3Image) {
		axLib::common->Warning("Opening MP3 file '%s' with minimp3 failed: %s\n", fileName, "PARAM");
		Close();
		return -1;
	}
	mp3Stream = new axMp3Stream();
	const int error = mp3Stream->Open(mp3Image, file->Length());
	if (error != MP3_ERROR_NONE) {
		axLib::common->Warning("Opening MP3 file '%s' with minimp3 failed: %s\n", fileName, MP3ErrorName(error));
		// mp3Stream is already set, so Close deletes it and frees the image through CloseMP3.
		Close();
		return -1;
	}
	const int channels = mp3Stream->Channels();
	int64_t frames = mp3Stream->CountByFrames() / channels;
	// The whole stream read as it will be played, then back to its start.
	int16_t piece[MP3_READ_PIECE];
	int64_t readValues = 0;
	// The decoded values are thrown away; only their number matters. It replaces the frame count
	// when the read ends without error: 230,400 stereo values make 115,200 frames. After a failed
	// read the frame count stands.
	for (int got; (got = mp3Stream->Read(piece, MP3_READ_PIECE)) > 0;) {
		readValues += got;
	}
	const bool readFailed = mp3Stream->LastError() != MP3_ERROR_NONE;
	if (!readFailed && readValues > 0) {
		if (readValues / channels != frames) {
			axLib::common->Warning("Opening MP3 file '%s' with minimp3: mp3dec_decode_frame() read %d samples, but "
				"mp3dec_ex_read() read %d samples. using mp3dec_ex_read() result\n", fileName, static_cast<int>(frames),
				static_cast<int>(readValues / channels));
		}
		frames = readValues / channels;
	} else if (readFailed) {
		axLib::common->Warning("Opening MP3 file '%s' with minimp3 mp3dec_ex_read_s() failed: %s\n", fileName,
			MP3ErrorName(mp3Stream->LastError()));
	}
	// An empty length only warns; zero values pass CountFits and the sound still opens.
	if (frames == 0) {
		axLib::common->Warning("Couldn't get sound length of '%s' with minimp3: %d\n", fileName, 0);
	}
	const int64_t values = frames * channels;
	// Counting used up the stream, so without the rewind the first ReadMP3 would find nothing
	// left.
	if (!CountFits(values, static_cast<uint32_t>(mp3Stream->SampleRate())) || !mp3Stream->Seek(0)) {
		Close();
		return -1;
	}
	format.channels = static_cast<uint16_t>(channels);
	format.samplesPerSec = static_cast<uint32_t>(mp3Stream->SampleRate());
	format.bitsPerSample = 16;
	sampleCount = static_cast<uint32_t>(values);
	if (s_realTimeDecoding.GetBool()) {
		CloseMP3();
		if (!ReopenForDecoders(fileName, WAVE_FORMAT_TAG_MP3)) {
			return -1;
		}
	} else {
		format.formatTag = WAVE_FORMAT_TAG_PCM;
		dataSize = sampleCount * 2;
	}
	if (formatOut) {
		*formatOut = format;
	}
	isMp3 = true;
	return 0;
}

int axWaveFile::ReadMP3(void *buffer, int bytes, int *bytesRead) {
	if (!mp3Stream || !buffer || bytes < 0) {
		return -1;
	}
	axCriticalSectionLock lock(1);
	int16_t *values = static_cast<int16_t *>(buffer);
	const int wanted = bytes / 2;
	int done = 0;
	int piece = 0;
	while (done < wanted) {
		// A request for 10,000 bytes is 5000 values, read as 2304, 2304 and 392. An odd last byte
		// is left unfilled.
		piece = wanted - done < MP3_READ_PIECE ? wanted - done : MP3_READ_PIECE;
		const int got = mp3Stream->Read(values + done, piece);
		// Zero means either the end or an error; LastError tells them apart after the loop. At a
		// plain end the values so far are returned, but an error gives -1 and leaves bytesRead
		// unset.
		if (got == 0) {
			break;
		}
		done += got;
	}
	if (done < wanted && mp3Stream->LastError() != MP3_ERROR_NONE) {
		axLib::common->Warning("axWaveFile::ReadMP3() mp3dec_ex_read() %d shorts failed: %s\n", piece,
			MP3ErrorName(mp3Stream->LastError()));
		return -1;
	}
	if (bytesRead) {
		*bytesRead = done * 2;
	}
	return done * 2;
}

int axWaveFile::CloseMP3() {
	if (!mp3Stream) {
		return -1;
	}
	{
		axCriticalSectionLock lock(1);
		// The decoder goes before the image it reads from.
		delete mp3Stream;
	}
	mp3Stream = nullptr;
	Mem_Free(mp3Image);
	mp3Image = nullptr;
	CloseOwnFile();
	return 0;
}
