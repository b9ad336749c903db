// axSampleDecoderLocal: PCM and compressed samples decoded to 44.1 kHz
// floats, the decoders' pool and their memory.
#include "sound/SampleDecoder.h"

#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "framework/Common.h"
#include "lib/core/BlockPool.h"
#include "lib/simd/Simd.h"
#include "platform/Threads.h"
#include "sound/Mp3Stream.h"
#include "sound/OggStream.h"
#include "sound/SoundCVars.h"
#include "sound/SoundCache.h"
#include "sound/SoundSystemLocal.h"
#include "sound/WaveFile.h"

namespace {

// Hands out sample decoders from a free list and turns a sample's 16-bit PCM, Ogg Vorbis or MP3
// data into floats at 44.1 kHz. Decode drops the old stream when the sample or format changes,
// runs the format's own method under critical section 1 and zeroes what lies past the count it
// returns. Offsets and counts arrive as 44.1 kHz values, and RateShift brings them to the sample's
// own rate. A compressed stream stays open between calls, so a request that continues the last one
// needs no seek; ForgetSample must close it before the data under it is freed.
class axSampleDecoderLocal : public axSampleDecoder {
public:
	void Decode(axSoundSample *sample, int offset, int count, float *dest) override;
	void ClearDecoder() override;
	axSoundSample *GetSample() const override { return lastSample; }
	int GetLastDecodeTime() const override { return lastDecodeTime; }

	// Sets fields and closes nothing, so ClearDecoder closes the streams first. The null
	// lastSample is what makes DecodeOGG and DecodeMP3 open a stream again.
	void Reset() {
		failed = false;
		lastFormat = WAVE_FORMAT_TAG_PCM;
		lastSample = nullptr;
		lastSampleOffset = 0;
		lastDecodeTime = 0;
	}

	// The next free decoder while in the free list.
	axSampleDecoderLocal *nextFree = nullptr;

private:
	int DecodePCM(axSoundSample *sample, int offset, int count, float *dest);
	int DecodeOGG(axSoundSample *sample, int offset, int count, float *dest);
	int DecodeMP3(axSoundSample *sample, int offset, int count, float *dest);

	bool failed = false;
	int lastFormat = WAVE_FORMAT_TAG_PCM;
	axSoundSample *lastSample = nullptr;
	// Next position of the open stream, in values at the sample's own rate.
	int lastSampleOffset = 0;
	int lastDecodeTime = 0;
	axOggStream ogg;
	axMp3Stream *mp3Stream = nullptr;
};

constexpr int DECODERS_PER_BLOCK = 64;

// Decoders are allocated 64 at a time and keep their address until Shutdown, so callers and the
// free list can hold plain pointers to them.
struct decoderBlock_t {
	axSampleDecoderLocal decoders[DECODERS_PER_BLOCK];
	decoderBlock_t *next;
};

decoderBlock_t *decoderBlocks = nullptr;
axSampleDecoderLocal *freeDecoders = nullptr;
int decodersInUse = 0;
axBlockPool decoderMemoryAllocator(1048576, 1024);

// Has to match the base block size given to decoderMemoryAllocator, since Init sizes its requests
// by it.
constexpr int DECODER_BASE_BLOCK = 1048576;
// What a compressed stream needs free in the decoder memory pool to open.
constexpr int MIN_DECODER_MEMORY = 0xC0000;
// Frames per channel for Ogg, but values over all channels for MP3: one pass over a stereo MP3
// covers at most 4096 frames.
constexpr int MAX_DECODE_FRAMES = 8192;

// The work buffers of decoding; every decode holds critical section 1.
float oggChannelBuffers[2][MAX_DECODE_FRAMES];
int16_t mp3Buffer[MAX_DECODE_FRAMES];

// 0 at 44100 Hz, 1 at 22050 Hz, 2 at 11025 Hz.
int RateShift(const axSoundSample *sample) {
	// Integer division yields the shift: 22050 / 44100 = 0, 22050 / 22050 = 1, 22050 / 11025 = 2.
	// A count of 4096 at 44.1 kHz is then 4096 >> 2 = 1024 values at 11025 Hz.
	return sample->sampleRate ? static_cast<int>(22050 / sample->sampleRate) : 0;
}

}  // namespace

void axSampleDecoderLocal::Decode(axSoundSample *sample, int offset, int count, float *dest) {
	// A failed open leaves lastSample null, so the next call lands here, clears failed and tries
	// again. A failure after the open keeps lastSample, and the decoder stays silent until another
	// sample or ClearDecoder.
	if (sample->formatTag != lastFormat || sample != lastSample) {
		ClearDecoder();
	}
	// Comes after ClearDecoder, which sets the time to 0, and before the test of failed, so a
	// silent decoder gets a new time too.
	lastDecodeTime = soundSystemLocal.CurrentSoundTime();
	if (failed) {
		std::memset(dest, 0, static_cast<size_t>(count) * sizeof(float));
		return;
	}
	int written = 0;
	{
		// Held for the whole decode: the work buffers are shared by the decoders, and
		// axSoundSample::Purge frees the data under the same section.
		axCriticalSectionLock lock(1);
		if (sample->formatTag == WAVE_FORMAT_TAG_OGG) {
			written = DecodeOGG(sample, offset, count, dest);
		} else if (sample->formatTag == WAVE_FORMAT_TAG_MP3) {
			written = DecodeMP3(sample, offset, count, dest);
		} else if (sample->formatTag == WAVE_FORMAT_TAG_PCM) {
			written = DecodePCM(sample, offset, count, dest);
		}
	}
	// Also catches what the shift cuts off: 4095 values asked of a 22050 Hz sample become 2047 of
	// its own, 4094 written, and the last one is zeroed here.
	if (written < count) {
		std::memset(dest + written, 0, static_cast<size_t>(count - written) * sizeof(float));
	}
}

int axSampleDecoderLocal::DecodePCM(axSoundSample *sample, int offset, int count, float *dest) {
	// Set before the fetch, so a failed fetch is remembered for this sample and not cleared by the
	// next Decode.
	lastSample = sample;
	lastFormat = WAVE_FORMAT_TAG_PCM;
	const int shift = RateShift(sample);
	const uint8_t *data;
	int position, size;
	// FetchData takes bytes: value 1000 at 44.1 kHz is value 500 of a 22050 Hz sample, which
	// starts at byte 1000.
	if (!sample->FetchData((offset >> shift) * 2, data, position, size)) {
		failed = true;
		return 0;
	}
	int n = count >> shift;
	if (n > (size - position) / 2) {
		n = (size - position) / 2;
	}
	SIMDProcessor->UpSamplePCMTo44kHz(dest, reinterpret_cast<const int16_t *>(data + position), n,
		static_cast<int>(sample->sampleRate), sample->channels);
	return n << shift;
}

int axSampleDecoderLocal::DecodeOGG(axSoundSample *sample, int offset, int count, float *dest) {
	if (!lastSample) {
		// Too little free memory is not a failure: failed stays false, this stretch is silent and
		// the next call tries to open again.
		if (decoderMemoryAllocator.GetFreeBlockMemory() < MIN_DECODER_MEMORY) {
			return 0;
		}
		if (!sample->nonCacheData) {
			failed = true;
			return 0;
		}
		if (!ogg.Open(sample->nonCacheData, sample->dataBytes)) {
			failed = true;
			return 0;
		}
		lastSample = sample;
		lastFormat = WAVE_FORMAT_TAG_OGG;
	}
	const int channels = sample->channels;
	if (channels < 1 || channels > 2) {
		failed = true;
		return 0;
	}
	const int shift = RateShift(sample);
	const int own = offset >> shift;
	if (own != lastSampleOffset) {
		// The decoder seeks by frame while own counts values: value 3000 of a stereo stream is
		// frame 1500.
		if (!stb_vorbis_seek(ogg.stream, static_cast<unsigned int>(own / channels))) {
			stb_vorbis_get_error(ogg.stream);
			failed = true;
			return 0;
		}
		lastSampleOffset = own;
	}
	float *buffers[2] = { oggChannelBuffers[0], oggChannelBuffers[1] };
	int n = count >> shift;
	int produced = 0;
	for (;;) {
		const int frames = n / channels;
		// Long requests go in passes: 10000 mono frames are read as 8192 and then 1808.
		const int asked = frames < MAX_DECODE_FRAMES ? frames : MAX_DECODE_FRAMES;
		if (frames == 0) {
			axLib::common->DevPrintf("axSampleDecoderLocal::DecodeOGG() reqSamples == 0\n  for %s ?!\n",
				sample->name.Text());
			produced += n;
			break;
		}
		int got = stb_vorbis_get_samples_float(ogg.stream, channels, buffers, asked);
		if (got == 0) {
			const int error = stb_vorbis_get_error(ogg.stream);
			// frames is what the request still lacks. A decoder error, or more than four frames
			// missing, fails the stream, but the values already converted are still returned.
			if (error != VORBIS__no_error || frames > 4) {
				failed = true;
				lastSampleOffset += produced;
				return produced << shift;
			}
			// A few frames short at the very end: the encoder's rounding.
			axLib::common->DevPrintf("axSampleDecoderLocal::DecodeOGG() IGNORING stb_vorbis_get_samples_float() "
				"dropping %d (%d) samples\n  for %s\n", asked, n, sample->name.Text());
			for (int c = 0; c < channels; c++) {
				std::memset(buffers[c], 0, static_cast<size_t>(asked) * sizeof(float));
			}
			got = asked;
		} else if (got < 0) {
			failed = true;
			return 0;
		}
		// got counts frames here, so it is multiplied by the channels. Each value of the sample
		// fills 1 << shift output values, hence the shifted write position.
		SIMDProcessor->UpSampleOGGTo44kHz(dest + (produced << shift), buffers, got * channels,
			static_cast<int>(sample->sampleRate), channels);
		n -= got * channels;
		produced += got * channels;
		if (n < 1) {
			break;
		}
	}
	lastSampleOffset += produced;
	return produced << shift;
}

int axSampleDecoderLocal::DecodeMP3(axSoundSample *sample, int offset, int count, float *dest) {
	if (!lastSample) {
		if (decoderMemoryAllocator.GetFreeBlockMemory() < MIN_DECODER_MEMORY) {
			return 0;
		}
		if (!sample->nonCacheData) {
			axLib::common->Warning("Called axSampleDecoderLocal::DecodeMP3() on axSoundSample '%s' without nonCacheData\n",
				sample->name.Text());
			failed = true;
			return 0;
		}
		mp3Stream = new axMp3Stream();
		const int error = mp3Stream->Open(sample->nonCacheData, sample->dataBytes);
		if (error != MP3_ERROR_NONE) {
			axLib::common->Warning("axSampleDecoderLocal::DecodeMP3() mp3dec_ex_open_buf() for %s failed: %s\n",
				sample->name.Text(), MP3ErrorName(error));
			delete mp3Stream;
			mp3Stream = nullptr;
			failed = true;
			return 0;
		}
		// Set after the open has succeeded: a non-null lastSample tells later calls that mp3Stream
		// exists.
		lastSample = sample;
		lastFormat = WAVE_FORMAT_TAG_MP3;
	}
	const int shift = RateShift(sample);
	const int own = offset >> shift;
	if (own != lastSampleOffset) {
		// Not divided by the channels as in DecodeOGG, since axMp3Stream counts its positions in
		// values.
		if (!mp3Stream->Seek(own)) {
			axLib::common->Warning("axSampleDecoderLocal::DecodeMP3() mp3dec_ex_seek(%d) for %s failed: %s\n", own,
				sample->name.Text(), MP3ErrorName(mp3Stream->LastError()));
			failed = true;
			return 0;
		}
		lastSampleOffset = own;
	}
	int n = count >> shift;
	int produced = 0;
	for (;;) {
		const int asked = n < MAX_DECODE_FRAMES ? n : MAX_DECODE_FRAMES;
		if (asked <= 0) {
			axLib::common->DevPrintf("axSampleDecoderLocal::DecodeMP3() reqSamples == 0\n  for %s ?!\n",
				sample->name.Text());
			produced += n;
			break;
		}
		const int got = mp3Stream->Read(mp3Buffer, asked);
		if (got == 0) {
			if (mp3Stream->LastError() != MP3_ERROR_NONE) {
				axLib::common->Warning("axSampleDecoderLocal::DecodeMP3() mp3dec_ex_read() %d (%d) samples\n  for %s "
					"failed: %s\n", asked, n, sample->name.Text(), MP3ErrorName(mp3Stream->LastError()));
				// The 0 returned makes Decode silence the whole request, including passes already
				// converted; DecodeOGG keeps those.
				failed = true;
				return 0;
			}
			// The end of the data: what is left stays silent.
			produced += n;
			break;
		}
		SIMDProcessor->UpSamplePCMTo44kHz(dest + (produced << shift), mp3Buffer, got,
			static_cast<int>(sample->sampleRate), sample->channels);
		produced += got;
		n -= got;
		if (n < 1) {
			break;
		}
	}
	lastSampleOffset += produced;
	return produced << shift;
}

void axSampleDecoderLocal::ClearDecoder() {
	// Free and ForgetSample call this while they hold section 1, so the section must let its owner
	// enter it again.
	axCriticalSectionLock lock(1);
	ogg.Close();
	delete mp3Stream;
	mp3Stream = nullptr;
	Reset();
}

void axSampleDecoder::Init() {
	decoderMemoryAllocator.Init();
	// Fill the pool with its base blocks: taken whole, then given back.
	const int wanted = s_realTimeDecoding.GetBool() ? 10 : 1;
	void *blocks[10];
	int taken = 0;
	while (decoderMemoryAllocator.GetNumBaseBlocks() < wanted && taken < wanted) {
		// Three quarters of a base block, 786432 bytes: two of these cannot share one block of
		// 1048576, so each request needs a base block of its own. The bound on taken keeps the
		// index inside blocks.
		blocks[taken++] = decoderMemoryAllocator.Alloc(DECODER_BASE_BLOCK / 2 + DECODER_BASE_BLOCK / 4);
	}
	while (taken > 0) {
		decoderMemoryAllocator.Free(blocks[--taken]);
	}
}

void axSampleDecoder::ForgetSample(const axSoundSample *sample) {
	axCriticalSectionLock lock(1);
	for (decoderBlock_t *block = decoderBlocks; block; block = block->next) {
		for (axSampleDecoderLocal &decoder : block->decoders) {
			// Compared by address. A reloaded sample keeps its address while its data is replaced,
			// so Decode alone would not notice that its stream reads freed memory.
			if (decoder.GetSample() == sample) {
				decoder.ClearDecoder();
			}
		}
	}
}

// Pointers handed out by Alloc are invalid afterwards, as the blocks that contain the decoders are
// deleted.
void axSampleDecoder::Shutdown() {
	decoderMemoryAllocator.Shutdown();
	while (decoderBlocks) {
		decoderBlock_t *next = decoderBlocks->next;
		delete decoderBlocks;
		decoderBlocks = next;
	}
	freeDecoders = nullptr;
	decodersInUse = 0;
}

axSampleDecoder *axSampleDecoder::Alloc() {
	axCriticalSectionLock lock(1);
	if (!freeDecoders) {
		decoderBlock_t *block = new decoderBlock_t();
		block->next = decoderBlocks;
		decoderBlocks = block;
		// Linked from the back, so that decoders[0] ends up at the head and is handed out first.
		for (int i = DECODERS_PER_BLOCK - 1; i >= 0; i--) {
			block->decoders[i].nextFree = freeDecoders;
			freeDecoders = &block->decoders[i];
		}
	}
	axSampleDecoderLocal *decoder = freeDecoders;
	freeDecoders = decoder->nextFree;
	decoder->nextFree = nullptr;
	decoder->Reset();
	decodersInUse++;
	return decoder;
}

void axSampleDecoder::Free(axSampleDecoder *decoder) {
	axCriticalSectionLock lock(1);
	axSampleDecoderLocal *local = static_cast<axSampleDecoderLocal *>(decoder);
	// Closes the streams before the decoder joins the free list. It must come from Alloc and be
	// given back once; a second time would link it into the list twice.
	local->ClearDecoder();
	local->nextFree = freeDecoders;
	freeDecoders = local;
	decodersInUse--;
}

int axSampleDecoder::UsedBlockCount() {
	return decoderMemoryAllocator.GetNumUsedBlocks();
}

int axSampleDecoder::UsedBlockMemory() {
	return decoderMemoryAllocator.GetUsedBytes();
}

int axSampleDecoder::NumInUse() {
	return decodersInUse;
}
