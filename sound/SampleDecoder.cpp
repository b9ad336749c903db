#include "sound/SampleDecoder.h"

#include <cstring>

#include "lib/core/BlockPool.h"
#include "lib/simd/Simd.h"
#include "platform/Threads.h"
#include "sound/SoundCache.h"
#include "sound/SoundSystemLocal.h"
#include "sound/WaveFile.h"

namespace {

class axSampleDecoderLocal : public axSampleDecoder {
public:
	void Decode(axSoundSample *sample, int offset, int count, float *dest) override;
	void ClearDecoder() override;
	axSoundSample *GetSample() const override { return lastSample; }
	int GetLastDecodeTime() const override { return lastDecodeTime; }

	void Reset() {
		failed = false;
		lastFormat = WAVE_FORMAT_TAG_PCM;
		lastSample = nullptr;
		lastDecodeTime = 0;
	}

	// The next free decoder while in the free list.
	axSampleDecoderLocal *nextFree = nullptr;

private:
	int DecodePCM(axSoundSample *sample, int offset, int count, float *dest);

	bool failed = false;
	int lastFormat = WAVE_FORMAT_TAG_PCM;
	axSoundSample *lastSample = nullptr;
	int lastDecodeTime = 0;
};

constexpr int DECODERS_PER_BLOCK = 64;

struct decoderBlock_t {
	axSampleDecoderLocal decoders[DECODERS_PER_BLOCK];
	decoderBlock_t *next;
};

decoderBlock_t *decoderBlocks = nullptr;
axSampleDecoderLocal *freeDecoders = nullptr;
int decodersInUse = 0;
axBlockPool decoderMemoryAllocator(1048576, 1024);

// 0 at 44100 Hz, 1 at 22050 Hz, 2 at 11025 Hz.
int RateShift(const axSoundSample *sample) {
	return sample->sampleRate ? static_cast<int>(22050 / sample->sampleRate) : 0;
}

}  // namespace

void axSampleDecoderLocal::Decode(axSoundSample *sample, int offset, int count, float *dest) {
	if (sample->formatTag != lastFormat || sample != lastSample) {
		ClearDecoder();
	}
	lastDecodeTime = soundSystemLocal.CurrentSoundTime();
	if (failed) {
		std::memset(dest, 0, static_cast<size_t>(count) * sizeof(float));
		return;
	}
	int written = 0;
	{
		axCriticalSectionLock lock(1);
		if (sample->formatTag == WAVE_FORMAT_TAG_PCM) {
			written = DecodePCM(sample, offset, count, dest);
		}
	}
	if (written < count) {
		std::memset(dest + written, 0, static_cast<size_t>(count - written) * sizeof(float));
	}
}

int axSampleDecoderLocal::DecodePCM(axSoundSample *sample, int offset, int count, float *dest) {
	lastSample = sample;
	lastFormat = WAVE_FORMAT_TAG_PCM;
	const int shift = RateShift(sample);
	const uint8_t *data;
	int position, size;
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

void axSampleDecoderLocal::ClearDecoder() {
	axCriticalSectionLock lock(1);
	Reset();
}

void axSampleDecoder::Init() {
	decoderMemoryAllocator.Init();
}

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
	if (!freeDecoders) {
		decoderBlock_t *block = new decoderBlock_t();
		block->next = decoderBlocks;
		decoderBlocks = block;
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
	axSampleDecoderLocal *local = static_cast<axSampleDecoderLocal *>(decoder);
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
