// A world's output: each channel positioned and mixed in software or
// queued and streamed through OpenAL.
#include <algorithm>
#include <cmath>

#include "framework/CVarSystem.h"
#include "lib/simd/Simd.h"
#include "sound/SoundCache.h"
#include "sound/SoundShader.h"
#include "sound/SoundSystemLocal.h"

namespace {

// Works out how loud and from where each active channel is heard, then hands its samples to the
// software mixer or to an OpenAL source. OutputPass sets up the listener and the reverb and calls
// OutputChannel per active channel, which computes the gain and picks OutputToMixBuffer or
// OutputToOpenAL. The OpenAL path attaches a whole buffer, or leaves the feeding to QueueBuffers
// or StreamChannel. The restart flag ties these together: the feeding methods also set it when a
// source has run dry, and OutputToOpenAL clears it after starting the source. The gains of the
// last block stay in the channel for the next one.
constexpr float SILENT_GAIN = 1.0f / 32768.0f;
// StreamChannel tests the three retired buffers by index, so that test has to change along with
// this count.
constexpr int STREAM_BUFFERS = 3;

// Game axes (x forward, y left, z up) to OpenAL's right-handed ones.
void ToOpenAL(const axVec3 &v, ALfloat out[3]) {
	// A point 2 ahead and 1 to the left, (2, 1, 0), becomes (-1, 0, -2).
	out[0] = -v.y;
	out[1] = v.z;
	out[2] = -v.x;
}

bool Loops(const axSoundChannel &channel) {
	return (channel.parms.soundShaderFlags & SSF_LOOPING) != 0;
}

// Null for a shader without entries, so callers test the result. The channel's shader itself must
// be set, which OutputChannel checks first.
const axSoundSample *FirstEntry(const axSoundChannel &channel) {
	return channel.shader->entryCount ? channel.shader->entrySamples[0] : nullptr;
}

// Gains of a positioned sound for the software mixer.
void SpeakerGains(float distanceFactor, int numSpeakers, const axVec3 &position, const axVec3 &listener,
	const axMat3 &axis, float gains[SOUND_MAX_SPEAKERS]) {
	// The three dot products turn the offset into the listener's own axes, so direction.y is
	// positive for a sound on the left.
	const axVec3 offset = position - listener;
	axVec3 direction(offset * axis[0], offset * axis[1], offset * axis[2]);
	direction.Normalize();
	if (numSpeakers == 6) {
		// The centre direction is as short as 0.707 on purpose of balance: a sound dead ahead, (1,
		// 0, 0), then has the same dot product with left, right and centre. The slots skip 3,
		// which takes the fixed s_subFraction.
		static const axVec3 speakers[5] = { axVec3(0.707f, 0.707f, 0.0f), axVec3(0.707f, -0.707f, 0.0f),
			axVec3(0.707f, 0.0f, 0.0f), axVec3(-0.707f, 0.707f, 0.0f), axVec3(-0.707f, -0.707f, 0.0f) };
		static const int slots[5] = { 0, 1, 2, 4, 5 };
		const float bias = s_dotbias6.GetFloat();
		for (int i = 0; i < 5; i++) {
			// With a bias of 0.5, a sound dead ahead gives the front speakers 1.207 / 1.5, about
			// 0.8. The back ones come out negative and are raised to s_minVolume6.
			const float g = (bias + direction * speakers[i]) / (1.0f + bias);
			gains[slots[i]] = g < s_minVolume6.GetFloat() ? s_minVolume6.GetFloat() : g;
		}
		gains[3] = s_subFraction.GetFloat();
		return;
	}
	const float bias = s_dotbias2.GetFloat();
	// At a distanceFactor of 1 the divisor is 1 + bias, at 0 it is 1 + s_spatializationDecay, and
	// it moves linearly between them as the sound comes closer than its minimum distance.
	const float divisor = (1.0f + bias) + (s_spatializationDecay.GetFloat() - bias) * (1.0f - distanceFactor);
	const float left = (bias + direction.y) / divisor;
	const float right = (bias - direction.y) / divisor;
	gains[0] = left < s_minVolume2.GetFloat() ? s_minVolume2.GetFloat() : left;
	gains[1] = right < s_minVolume2.GetFloat() ? s_minVolume2.GetFloat() : right;
	// The caller scales, masks and stores all six gains, so the unused ones need a value too.
	gains[2] = gains[3] = gains[4] = gains[5] = 0.0f;
}

}  // namespace

void axSoundWorldLocal::OutputPass(int soundTime, int numSpeakers, float *mixBuffer) {
	activeChannels = 0;
	// Without a listener area the whole OpenAL output is muted at the listener. The channels are
	// not visited, so no queue is refilled and no source is released in such a pass.
	if (listenerArea == -1) {
		alListenerf(AL_GAIN, 0.0f);
		return;
	}
	alListenerf(AL_GAIN, 1.0f);
	ALfloat position[3];
	ToOpenAL(listenerPosition, position);
	alListenerfv(AL_POSITION, position);
	ALfloat orientation[6];
	ToOpenAL(listenerAxis[0], orientation);
	// OpenAL takes the forward vector first and the up vector after it, in one array of six.
	ToOpenAL(listenerAxis[2], orientation + 3);
	alListenerfv(AL_ORIENTATION, orientation);

	axSoundSystemLocal &system = soundSystemLocal;
	if (useEFXReverb && system.efxLoaded && system.alAuxiliaryEffectSlotf) {
		if (reverbSlotGain != s_alReverbGain.GetFloat()) {
			reverbSlotGain = s_alReverbGain.GetFloat();
			system.alAuxiliaryEffectSlotf(reverbSlot, AL_EFFECTSLOT_GAIN, reverbSlotGain);
		}
		// The area's number is tried first, then its name, then "default"; the first hit ends the
		// search. If none is found, the slot keeps the effect it has.
		uint32_t effect = 0;
		const bool found = system.efxDatabase.FindEffect(axStr::FormatRotating("%d", listenerArea), effect) ||
			system.efxDatabase.FindEffect(listenerAreaName.Text(), effect) ||
			system.efxDatabase.FindEffect("default", effect);
		if (found && effect != reverbEffect) {
			reverbEffect = effect;
			system.alAuxiliaryEffectSloti(reverbSlot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
		}
	}

	// Index 0 is left out of the pass. An s_singleEmitter of 0, below 0 or past the list plays all
	// the others.
	int first = 1, last = emitters.Num();
	const int single = s_singleEmitter.GetInteger();
	if (single > 0 && single < emitters.Num()) {
		first = single;
		last = single + 1;
	}
	for (int e = first; e < last; e++) {
		axSoundEmitterLocal *emitter = emitters[e];
		if (!emitter || !emitter->playing) {
			continue;
		}
		for (axSoundChannel &channel : emitter->channels) {
			if (channel.active) {
				OutputChannel(emitter, channel, soundTime, numSpeakers, mixBuffer);
			} else {
				// This is where a channel that has stopped gives up its source, as long as its
				// emitter still counts as playing.
				channel.ReleaseSource();
			}
		}
	}
}

void axSoundWorldLocal::OutputChannel(axSoundEmitterLocal *emitter, axSoundChannel &channel, int soundTime,
	int numSpeakers, float *mixBuffer) {
	const axSoundSample *sample = channel.startSample;
	if (!sample || (sample->isDefault && !s_playDefaultSound.GetBool()) || !channel.shader) {
		return;
	}
	const axSoundShaderParms &parms = channel.parms;
	const float minDistance = parms.minDistance;
	float maxDistance = parms.maxDistance;
	const int flags = parms.soundShaderFlags;
	if (s_slowAttenuate.GetBool() && slowMotion && !channel.noSlowMotion) {
		// At half speed a sound with a maximum distance of 10 falls silent at 5. Only this local
		// copy shrinks; OutputToOpenAL still passes on the channel's own value.
		maxDistance *= slowMotionSpeed;
	}
	const bool occlusion = !(flags & SSF_NO_OCCLUSION) && s_useOcclusion.GetBool();
	// An occluded sound is placed where it is heard from and fades with that path's distance, not
	// with the straight line. The position has to be in the unit of listenerPosition, which
	// SpeakerGains subtracts from it.
	const axVec3 position = (occlusion ? emitter->location.heardFrom : emitter->origin) * SOUND_METRES_PER_UNIT;
	const float distance = occlusion ? emitter->location.distance : emitter->location.directDistance;
	// Stereo and omnidirectional sounds lose only their direction and still fade with distance.
	// Global ones, and those of the listener's own emitter, lose both.
	const bool omni = sample->channels == 2 || (flags & SSF_OMNIDIRECTIONAL);
	const bool global = emitter->listenerId == listenerId || (flags & SSF_GLOBAL);

	axSoundSystemLocal &system = soundSystemLocal;
	const float leadin = channel.shader->leadinVolume;
	// A leadinVolume of 0 counts as not set, and the normal volume then applies from the start.
	const float volume = leadin != 0.0f && soundTime - channel.startTime44k < sample->Length44k() ? leadin : parms.volume;
	// Multiplying the scales adds up the decibels of volume, master volume, channel fade and class
	// fade. The mask keeps the class index inside the array, and leaves each valid class as it is
	// only while SOUND_MAX_CLASSES is a power of two.
	float gain = system.DbToScale(volume) * system.DbToScale(s_volume.GetFloat()) * 0.333f *
		system.DbToScale(channel.fade.FadeDbAt44kHz(soundTime)) *
		system.DbToScale(classFades[parms.soundClass & (SOUND_MAX_CLASSES - 1)].FadeDbAt44kHz(soundTime));

	float distanceFactor = 1.0f;
	if (!global) {
		if (distance >= maxDistance) {
			gain = 0.0f;
		} else if (distance > minDistance) {
			// The quotient is negative. For a distance of 4 between 2 and 10 it is 2 / -8 = -0.25,
			// which makes f 0.75, or 0.5625 with the quadratic falloff. The tests above leave
			// minDistance below maxDistance here, so the divisor is not 0.
			float f = (distance - minDistance) / (minDistance - maxDistance);
			f = f < -1.0f ? 0.0f : (f + 1.0f > 1.0f ? 1.0f : f + 1.0f);
			if (s_quadraticFalloff.GetBool()) {
				f *= f;
			}
			gain *= f;
		} else {
			// Inside the minimum distance the gain stays whole. Only the panning for two speakers
			// changes: a distance of 1 with a minimum of 4 gives 0.25.
			distanceFactor = minDistance > 0.0f ? distance / minDistance : 1.0f;
		}
	}
	// A private sound is heard by its own listener only, an anti-private one by everybody else,
	// and one with both flags by nobody.
	if (flags & SSF_PRIVATE_SOUND) {
		if (emitter->listenerId != listenerId || (flags & SSF_ANTI_PRIVATE_SOUND)) {
			gain = 0.0f;
		}
	} else if ((flags & SSF_ANTI_PRIVATE_SOUND) && emitter->listenerId == listenerId) {
		gain = 0.0f;
	}
	// The first silent block after an audible one still goes out, so the source or the mixer gets
	// the low gain. From the next one on the channel is skipped and not counted as active.
	if (gain < SILENT_GAIN && channel.lastGain < SILENT_GAIN) {
		return;
	}
	channel.lastGain = gain;
	// Nothing played through OpenAL reaches the capture files.
	if (IsCapturing()) {
		// The pointer difference is the channel's index, so the channel must be an element of
		// emitter->channels.
		OutputToMixBuffer(channel, emitter->slowChannels[&channel - emitter->channels], soundTime, numSpeakers,
			mixBuffer, position, global || omni, gain, distanceFactor);
	} else if (emitter->freeState != EMITTER_FREE) {
		// An emitter in state EMITTER_FREE takes no OpenAL voice. It is mixed in software if
		// com_asyncSound is 2 and is otherwise not output, though it still counts as active.
		OutputToOpenAL(channel, position, global || omni, gain);
	} else if (cvarSystem->GetCVarInteger("com_asyncSound") == 2) {
		OutputToMixBuffer(channel, emitter->slowChannels[&channel - emitter->channels], soundTime, numSpeakers, mixBuffer, position, global || omni, gain,
			distanceFactor);
	}
	activeChannels++;
}

// Takes a voice if the channel has none, refreshes the source's settings on every call, feeds it
// and starts it last. Sample data is attached or queued before alSourcePlay, since a source
// without buffers has nothing to play.
void axSoundWorldLocal::OutputToOpenAL(axSoundChannel &channel, const axVec3 &position,
	bool relative, float gain) {
	axSoundSystemLocal &system = soundSystemLocal;
	const axSoundSample *sample = channel.startSample;
	const axSoundSample *entry = FirstEntry(channel);
	const bool loops = Loops(channel);
	if (!channel.source || !alIsSource(channel.source)) {
		const bool streamed = !sample->inALBuffer || (entry && !entry->inALBuffer) || loops;
		channel.source = system.AllocVoice(&channel, streamed, sample->channels == 2);
		if (!channel.source || !alIsSource(channel.source)) {
			return;
		}
	}
	const ALuint source = channel.source;
	// OpenAL refuses a new AL_BUFFER on a playing source, so the stop has to come before the
	// buffers are changed below.
	if (channel.restart) {
		alSourceStop(source);
	}
	if (relative) {
		// A relative source at the origin sits on the listener, without direction or distance.
		alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
		alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
	} else {
		ALfloat at[3];
		ToOpenAL(position, at);
		alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
		alSourcefv(source, AL_POSITION, at);
	}
	alSourcef(source, AL_GAIN, gain < 1.0f ? gain : 1.0f);
	// OpenAL can repeat a single buffer by itself if there is no lead-in to play first. A looping
	// source does not report its queue as processed, so AL_LOOPING must be off wherever buffers
	// are queued and taken back.
	const bool staticLoop = loops && entry && entry->inALBuffer && channel.shader->leadinCount == 0;
	alSourcei(source, AL_LOOPING, staticLoop ? AL_TRUE : AL_FALSE);
	alSourcef(source, AL_REFERENCE_DISTANCE, channel.parms.minDistance);
	alSourcef(source, AL_MAX_DISTANCE, channel.parms.maxDistance);
	alSourcef(source, AL_PITCH, slowMotion && !channel.noSlowMotion ? slowMotionSpeed : 1.0f);
	if (useEFXReverb) {
		if (suitFilterOn) {
			alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(suitDirectFilter));
			alSource3i(source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(reverbSlot), 0,
				static_cast<ALint>(suitSendFilter));
		} else {
			// A source keeps its filters until told otherwise, so the null filters are needed to
			// undo the suit's.
			alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL);
			alSource3i(source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(reverbSlot), 0, AL_FILTER_NULL);
		}
	}
	// Whole buffers are attached only at a restart and then need no more care. Loops with a
	// lead-in go to QueueBuffers if both samples are in OpenAL buffers, and the rest is decoded
	// block by block.
	if (staticLoop) {
		if (channel.restart) {
			alSourcei(source, AL_BUFFER, static_cast<ALint>(entry->alBuffer));
		}
	} else if (!loops && sample->inALBuffer) {
		if (channel.restart) {
			alSourcei(source, AL_BUFFER, static_cast<ALint>(sample->alBuffer));
		}
	} else if (loops && sample->inALBuffer && entry && entry->inALBuffer) {
		QueueBuffers(channel);
	} else {
		StreamChannel(channel);
	}
	// The flag may come from the caller or from a feeding method that found the queue played out.
	// In both cases fresh buffers are queued by now.
	if (channel.restart) {
		alSourcePlay(source);
		channel.restart = false;
	}
}

// A looping sound with a lead-in whose samples live only in OpenAL buffers:
// the lead-in's buffer, then the first entry's again and again, kept queued
// two mix blocks ahead so the source never runs dry between updates.
void axSoundWorldLocal::QueueBuffers(axSoundChannel &channel) {
	const ALuint source = channel.source;
	const axSoundSample *entry = FirstEntry(channel);
	const ALuint next = entry->alBuffer;
	int queuedFrames = 0;
	if (channel.restart) {
		alSourcei(source, AL_BUFFER, 0);
		const ALuint leadin = channel.startSample->alBuffer;
		alSourceQueueBuffers(source, 1, &leadin);
		// Length44k counts the samples of all channels: 88200 of a stereo sound are 44100 frames.
		queuedFrames = channel.startSample->Length44k() / channel.startSample->channels;
		// Counts the buffers played out, so the lead-in is known while it plays.
		channel.streamPosition = 0;
	} else {
		ALint processed = 0, queued = 0;
		alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
		alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
		// Everything queued has been played, so the source has stopped. The flag makes
		// OutputToOpenAL start it again after the refill below.
		if (processed > 0 && processed >= queued) {
			channel.restart = true;
		}
		for (int i = 0; i < processed; i++) {
			ALuint done;
			alSourceUnqueueBuffers(source, 1, &done);
		}
		const bool leadinDone = channel.streamPosition > 0 || processed > 0;
		channel.streamPosition += processed;
		ALint offset = 0;
		// The offset counts from the start of the queue. With the finished buffers taken off
		// first, that is the start of the one playing.
		alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
		// What is left of the buffer playing, and the whole of those after it.
		const int entryFrames = entry->Length44k() / entry->channels;
		const int playingFrames = leadinDone ? entryFrames : channel.startSample->Length44k() / channel.startSample->channels;
		// With entries of 10000 frames, two still queued and an offset of 4000, 6000 + 10000 =
		// 16000 frames are left. That is under the 16384 wanted, so one more is queued.
		queuedFrames = queued - processed > 0 ? playingFrames - offset + (queued - processed - 1) * entryFrames : 0;
	}
	const int entryFrames = entry->Length44k() / entry->channels;
	// An entry without frames would never raise the count, hence the first test.
	while (entryFrames > 0 && queuedFrames < 2 * MIXBUFFER_SAMPLES) {
		alSourceQueueBuffers(source, 1, &next);
		queuedFrames += entryFrames;
	}
}

// Fills the buffers that are free with the next blocks and queues them in playing order. The
// streamPosition counts frames and is not reset here, so after the queue ran dry the sound goes on
// where the decoding had stopped.
void axSoundWorldLocal::StreamChannel(axSoundChannel &channel) {
	const ALuint source = channel.source;
	const int n = channel.startSample->channels;
	ALuint fill[STREAM_BUFFERS];
	int numFill = 0;
	if (channel.restart) {
		alSourcei(source, AL_BUFFER, 0);
		// Old buffers outlive one more restart: the current set becomes the retired one, and the
		// set retired before it is deleted. The delete must come first, as the loop below
		// overwrites those names.
		if (channel.retiredBuffers[0] && channel.retiredBuffers[1] && channel.retiredBuffers[2]) {
			alDeleteBuffers(STREAM_BUFFERS, channel.retiredBuffers);
		}
		for (int i = 0; i < STREAM_BUFFERS; i++) {
			channel.retiredBuffers[i] = channel.streamBuffers[i];
		}
		alGenBuffers(STREAM_BUFFERS, channel.streamBuffers);
		for (int i = 0; i < STREAM_BUFFERS; i++) {
			fill[numFill++] = channel.streamBuffers[i];
		}
	} else {
		ALint processed = 0;
		alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
		// All buffers are played out and the source has stopped. They are refilled below as usual,
		// and the caller starts it again.
		if (processed >= STREAM_BUFFERS) {
			channel.restart = true;
		}
		for (int i = 0; i < processed && numFill < STREAM_BUFFERS; i++) {
			alSourceUnqueueBuffers(source, 1, &fill[numFill++]);
		}
	}
	// One block of 8192 frames of one or two channels per buffer.
	float samples[MIXBUFFER_SAMPLES * 2];
	int16_t pcm[MIXBUFFER_SAMPLES * 2];
	for (int b = 0; b < numFill; b++) {
		// GatherSamples counts samples, not frames: a stereo block at frame 8192 starts at sample
		// 16384.
		channel.GatherSamples(n * channel.streamPosition, MIXBUFFER_SAMPLES * n, samples);
		for (int i = 0; i < MIXBUFFER_SAMPLES * n; i++) {
			const float v = samples[i];
			// The limits come before the cast, because converting a float outside the range of
			// int16_t is undefined.
			pcm[i] = v < -32768.0f ? -32768 : v > 32767.0f ? 32767 : static_cast<int16_t>(v);
		}
		alBufferData(fill[b], n == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm, MIXBUFFER_SAMPLES * n * 2, 44100);
		channel.streamPosition += MIXBUFFER_SAMPLES;
	}
	if (numFill) {
		alSourceQueueBuffers(source, numFill, fill);
	}
}

void axSoundWorldLocal::OutputToMixBuffer(axSoundChannel &channel, axSlowMotionChannel &slow, int soundTime,
	int numSpeakers, float *mixBuffer, const axVec3 &position, bool relative, float gain, float distanceFactor) {
	const int offset = soundTime - channel.startTime44k;
	const bool stereo = channel.startSample->channels == 2;
	float samples[MIXBUFFER_SAMPLES * 2];
	if (!slowMotion || channel.noSlowMotion) {
		slow.Reset();
		if (stereo) {
			channel.GatherSamples(offset * 2, MIXBUFFER_SAMPLES * 2, samples);
		} else {
			channel.GatherSamples(offset, MIXBUFFER_SAMPLES, samples);
		}
	} else if (stereo) {
		// Slow motion resamples a single channel only, so a stereo sound is silent while it lasts.
		std::fill(samples, samples + MIXBUFFER_SAMPLES * 2, 0.0f);
	} else {
		slow.GatherSamples(channel, offset, MIXBUFFER_SAMPLES, samples);
	}
	float gains[SOUND_MAX_SPEAKERS];
	if (relative) {
		for (float &g : gains) {
			g = gain * s_globalFraction.GetFloat();
		}
		gains[3] = gain * s_subFraction.GetFloat();
	} else {
		SpeakerGains(distanceFactor, numSpeakers, position, listenerPosition, listenerAxis, gains);
		// The minimum volumes are already applied, so they shrink with the gain as well.
		for (float &g : gains) {
			g *= gain;
		}
	}
	const int mask = channel.shader->speakerMask;
	// A mask of 0 means every speaker. Otherwise bit s keeps slot s, so a mask of 4 leaves slot 2
	// alone.
	if (mask) {
		for (int s = 0; s < SOUND_MAX_SPEAKERS; s++) {
			if (!(mask & (1 << s))) {
				gains[s] = 0.0f;
			}
		}
	}
	if (s_clipVolumes.GetBool() && !(channel.parms.soundShaderFlags & SSF_UNCLAMPED)) {
		for (float &g : gains) {
			g = g > 1.0f ? 1.0f : g;
		}
	}
	// The mixer gets the last gains and the new ones. A sound that starts with this block has no
	// last ones, so both are made equal.
	if (channel.startTime44k == soundTime) {
		for (int s = 0; s < SOUND_MAX_SPEAKERS; s++) {
			channel.lastSpeakerGains[s] = gains[s];
		}
	}
	if (numSpeakers == 6) {
		if (stereo) {
			SIMDProcessor->MixSoundSixSpeakerStereo(mixBuffer, samples, MIXBUFFER_SAMPLES, channel.lastSpeakerGains, gains);
		} else {
			SIMDProcessor->MixSoundSixSpeakerMono(mixBuffer, samples, MIXBUFFER_SAMPLES, channel.lastSpeakerGains, gains);
		}
	} else if (stereo) {
		SIMDProcessor->MixSoundTwoSpeakerStereo(mixBuffer, samples, MIXBUFFER_SAMPLES, channel.lastSpeakerGains, gains);
	} else {
		SIMDProcessor->MixSoundTwoSpeakerMono(mixBuffer, samples, MIXBUFFER_SAMPLES, channel.lastSpeakerGains, gains);
	}
	for (int s = 0; s < SOUND_MAX_SPEAKERS; s++) {
		channel.lastSpeakerGains[s] = gains[s];
	}
}

// Works at half the sample rate: every second sample is picked, stepped by the speed, filtered and
// written twice. Positions here count such halves, hence the factors of 2. The count may not
// exceed MIXBUFFER_SAMPLES, the size the local arrays are made for, and should be even, as the
// last value of an odd one is not written.
void axSlowMotionChannel::GatherSamples(const axSoundChannel &channel, int offset, int count, float *dest) {
	active = true;
	newOffset = offset >> 1;
	const bool advancing = currentOffset < newOffset;
	if (advancing) {
		newSample = currentSample;
		newFraction = currentFraction;
	} else {
		currentSample = newOffset;
		currentFraction = 0.0f;
		newSample = currentSample;
		newFraction = 0.0f;
	}
	currentOffset = newOffset;

	const axSoundWorldLocal *world = soundSystemLocal.playingWorld;
	const float speed = world ? world->slowMotionSpeed : 1.0f;
	// Never more than the block holds, whatever the speed.
	int needed = static_cast<int>(static_cast<float>(count) * speed + 4.0f);
	// The lower limit leaves kept at 1 or more, so that kept - 1 is a valid index in the loop.
	needed = needed < 2 ? 2 : needed > 2 * MIXBUFFER_SAMPLES ? 2 * MIXBUFFER_SAMPLES : needed;
	float gathered[2 * MIXBUFFER_SAMPLES];
	channel.GatherSamples(2 * newSample, needed, gathered);
	const int kept = needed / 2;

	float position = newFraction;
	float in[MIXBUFFER_SAMPLES / 2 + 2];
	float out[MIXBUFFER_SAMPLES / 2 + 2];
	// The filter reads two values back, so the last two inputs and outputs of a block are put in
	// front of the next one. Without them each block would start with a jump.
	in[0] = history[0];
	in[1] = history[1];
	out[0] = history[2];
	out[1] = history[3];
	// The cut-off follows the speed: half speed gives 7500 Hz.
	lowpass.SetCutoff(speed * 15000.0f, 1.2f);
	const int halves = count / 2;
	for (int i = 0; i < halves; i++) {
		const int whole = static_cast<int>(position);
		in[i + 2] = gathered[2 * (whole < kept ? whole : kept - 1)];
		lowpass.FilterSample(in + i + 2, out + i + 2);
		dest[2 * i] = out[i + 2];
		dest[2 * i + 1] = out[i + 2];
		position += speed;
	}
	history[0] = in[halves];
	history[1] = in[halves + 1];
	history[2] = out[halves];
	history[3] = out[halves + 1];

	// The whole steps move the sample position and the rest is kept for the next block: 2048.5
	// becomes 2048 and 0.5.
	const int steps = static_cast<int>(position);
	newSample += steps;
	newFraction = position - static_cast<float>(steps);
	if (advancing) {
		currentSample = newSample;
		currentFraction = newFraction;
	}
}
