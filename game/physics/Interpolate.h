// axInterpolate and axInterpolateAccelDecelLinear, values moving from a
// start to an end in a set time.
#ifndef VORN3_GAME_PHYSICS_INTERPOLATE_H
#define VORN3_GAME_PHYSICS_INTERPOLATE_H

#include "game/physics/Extrapolate.h"

// A value that goes from a start value to an end value in a duration: a
// linear acceleration, a constant speed, a linear deceleration. One
// extrapolation describes the phase the value is in; it is rebuilt when the
// time asks for another phase.
template <class T> class axInterpolateAccelDecelLinear {
public:
	axInterpolateAccelDecelLinear()
		: startTime(0.0f), accelTime(0.0f), linearTime(0.0f), decelTime(0.0f), startValue(ExtrapolationZero<T>()),
		  endValue(ExtrapolationZero<T>()) {}

	// A duration of 0 or less keeps the linear time and the phase as they were.
	void Init(float startTime, float accelTime, float decelTime, float duration, const T &startValue,
		const T &endValue);
	void SetStartTime(float time) {
		startTime = time;
		Invalidate();
	}
	void SetStartValue(const T &value) {
		startValue = value;
		Invalidate();
	}
	T GetCurrentValue(float time) const;
	float GetStartTime() const { return startTime; }
	float GetEndTime() const { return startTime + GetDuration(); }
	float GetDuration() const { return accelTime + linearTime + decelTime; }
	float GetAcceleration() const { return accelTime; }
	float GetDeceleration() const { return decelTime; }
	const T &GetStartValue() const { return startValue; }
	const T &GetEndValue() const { return endValue; }

private:
	float startTime;
	float accelTime;
	float linearTime;
	float decelTime;
	T startValue;
	T endValue;
	mutable axExtrapolate<T> extrapolate;

	// The next evaluation rebuilds the phase.
	void Invalidate() {
		extrapolate.Init(0.0f, 0.0f, extrapolate.GetStartValue(), extrapolate.GetBaseSpeed(), extrapolate.GetSpeed(),
			EXTRAP_NONE);
	}
	void SetPhase(float phaseStart, float phaseDuration, const T &phaseValue, int kind) const {
		extrapolate.Init(phaseStart, phaseDuration, phaseValue, extrapolate.GetBaseSpeed(), extrapolate.GetSpeed(), kind);
	}
};

template <class T>
void axInterpolateAccelDecelLinear<T>::Init(
	float startTime, float accelTime, float decelTime, float duration, const T &startValue, const T &endValue) {
	this->startTime = startTime;
	this->accelTime = accelTime;
	this->decelTime = decelTime;
	this->startValue = startValue;
	this->endValue = endValue;
	if (duration <= 0.0f) {
		return;
	}
	if (this->accelTime + this->decelTime > duration) {
		// The ramps are shortened in proportion and meet.
		this->accelTime = this->accelTime * duration / (this->accelTime + this->decelTime);
		this->decelTime = duration - this->accelTime;
		linearTime = 0.0f;
	} else {
		linearTime = duration - (this->accelTime + this->decelTime);
	}
	const T speed =
		(endValue - startValue) * 1000.0f * (1.0f / ((this->accelTime + this->decelTime) * 0.5f + linearTime));
	const T zero = ExtrapolationZero<T>();
	if (this->accelTime != 0.0f) {
		extrapolate.Init(startTime, this->accelTime, startValue, zero, speed, EXTRAP_ACCEL_LINEAR);
	} else if (linearTime != 0.0f) {
		extrapolate.Init(startTime, linearTime, startValue, zero, speed, EXTRAP_LINEAR);
	} else {
		extrapolate.Init(startTime, this->decelTime, startValue, zero, speed, EXTRAP_DECEL_LINEAR);
	}
}

template <class T> T axInterpolateAccelDecelLinear<T>::GetCurrentValue(float time) const {
	const float deltaTime = time - startTime;
	if (deltaTime < accelTime) {
		if (extrapolate.GetExtrapolationType() != EXTRAP_ACCEL_LINEAR) {
			SetPhase(startTime, accelTime, startValue, EXTRAP_ACCEL_LINEAR);
		}
	} else if (deltaTime < accelTime + linearTime) {
		if (extrapolate.GetExtrapolationType() != EXTRAP_LINEAR) {
			SetPhase(startTime + accelTime, linearTime,
				startValue + extrapolate.GetSpeed() * (accelTime * 0.0005f), EXTRAP_LINEAR);
		}
	} else {
		if (extrapolate.GetExtrapolationType() != EXTRAP_DECEL_LINEAR) {
			SetPhase(startTime + accelTime + linearTime, decelTime,
				endValue - extrapolate.GetSpeed() * (decelTime * 0.0005f), EXTRAP_DECEL_LINEAR);
		}
	}
	return extrapolate.GetCurrentValue(time);
}

// A value that goes linearly from a start value to an end value in a
// duration (milliseconds of game time). The last evaluation is kept, so a
// second look in the same frame costs nothing; integers are truncated.
template <class T> class axInterpolate {
public:
	void Init(float startTime, float duration, const T &startValue, const T &endValue) {
		this->startTime = startTime;
		this->duration = duration;
		this->startValue = startValue;
		this->endValue = endValue;
		currentTime = startTime - 1.0f;
		currentValue = startValue;
	}
	T GetCurrentValue(float time) {
		if (time == currentTime) {
			return currentValue;
		}
		currentTime = time;
		const float d = time - startTime;
		if (d <= 0.0f) {
			currentValue = startValue;
		} else if (d >= duration) {
			currentValue = endValue;
		} else {
			currentValue = static_cast<T>(static_cast<float>(startValue) +
				static_cast<float>(endValue - startValue) * (d / duration));
		}
		return currentValue;
	}
	bool IsDone(float time) const { return time >= startTime + duration; }
	float GetStartTime() const { return startTime; }
	float GetDuration() const { return duration; }
	const T &GetStartValue() const { return startValue; }
	const T &GetEndValue() const { return endValue; }

private:
	float startTime = 0.0f;
	float duration = 0.0f;
	T startValue = T(0);
	T endValue = T(0);
	float currentTime = 0.0f;
	T currentValue = T(0);
};

#endif
