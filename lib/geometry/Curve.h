// axCurve, a value through keys at ascending times, the base of the splines.
#ifndef VORN3_LIB_GEOMETRY_CURVE_H
#define VORN3_LIB_GEOMETRY_CURVE_H

#include "lib/core/List.h"
#include "lib/math/Vector.h"

// A value of type T as a function of time, through keys at ascending times.
// This base holds the keys and steps from one key value to the next; the
// spline members interpolate. T needs +, -, scaling by a float and Zero()
// (the vectors). A curve without keys evaluates to the zero value.
template <class T> class axCurve {
public:
	axCurve() : times(16), values(16), cachedIndex(-1) {}
	virtual ~axCurve() = default;

	// Inserts the key in time order (before an equal time) and returns its index.
	virtual int AddValue(float time, const T &value) {
		const int i = SegmentForTime(time);
		times.Insert(time, i);
		values.Insert(value, i);
		return i;
	}
	virtual void RemoveIndex(int index) {
		times.RemoveIndex(index);
		values.RemoveIndex(index);
	}
	virtual void Clear() {
		times.Clear();
		values.Clear();
		cachedIndex = -1;
	}

	// The value of the first key not before the time, the last one after the end.
	virtual T GetCurrentValue(float time) const {
		const int n = times.Num();
		if (n == 0) {
			return ZeroValue();
		}
		const int i = SegmentForTime(time);
		return i >= n ? values[n - 1] : values[i];
	}
	virtual T GetCurrentFirstDerivative(float) const { return ZeroValue(); }
	virtual T GetCurrentSecondDerivative(float) const { return ZeroValue(); }
	virtual bool IsDone(float time) const { return times.Num() == 0 || time >= times[times.Num() - 1]; }

	// Spreads the keys evenly from 0 to the total time: key i at
	// i x total / (count - 1). A single key goes to 0.
	void MakeUniform(float totalTime) {
		const int n = times.Num();
		for (int i = 0; i < n; i++) {
			times[i] = n > 1 ? static_cast<float>(i) * totalTime / static_cast<float>(n - 1) : 0.0f;
		}
		cachedIndex = -1;
	}
	// Moves every key by the time.
	void ShiftTime(float deltaTime) {
		for (int i = 0; i < times.Num(); i++) {
			times[i] += deltaTime;
		}
		cachedIndex = -1;
	}

	int GetNumValues() const { return values.Num(); }
	float GetTime(int index) const { return times[index]; }
	const T &GetValue(int index) const { return values[index]; }
	void SetValue(int index, const T &value) { values[index] = value; }

	// The index of the first key time not below time: 0 before the first
	// key, the key count after the last. Sequential calls at increasing times
	// reuse the last answer.
	int SegmentForTime(float time) const;

protected:
	axList<float> times;
	axList<T> values;
	mutable int cachedIndex;

	static T ZeroValue() {
		T zero;
		zero.Zero();
		return zero;
	}
};

template <class T> int axCurve<T>::SegmentForTime(float time) const {
	const int n = times.Num();
	if (n == 0) {
		return 0;
	}
	const int c = cachedIndex;
	if (c >= 0 && c <= n) {
		if (c == 0) {
			if (time <= times[0]) {
				return c;
			}
		} else if (c == n) {
			if (time > times[n - 1]) {
				return c;
			}
		} else if (time > times[c - 1] && time <= times[c]) {
			return c;
		} else if (time > times[c] && (c + 1 == n || time <= times[c + 1])) {
			cachedIndex = c + 1;
			return cachedIndex;
		}
	}
	int offset = 0;
	int len = n;
	for (;;) {
		const int mid = offset + len / 2;
		if (time == times[mid]) {
			return mid;
		}
		if (len == 1) {
			cachedIndex = time > times[offset] ? offset + 1 : offset;
			return cachedIndex;
		}
		if (time > times[mid]) {
			offset = mid;
		}
		len -= len / 2;
	}
}

extern template class axCurve<axVec3>;
extern template class axCurve<axVec4>;

#endif
