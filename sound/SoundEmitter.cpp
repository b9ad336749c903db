// The channels and emitters: starting, stopping, fading and modifying
// sounds, their sources and the samples each channel plays.
#include <cstring>

#include "framework/Common.h"
#include "framework/DemoFile.h"
#include "framework/session/Session.h"
#include "platform/Threads.h"
#include "sound/SampleDecoder.h"
#include "sound/SoundCache.h"
#include "sound/SoundShader.h"
#include "sound/SoundSystemLocal.h"

// ---- channels

void axSoundChannel::Start() {
	active = true;
	// A decoder the channel already has is kept, so a repeated start allocates no second one.
	if (!decoder) {
		decoder = axSampleDecoder::Alloc();
	}
}

// Ends decoding but leaves the OpenAL source and its buffers, which ReleaseSource gives back.
// startSample and shader stay set as well, so a caller can still purge the sample afterwards.
void axSoundChannel::Stop() {
	active = false;
	stopped = true;
	if (decoder) {
		axSampleDecoder::Free(decoder);
		decoder = nullptr;
	}
}

// Puts back the defaults for all but two fields. The source and buffer names are overwritten too,
// so ReleaseSource has to run first or they would be lost.
void axSoundChannel::ClearChannel() {
	Stop();
	const int keptGameStart = gameStartTime44k;
	const bool keptNoSlowMotion = noSlowMotion;
	*this = axSoundChannel();
	gameStartTime44k = keptGameStart;
	noSlowMotion = keptNoSlowMotion;
}

// Deletes the three buffers as one set and zeroes the names only if OpenAL reports no error, so a
// failed set can be tried again. The first alGetError clears any older error, which would
// otherwise be taken for a failure here.
static void DeleteBufferSet(uint32_t (&buffers)[3]) {
	if (buffers[0] && buffers[1] && buffers[2]) {
		alGetError();
		alDeleteBuffers(3, buffers);
		if (alGetError() == AL_NO_ERROR) {
			buffers[0] = buffers[1] = buffers[2] = 0;
		}
	}
}

// OpenAL refuses to delete a buffer still attached to a source, so the source is stopped and
// detached before the buffer sets go. The sets are deleted even when the channel has no source.
void axSoundChannel::ReleaseSource() {
	if (source && alIsSource(source)) {
		alSourceStop(source);
		alSourcei(source, AL_BUFFER, 0);
		if (useEFXReverb) {
			alSource3i(source, AL_AUXILIARY_SEND_FILTER, 0, 0, 0);
		}
		soundSystemLocal.FreeVoice(source);
		source = 0;
	}
	DeleteBufferSet(streamBuffers);
	DeleteBufferSet(retiredBuffers);
}

// Fills all count floats: silence before the sound's start, then the start sample, then the
// repeats of a looping sound, then silence for whatever is left.
void axSoundChannel::GatherSamples(int offset, int count, float *dest) const {
	int done = 0;
	// An offset of -100 with a count of 4096 gives 100 zeros, and decoding then begins at offset
	// 0. If the wait is longer than count, the whole block is silent.
	if (offset < 0) {
		done = -offset < count ? -offset : count;
		std::memset(dest, 0, static_cast<size_t>(done) * sizeof(float));
		offset = 0;
	}
	if (done < count && startSample && decoder) {
		const int length = startSample->Length44k();
		if (offset < length) {
			const int n = length - offset < count - done ? length - offset : count - done;
			decoder->Decode(startSample, offset, n, dest + done);
			done += n;
		}
		// A looping sound goes on with the shader's first entry; one of no
		// length has nothing to repeat.
		if ((parms.soundShaderFlags & SSF_LOOPING) && shader && shader->entryCount && shader->entrySamples[0]) {
			axSoundSample *entry = shader->entrySamples[0];
			const int entryLength = entry->Length44k();
			int position = offset + done;
			// Each turn decodes at most to the entry's end, and the next wraps to its beginning.
			// With a start sample of 10000, an entry of 4000 and an offset of 15000, the first
			// turn begins at 5000 % 4000 = 1000 and takes up to 3000.
			while (done < count && entryLength > 0) {
				const int within = (position - length) % entryLength;
				const int at = within < 0 ? within + entryLength : within;
				const int n = entryLength - at < count - done ? entryLength - at : count - done;
				decoder->Decode(entry, at, n, dest + done);
				done += n;
				position += n;
			}
		}
	}
	if (done < count) {
		std::memset(dest + done, 0, static_cast<size_t>(count - done) * sizeof(float));
	}
}

// ---- emitters

axSoundEmitterLocal::axSoundEmitterLocal() {
	Clear();
}

axSoundEmitterLocal::~axSoundEmitterLocal() {
	for (axSoundChannel &channel : channels) {
		channel.ReleaseSource();
		channel.ClearChannel();
	}
}

// An override of zero means "not given", so a volume or distance cannot be overridden to 0: a base
// volume of -6 stays -6. Flags are joined, so overrides can add flags but not clear them.
void axSoundEmitterLocal::MergeParms(const axSoundShaderParms &base, const axSoundShaderParms *overrides,
	axSoundShaderParms &out) {
	if (!overrides) {
		out = base;
		return;
	}
	out.minDistance = overrides->minDistance ? overrides->minDistance : base.minDistance;
	out.maxDistance = overrides->maxDistance ? overrides->maxDistance : base.maxDistance;
	out.shakes = overrides->shakes ? overrides->shakes : base.shakes;
	out.volume = overrides->volume ? overrides->volume : base.volume;
	out.soundClass = overrides->soundClass ? overrides->soundClass : base.soundClass;
	out.soundShaderFlags = base.soundShaderFlags | overrides->soundShaderFlags;
}

// Serves both construction and an immediate free. The emitter is left in EMITTER_FREE, and
// FreeSound ignores it until its state is set to alive.
void axSoundEmitterLocal::Clear() {
	for (axSoundChannel &channel : channels) {
		channel.ReleaseSource();
		channel.ClearChannel();
	}
	for (axSlowMotionChannel &slow : slowChannels) {
		slow.Reset();
	}
	freeState = EMITTER_FREE;
	location.distance = 0.0f;
	location.lastArea = -1;
	playing = false;
	hasShakes = false;
	amplitudeTime = 0;
	amplitude = 0.0f;
	location.maxDistance = 10.0f;
	location.heardFrom.Zero();
	parms = axSoundShaderParms{};
}

// Writes the head that the emitter commands share and returns the file for the caller's own
// values, or null when no demo is being written. The order and types of those values are the
// demo's format, so whatever reads it has to match.
axDemoFile *axSoundEmitterLocal::DemoCommand(int code) const {
	axDemoFile *demo = world ? world->demoWriter : nullptr;
	if (demo) {
		demo->WriteInt(DEMO_RECORD_SOUND);
		demo->WriteInt(code);
		demo->WriteInt(index);
	}
	return demo;
}

void axSoundEmitterLocal::UpdateEmitter(const axVec3 &newOrigin, int newListenerId,
	const axSoundShaderParms *newParms) {
	if (!newParms) {
		axLib::common->Error("axSoundEmitterLocal::UpdateEmitter: NULL parms");
	}
	if (axDemoFile *demo = DemoCommand(SCMD_UPDATE)) {
		demo->WriteVec3(newOrigin);
		demo->WriteInt(newListenerId);
		axSoundWorldLocal::WriteToSaveGameSoundShaderParms(demo, *newParms);
	}
	origin = newOrigin;
	listenerId = newListenerId;
	parms = *newParms;
}

static int StartTime(const axSoundWorldLocal *world) {
	return world ? world->LeadStartTime() : soundSystemLocal.CurrentSoundTime() + MIXBUFFER_SAMPLES;
}

// Picks a sample, takes an idle channel and sets it going; the result is the length in
// milliseconds, or 0 if nothing started. Parameters are layered: the shader's, then the emitter's,
// then shaderFlags on top. The demo command is written before the later checks, so a start they
// refuse is recorded too.
int axSoundEmitterLocal::StartSound(const axSoundShader *shader, int channelNum, float diversity, int shaderFlags,
	bool allowSlow) {
	if (!shader) {
		return 0;
	}
	if (axDemoFile *demo = DemoCommand(SCMD_START)) {
		demo->WriteHashString(shader->GetName());
		demo->WriteInt(channelNum);
		demo->WriteFloat(diversity);
		demo->WriteInt(shaderFlags);
	}
	const bool show = s_showStartSound.GetBool();
	if (show) {
		axLib::common->Printf("StartSound %ims (%i,%i,%s) = ", world ? world->gameTimeMs : 0, index, channelNum,
			shader->GetName());
	}
	axSoundShaderParms merged;
	MergeParms(*shader->GetParms(), &parms, merged);
	merged.soundShaderFlags |= shaderFlags;
	if (merged.shakes > 0.0f) {
		shader->CheckShakesAndOgg();
	}
	int start = StartTime(world);
	const int count = shader->entryCount;
	if (count == 0) {
		if (show) {
			axLib::common->Printf("no samples in sound shader\n");
		}
		return 0;
	}
	// Out of range (a demo's NaN included) picks the first entry.
	const float scaled = diversity * static_cast<float>(count);
	// With 4 entries, a diversity of 0.6 scales to 2.4 and picks entry 2, while 1.0 scales to 4
	// and falls back to entry 0.
	int choice = scaled >= 0.0f && scaled < static_cast<float>(count) ? static_cast<int>(scaled) : 0;
	// A lead-in takes the entry's place as the start sample; GatherSamples then carries a looping
	// sound on with the shader's first entry.
	auto sampleFor = [shader](int n) {
		return n < shader->leadinCount && shader->leadinSamples[n] ? shader->leadinSamples[n] : shader->entrySamples[n];
	};
	// Moves on one entry if a channel, active or not, still holds the chosen sample. The new
	// choice is not tested again, and a single entry wraps back to itself: (0 + 1) % 1 = 0.
	if (merged.soundShaderFlags & SSF_NO_DUPS) {
		const axSoundSample *candidate = sampleFor(choice);
		for (const axSoundChannel &channel : channels) {
			if (channel.startSample == candidate) {
				choice = (choice + 1) % count;
				break;
			}
		}
	}
	for (const axSoundChannel &channel : channels) {
		if (!channel.active || channel.shader != shader) {
			continue;
		}
		if (merged.soundShaderFlags & SSF_PLAY_ONCE) {
			if (show) {
				axLib::common->Printf("PLAY_ONCE not restarting\n");
			}
			return 0;
		}
		// Keeps a sound asked for twice at the same start time from playing doubled.
		if (channel.startTime44k == start) {
			if (show) {
				axLib::common->Printf("already started this frame\n");
			}
			return 0;
		}
	}

	axCriticalSectionLock lock;
	if (channelNum != SCHANNEL_ANY) {
		for (axSoundChannel &channel : channels) {
			if (channel.active && channel.shader && channel.channelId == channelNum) {
				if (show) {
					axLib::common->Printf("(override %s)", channel.shader->GetName());
				}
				channel.Stop();
				// An on-demand sample is purged when its channel ends, but only after the source
				// has let go of its buffer.
				if (channel.startSample && channel.startSample->loadOnDemand) {
					channel.ReleaseSource();
					channel.startSample->Purge();
				}
				break;
			}
		}
	}
	axSoundChannel *chan = nullptr;
	// Any idle slot will do, since channelId and not the array position ties a sound to
	// channelNum. With no slot idle the new sound is dropped.
	for (axSoundChannel &channel : channels) {
		if (!channel.active) {
			chan = &channel;
			break;
		}
	}
	if (!chan) {
		if (show) {
			axLib::common->Printf("no channels available\n");
		}
		return 0;
	}
	chan->startSample = sampleFor(choice);
	if (chan->startSample->isPurged) {
		const int loadStart = static_cast<int>(Sys_Milliseconds());
		chan->startSample->Load();
		session->TimeHitch(static_cast<int>(Sys_Milliseconds()) - loadStart);
		// Loading takes time, so the start is worked out again; the earlier one may already have
		// passed.
		start = StartTime(world);
	}
	if (show) {
		axLib::common->Printf("'%s'\n", chan->startSample->name.Text());
	}
	chan->noSlowMotion = s_skipHelltimeFX.GetBool() ? true : !allowSlow;
	// slowChannels runs parallel to channels, so the pointer difference is the index.
	slowChannels[chan - channels].Reset();
	chan->startTime44k = start;
	chan->parms = merged;
	chan->restart = true;
	chan->streamPosition = 0;
	chan->gameStartTime44k = world ? world->gameTime44k : 0;
	chan->shader = shader;
	chan->channelId = channelNum;
	chan->stopped = false;
	chan->Start();
	playing = true;
	// Comes after Start because LocateEmitter counts only active channels towards the range.
	if (world) {
		LocateEmitter(world->listenerPosition, world->listenerArea, world->renderWorld);
	}
	int length = chan->startSample->Length44k();
	// Length44k counts values over both channels, so stereo is halved to get a time: 88200 values
	// are 44100 per channel, about 1000 ms. The factor below is 1 / 44.1.
	if (chan->startSample->channels == 2) {
		length /= 2;
	}
	if ((merged.soundShaderFlags & SSF_LOOPING) && length == 0) {
		// Clearing the low three bits puts both times on a multiple of 8: 1003 becomes 1000.
		chan->startTime44k &= ~7;
		chan->gameStartTime44k &= ~7;
	}
	return static_cast<int>(static_cast<float>(length) * 0.022675737f);
}

// Merges into what the channel has now, not the shader's own values, so changes build up from call
// to call.
void axSoundEmitterLocal::ModifySound(int channelNum, const axSoundShaderParms *newParms) {
	if (!newParms) {
		axLib::common->Error("axSoundEmitterLocal::ModifySound: NULL parms");
	}
	if (axDemoFile *demo = DemoCommand(SCMD_MODIFY)) {
		demo->WriteInt(channelNum);
		axSoundWorldLocal::WriteToSaveGameSoundShaderParms(demo, *newParms);
	}
	if (s_showStartSound.GetBool()) {
		axLib::common->Printf("ModifySound(%i,%i)\n", index, channelNum);
	}
	for (axSoundChannel &channel : channels) {
		if (!channel.active || (channelNum != SCHANNEL_ANY && channel.channelId != channelNum)) {
			continue;
		}
		axSoundShaderParms merged;
		MergeParms(channel.parms, newParms, merged);
		channel.parms = merged;
		if (channel.parms.shakes > 0.0f && channel.shader) {
			channel.shader->CheckShakesAndOgg();
		}
	}
}

void axSoundEmitterLocal::StopSound(int channelNum) {
	if (axDemoFile *demo = DemoCommand(SCMD_STOP)) {
		demo->WriteInt(channelNum);
	}
	if (s_showStartSound.GetBool()) {
		axLib::common->Printf("StopSound(%i,%i)\n", index, channelNum);
	}
	axCriticalSectionLock lock;
	for (axSoundChannel &channel : channels) {
		if (!channel.active || (channelNum != SCHANNEL_ANY && channel.channelId != channelNum)) {
			continue;
		}
		// The sample is purged last, once the source no longer holds its buffer. Clearing
		// startSample also takes the channel out of the SSF_NO_DUPS test in StartSound.
		channel.Stop();
		channel.ReleaseSource();
		if (channel.startSample && channel.startSample->loadOnDemand) {
			channel.startSample->Purge();
		}
		channel.startSample = nullptr;
		channel.shader = nullptr;
	}
}

void axSoundEmitterLocal::FadeSound(int channelNum, float to, float over) {
	if (axDemoFile *demo = DemoCommand(SCMD_FADE)) {
		demo->WriteInt(channelNum);
		demo->WriteFloat(to);
		demo->WriteFloat(over);
	}
	if (s_showStartSound.GetBool()) {
		axLib::common->Printf("FadeSound(%i,%i,%f,%f )\n", index, channelNum, to, over);
	}
	if (!world) {
		return;
	}
	const int start = StartTime(world);
	// The fade time comes in seconds: 0.5 becomes 500 ms, then a number of samples.
	const int length = axSoundSystemLocal::MsToSamples(axMath::TruncateToInt(over * 1000.0f));
	for (axSoundChannel &channel : channels) {
		if (channel.active && (channelNum == SCHANNEL_ANY || channel.channelId == channelNum)) {
			channel.fade.Start(to, start, length);
		}
	}
}

void axSoundEmitterLocal::FreeSound(bool immediate) {
	// A free asked of an emitter already going is no command of the demo.
	if (freeState != EMITTER_ALIVE) {
		return;
	}
	if (s_showStartSound.GetBool()) {
		axLib::common->Printf("FreeSound (%i,%i)\n", index, immediate);
	}
	if (axDemoFile *demo = DemoCommand(SCMD_FREE)) {
		demo->WriteInt(immediate ? 1 : 0);
	}
	// An immediate free cuts the sounds off. Otherwise only the state changes, the sounds play on,
	// and CheckFinished frees the emitter when no channel is active.
	if (immediate) {
		axCriticalSectionLock lock;
		Clear();
	} else {
		freeState = EMITTER_FINISHING;
	}
}

// Measures at most once for a given sound time and hands later callers the stored value. A setting
// of zero or more replaces the measurement, even for a free emitter.
float axSoundEmitterLocal::CurrentAmplitude() {
	if (s_constantAmplitude.GetFloat() >= 0.0f) {
		return s_constantAmplitude.GetFloat();
	}
	if (freeState == EMITTER_FREE) {
		return 0.0f;
	}
	const int now = soundSystemLocal.CurrentSoundTime();
	if (now == amplitudeTime) {
		return amplitude;
	}
	amplitudeTime = now;
	amplitude = playing && world ? world->MeasureAmplitude(this, now, nullptr, SCHANNEL_ANY, false) : 0.0f;
	return amplitude;
}

// Ends channels that have run out, works out hasShakes anew and lets a finishing emitter go when
// none is left. Looping channels are not ended here, so one holds the emitter until it is stopped
// elsewhere.
void axSoundEmitterLocal::CheckFinished(int time) {
	hasShakes = false;
	bool anyActive = false;
	if (playing) {
		for (int c = 0; c < SOUND_MAX_CHANNELS; c++) {
			axSoundChannel &channel = channels[c];
			if (!channel.active || !channel.shader) {
				continue;
			}
			if (!(channel.parms.soundShaderFlags & SSF_LOOPING)) {
				const int length = channel.startSample ? channel.startSample->Length44k() : 0;
				const axSlowMotionChannel &slow = slowChannels[c];
				const bool slowed = world && world->slowMotion && slow.active;
				if (slowed ? slow.currentSample >= length / 2
						   : channel.startTime44k + length < time || channel.stopped) {
					channel.Stop();
					if (!slowed) {
						channel.ReleaseSource();
					}
					if (channel.startSample && channel.startSample->loadOnDemand) {
						channel.startSample->Purge();
					}
					continue;
				}
			}
			// A decoder idle for more than 512000 samples, about 11.6 seconds, is cleared, but the
			// channel keeps it and stays active.
			if (channel.decoder && channel.decoder->GetLastDecodeTime() < time - 512000) {
				channel.decoder->ClearDecoder();
			}
			anyActive = true;
			if (channel.parms.shakes > 0.0f) {
				hasShakes = true;
			}
		}
	}
	if (!anyActive) {
		playing = false;
		if (freeState == EMITTER_FINISHING) {
			freeState = EMITTER_FREE;
		}
	}
}

void axSoundEmitterLocal::LocateEmitter(const axVec3 &listenerPosition, int listenerArea, axRenderWorld *renderWorld) {
	// The range is the largest maxDistance among the active channels, or 0 with none, and is set
	// before LocateEmitterPath is given the location.
	location.maxDistance = 0.0f;
	for (const axSoundChannel &channel : channels) {
		if (channel.active && channel.parms.maxDistance > location.maxDistance) {
			location.maxDistance = channel.parms.maxDistance;
		}
	}
	soundListener_t listener;
	listener.origin = world ? world->listenerOrigin : listenerPosition * SOUND_UNITS_PER_METRE;
	listener.position = listenerPosition;
	listener.area = listenerArea;
	listener.renderWorld = renderWorld;
	listener.doorDistanceAdd = s_doorDistanceAdd.GetFloat();
	LocateEmitterPath(origin, listener, location);
}

void axSoundEmitterLocal::PauseSources() {
	axCriticalSectionLock lock;
	for (axSoundChannel &channel : channels) {
		if (channel.active && channel.source && alIsSource(channel.source)) {
			alSourcePause(channel.source);
			channel.pausedByWorld = true;
		}
	}
}

void axSoundEmitterLocal::ResumeSources() {
	axCriticalSectionLock lock;
	for (axSoundChannel &channel : channels) {
		// Only sources that PauseSources marked are resumed, because in OpenAL playing a source
		// that is already playing starts it again from the beginning.
		if (channel.active && channel.source && alIsSource(channel.source) && channel.pausedByWorld) {
			alSourcePlay(channel.source);
			channel.pausedByWorld = false;
		}
	}
}
