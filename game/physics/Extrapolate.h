// axExtrapolate, a value moving from a start with a speed profile.
#ifndef VORN3_GAME_PHYSICS_EXTRAPOLATE_H
#define VORN3_GAME_PHYSICS_EXTRAPOLATE_H

#include <cmath>

// The speed profiles of an extrapolation; EXTRAP_NO_STOP may be added to
// keep the profile going past the end of the duration.
enum axExtrapolationKind {
	EXTRAP_NONE = 0x01,
	EXTRAP_LINEAR = 0x02,
	EXTRAP_ACCEL_LINEAR = 0x04,
	EXTRAP_DECEL_LINEAR = 0x08,
	EXTRAP_ACCEL_SINE = 0x10,
	EXTRAP_DECEL_SINE = 0x20,
	EXTRAP_NO_STOP = 0x40,
};

// The zero of a value type: 0 for float, Zero() for the vector types.
template <class T> inline T ExtrapolationZero() {
	T value;
	value.Zero();
	return value;
}

template <> inline float ExtrapolationZero<float>() {
	return 0.0f;
}

// A value that starts at a start value at a start time and moves with a base
// speed plus one speed profile for a duration. Times are float game
// milliseconds, speeds value units per second. The last evaluation is cached
// by its time.
template <class T> class axExtrapolate {
public:
	axExtrapolate()
		: extrapolationType(EXTRAP_NONE), startTime(0.0f), duration(0.0f), startValue(ExtrapolationZero<T>()),
		  baseSpeed(ExtrapolationZero<T>()), speed(ExtrapolationZero<T>()), cacheTime(-1.0f),
		  cacheValue(ExtrapolationZero<T>()) {}

	void Init(float startTime, float duration, const T &startValue, const T &baseSpeed, const T &speed,
		int extrapolationType) {
		this->extrapolationType = extrapolationType;
		this->startTime = startTime;
		this->duration = duration;
		this->startValue = startValue;
		this->baseSpeed = baseSpeed;
		this->speed = speed;
		cacheTime = -1.0f;
		cacheValue = startValue;
	}

	T GetCurrentValue(float time) const;
	T GetCurrentSpeed(float time) const;
	void SetStartTime(float time) {
		startTime = time;
		cacheTime = -1.0f;
	}
	float GetStartTime() const { return startTime; }
	float GetEndTime() const {
		return !(extrapolationType & EXTRAP_NO_STOP) && duration > 0.0f ? startTime + duration : 0.0f;
	}
	float GetDuration() const { return duration; }
	void SetStartValue(const T &value) {
		startValue = value;
		cacheTime = -1.0f;
	}
	const T &GetStartValue() const { return startValue; }
	const T &GetBaseSpeed() const { return baseSpeed; }
	const T &GetSpeed() const { return speed; }
	int GetExtrapolationType() const { return extrapolationType; }

private:
	int extrapolationType;
	float startTime;
	float duration;
	T startValue;
	T baseSpeed;
	T speed;
	mutable float cacheTime;
	mutable T cacheValue;
};

template <class T> T axExtrapolate<T>::GetCurrentValue(float time) const {
	if (time == cacheTime) {
		return cacheValue;
	}
	cacheTime = time;
	if (time < startTime) {
		cacheValue = startValue;
		return cacheValue;
	}
	if (!(extrapolationType & EXTRAP_NO_STOP) && time > startTime + duration) {
		time = startTime + duration;
	}
	const float deltaTime = time - startTime;
	const float s = duration != 0.0f ? deltaTime / duration : 0.0f;
	switch (extrapolationType & ~EXTRAP_NO_STOP) {
	case EXTRAP_NONE:
		cacheValue = startValue + baseSpeed * (deltaTime * 0.001f);
		break;
	case EXTRAP_LINEAR:
		cacheValue = startValue + (baseSpeed + speed) * (deltaTime * 0.001f);
		break;
	case EXTRAP_ACCEL_LINEAR:
		cacheValue = duration == 0.0f ? startValue
										: startValue + baseSpeed * s + speed * (0.0005f * duration * s * s);
		break;
	case EXTRAP_DECEL_LINEAR:
		cacheValue = duration == 0.0f ? startValue
										: startValue + baseSpeed * s + speed * (0.001f * duration * (s - 0.5f * s * s));
		break;
	case EXTRAP_ACCEL_SINE:
		cacheValue = duration == 0.0f ? startValue
										: startValue + baseSpeed * s +
											  speed * (0.70710677f * 0.001f * duration *
														  (1.0f - std::cos(s * 1.5707964f)));
		break;
	case EXTRAP_DECEL_SINE:
		cacheValue = duration == 0.0f ? startValue
										: startValue + baseSpeed * s +
											  speed * (0.70710677f * 0.001f * duration * std::sin(s * 1.5707964f));
		break;
	default:
		break;
	}
	return cacheValue;
}

template <class T> T axExtrapolate<T>::GetCurrentSpeed(float time) const {
	if (time < startTime || duration == 0.0f) {
		return ExtrapolationZero<T>();
	}
	if (!(extrapolationType & EXTRAP_NO_STOP) && time > startTime + duration) {
		return ExtrapolationZero<T>();
	}
	const float s = (time - startTime) / duration;
	switch (extrapolationType & ~EXTRAP_NO_STOP) {
	case EXTRAP_LINEAR:
		return baseSpeed + speed;
	case EXTRAP_ACCEL_LINEAR:
		return baseSpeed + speed * s;
	case EXTRAP_DECEL_LINEAR:
		return baseSpeed + speed * (1.0f - s);
	case EXTRAP_ACCEL_SINE:
		return baseSpeed + speed * std::sin(s * 1.5707964f);
	case EXTRAP_DECEL_SINE:
		return baseSpeed + speed * std::cos(s * 1.5707964f);
	default:
		return baseSpeed;
	}
}

#endif
