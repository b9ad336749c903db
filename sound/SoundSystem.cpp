// axSoundSystemLocal: start-up, the device, voices, the reverb file, level
// loads, the sound clock and the asynchronous mix.
#include "framework/services/SoundSystem.h"

#include <cmath>
#include <cstring>

#include "framework/CVarSystem.h"
#include "framework/Common.h"
#include "lib/core/Heap.h"
#include "platform/Threads.h"
#include "sound/SampleDecoder.h"
#include "sound/SoundShader.h"
#include "sound/SoundSystemLocal.h"
#include "sound/WaveFile.h"

// Opens an OpenAL device and context, lends the sources to sound channels and drives the playing
// world's mix from a sample clock. Init builds the device, cache and voices, but nothing is mixed
// until InitHW accepts the speaker count and sets isInitialized. After that the asynchronous
// updates work out a mix time, hand it to the playing world through Mix and keep it in
// lastMixTime, which CurrentSoundTime reports. Channels take sources from AllocVoice and give them
// back through FreeVoice. Shutdown undoes all this in reverse, stopping the mixer before it
// deletes the sources, the cache and the context.
axSoundSystemLocal soundSystemLocal;

bool useEFXReverb = false;
// -1 until LoadEFX has run, which needs a context, then 1 when the extension is there and 0 when
// it is not.
static int efxState = -1;

void SoundCommands_Register();

// Uses soundCache without a check, so soundSampleFinder may point here only while the cache
// exists: Init sets it after creating the cache and Shutdown clears it before the delete.
static axSoundSample *FindCachedSample(const char *name, bool onDemand) {
	return soundSystemLocal.soundCache->FindSample(name, onDemand);
}

// The sound clock wraps before 32 bits run out; the worlds' times move with it.
constexpr int SOUND_TIME_WRAP = 0x70000000;
// The length of the ring in samples per speaker; AsyncUpdate counts whole trips round it in
// ringWraps.
constexpr int RING_SAMPLES = ROOM_SLICES_IN_BUFFER * MIXBUFFER_SAMPLES;

// A failure to open sound is not reported to the caller: alDevice and alContext are simply left
// null, and InitHW then refuses to start.
void axSoundSystemLocal::Init() {
	axLib::common->Printf("----- Initializing OpenAL AmigaOS4 for Vorn3 Vitreo 2023 -----\n");
	isInitialized = false;
	muted = false;
	shuttingDown = false;
	playingWorld = nullptr;
	soundCache = nullptr;
	ringBlockStart = 0;
	ringWraps = 0;
	lastMixTime = 0;
	nextBlock = -1;
	std::memset(meterLevel, 0, sizeof(meterLevel));
	std::memset(meterHoldUntil, 0, sizeof(meterHoldUntil));

	// 1/60 rounded to a float, as the table always was.
	const float c = 1.0f / 60.0f;
	// Entry k holds 2^((k - 600) / 60), a tenth of a decibel per entry with a doubling every 6 dB:
	// entry 600 is 1, entry 660 about 2 and entry 540 about 0.5.
	for (int k = 0; k < DB_TABLE_SIZE; k++) {
		dbTable[k] = std::exp2(static_cast<float>(k - 600) * c);
	}
	mixBuffer = mixAccum;
	meterImage = nullptr;

	if (s_noSound.GetBool()) {
		axLib::common->Printf("Sound disabled with s_noSound 1 !\n");
		alDevice = nullptr;
		alContext = nullptr;
	} else {
		axLib::common->Printf("Setup OpenAL device and context\n");
		const char *name = s_device.GetString();
		// A null name asks OpenAL for its default device.
		if (!name[0] || !axStr::CompareNoCase(name, "default")) {
			name = nullptr;
		}
		OpenDevice(name);
		if (alDevice) {
			alContext = alcCreateContext(alDevice, contextAttributes);
			// The device is closed again here, so past this point a device that is not null means
			// a context exists too; Shutdown counts on that.
			if (!alContext) {
				axLib::common->Printf("OpenAL: failed to create context (0x%x), disabling sound\n", alcGetError(alDevice));
				alcCloseDevice(alDevice);
				alDevice = nullptr;
			}
		}
		if (alContext) {
			axSampleDecoder::Init();
			soundCache = new axSoundCache();
			soundSampleFinder = FindCachedSample;
			// The alGetString calls and the source creation below act on the current context, so
			// this has to come before them.
			alcMakeContextCurrent(alContext);
			axLib::common->Printf("OpenAL vendor: %s\n", alGetString(AL_VENDOR));
			axLib::common->Printf("OpenAL renderer: %s\n", alGetString(AL_RENDERER));
			axLib::common->Printf("OpenAL version: %s\n", alGetString(AL_VERSION));
			LoadEFX();
			CreateVoices();
		}
	}
	// Runs with sound disabled as well, so the commands must cope with a null soundCache and
	// alContext.
	SoundCommands_Register();
	axLib::common->Printf("sound system initialized.\n");
	axLib::common->Printf("--------------------------------------\n");
}

// Tries the named device first and the default one after it. Where the devices can be listed, a
// name missing from the list is not tried at all; where they cannot, the name is tried unchecked.
// Leaves alDevice null when both fail.
void axSoundSystemLocal::OpenDevice(const char *name) {
	auto open = [this](const char *deviceName) {
		return deviceOpener ? deviceOpener(deviceName) : alcOpenDevice(deviceName);
	};
	alDevice = nullptr;
	bool tryNamed = name != nullptr;
	if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT")) {
		const char *list = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
		bool found = false;
		if (list) {
			// The list is a run of null-terminated names closed by an empty one, so each step
			// skips a name and its terminator.
			for (const char *entry = list; *entry; entry += std::strlen(entry) + 1) {
				axLib::common->Printf("OpenAL: found device '%s'", entry);
				if (name && !axStr::CompareNoCase(entry, name)) {
					found = true;
					axLib::common->Printf(" (ACTIVE)\n");
				} else {
					axLib::common->Printf("\n");
				}
			}
		}
		if (name && !found) {
			axLib::common->Printf("OpenAL: device %s not found, using default\n", name);
			tryNamed = false;
		}
	}
	if (tryNamed) {
		alDevice = open(name);
		if (!alDevice) {
			axLib::common->Printf("OpenAL: failed to open device '%s' (0x%x), trying default...\n", name, alGetError());
		}
	}
	if (!alDevice) {
		alDevice = open(nullptr);
	}
	if (!alDevice) {
		axLib::common->Printf("OpenAL: failed to open default device (0x%x), disabling sound\n", alGetError());
		alContext = nullptr;
	}
}

void axSoundSystemLocal::LoadEFX() {
	if (alcIsExtensionPresent(alDevice, "ALC_EXT_EFX")) {
		axLib::common->Printf("OpenAL: found EFX extension\n");
		efxState = 1;
// The name serves twice, as the member to fill and, made a string, as the entry point to look up.
#define AX_EFX_PROC(name, type) name = reinterpret_cast<type>(alGetProcAddress(#name))
		AX_EFX_PROC(alGenEffects, LPALGENEFFECTS);
		AX_EFX_PROC(alDeleteEffects, LPALDELETEEFFECTS);
		AX_EFX_PROC(alIsEffect, LPALISEFFECT);
		AX_EFX_PROC(alEffecti, LPALEFFECTI);
		AX_EFX_PROC(alEffectf, LPALEFFECTF);
		AX_EFX_PROC(alEffectfv, LPALEFFECTFV);
		AX_EFX_PROC(alGenFilters, LPALGENFILTERS);
		AX_EFX_PROC(alDeleteFilters, LPALDELETEFILTERS);
		AX_EFX_PROC(alIsFilter, LPALISFILTER);
		AX_EFX_PROC(alFilteri, LPALFILTERI);
		AX_EFX_PROC(alFilterf, LPALFILTERF);
		AX_EFX_PROC(alGenAuxiliaryEffectSlots, LPALGENAUXILIARYEFFECTSLOTS);
		AX_EFX_PROC(alDeleteAuxiliaryEffectSlots, LPALDELETEAUXILIARYEFFECTSLOTS);
		AX_EFX_PROC(alIsAuxiliaryEffectSlot, LPALISAUXILIARYEFFECTSLOT);
		AX_EFX_PROC(alAuxiliaryEffectSloti, LPALAUXILIARYEFFECTSLOTI);
		AX_EFX_PROC(alAuxiliaryEffectSlotf, LPALAUXILIARYEFFECTSLOTF);
#undef AX_EFX_PROC
	} else {
		axLib::common->Printf("OpenAL: EFX extension not found\n");
		efxState = 0;
		// CreateVoices reads this setting after LoadEFX, so clearing it here keeps useEFXReverb
		// false on a device without the extension.
		s_useEAXReverb.SetBool(false);
		alGenEffects = nullptr;
		alDeleteEffects = nullptr;
		alIsEffect = nullptr;
		alEffecti = nullptr;
		alEffectf = nullptr;
		alEffectfv = nullptr;
		alGenFilters = nullptr;
		alDeleteFilters = nullptr;
		alIsFilter = nullptr;
		alFilteri = nullptr;
		alFilterf = nullptr;
		alGenAuxiliaryEffectSlots = nullptr;
		alDeleteAuxiliaryEffectSlots = nullptr;
		alIsAuxiliaryEffectSlot = nullptr;
		alAuxiliaryEffectSloti = nullptr;
		alAuxiliaryEffectSlotf = nullptr;
	}
}

// Generates sources until OpenAL refuses one or the table is full, as the number a device offers
// is not known beforehand.
void axSoundSystemLocal::CreateVoices() {
	voiceCount = 0;
	while (voiceCount < SOUND_MAX_VOICES) {
		// Clears any older error, so that the check below speaks only of this alGenSources.
		alGetError();
		ALuint handle = 0;
		alGenSources(1, &handle);
		if (alGetError() != AL_NO_ERROR) {
			break;
		}
		voices[voiceCount] = soundVoice_t{ handle, 0, nullptr, false, false, false };
		// A rolloff of 0 turns off OpenAL's own attenuation by distance for the source.
		alSourcef(handle, AL_ROLLOFF_FACTOR, 0.0f);
		voiceCount++;
	}
	axLib::common->Printf("OpenAL: found %d hardware voices\n", voiceCount);
	// The reserved sources are the last ones in the table: of 256 generated, AllocVoice sees the
	// first 248. FreeVoice and Shutdown add the reserve back to reach them all.
	voiceCount -= SOUND_RESERVED_VOICES;
	efxLoaded = false;
	useEFXReverb = s_useEAXReverb.GetBool();
}

// The gate that lets mixing begin. The speaker setting is corrected to 2 or 6 even when sound is
// off, but numSpeakers changes only on success, so a later change of the setting has no effect on
// the mix until the next InitHW.
bool axSoundSystemLocal::InitHW() {
	int speakers = s_numberOfSpeakers.GetInteger();
	if (speakers != 2 && speakers != 6) {
		axLib::common->Printf("invalid value for s_numberOfSpeakers. Use either 2 or 6\n");
		speakers = 2;
		s_numberOfSpeakers.SetInteger(2);
	}
	if (s_noSound.GetBool() || !alContext) {
		return false;
	}
	s_numberOfSpeakers.SetInteger(speakers);
	numSpeakers = speakers;
	isInitialized = true;
	shuttingDown = false;
	return true;
}

bool axSoundSystemLocal::ShutdownHW() {
	if (!isInitialized) {
		return false;
	}
	// The updates return at once while this is set. It goes up before the sleep, so that an update
	// already past its check has 100 ms to finish before the teardown goes on.
	shuttingDown = true;
	Sys_Sleep(100);
	axLib::common->Printf("Shutting down sound hardware\n");
	isInitialized = false;
	Mem_Free(meterImage);
	meterImage = nullptr;
	return true;
}

void axSoundSystemLocal::Shutdown() {
	ShutdownHW();
	efxDatabase.Clear();
	efxLoaded = false;
	if (alContext) {
		// Takes the reserved sources back into the count, or they would not be deleted.
		voiceCount += SOUND_RESERVED_VOICES;
		for (int i = 0; i < voiceCount; i++) {
			alSourceStop(voices[i].handle);
			// OpenAL refuses to delete a buffer that is still attached to a source, so the sources
			// let go of theirs before the cache is deleted.
			alSourcei(voices[i].handle, AL_BUFFER, 0);
			alDeleteSources(1, &voices[i].handle);
			voices[i] = soundVoice_t{};
		}
	}
	voiceCount = 0;
	soundSampleFinder = nullptr;
	delete soundCache;
	soundCache = nullptr;
	if (alContext) {
		// A context must not be current when it is destroyed.
		alcMakeContextCurrent(nullptr);
		alcDestroyContext(alContext);
		alContext = nullptr;
	}
	if (alDevice) {
		alcCloseDevice(alDevice);
		alDevice = nullptr;
		// Pairs with the Init call made once a context existed. alContext is already null here, so
		// the device stands in for it as the test.
		axSampleDecoder::Shutdown();
	}
}

// Moves the clock back to the start of the ring before it nears 32 bits;
// the worlds' times move with it so that what plays and fades goes on.
static int WrapSoundTime(int mixTime, int delta) {
	for (int i = 0; i < soundSystemLocal.worlds.Num(); i++) {
		soundSystemLocal.worlds[i]->ShiftSoundTime(delta);
	}
	return mixTime + delta;
}

// Mixes at most once per block of the ring, however often it is called, and always for the block
// after the one the timer is in. The argument serves only to work out the milliseconds returned; 0
// also means nothing was mixed.
int axSoundSystemLocal::AsyncUpdate(int now) {
	if (!isInitialized || shuttingDown) {
		return 0;
	}
	const uint32_t samples = static_cast<uint32_t>(static_cast<int64_t>(static_cast<float>(Sys_Milliseconds()) * 44.1f));
	const int block = static_cast<int>(samples % RING_SAMPLES) / MIXBUFFER_SAMPLES;
	// The first call takes whichever block the timer is in as its starting point.
	if (nextBlock == -1) {
		nextBlock = block;
	} else if (block != nextBlock) {
		return 0;
	}
	nextBlock = (block + 1) % ROOM_SLICES_IN_BUFFER;
	const int position = nextBlock * MIXBUFFER_SAMPLES;
	// A position lower than the last one means the ring went round: after block 9 the next is
	// block 0, so ringWraps grows and mixTime keeps rising.
	if (position < ringBlockStart) {
		ringWraps++;
	}
	ringBlockStart = position;
	int mixTime = ringWraps * RING_SAMPLES + position;
	if (mixTime >= SOUND_TIME_WRAP) {
		// The shift is whole trips round the ring, so mixTime comes out as position and agrees
		// with a ringWraps of 0.
		mixTime = WrapSoundTime(mixTime, -ringWraps * RING_SAMPLES);
		ringWraps = 0;
	}
	// Source changes made until alcProcessContext may be held back and applied together, so that
	// one mix takes effect as a whole.
	alcSuspendContext(alContext);
	Mix(mixTime, mixBuffer);
	alcProcessContext(alContext);
	lastMixTime = mixTime;
	return static_cast<int>(Sys_Milliseconds()) - now;
}

// Takes its clock straight from the caller's milliseconds instead of the block ring, and mixes on
// every call.
int axSoundSystemLocal::AsyncUpdateWrite(int now) {
	if (!isInitialized || shuttingDown) {
		return 0;
	}
	// In 64 bits, and held below the wrap like the block ring's clock, so
	// that start times ahead of it never pass 32 bits.
	const int64_t samples = static_cast<int64_t>(static_cast<double>(now) * 44.1) + 4;
	// With the 4 added above, clearing the low three bits rounds to the nearest multiple of 8: 100
	// ms is 4410 samples, 4414 with the 4, and becomes 4408.
	int mixTime = static_cast<int>(samples % SOUND_TIME_WRAP) & ~7;
	// The clock went round since the last mix.
	if (lastMixTime - mixTime > SOUND_TIME_WRAP / 2) {
		WrapSoundTime(0, -SOUND_TIME_WRAP);
	}
	alcSuspendContext(alContext);
	Mix(mixTime, mixBuffer);
	alcProcessContext(alContext);
	lastMixTime = mixTime;
	return static_cast<int>(Sys_Milliseconds()) - now;
}

// The caller sets both the clock and the buffer, which needs room for numSpeakers channels of a
// mix block.
int axSoundSystemLocal::AsyncMix(int soundTime, float *buffer) {
	if (!isInitialized || shuttingDown) {
		return 0;
	}
	const int start = static_cast<int>(Sys_Milliseconds());
	Mix(soundTime, buffer);
	lastMixTime = soundTime;
	return static_cast<int>(Sys_Milliseconds()) - start;
}

// Does nothing while muted, without a playing world or while that world is capturing. The callers
// store lastMixTime all the same, so the clock runs on through the silence.
void axSoundSystemLocal::Mix(int mixTime, float *buffer) {
	if (!muted && playingWorld && !playingWorld->IsCapturing()) {
		playingWorld->OutputPass(mixTime, numSpeakers, buffer);
	}
}

int axSoundSystemLocal::CurrentSoundTime() const {
	if (isInitialized) {
		return lastMixTime;
	}
	// Without a running mixer the time comes from the system timer, at a different rate from the
	// mixer's, so times from before and after InitHW cannot be compared.
	return static_cast<int>(static_cast<int64_t>(static_cast<double>(Sys_Milliseconds()) * 176.4) % SOUND_TIME_WRAP);
}

float axSoundSystemLocal::DbToScale(float db) const {
	if (db == 0.0f) {
		return 1.0f;
	}
	// Not a number is silence, as the quietest volume is.
	if (!(db > -60.0f)) {
		return 0.0f;
	}
	// Past the end of the table the scale is computed directly; 60 dB gives about 1024.
	if (db >= 60.0f) {
		return std::exp2(db * (1.0f / 6.0f));
	}
	// -6 dB gives (-6 + 60) * 10 = 540, the entry of about 0.5. Just under 60 dB the float sum can
	// round up to index 1200, which the clamp below brings back to 1199.
	const int index = static_cast<int>((db + 60.0f) * 10.0f);
	return dbTable[index < 0 ? 0 : (index >= DB_TABLE_SIZE ? DB_TABLE_SIZE - 1 : index)];
}

// Takes the first free voice, or else steals one: the oldest silent one-shot, then the oldest
// silent loop, then the oldest audible one-shot. An audible loop is never taken, nor a voice
// started in this same millisecond, so the result can be 0 and callers must handle it. The caller
// has to store the handle in the channel itself.
ALuint axSoundSystemLocal::AllocVoice(axSoundChannel *owner, bool looping, bool stereo) {
	const int t = static_cast<int>(Sys_Milliseconds());
	int silentLooping = -1, silentOneShot = -1, oldestOneShot = -1;
	int silentLoopingTime = t, silentOneShotTime = t, oldestOneShotTime = t;
	int taken = -1;
	// One step of a 16-bit sample; a gain below it counts as inaudible.
	const float silence = 1.0f / 32768.0f;
	for (int i = 0; i < voiceCount; i++) {
		const soundVoice_t &voice = voices[i];
		if (!voice.inUse) {
			taken = i;
			break;
		}
		const float gain = voice.owner ? voice.owner->lastGain : 0.0f;
		if (voice.looping) {
			if (gain < silence && voice.startTime < silentLoopingTime) {
				silentLooping = i;
				silentLoopingTime = voice.startTime;
			}
		} else if (gain < silence) {
			if (voice.startTime < silentOneShotTime) {
				silentOneShot = i;
				silentOneShotTime = voice.startTime;
			}
		} else if (voice.startTime < oldestOneShotTime) {
			oldestOneShot = i;
			oldestOneShotTime = voice.startTime;
		}
	}
	if (taken == -1) {
		taken = silentOneShot != -1 ? silentOneShot : silentLooping != -1 ? silentLooping : oldestOneShot;
	}
	if (taken == -1) {
		return 0;
	}
	soundVoice_t &voice = voices[taken];
	if (axSoundChannel *previous = voice.owner) {
		// A loop that loses its voice is marked to start again, while a one-shot is ended.
		if (voice.looping) {
			previous->restart = true;
		} else {
			previous->Stop();
		}
		previous->ReleaseSource();
	}
	// Filled in only after the previous owner has let go, because a FreeVoice on this handle
	// clears the whole record and would drop the new owner.
	voice.startTime = t;
	voice.owner = owner;
	voice.looping = looping;
	voice.stereo = stereo;
	voice.inUse = true;
	return voice.handle;
}

// Breaks the link on both sides, in the owner's source and in the voice record, but does not stop
// the source. An unknown handle changes nothing.
void axSoundSystemLocal::FreeVoice(ALuint handle) {
	for (int i = 0; i < voiceCount + SOUND_RESERVED_VOICES && i < SOUND_MAX_VOICES; i++) {
		soundVoice_t &voice = voices[i];
		if (voice.handle != handle) {
			continue;
		}
		if (voice.owner) {
			voice.owner->source = 0;
		}
		voice.startTime = 0;
		voice.owner = nullptr;
		voice.inUse = false;
		voice.looping = false;
		voice.stereo = false;
	}
}

axSoundWorld *axSoundSystemLocal::AllocSoundWorld(axRenderWorld *renderWorld) {
	axSoundWorldLocal *world = new axSoundWorldLocal();
	world->Init(renderWorld);
	// Only worlds in this list have their times shifted when the clock wraps.
	worlds.Append(world);
	return world;
}

void axSoundSystemLocal::SetPlayingSoundWorld(axSoundWorld *world) {
	// The cast is unchecked, so the world must come from AllocSoundWorld or be null, which leaves
	// nothing to mix.
	playingWorld = static_cast<axSoundWorldLocal *>(world);
}

// Has to be called before the world's memory goes, since both playingWorld and the list would
// otherwise keep a dangling pointer.
void axSoundSystemLocal::WorldDestroyed(axSoundWorldLocal *world) {
	if (playingWorld == world) {
		playingWorld = nullptr;
	}
	worlds.RemoveIndex(worlds.FindIndex(world));
}

void axSoundSystemLocal::BeginLevelLoad() {
	if (!isInitialized) {
		return;
	}
	soundCache->BeginLevelLoad();
	// Drops the last map's reverb data, so that a map without a file of its own does not inherit
	// it.
	if (efxLoaded) {
		efxDatabase.Clear();
		efxLoaded = false;
	}
}

void axSoundSystemLocal::EndLevelLoad(const char *mapName) {
	if (!isInitialized) {
		return;
	}
	soundCache->EndLevelLoad();
	if (useEFXReverb) {
		// The file is named after the map without its path: maps/game/intro.map looks for
		// efxs/intro.efx. A missing file is only reported, and leaves efxLoaded false.
		axStr efxName = "efxs/";
		axStr mapBase = mapName;
		mapBase.StripPath();
		mapBase.SetFileExtension(".efx");
		efxName += mapBase;
		efxLoaded = efxDatabase.LoadFile(efxName.Text(), false);
		axLib::common->Printf(efxLoaded ? "sound: found %s\n" : "sound: missing %s\n", efxName.Text());
	}
}

void axSoundSystemLocal::PrintMemInfo(axMemInfo *info) {
	// There is no cache when sound is disabled.
	if (soundCache) {
		soundCache->WriteMemoryReport(info);
	}
}

int axSoundSystemLocal::GetEFXState() {
	return efxState;
}

// Emitter and channel are packed into one number, emitter * SOUND_MAX_CHANNELS + channel. A
// negative index searches from the very start, any other from the place after it, so passing each
// result back in walks through all the active decoders until -1.
int axSoundSystemLocal::GetSoundDecoderInfo(int index, soundDecoderInfo_t &info) {
	if (!playingWorld) {
		return -1;
	}
	int first = index < 0 ? 0 : index + 1;
	const int numEmitters = playingWorld->emitters.Num();
	for (int position = first; position < numEmitters * SOUND_MAX_CHANNELS; position++) {
		const axSoundEmitterLocal *emitter = playingWorld->emitters[position / SOUND_MAX_CHANNELS];
		// The list can have empty places, which are skipped one channel at a time.
		if (!emitter) {
			continue;
		}
		const axSoundChannel &channel = emitter->channels[position % SOUND_MAX_CHANNELS];
		const axSoundSample *sample = channel.decoder ? channel.decoder->GetSample() : nullptr;
		if (!sample) {
			continue;
		}
		info.name = sample->name;
		info.format = sample->formatTag == WAVE_FORMAT_TAG_OGG ? "OGG" : "WAV";
		info.numChannels = sample->channels;
		info.numSamplesPerSecond = static_cast<int>(sample->sampleRate);
		info.num44kHzSamples = sample->Length44k();
		info.numBytes = sample->dataBytes;
		info.looping = (channel.parms.soundShaderFlags & SSF_LOOPING) != 0;
		info.lastVolume = channel.lastGain;
		info.start44kHzTime = channel.startTime44k;
		info.current44kHzTime = CurrentSoundTime();
		return position;
	}
	return -1;
}
