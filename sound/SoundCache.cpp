// The sample cache: loading, reloading, purging and default samples,
// OpenAL buffers, amplitude blocks and the memory report.
#include "sound/SoundCache.h"

#include <AL/al.h>
#include <climits>
#include <cmath>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "framework/decl/DeclManager.h"
#include "framework/filesystem/File.h"
#include "framework/filesystem/FileSystem.h"
#include "platform/Threads.h"
#include "sound/SampleDecoder.h"
#include "sound/SoundSystemLocal.h"
#include "sound/WaveFile.h"

// Keeps sounds by name and holds their data in one block pool until OpenAL has a copy. FindSample
// returns the existing entry or makes one, and Load reads the file, uploads PCM and short
// compressed samples, and leaves longer ones in memory for the sample decoders. A file that is
// missing or unfit is replaced by a generated tone. BeginLevelLoad clears the usage marks,
// FindSample sets them during the load, and EndLevelLoad purges what stayed unmarked. The cache's
// constructor starts the pool and its destructor shuts it down, so sample data must not outlive
// the cache.
axBlockPool soundCacheAllocator(1048576, 1024);

namespace {

constexpr int DEFAULT_TONE_VALUES = 16384;
constexpr int FETCH_LIMIT = 163840;

void NormaliseName(axStr &name) {
	name.BackSlashesToSlashes();
	name.ToLower();
}

}  // namespace

// ---- samples

int32_t axSoundSample::FileTimestamp() const {
	// -1 means no file was found. The name is tried as given, then with .ogg and .mp3, and the
	// first hit gives the time: a.wav, a.ogg, a.mp3.
	int32_t stamp = -1;
	axLib::fileSystem->ReadFile(name.Text(), nullptr, &stamp);
	for (const char *extension : { ".ogg", ".mp3" }) {
		if (stamp != -1) {
			break;
		}
		axStr other = name;
		other.SetFileExtension(extension);
		axLib::fileSystem->ReadFile(other.Text(), nullptr, &stamp);
	}
	return stamp;
}

// offset is in bytes, and the size is worked out for 16-bit PCM, two bytes a value. With 100
// values, offset 60 gives 140 bytes; offset 200, the very end, succeeds with size 0, which
// DecodePCM turns into silence without failing.
bool axSoundSample::FetchData(int offset, const uint8_t *&data, int &position, int &size) const {
	if (sampleCount == 0 || offset < 0 || !nonCacheData || (offset & ~1) > 2 * sampleCount) {
		return false;
	}
	data = nonCacheData + offset;
	// The offset is already part of data, so the position within the piece is 0.
	position = 0;
	size = 2 * sampleCount - offset;
	if (size > FETCH_LIMIT) {
		size = FETCH_LIMIT;
	}
	return true;
}

void axSoundSample::Purge() {
	// Decoders keep compressed streams open over the data freed here.
	axCriticalSectionLock lock(1);
	// Has to precede the frees below, and the lock stays held until they are done so that no
	// decoder can open the data in between.
	axSampleDecoder::ForgetSample(this);
	isPurged = true;
	// alGetError returns the stored error and clears it: the first call drops an older one, the
	// second whatever the delete raised.
	alGetError();
	alDeleteBuffers(1, &alBuffer);
	alGetError();
	alBuffer = 0;
	inALBuffer = false;
	soundCacheAllocator.Free(amplitudeBlocks);
	amplitudeBlocks = nullptr;
	soundCacheAllocator.Free(nonCacheData);
	nonCacheData = nullptr;
}

void axSoundSample::MakeDefault() {
	formatTag = WAVE_FORMAT_TAG_DEFAULT;
	channels = 1;
	sampleRate = 44100;
	avgBytesPerSecond = 0;
	blockAlign = 0;
	bitsPerSample = 16;
	extraSize = 0;
	sampleCount = DEFAULT_TONE_VALUES;
	dataBytes = DEFAULT_TONE_VALUES * 2;
	soundCacheAllocator.Free(nonCacheData);
	nonCacheData = static_cast<uint8_t *>(soundCacheAllocator.Alloc(dataBytes));
	int16_t *tone = reinterpret_cast<int16_t *>(nonCacheData);
	// Writes every value twice, so 8192 steps fill 16384 values. The phase grows by pi / 32 a
	// step, 64 steps or 128 values a cycle, about 344 Hz at 44100 Hz. The peak is half of full
	// scale.
	for (int i = 0; i < DEFAULT_TONE_VALUES / 2; i++) {
		const int16_t v = static_cast<int16_t>(16384.0f * std::sin(3.14159265358979323846f * 0.03125f * static_cast<float>(i)));
		tone[2 * i] = v;
		tone[2 * i + 1] = v;
	}
	alGetError();
	alGenBuffers(1, &alBuffer);
	if (alGetError() != AL_NO_ERROR) {
		axLib::common->Error("axSoundCache: error generating OpenAL hardware buffer");
	}
	alGetError();
	alBufferData(alBuffer, AL_FORMAT_MONO16, nonCacheData, dataBytes, 44100);
	if (alGetError() != AL_NO_ERROR) {
		axLib::common->Warning("axSoundCache: error loading data into OpenAL hardware buffer");
		inALBuffer = false;
	} else {
		inALBuffer = true;
	}
	// Lets Reload leave the tone alone while the file is still absent.
	isDefault = true;
}

// Every second frame of a 44.1 kHz PCM sample, when s_force22kHz asks for it.
void axSoundSample::HalveRate() {
	if (!s_force22kHz.GetInteger() || formatTag != WAVE_FORMAT_TAG_PCM || sampleRate != 44100) {
		return;
	}
	// An odd last frame is dropped: 1001 stereo frames become 500 frames, 1000 values.
	const int frames = sampleCount / channels / 2;
	int16_t *halved = static_cast<int16_t *>(soundCacheAllocator.Alloc(frames * channels * 2));
	const int16_t *source = reinterpret_cast<const int16_t *>(nonCacheData);
	for (int f = 0; f < frames; f++) {
		for (int c = 0; c < channels; c++) {
			// Steps by whole frames to keep the channels apart: for stereo, frame 3 of the result
			// takes source values 12 and 13.
			halved[f * channels + c] = source[2 * f * channels + c];
		}
	}
	soundCacheAllocator.Free(nonCacheData);
	nonCacheData = reinterpret_cast<uint8_t *>(halved);
	sampleCount = frames * channels;
	dataBytes = sampleCount * 2;
	avgBytesPerSecond >>= 1;
	sampleRate >>= 1;
}

// False when OpenAL gave no buffer: the data then stays in memory.
bool axSoundSample::GenerateBuffer() {
	alGetError();
	alGenBuffers(1, &alBuffer);
	if (alGetError() != AL_NO_ERROR) {
		axLib::common->Error("axSoundCache: error generating OpenAL hardware buffer");
	}
	return alIsBuffer(alBuffer);
}

// The minimum and maximum of every block of 512 values at 44.1 kHz (fewer at
// lower rates, the channels interleaved), minimum first: what a sound's
// level and shake are measured from once its data lives in OpenAL.
void axSoundSample::BuildAmplitudeBlocks(const int16_t *pcm) {
	// Gives 512, 256 or 128 values at the three rates Load accepts. These are values over all
	// channels, so a stereo block at 44100 Hz spans 256 frames.
	const int block = static_cast<int>(sampleRate * 512 / 44100);
	soundCacheAllocator.Free(amplitudeBlocks);
	// Four bytes hold one pair of 16-bit values. The extra block takes an incomplete tail: 1000
	// values in blocks of 512 need 1000 / 512 + 1 = 2.
	amplitudeBlocks = static_cast<int16_t *>(soundCacheAllocator.Alloc((sampleCount / block + 1) * 4));
	for (int p = 0; p < sampleCount; p += block) {
		int16_t low = 32767, high = -32768;
		const int end = p + block < sampleCount ? p + block : sampleCount;
		for (int i = p; i < end; i++) {
			low = pcm[i] < low ? pcm[i] : low;
			high = pcm[i] > high ? pcm[i] : high;
		}
		amplitudeBlocks[(p / block) * 2] = low;
		amplitudeBlocks[(p / block) * 2 + 1] = high;
	}
}

// The PCM is freed once OpenAL holds it, so its amplitude blocks are kept
// as a decoded sample's are: without them an earthquake's rumble would
// measure as silence and shake nothing.
void axSoundSample::UploadPCM() {
	if (!GenerateBuffer()) {
		return;
	}
	alGetError();
	alBufferData(alBuffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, nonCacheData, dataBytes,
		static_cast<ALsizei>(sampleRate));
	if (alGetError() != AL_NO_ERROR) {
		axLib::common->Warning("axSoundCache: error loading data into OpenAL hardware buffer");
		inALBuffer = false;
	} else {
		// Must happen here, since Load frees nonCacheData as soon as inALBuffer is true.
		BuildAmplitudeBlocks(reinterpret_cast<const int16_t *>(nonCacheData));
		inALBuffer = true;
	}
}

// A short compressed sample goes into an OpenAL buffer as PCM, with the
// minimum and maximum of every block of it for the level meter.
void axSoundSample::DecodeAtLoad() {
	if (!GenerateBuffer()) {
		return;
	}
	axSampleDecoder *decoder = axSampleDecoder::Alloc();
	const int n = Length44k();
	float *decoded = static_cast<float *>(soundCacheAllocator.Alloc((n + 1) * 4));
	// Reads the compressed image from nonCacheData, so Load has to fill that and the format fields
	// first. What cannot be decoded comes back as silence.
	decoder->Decode(this, 0, n, decoded);
	const int c = channels;
	// Undoes the decoder's upsampling: at 11025 Hz one frame in four is taken, and the buffer gets
	// the sample at its own rate.
	const int step = sampleRate == 11025 ? 4 : sampleRate == 22050 ? 2 : 1;
	int16_t *pcm = reinterpret_cast<int16_t *>(decoded);
	// In place: value k * c + ch never lies past the float it comes from.
	for (int k = 0; k < sampleCount / c; k++) {
		for (int ch = 0; ch < c; ch++) {
			const float v = decoded[(k * step) * c + ch];
			// The floats are on the 16-bit scale, not -1 to 1. Clamping comes before the cast
			// because converting a float outside the target's range is undefined.
			pcm[k * c + ch] = v < -32768.0f ? -32768 : v > 32767.0f ? 32767 : static_cast<int16_t>(v);
		}
	}
	alGetError();
	alBufferData(alBuffer, c == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm, sampleCount * 2,
		static_cast<ALsizei>(sampleRate));
	if (alGetError() != AL_NO_ERROR) {
		axLib::common->Warning("axSoundCache: error loading data into OpenAL hardware buffer");
		inALBuffer = false;
	} else {
		BuildAmplitudeBlocks(pcm);
		inALBuffer = true;
	}
	soundCacheAllocator.Free(decoded);
	// Closes the stream over nonCacheData, which Load frees right after this method when the
	// upload succeeded.
	axSampleDecoder::Free(decoder);
}

void axSoundSample::Load() {
	inALBuffer = false;
	isDefault = false;
	// Cleared before any early return, so a sample that ends as the default tone counts as loaded
	// and FindSample does not load it again.
	isPurged = false;
	timestamp = FileTimestamp();
	if (timestamp == -1) {
		MakeDefault();
		return;
	}
	axWaveFile reader;
	waveFormat_t format = {};
	if (reader.Open(name.Text(), &format) == -1) {
		reader.Close();
		MakeDefault();
		return;
	}
	// The mixer takes mono and stereo only.
	if ((format.formatTag != WAVE_FORMAT_TAG_PCM && format.formatTag != WAVE_FORMAT_TAG_OGG &&
			format.formatTag != WAVE_FORMAT_TAG_MP3) || format.bitsPerSample != 16 ||
		(format.samplesPerSec != 44100 && format.samplesPerSec != 22050 && format.samplesPerSec != 11025) ||
		(format.channels != 1 && format.channels != 2)) {
		reader.Close();
		MakeDefault();
		return;
	}
	formatTag = format.formatTag;
	channels = format.channels;
	sampleRate = format.samplesPerSec;
	avgBytesPerSecond = format.avgBytesPerSec;
	blockAlign = format.blockAlign;
	bitsPerSample = format.bitsPerSample;
	extraSize = format.extraSize;
	sampleCount = static_cast<int32_t>(reader.GetSampleCount());
	dataBytes = static_cast<int32_t>(reader.GetDataSize());

	soundCacheAllocator.Free(nonCacheData);
	nonCacheData = static_cast<uint8_t *>(soundCacheAllocator.Alloc(dataBytes));
	int got = reader.Read(nonCacheData, dataBytes);
	// Only what was read plays, in whole frames.
	if (got < 0) {
		got = 0;
	}
	if (got < dataBytes) {
		// Rounds down to whole frames: 1003 bytes of stereo PCM are 501 values, kept as 500 values
		// or 1000 bytes.
		sampleCount = got / 2 / channels * channels;
		dataBytes = sampleCount * 2;
	}
	if (sampleCount == 0) {
		reader.Close();
		MakeDefault();
		return;
	}
	// Before the upload, which passes the halved data, size and rate on to OpenAL.
	HalveRate();
	if (formatTag == WAVE_FORMAT_TAG_PCM) {
		// The 64-bit product cannot overflow for a large limit, and the bound on Length44k keeps
		// the (n + 1) * 4 bytes of DecodeAtLoad within an int.
		UploadPCM();
	} else if (sampleCount < s_decompressionLimit.GetInteger() * static_cast<int64_t>(sampleRate) &&
		Length44k() < INT32_MAX / 4 - 1) {
		DecodeAtLoad();
	}
	// Data that did not reach OpenAL stays in memory, where the decoders read it during playback.
	if (inALBuffer) {
		soundCacheAllocator.Free(nonCacheData);
		nonCacheData = nullptr;
	}
	reader.Close();
}

void axSoundSample::Reload(bool force) {
	if (!force) {
		const int32_t stamp = FileTimestamp();
		if (stamp == -1) {
			if (!isDefault) {
				MakeDefault();
			}
			return;
		}
		if (stamp == timestamp) {
			return;
		}
	}
	axLib::common->Printf("reloading %s\n", name.Text());
	// Needed before Load, which stores a new OpenAL name in alBuffer and would lose the old
	// buffer.
	Purge();
	Load();
}

// ---- the cache

axSoundCache::axSoundCache() {
	soundCacheAllocator.Init();
	samples.SetGranularity(256);
	samples.SetNum(1024);
	// A null slot means free to FindSample, so the new slots have to be cleared.
	for (int i = 0; i < samples.Num(); i++) {
		samples[i] = nullptr;
	}
}

axSoundCache::~axSoundCache() {
	// The samples go first, while the pool that holds their data still exists.
	for (int i = 0; i < samples.Num(); i++) {
		delete samples[i];
	}
	samples.Clear();
	soundCacheAllocator.Shutdown();
}

// Searches all slots and remembers the first free one for a new entry. With onDemand the sample is
// returned still purged and the caller has to see to its loading. The cache keeps ownership of the
// returned sample.
axSoundSample *axSoundCache::FindSample(const char *fileName, bool onDemand) {
	axStr name = fileName;
	NormaliseName(name);
	declManager->MediaPrint("%s\n", name.Text());
	int empty = -1;
	for (int i = 0; i < samples.Num(); i++) {
		axSoundSample *sample = samples[i];
		if (!sample) {
			if (empty == -1) {
				empty = i;
			}
			continue;
		}
		if (sample->name == name) {
			sample->usedThisLevel = true;
			if (sample->isPurged && !onDemand) {
				sample->Load();
			}
			return sample;
		}
	}
	axSoundSample *sample = new axSoundSample();
	if (empty == -1) {
		samples.Append(sample);
	} else {
		samples[empty] = sample;
	}
	sample->name = name;
	sample->loadOnDemand = onDemand;
	sample->isPurged = true;
	sample->usedThisLevel = true;
	if (!onDemand) {
		sample->Load();
	}
	return sample;
}

// Null also stands for a free slot, not just for an index out of range.
axSoundSample *axSoundCache::SampleByIndex(int index) const {
	if (index < 0 || index >= samples.Num()) {
		return nullptr;
	}
	return samples[index];
}

void axSoundCache::BeginLevelLoad() {
	insideLevelLoad = true;
	for (int i = 0; i < samples.Num(); i++) {
		if (axSoundSample *sample = samples[i]) {
			if (cvarSystem->GetCVarInteger("com_purgeAll")) {
				sample->Purge();
			}
			// FindSample sets the mark again for samples the new level asks for; EndLevelLoad
			// purges loaded ones without it.
			sample->usedThisLevel = false;
		}
	}
	// The last level's peak goes back to the heap.
	soundCacheAllocator.FreeEmptyBaseBlocks();
}

void axSoundCache::EndLevelLoad() {
	axLib::common->Printf("----- axSoundCache::EndLevelLoad -----\n");
	insideLevelLoad = false;
	int referenced = 0, purged = 0;
	for (int i = 0; i < samples.Num(); i++) {
		axSoundSample *sample = samples[i];
		if (!sample || sample->isPurged) {
			continue;
		}
		if (sample->usedThisLevel) {
			referenced += sample->dataBytes;
		} else {
			sample->Purge();
			// Purge leaves dataBytes as it was, so the size can still be added afterwards.
			purged += sample->dataBytes;
		}
	}
	soundCacheAllocator.FreeEmptyBaseBlocks();
	axLib::common->Printf("%5ik referenced\n", referenced / 1024);
	axLib::common->Printf("%5ik purged\n", purged / 1024);
	axLib::common->Printf("----------------------------------------\n");
}

void axSoundCache::ReloadSamples(bool force) {
	for (int i = 0; i < samples.Num(); i++) {
		axSoundSample *sample = samples[i];
		if (!sample) {
			continue;
		}
		if (force) {
			// A forced pass also loads samples that were purged, while the other branch leaves
			// them purged if their file time is unchanged.
			axLib::common->Printf("reloading %s\n", sample->name.Text());
			sample->Purge();
			sample->Load();
		} else {
			sample->Reload(false);
		}
	}
}

void axSoundCache::WriteMemoryReport(axMemInfo *info) const {
	axFile *f = axLib::fileSystem->OpenFileWrite(axStr::FormatRotating("%s_sounds.txt", info->mapName.Text()), "fs_savepath");
	if (!f) {
		return;
	}
	int n = 0;
	// Stopping at the first null works because FindSample fills the lowest free slot and entries
	// are not removed one by one.
	while (n < samples.Num() && samples[n]) {
		n++;
	}
	axList<int> order;
	for (int i = 0; i < n; i++) {
		order.Append(i);
	}
	for (int i = 0; i < n - 1; i++) {
		for (int j = i + 1; j < n; j++) {
			// Sorts indices, largest data first, and leaves the samples in their slots, so
			// SampleByIndex still finds them at the same place.
			if (samples[order[i]]->dataBytes < samples[order[j]]->dataBytes) {
				const int swap = order[i];
				order[i] = order[j];
				order[j] = swap;
			}
		}
	}
	int total = 0;
	for (int i = 0; i < n; i++) {
		const axSoundSample *sample = samples[order[i]];
		f->Printf("%s %s\n", axStr::FormatNumber(sample->dataBytes).Text(), sample->name.Text());
		total += sample->dataBytes;
	}
	// Added to, not assigned, so what the caller already counted is kept.
	info->soundBytes += total;
	f->Printf("\nTotal sound bytes allocated: %s\n", axStr::FormatNumber(total).Text());
	axLib::fileSystem->CloseFile(f);
}
