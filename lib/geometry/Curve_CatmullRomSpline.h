// axCurve_CatmullRomSpline, the cubic that passes through every key.
#ifndef VORN3_LIB_GEOMETRY_CURVE_CATMULLROMSPLINE_H
#define VORN3_LIB_GEOMETRY_CURVE_CATMULLROMSPLINE_H

#include "lib/geometry/Curve_Spline.h"

// The cubic through every key, shaped by the keys on either side of each
// segment. A segment between two keys at one time has no length: its value
// is that of its first key and its derivatives are zero.
template <class T> class axCurve_CatmullRomSpline : public axCurve_Spline<T> {
public:
	T GetCurrentValue(float time) const override { return Evaluate(time, 0); }
	T GetCurrentFirstDerivative(float time) const override { return Evaluate(time, 1); }
	T GetCurrentSecondDerivative(float time) const override { return Evaluate(time, 2); }

private:
	T Evaluate(float time, int derivative) const;
};

template <class T> T axCurve_CatmullRomSpline<T>::Evaluate(float time, int derivative) const {
	T few;
	if (this->FewKeysValue(derivative, few)) {
		return few;
	}
	const float t = this->ClampTime(time);
	const int i = this->SegmentForTime(t);
	const float t0 = this->KnotTime(i - 1);
	const float span = this->KnotTime(i) - t0;
	if (span == 0.0f) {
		return derivative > 0 ? this->ZeroValue() : this->ControlValue(i - 1);
	}
	const float s = (t - t0) / span;
	const float s2 = s * s;
	const float s3 = s2 * s;
	float b[4];
	float scale = 1.0f;
	switch (derivative) {
	case 0:
		b[0] = (-s3 + 2.0f * s2 - s) * 0.5f;
		b[1] = (3.0f * s3 - 5.0f * s2 + 2.0f) * 0.5f;
		b[2] = (-3.0f * s3 + 4.0f * s2 + s) * 0.5f;
		b[3] = (s3 - s2) * 0.5f;
		break;
	case 1:
		b[0] = -1.5f * s2 + 2.0f * s - 0.5f;
		b[1] = 4.5f * s2 - 5.0f * s;
		b[2] = -4.5f * s2 + 4.0f * s + 0.5f;
		b[3] = 1.5f * s2 - s;
		scale = 1.0f / span;
		break;
	default:
		b[0] = -3.0f * s + 2.0f;
		b[1] = 9.0f * s - 5.0f;
		b[2] = -9.0f * s + 4.0f;
		b[3] = 3.0f * s - 1.0f;
		scale = 1.0f / (span * span);
		break;
	}
	T v = this->ZeroValue();
	for (int j = 0; j < 4; j++) {
		v += this->ControlValue(i - 2 + j) * b[j];
	}
	return derivative > 0 ? v * scale : v;
}

extern template class axCurve_CatmullRomSpline<axVec3>;
extern template class axCurve_CatmullRomSpline<axVec4>;

#endif
