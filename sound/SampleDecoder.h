// axSampleDecoder, a stretch of a cached sample as 44.1 kHz floats.
#ifndef VORN3_SOUND_SAMPLEDECODER_H
#define VORN3_SOUND_SAMPLEDECODER_H

#include <cstdint>

class axSoundSample;

// Turns a stretch of a cached sample into 44.1 kHz float values for the
// channels: PCM in memory, or an Ogg Vorbis or MP3 file image whose stream
// the decoder keeps open between calls.
class axSampleDecoder {
public:
	virtual ~axSampleDecoder() = default;

	// Writes count values from the 44.1 kHz position offset; what the sample
	// cannot give is silence.
	virtual void Decode(axSoundSample *sample, int offset, int count, float *dest) = 0;
	virtual void ClearDecoder() = 0;
	virtual axSoundSample *GetSample() const = 0;
	virtual int GetLastDecodeTime() const = 0;

	static void Init();
	static void Shutdown();
	static axSampleDecoder *Alloc();
	static void Free(axSampleDecoder *decoder);
	// Closes the streams every decoder holds over the sample's data, before
	// that data is freed.
	static void ForgetSample(const axSoundSample *sample);
	static int UsedBlockCount();
	static int UsedBlockMemory();
	// Decoders handed out and not yet given back.
	static int NumInUse();
};

#endif
