// axAnimBlend's playback: starting, playing, cycling, setting a frame,
// clearing with a fade, and the anim time and frame at a game time.
#include "game/anim/AnimBlend.h"

#include <climits>

#include "game/GameWorld.h"
#include "game/anim/DeclModelDef.h"
#include "game/anim/MD5Anim.h"
#include "game/framework/SaveGame.h"
#include "lib/math/Math.h"

namespace {

// Times are summed in 64 bits and held to the int range here, so a late game time plus a length
// cannot wrap into a negative end time, which would read as endless.
int ClampToInt(long long value) {
	return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

short ClampToShort(int value) {
	return static_cast<short>(value > SHRT_MAX ? SHRT_MAX : value < SHRT_MIN ? SHRT_MIN : value);
}

}  // namespace

void axAnimBlend::Reset(const axDeclModelDef *newModelDef) {
	modelDef = newModelDef;
	startTime = endTime = timeOffset = 0;
	rate = 1.0f;
	fadeStartTime = fadeDuration = 0;
	fadeFromWeight = fadeToWeight = 0.0f;
	for (float &weight : syncWeights) {
		weight = 0.0f;
	}
	cycles = 1;
	fixedFrame = 0;
	// Number 0 means no animation: Anim() accepts 1 up to NumAnims() - 1, and the name, frame and
	// length queries fall back to empty or zero through it.
	animNum = 0;
	allowMove = true;
	allowFrameCommands = true;
}

const axAnim *axAnimBlend::Anim() const {
	if (!modelDef || animNum < 1 || animNum >= modelDef->NumAnims()) {
		return nullptr;
	}
	return modelDef->GetAnim(animNum);
}

int axAnimBlend::NumSyncedAnims() const {
	const axAnim *anim = Anim();
	return anim ? anim->NumAnims() : 0;
}

const char *axAnimBlend::AnimName() const {
	const axAnim *anim = Anim();
	return anim ? anim->Name() : "";
}

const char *axAnimBlend::AnimFullName() const {
	const axAnim *anim = Anim();
	return anim ? anim->FullName() : "";
}

int axAnimBlend::NumFrames() const {
	const axAnim *anim = Anim();
	return anim ? anim->NumFrames() : 0;
}

int axAnimBlend::Length() const {
	const axAnim *anim = Anim();
	return anim ? anim->Length() : 0;
}

bool axAnimBlend::StartAnim(const axDeclModelDef *newModelDef, int num, int currentTime, int blendTime) {
	// Resetting first means each early return below leaves an empty blend that keeps just the
	// definition.
	Reset(newModelDef);
	if (!newModelDef || num > SHRT_MAX) {
		return false;
	}
	const axAnim *anim = newModelDef->GetAnim(num);
	if (!anim) {
		return false;
	}
	const axMD5Anim *md5Anim = anim->MD5Anim(0);
	if (!md5Anim || md5Anim->NumJoints() != newModelDef->NumJoints()) {
		gameLocal.Warning("Model '%s' has different # of joints than anim '%s'", newModelDef->ModelName(),
			md5Anim ? md5Anim->Name() : "");
		return false;
	}
	animNum = static_cast<short>(num);
	syncWeights[0] = 1.0f;
	fadeFromWeight = 0.0f;
	fadeToWeight = 1.0f;
	// Starting the fade a millisecond back makes one millisecond already elapsed at currentTime.
	// With a blendTime of 0 the weight is 1 at once; with 200 it is 1/200 rather than 0.
	fadeStartTime = currentTime - 1;
	fadeDuration = blendTime;
	startTime = currentTime;
	return true;
}

void axAnimBlend::PlayAnim(const axDeclModelDef *newModelDef, int num, int currentTime, int blendTime) {
	if (!StartAnim(newModelDef, num, currentTime, blendTime)) {
		return;
	}
	endTime = ClampToInt(static_cast<long long>(currentTime) + Length());
	cycles = 1;
}

void axAnimBlend::CycleAnim(const axDeclModelDef *newModelDef, int num, int currentTime, int blendTime) {
	if (!StartAnim(newModelDef, num, currentTime, blendTime)) {
		return;
	}
	// An end time of -1 means no end, and negative cycles make AnimTimeAt wrap by the length.
	endTime = -1;
	cycles = -1;
	// Cycling animations of a group start out of step.
	if (Anim()->Flags().random_cycle_start) {
		const float r = gameLocal.random.RandomFloat();
		// Moving the start back skips into the loop: at time 5000 with length 1000 and r 0.25 the
		// start is 4750, so playback opens at 250 ms.
		startTime = axMath::TruncateToInt(static_cast<float>(currentTime) - r * static_cast<float>(Length()));
	}
}

void axAnimBlend::SetFrame(const axDeclModelDef *newModelDef, int num, int frame, int currentTime, int blendTime) {
	if (!StartAnim(newModelDef, num, currentTime, blendTime)) {
		return;
	}
	endTime = -1;
	cycles = -1;
	// Held in 16 bits: past that the last frame would wrap into negative frames.
	const int numFrames = NumFrames() < SHRT_MAX ? NumFrames() : SHRT_MAX;
	// A fixedFrame of 0 means the clock runs, so requests below 1 become frame 1 instead.
	fixedFrame = static_cast<short>(frame < 1 ? 1 : frame > numFrames ? numFrames : frame);
}

void axAnimBlend::Clear(int currentTime, int clearTime) {
	if (!clearTime) {
		Reset(modelDef);
		return;
	}
	// The present weight must be read before the fade fields change, so that a blend cleared
	// halfway through its fade-in goes down from there without a jump.
	fadeFromWeight = WeightAt(currentTime);
	fadeDuration = clearTime;
	endTime = ClampToInt(static_cast<long long>(currentTime) + clearTime);
	fadeStartTime = currentTime - 1;
	fadeToWeight = 0.0f;
}

int axAnimBlend::AnimTimeAt(int time) const {
	const axAnim *anim = Anim();
	if (!anim) {
		return 0;
	}
	// Frames become milliseconds at 24 a second, whatever the file's rate.
	if (fixedFrame) {
		// Held frames count from 1, so frame 25 stands at 24 * 1000 / 24 = 1000 ms.
		return (fixedFrame - 1) * 1000 / 24;
	}
	const long long elapsed = static_cast<long long>(time) - startTime;
	const long long scaled =
		rate == 1.0f ? elapsed : axMath::TruncateToInt(static_cast<float>(elapsed) * rate);
	long long animTime = timeOffset + scaled;
	const int length = anim->Length();
	if (anim->MD5Anim(0) && length > 0 && cycles < 0) {
		// The remainder keeps the sign of animTime: with length 1000, a time of -250 stays -250
		// until the added length makes it 750.
		animTime %= length;
		if (animTime < 0) {
			animTime += length;
		}
	}
	return ClampToInt(animTime);
}

int axAnimBlend::FrameNumberAt(int time) const {
	const axAnim *anim = Anim();
	if (!anim) {
		return 1;
	}
	if (fixedFrame) {
		return fixedFrame;
	}
	axFrameBlend frame;
	anim->MD5Anim(0)->TimeToFrame(AnimTimeAt(time), cycles, frame);
	return frame.frame1 + 1;
}

float axAnimBlend::WeightAt(int time) const {
	const long long elapsed = static_cast<long long>(time) - fadeStartTime;
	if (elapsed <= 0) {
		return fadeFromWeight;
	}
	// This test also catches a zero duration before the division below. Within a fade from 0 to 1
	// over 200 ms, 50 ms elapsed give 0.25.
	if (elapsed >= fadeDuration) {
		return fadeToWeight;
	}
	return fadeFromWeight +
		   (fadeToWeight - fadeFromWeight) * static_cast<float>(elapsed) / static_cast<float>(fadeDuration);
}

void axAnimBlend::FadeTo(float weight, int currentTime, int fadeTime) {
	fadeFromWeight = WeightAt(currentTime);
	fadeStartTime = currentTime - 1;
	fadeToWeight = weight;
	fadeDuration = fadeTime;
	// A blend faded to nothing also gets an end time, so even a looping one stops; a fade to
	// another weight leaves the end as it was.
	if (weight == 0.0f) {
		endTime = ClampToInt(static_cast<long long>(currentTime) + fadeTime);
	}
}

void axAnimBlend::UpdateEndTime() {
	const axAnim *anim = Anim();
	if (!anim) {
		cycles = -1;
		endTime = 0;
		return;
	}
	if (cycles < 0) {
		cycles = -1;
		endTime = -1;
		return;
	}
	if (cycles == 0) {
		cycles = 1;
	}
	// With start 1000, offset 200, length 500 and 2 passes at rate 1, animation time 0 falls at
	// 800 and the end at 1800.
	const long long animStart = static_cast<long long>(startTime) - timeOffset;
	const long long passes = static_cast<long long>(anim->Length()) * cycles;
	if (rate == 1.0f) {
		endTime = ClampToInt(animStart + passes);
	} else if (rate == 0.0f) {
		endTime = -1;
	} else {
		endTime = axMath::TruncateToInt(static_cast<float>(passes) / rate + static_cast<float>(animStart));
	}
}

void axAnimBlend::SetCycleCount(int count) {
	cycles = ClampToShort(count);
	UpdateEndTime();
}

void axAnimBlend::SetStartTime(int time) {
	startTime = time;
	UpdateEndTime();
}

void axAnimBlend::SetRate(int currentTime, float newRate) {
	if (newRate == rate) {
		return;
	}
	// Read under the old rate, this is the time the new offset must reproduce. Going from rate 1
	// to 2 at 1000 ms after the start gives an offset of 1000 - 2000 = -1000, and -1000 + 1000 * 2
	// is 1000 again.
	const int animTime = AnimTimeAt(currentTime);
	const long long elapsed = static_cast<long long>(currentTime) - startTime;
	if (newRate == 1.0f) {
		timeOffset = ClampToInt(animTime - elapsed);
	} else {
		timeOffset =
			axMath::TruncateToInt(static_cast<float>(animTime) - static_cast<float>(elapsed) * newRate);
	}
	rate = newRate;
	UpdateEndTime();
}

int axAnimBlend::PlayLength() const {
	if (!animNum) {
		return 0;
	}
	if (endTime < 0) {
		return -1;
	}
	// Adding the offset undoes its subtraction in UpdateEndTime: start 1000, offset 200 and end
	// 1800 give 1000, two passes of 500.
	return ClampToInt(static_cast<long long>(endTime) + timeOffset - startTime);
}

bool axAnimBlend::SetSyncedAnimWeight(int index, float weight) {
	if (!Anim() || index < 0 || index >= NumSyncedAnims()) {
		return false;
	}
	syncWeights[index] = weight;
	return true;
}

bool axAnimBlend::IsFinished(int currentTime) const {
	// A held frame skips this test and finishes through a fade to zero weight.
	if (!fixedFrame && endTime > 0 && currentTime >= endTime) {
		return true;
	}
	return fadeToWeight <= 0.0f && currentTime >= static_cast<long long>(fadeStartTime) + fadeDuration;
}

bool axAnimBlend::FrameChanged(int currentTime) const {
	if (!animNum) {
		return false;
	}
	if (endTime >= 1 && endTime < currentTime) {
		return false;
	}
	// During a fade the mix changes even while the frame stands still, so this comes before the
	// held-frame and single-frame answers.
	if (currentTime < static_cast<long long>(fadeStartTime) + fadeDuration && fadeFromWeight != fadeToWeight) {
		return true;
	}
	if (fixedFrame) {
		return currentTime == startTime;
	}
	const axAnim *anim = Anim();
	if (!anim || !anim->MD5Anim(0)) {
		return true;
	}
	if (anim->MD5Anim(0)->NumFrames() == 1) {
		return currentTime == startTime;
	}
	return true;
}

void axAnimBlend::Save(axSaveGame *savefile) const {
	// Restore reads these fields in the same order. The definition is not written; the caller
	// hands it to Restore.
	savefile->WriteInt(startTime);
	savefile->WriteInt(endTime);
	savefile->WriteInt(timeOffset);
	savefile->WriteFloat(rate);
	savefile->WriteInt(fadeStartTime);
	savefile->WriteInt(fadeDuration);
	savefile->WriteFloat(fadeFromWeight);
	savefile->WriteFloat(fadeToWeight);
	for (float weight : syncWeights) {
		savefile->WriteFloat(weight);
	}
	savefile->WriteShort(cycles);
	savefile->WriteShort(fixedFrame);
	savefile->WriteShort(animNum);
	savefile->WriteBool(allowMove);
	savefile->WriteBool(allowFrameCommands);
}

void axAnimBlend::Restore(axRestoreGame *savefile, const axDeclModelDef *newModelDef) {
	modelDef = newModelDef;
	savefile->ReadInt(startTime);
	savefile->ReadInt(endTime);
	savefile->ReadInt(timeOffset);
	savefile->ReadFloat(rate);
	savefile->ReadInt(fadeStartTime);
	savefile->ReadInt(fadeDuration);
	savefile->ReadFloat(fadeFromWeight);
	savefile->ReadFloat(fadeToWeight);
	for (float &weight : syncWeights) {
		savefile->ReadFloat(weight);
	}
	savefile->ReadShort(cycles);
	savefile->ReadShort(fixedFrame);
	savefile->ReadShort(animNum);
	savefile->ReadBool(allowMove);
	savefile->ReadBool(allowFrameCommands);
	if (!modelDef) {
		animNum = 0;
	} else if (animNum < 0 || animNum > modelDef->NumAnims() - 1) {
		gameLocal.Warning("Anim number %d out of range for model '%s' during save game", animNum,
			modelDef->ModelName());
		animNum = 0;
	}
	// Poses take the held frame without a range check.
	const int numFrames = NumFrames();
	// The animation number has to be settled before this point, since the frame count comes from
	// it. A blend emptied above has 0 frames, so its held frame drops to 0 as well.
	if (fixedFrame < 0) {
		fixedFrame = 0;
	} else if (fixedFrame > numFrames) {
		fixedFrame = static_cast<short>(numFrames < SHRT_MAX ? numFrames : SHRT_MAX);
	}
}
