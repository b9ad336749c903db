// axCurve_Spline, the base of the interpolating curves, with keys
// continued past both ends.
#ifndef VORN3_LIB_GEOMETRY_CURVE_SPLINE_H
#define VORN3_LIB_GEOMETRY_CURVE_SPLINE_H

#include "lib/geometry/Curve.h"

enum axCurveBoundary { BOUNDARY_FREE = 0, BOUNDARY_CLAMPED = 1, BOUNDARY_CLOSED = 2 };

// A curve that interpolates its keys, with keys continued beyond both ends:
// a closed curve repeats them with the period last time + closeTime, an open
// one continues the first and last steps in a straight line. An open curve
// of one key continues it unchanged.
template <class T> class axCurve_Spline : public axCurve<T> {
public:
	axCurve_Spline() : boundaryType(BOUNDARY_FREE), closeTime(0.0f) {}

	bool IsDone(float time) const override {
		return boundaryType != BOUNDARY_CLOSED && axCurve<T>::IsDone(time);
	}

	virtual void SetBoundaryType(axCurveBoundary bt) { boundaryType = bt; }
	virtual axCurveBoundary GetBoundaryType() const { return boundaryType; }
	virtual void SetCloseTime(float t) { closeTime = t; }
	virtual float GetCloseTime() const { return boundaryType == BOUNDARY_CLOSED ? closeTime : 0.0f; }

	float KnotTime(int index) const {
		const int n = this->times.Num();
		if (boundaryType == BOUNDARY_CLOSED && n > 0 && (index < 0 || index >= n)) {
			// Each wrap shifts the times by one period.
			const int wraps = Wraps(index, n);
			return this->times[index - wraps * n] + Period() * static_cast<float>(wraps);
		}
		return Extend(this->times, index);
	}
	T ControlValue(int index) const { return Extend(this->values, index); }

protected:
	axCurveBoundary boundaryType;
	float closeTime;

	// A clamped curve holds its end values before and after its keys.
	float ClampTime(float t) const {
		const int n = this->times.Num();
		if (boundaryType == BOUNDARY_CLAMPED && n > 0) {
			if (t < this->times[0]) {
				return this->times[0];
			}
			if (t > this->times[n - 1]) {
				return this->times[n - 1];
			}
		}
		return t;
	}

	// How many whole lists of n entries lie below the index (floor division).
	static int Wraps(int index, int n) { return index >= 0 ? index / n : -((n - 1 - index) / n); }

	// An entry of a key list continued beyond its ends.
	template <class V> V Extend(const axList<V> &list, int index) const {
		const int n = list.Num();
		if (index >= 0 && index < n) {
			return list[index];
		}
		if (n == 0) {
			return V{};
		}
		if (boundaryType == BOUNDARY_CLOSED) {
			return list[index - Wraps(index, n) * n];
		}
		if (n == 1) {
			return list[0];
		}
		if (index < 0) {
			return list[0] + (list[1] - list[0]) * static_cast<float>(index);
		}
		return list[n - 1] + (list[n - 1] - list[n - 2]) * static_cast<float>(index - (n - 1));
	}

	float Period() const { return this->times[this->times.Num() - 1] + closeTime; }

	// What a curve of no keys (the zero value) or one key (its value and no
	// change) answers; false when it has more.
	bool FewKeysValue(int derivative, T &value) const {
		if (this->times.Num() > 1) {
			return false;
		}
		value = this->times.Num() == 1 && derivative == 0 ? this->values[0] : this->ZeroValue();
		return true;
	}
};

extern template class axCurve_Spline<axVec3>;
extern template class axCurve_Spline<axVec4>;

#endif
