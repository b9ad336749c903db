// axSoundWorldLocal: fades, emitters, the listener and the game-frame pass
// over the emitters, sounds played directly, pausing and shake amplitudes.
#include <cmath>

#include "framework/Common.h"
#include "framework/DemoFile.h"
#include "framework/decl/DeclManager.h"
#include "lib/geometry/Bounds.h"
#include "platform/Threads.h"
#include "renderer/cinematic/Cinematic.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"
#include "sound/SoundCache.h"
#include "sound/SoundShader.h"
#include "sound/SoundSystemLocal.h"

// ---- fades

float axSoundFade::FadeDbAt44kHz(int time) const {
	// The end is tested first, so a fade of zero length gives its end level at once and the
	// division below runs only when the time lies strictly between start and end, where the
	// divisor cannot be zero.
	if (time >= fadeEnd44kHz) {
		return fadeEndVolume;
	}
	// The differences are taken in 64 bits, because two wrapped sound times can lie further apart
	// than an int holds. A fade from 0 to -20 dB between 1000 and 3000 gives -10 dB at 2000.
	if (time > fadeStart44kHz) {
		return fadeStartVolume + (fadeEndVolume - fadeStartVolume) *
			static_cast<float>(static_cast<int64_t>(time) - fadeStart44kHz) /
			static_cast<float>(static_cast<int64_t>(fadeEnd44kHz) - fadeStart44kHz);
	}
	return fadeStartVolume;
}

// A request with the same target and length as the fade already held is refused whatever its
// start, so a caller that repeats it does not keep pushing the end away. A finished fade counts as
// held too.
bool axSoundFade::Start(float to, int start, int length) {
	if (fadeEndVolume == to && static_cast<int64_t>(fadeEnd44kHz) - fadeStart44kHz == length) {
		return false;
	}
	// The level has to be read before the three fields below change, since it is computed from
	// them. A fade that interrupts another thus goes on from the level reached instead of jumping.
	fadeStartVolume = FadeDbAt44kHz(start);
	fadeStart44kHz = start;
	fadeEnd44kHz = SoundTimeAdd(start, length);
	fadeEndVolume = to;
	return true;
}

// ---- the world

axSoundWorldLocal::axSoundWorldLocal() {
	emitters.SetGranularity(16);
}

void axSoundWorldLocal::Init(axRenderWorld *world) {
	renderWorld = world;
	listenerAxis.Identity();
	listenerPosition.Zero();
	listenerOrigin.Zero();
	listenerId = 0;
	listenerArea = 0;
	listenerAreaName = "Undefined";

	axSoundSystemLocal &system = soundSystemLocal;
	if (useEFXReverb && system.alGenAuxiliaryEffectSlots) {
		// A slot that already exists is kept when the world is initialised again.
		if (!system.alIsAuxiliaryEffectSlot(reverbSlot)) {
			// Reading the error clears one left by earlier calls, so the test below sees only the
			// result of this generation.
			alGetError();
			system.alGenAuxiliaryEffectSlots(1, &reverbSlot);
			if (alGetError() != AL_NO_ERROR) {
				reverbSlot = 0;
			}
		}
		if (!filtersCreated) {
			// Set before the attempt, so a failed generation is not repeated by a later Init. The
			// filter ids then stay 0, which OpenAL takes as no filter.
			filtersCreated = true;
			alGetError();
			system.alGenFilters(1, &suitDirectFilter);
			system.alGenFilters(1, &suitSendFilter);
			if (alGetError() != AL_NO_ERROR) {
				suitDirectFilter = 0;
				suitSendFilter = 0;
			} else {
				// The type comes first, because a filter accepts the low-pass parameters only once
				// it is a low-pass filter.
				system.alFilteri(suitDirectFilter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
				system.alFilterf(suitDirectFilter, AL_LOWPASS_GAIN, 0.718208f);
				system.alFilterf(suitDirectFilter, AL_LOWPASS_GAINHF, 0.266073f);
				system.alFilteri(suitSendFilter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
				system.alFilterf(suitSendFilter, AL_LOWPASS_GAIN, 0.370467f);
				system.alFilterf(suitSendFilter, AL_LOWPASS_GAINHF, 0.137246f);
			}
			reverbSlotGain = s_alReverbGain.GetFloat();
			system.alAuxiliaryEffectSlotf(reverbSlot, AL_EFFECTSLOT_GAIN, reverbSlotGain);
		}
	}
	gameTimeMs = 0;
	gameTime44k = 0;
	placedTime44k = 0;
	captureTime44k = 0;
	// A negative value means the world is running; zero and above is the sound time of the pause.
	pauseTime44k = -1;
	for (axSoundFade &fade : classFades) {
		fade.Clear();
	}
	// Entry 0 stands for no emitter and never plays.
	emitters.Append(new axSoundEmitterLocal());
	directEmitter = nullptr;
	slowMotion = false;
	suitFilterOn = false;
	slowMotionSpeed = 0.0f;
}

axSoundWorldLocal::~axSoundWorldLocal() {
	AVIClose();
	axCriticalSectionLock lock;
	soundSystemLocal.WorldDestroyed(this);
	for (int i = 0; i < emitters.Num(); i++) {
		delete emitters[i];
		emitters[i] = nullptr;
	}
	axSoundSystemLocal &system = soundSystemLocal;
	if (useEFXReverb && system.alIsAuxiliaryEffectSlot) {
		if (system.alIsAuxiliaryEffectSlot(reverbSlot)) {
			system.alAuxiliaryEffectSloti(reverbSlot, AL_EFFECTSLOT_EFFECT, AL_EFFECTSLOT_NULL);
			system.alDeleteAuxiliaryEffectSlots(1, &reverbSlot);
			reverbSlot = 0;
		}
		if (filtersCreated) {
			filtersCreated = false;
			if (suitDirectFilter && suitSendFilter) {
				system.alDeleteFilters(1, &suitDirectFilter);
				system.alDeleteFilters(1, &suitSendFilter);
				suitDirectFilter = 0;
				suitSendFilter = 0;
			}
		}
	}
	reverbSlotGain = 1.0f;
	directEmitter = nullptr;
}

// The emitter objects stay in the list, so indices keep their meaning. Only the direct emitter is
// forgotten, and PlayShaderDirectly takes a new one when it next needs it.
void axSoundWorldLocal::ClearAllSoundEmitters() {
	axCriticalSectionLock lock;
	AVIClose();
	for (int i = 0; i < emitters.Num(); i++) {
		emitters[i]->Clear();
	}
	directEmitter = nullptr;
}

void axSoundWorldLocal::StopAllSounds() {
	for (int i = 0; i < emitters.Num(); i++) {
		emitters[i]->StopSound(SCHANNEL_ANY);
	}
}

// Hands out the lowest free index from 1 up and grows the list only when none is free. With five
// entries of which number 3 is free the result is 3; with none free it is a new entry 5.
axSoundEmitterLocal *axSoundWorldLocal::TakeEmitter() {
	axCriticalSectionLock lock;
	axSoundEmitterLocal *emitter = nullptr;
	int index;
	for (index = 1; index < emitters.Num(); index++) {
		if (emitters[index]->freeState == EMITTER_FREE) {
			emitter = emitters[index];
			if (s_showStartSound.GetBool()) {
				axLib::common->Printf("sound: recycling sound def %d\n", index);
			}
			break;
		}
	}
	if (!emitter) {
		emitter = new axSoundEmitterLocal();
		index = emitters.Append(emitter);
		if (s_showStartSound.GetBool()) {
			axLib::common->Printf("sound: appended new sound def %d\n", index);
		}
	}
	// Clear runs before the fields are set, so that the index, state and world given here are the
	// ones that remain.
	emitter->Clear();
	emitter->index = index;
	emitter->freeState = EMITTER_ALIVE;
	emitter->world = this;
	return emitter;
}

axSoundEmitter *axSoundWorldLocal::AllocSoundEmitter() {
	axSoundEmitterLocal *emitter = TakeEmitter();
	// The index is recorded because playback must fill the same slot: the later commands of the
	// demo name their emitter by it.
	if (demoWriter) {
		demoWriter->WriteInt(DEMO_RECORD_SOUND);
		demoWriter->WriteInt(SCMD_ALLOC_EMITTER);
		demoWriter->WriteInt(emitter->index);
	}
	if (s_showStartSound.GetBool()) {
		axLib::common->Printf("AllocSoundEmitter = %i\n", emitter->index);
	}
	return emitter;
}

// Index 0 quietly gives null, so callers have to test the result, while an index outside the list
// raises an error. The free state is not looked at, so a free emitter is returned like one in use.
axSoundEmitter *axSoundWorldLocal::EmitterForIndex(int index) {
	if (index == 0) {
		return nullptr;
	}
	if (index < 0 || index >= emitters.Num()) {
		axLib::common->Error("axSoundWorldLocal::EmitterForIndex: %i > %i", index, emitters.Num());
	}
	return emitters[index];
}

void axSoundWorldLocal::ShiftStartTimes(int offset, int placedGameTime44k) {
	for (int e = 0; e < emitters.Num(); e++) {
		for (axSoundChannel &channel : emitters[e]->channels) {
			// A negative game time moves every active channel. Otherwise a channel whose game
			// start equals the given time is left alone, as it started since that placement, and
			// so is everything on the direct emitter.
			if (channel.active &&
				(placedGameTime44k < 0 || (emitters[e] != directEmitter && channel.gameStartTime44k != placedGameTime44k))) {
				channel.startTime44k = SoundTimeAdd(channel.startTime44k, offset);
			}
		}
	}
}

// Active and idle channels are moved alike, as are class fades and amplitude times, so every
// difference to the sound clock stays what it was. The game times are left out because they follow
// another clock.
void axSoundWorldLocal::ShiftSoundTime(int offset) {
	for (int e = 0; e < emitters.Num(); e++) {
		axSoundEmitterLocal *emitter = emitters[e];
		emitter->amplitudeTime = SoundTimeAdd(emitter->amplitudeTime, offset);
		for (axSoundChannel &channel : emitter->channels) {
			channel.startTime44k = SoundTimeAdd(channel.startTime44k, offset);
			channel.fade.fadeStart44kHz = SoundTimeAdd(channel.fade.fadeStart44kHz, offset);
			channel.fade.fadeEnd44kHz = SoundTimeAdd(channel.fade.fadeEnd44kHz, offset);
		}
	}
	for (axSoundFade &fade : classFades) {
		fade.fadeStart44kHz = SoundTimeAdd(fade.fadeStart44kHz, offset);
		fade.fadeEnd44kHz = SoundTimeAdd(fade.fadeEnd44kHz, offset);
	}
	// The negative value that marks a running world must not be moved, or it could turn into a
	// pause time.
	if (pauseTime44k >= 0) {
		pauseTime44k = SoundTimeAdd(pauseTime44k, offset);
	}
	placedTime44k = SoundTimeAdd(placedTime44k, offset);
}

void axSoundWorldLocal::PlaceListener(const axVec3 &origin, const axMat3 &axis, int id, int gameTime,
	const axStr &areaName) {
	// While the world is paused nothing changes and nothing is recorded: the listener keeps its
	// place and no emitter is located.
	if (!soundSystemLocal.IsInitialized() || IsPaused()) {
		return;
	}
	if (demoWriter) {
		demoWriter->WriteInt(DEMO_RECORD_SOUND);
		demoWriter->WriteInt(SCMD_PLACE_LISTENER);
		demoWriter->WriteVec3(origin);
		demoWriter->WriteMat3(axis);
		demoWriter->WriteInt(id);
		demoWriter->WriteInt(gameTime);
	}
	const int current44kHz = IsCapturing() ? captureTime44k : soundSystemLocal.CurrentSoundTime();
	// A jump of the game time moves back what played through it, by as much
	// as the game ran ahead of the sound clock: a stall of the frames (a
	// network client catching up) passed on the clock too. A sound started
	// since the last placement came with the jump's end, and one played
	// straight to the listener follows no game time: both are heard whole
	// (moved back, one shorter than the jump would be over unheard).
	if (gameTime > gameTimeMs + 500) {
		// The jump is negative. From 1000 ms to 3000 ms it is -88200 samples; if the sound clock
		// moved on by 22050 since the last placement, the offset is -66150 and starts move back by
		// 1.5 seconds. Had the clock moved by 88200 or more, nothing would be shifted.
		const int jump = axMath::TruncateToInt(static_cast<float>(static_cast<int64_t>(gameTimeMs) - gameTime) * 44.100002f);
		const int offset = jump + SoundTimeSub(current44kHz, placedTime44k);
		if (offset < 0) {
			// The game time passed here is still that of the previous placement. It must be
			// updated only after this call, or sounds started since then could not be told apart.
			ShiftStartTimes(offset, gameTime44k);
		}
	}
	gameTimeMs = gameTime;
	placedTime44k = current44kHz;
	// Held in 64 bits, so long games do not overflow the conversion.
	// A captured video runs slower than the clock: its sound follows game time.
	const float rate = IsCapturing() ? 45.937504f : 44.100002f;
	// The remainder keeps the result below 0x70000000, so it fits an int and starts again from
	// zero in a very long game. 1000 ms gives 44100, or 45937 while capturing.
	gameTime44k = static_cast<int>(static_cast<int64_t>(static_cast<double>(gameTime) * rate) % 0x70000000);
	listenerId = id;
	listenerOrigin = origin;
	listenerPosition = origin * SOUND_METRES_PER_UNIT;
	listenerAxis = axis;
	listenerAreaName = areaName;
	listenerAreaName.ToLower();
	if (renderWorld) {
		listenerArea = renderWorld->PointInArea(listenerOrigin);
		// Outside every area the new listener position is stored, but the pass is skipped, so
		// emitters keep the distances they were last given.
		if (listenerArea < 0) {
			return;
		}
	} else {
		listenerArea = 0;
	}
	ForegroundPass(current44kHz);
}

void axSoundWorldLocal::ForegroundPass(int current44kHz) {
	if (IsCapturing()) {
		// Callers pass the time of the sound clock or the capture; during a capture the capture
		// time wins, whichever caller it was.
		current44kHz = captureTime44k;
	}
	{
		axCriticalSectionLock lock;
		for (int i = 1; i < emitters.Num(); i++) {
			axSoundEmitterLocal *emitter = emitters[i];
			if (emitter->freeState == EMITTER_FREE) {
				continue;
			}
			// This comes before the test of playing, so that the test sees the state it leaves
			// behind.
			emitter->CheckFinished(current44kHz);
			if (emitter->playing) {
				emitter->LocateEmitter(listenerPosition, listenerArea, renderWorld);
			}
			// With a value of 1 only emitters within reach are drawn, above 1 all that are in use.
			// The render world is tested here because DrawEmitter uses it unchecked.
			if (s_drawSounds.GetInteger() && renderWorld &&
				(emitter->location.distance < emitter->location.maxDistance || s_drawSounds.GetInteger() > 1)) {
				DrawEmitter(emitter);
			}
		}
	}
	// The level meter's GUI background shows the sound system's picture.
	if (s_showLevelMeter.GetBool()) {
		const axMaterial *meter = declManager->FindMaterial("guis/assets/soundmeter/audiobg", false);
		// The picture is attached only when the stage has none, so later passes do not allocate
		// another.
		if (meter && meter->GetNumStages() && !meter->GetStage(0)->texture.cinematic) {
			const_cast<shaderStage_t *>(meter->GetStage(0))->texture.cinematic = new axSndWindow();
		}
	}
	// At most one block is written in a pass, once game time is a full block ahead: a lead of 8191
	// samples waits, 8192 writes.
	if (IsCapturing() && gameTime44k - captureTime44k > MIXBUFFER_SAMPLES - 1) {
		WriteCaptureBlock();
	}
}

void axSoundWorldLocal::DrawEmitter(axSoundEmitterLocal *emitter) {
	const soundLocation_t &location = emitter->location;
	// The value is 1 at the listener, 0 at the maximum distance and negative beyond it. An emitter
	// without reach gets 0 instead of a division by zero.
	const float v = location.maxDistance > 0.0f ? 1.0f - location.distance / location.maxDistance : 0.0f;
	renderWorld->DebugBounds(axVec4(v, 0.25f, v, v), axBounds(axVec3(-10, -10, -10), axVec3(10, 10, 10)),
		emitter->origin, 0);
	// The two points differ when the sound arrives through a portal; the arrow then leads to where
	// it is heard from.
	if (emitter->origin != location.heardFrom) {
		renderWorld->DebugArrow(axVec4(1, 0, 0, 1), emitter->origin, location.heardFrom, 4, 0);
	}
	axVec3 textOrigin = emitter->origin;
	textOrigin.z -= 8.0f;
	const axVec4 red(1, 0, 0, 1);
	renderWorld->DebugText(axStr::FormatRotating("%i", emitter->index), textOrigin, 0.1f, red, listenerAxis, 1, 0,
		false);
	textOrigin = emitter->origin;
	for (const axSoundChannel &channel : emitter->channels) {
		if (!channel.active || !channel.shader) {
			continue;
		}
		const char *defaulted = channel.startSample && channel.startSample->isDefault ? "(DEFAULTED)" : "";
		renderWorld->DebugText(axStr::FormatRotating("%s (%i/%i %i/%i)%s", channel.shader->GetName(),
								   static_cast<int>(location.distance), static_cast<int>(location.directDistance),
								   static_cast<int>(channel.parms.minDistance),
								   static_cast<int>(channel.parms.maxDistance), defaulted),
			textOrigin, 0.1f, red, listenerAxis, 1, 0, false);
		// Each active channel gets its own line, 8 units above the last, while the emitter's index
		// stands 8 units below the origin.
		textOrigin.z += 8.0f;
	}
}

void axSoundWorldLocal::FadeSoundClasses(int soundClass, float to, float over) {
	if (soundClass < 0 || soundClass >= SOUND_MAX_CLASSES) {
		axLib::common->Error("axSoundWorldLocal::FadeSoundClasses: bad soundClass %i", soundClass);
	}
	const int length = axSoundSystemLocal::MsToSamples(axMath::TruncateToInt(over * 1000.0f));
	classFades[soundClass].Start(to, LeadStartTime(), length);
}

int axSoundWorldLocal::LeadStartTime() const {
	// The lead of 8192 samples is about 0.19 seconds at 44.1 kHz.
	return (IsCapturing() ? captureTime44k : soundSystemLocal.CurrentSoundTime()) + MIXBUFFER_SAMPLES;
}

void axSoundWorldLocal::PlayShaderDirectly(const char *shaderName, int channel) {
	if (directEmitter) {
		// This happens before the name is looked at, so a null or empty name serves to stop what
		// plays directly. Channel -1 stops all channels here but starts the new sound on channel
		// 1.
		directEmitter->StopSound(channel == -1 ? SCHANNEL_ANY : channel);
	}
	if (!shaderName || !shaderName[0]) {
		return;
	}
	const axSoundShader *shader = declManager->FindSound(shaderName);
	if (!shader) {
		return;
	}
	if (!directEmitter) {
		directEmitter = TakeEmitter();
	}
	static uint32_t seed = 0;
	// The seed is shared by all worlds and moves on with each start. Its low 15 bits give a value
	// from 0 up to but not including 1: the second call has seed 69070, which leaves 3534 and
	// gives about 0.108.
	seed = seed * 69069 + 1;
	const float diversity = static_cast<float>(seed & 0x7FFF) / 32768.0f;
	directEmitter->StartSound(shader, channel == -1 ? 1 : channel, diversity, SSF_GLOBAL, true);
	const int current44kHz = soundSystemLocal.CurrentSoundTime();
	if (soundSystemLocal.IsInitialized()) {
		// The pass is run here as well because PlaceListener does nothing while the world is
		// paused, and a sound started then still has to be located.
		ForegroundPass(current44kHz);
	}
}

void axSoundWorldLocal::Pause() {
	// A second call keeps the first pause time; replacing it would lose the part of the pause
	// already gone by.
	if (pauseTime44k >= 0) {
		return;
	}
	pauseTime44k = soundSystemLocal.CurrentSoundTime();
	for (int i = 0; i < emitters.Num(); i++) {
		if (emitters[i]->playing) {
			emitters[i]->PauseSources();
		}
	}
}

void axSoundWorldLocal::UnPause() {
	if (pauseTime44k < 0) {
		return;
	}
	// Starts move forward by the length of the pause, so each channel goes on from the offset
	// where it stopped. Paused at 100000 and resumed at 144100, a start of 90000 becomes 134100
	// and the channel is still 10000 samples in.
	ShiftStartTimes(soundSystemLocal.CurrentSoundTime() - pauseTime44k);
	pauseTime44k = -1;
	for (int i = 0; i < emitters.Num(); i++) {
		if (emitters[i]->playing) {
			emitters[i]->ResumeSources();
		}
	}
}

float axSoundWorldLocal::CurrentShakeAmplitudeForPosition(int, const axVec3 &position) {
	// A constant amplitude of zero or more switches position-based shaking off.
	if (s_constantAmplitude.GetFloat() >= 0.0f) {
		return 0.0f;
	}
	float amp = 0.0f;
	const int now = soundSystemLocal.CurrentSoundTime();
	for (int i = 1; i < emitters.Num(); i++) {
		axSoundEmitterLocal *emitter = emitters[i];
		if (emitter->hasShakes && emitter->playing) {
			// The contributions of the emitters are added without a limit, so the sum can pass the
			// range of a single one.
			amp += MeasureAmplitude(emitter, now, &position, SCHANNEL_ANY, true);
		}
	}
	return amp;
}

float axSoundWorldLocal::MeasureAmplitude(axSoundEmitterLocal *emitter, int time, const axVec3 *position,
	int channelNum, bool shakesOnly) const {
	constexpr int WINDOW = 1024;
	float sum[WINDOW];
	float window[WINDOW];
	bool any = false;
	// This is the straight distance in metres, not the path through the portals. Without a
	// position the falloff is skipped and the value goes unused.
	const float distance = position ? (emitter->origin - *position).Length() * SOUND_METRES_PER_UNIT : 1.0f;
	for (const axSoundChannel &channel : emitter->channels) {
		if (!channel.active || (channelNum != SCHANNEL_ANY && channel.channelId != channelNum)) {
			continue;
		}
		const axSoundShaderParms &parms = channel.parms;
		float gain;
		if (shakesOnly) {
			if (parms.shakes <= 0.0f) {
				continue;
			}
			gain = position ? parms.shakes * soundSystemLocal.DbToScale(parms.volume) : 1.0f;
		} else {
			gain = position ? soundSystemLocal.DbToScale(parms.volume) : 1.0f;
		}
		// Only a query without a position honours the flag.
		const bool flicker = !position && (parms.soundShaderFlags & SSF_NO_FLICKER);
		if (position && !(parms.soundShaderFlags & SSF_GLOBAL)) {
			if (distance >= parms.maxDistance) {
				continue;
			}
			if (distance > parms.minDistance) {
				// The factor falls from 1 at the minimum distance to 0 at the maximum. With 1 and
				// 10 metres, a distance of 5.5 gives 4.5 / -9 + 1 = 0.5, or 0.25 with quadratic
				// falloff.
				float f = (distance - parms.minDistance) / (parms.minDistance - parms.maxDistance) + 1.0f;
				if (f > 1.0f) {
					f = 1.0f;
				}
				if (s_quadraticFalloff.GetBool()) {
					f *= f;
				}
				gain *= f;
			}
		}
		if (gain <= 0.0f) {
			continue;
		}
		if (flicker) {
			for (int i = 0; i < WINDOW; i++) {
				// Alternating extremes give the widest swing in every window, so the result stays
				// steady whatever the sound contains.
				window[i] = (i & 1) ? 32767.0f : -32767.0f;
			}
		} else {
			int offset = time - channel.startTime44k;
			const axSoundSample *sample = channel.startSample;
			if ((parms.soundShaderFlags & SSF_LOOPING) && channel.shader && channel.shader->entryCount) {
				sample = channel.shader->entrySamples[0];
				if (sample && sample->amplitudeBlocks && sample->Length44k() > 0) {
					// The remainder of a negative offset stays negative in C++, so a looping sound
					// that has not begun still counts as silent below.
					offset %= sample->Length44k();
				}
			}
			if (sample && sample->amplitudeBlocks) {
				// Before the start and past the end there is nothing to hear.
				if (offset >= 0 && offset < sample->Length44k()) {
					// The table holds a pair of values for each 512 samples: offset 1300 falls in
					// pair 2, at entries 4 and 5. Alternating the two through the window makes
					// their spread the swing measured at the end.
					const int16_t *block = sample->amplitudeBlocks + 2 * (offset / 512);
					for (int i = 0; i < WINDOW; i++) {
						window[i] = (i & 1) ? block[0] : block[1];
					}
				} else {
					for (float &value : window) {
						value = 0.0f;
					}
				}
			} else {
				channel.GatherSamples(offset, WINDOW, window);
			}
		}
		for (int i = 0; i < WINDOW; i++) {
			// The first channel that counts assigns instead of adding, because the sum array
			// starts uninitialised.
			sum[i] = any ? sum[i] + gain * window[i] : gain * window[i];
		}
		any = true;
	}
	if (!any) {
		return 0.0f;
	}
	float high = -32767.0f, low = 32767.0f;
	for (float value : sum) {
		if (value > high) {
			high = value;
		}
		if (value < low) {
			low = value;
		}
	}
	// The swing from lowest to highest value is compressed by the arc tangent: silence gives 0, a
	// swing of 32767 gives 1, and no swing, however large, reaches 2.
	return std::atan((high - low) / 32767.0f) / (3.14159265358979323846f / 4.0f);
}
