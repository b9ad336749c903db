// axCurve_NonUniformBSpline, the B-spline whose knots are the key times.
#ifndef VORN3_LIB_GEOMETRY_CURVE_NONUNIFORMBSPLINE_H
#define VORN3_LIB_GEOMETRY_CURVE_NONUNIFORMBSPLINE_H

#include "lib/core/WorkMemory.h"
#include "lib/geometry/Curve_BSpline.h"

// The B-spline over the key times as its knots, with all basis values of a
// point computed at once. Weights over knot spans of no length are 0, so
// repeated key times give finite values.
template <class T> class axCurve_NonUniformBSpline : public axCurve_BSpline<T> {
public:
	T GetCurrentValue(float time) const override { return Evaluate(time, 0); }
	T GetCurrentFirstDerivative(float time) const override { return Evaluate(time, 1); }
	T GetCurrentSecondDerivative(float time) const override { return Evaluate(time, 2); }

	// The basisOrder values (or derivatives) of the basis functions from
	// index on; the derivative forms need basisOrder + 1 floats.
	void BasisValues(int index, int basisOrder, float t, float *bvals) const;
	void BasisFirstDerivatives(int index, int basisOrder, float t, float *bvals) const;
	void BasisSecondDerivatives(int index, int basisOrder, float t, float *bvals) const;

protected:
	// The basis of the point at t into bvals (order + 1 floats): its
	// values or one of its derivatives.
	void Basis(int derivative, int index, float t, float *bvals) const {
		if (derivative == 0) {
			BasisValues(index, this->order, t, bvals);
		} else if (derivative == 1) {
			BasisFirstDerivatives(index, this->order, t, bvals);
		} else {
			BasisSecondDerivatives(index, this->order, t, bvals);
		}
	}

private:
	// Differences of neighbouring lower-order entries bvals[k] - bvals[k + 1].
	void Differentiate(int index, int basisOrder, float *bvals) const;
	T Evaluate(float time, int derivative) const;
};

template <class T>
void axCurve_NonUniformBSpline<T>::BasisValues(int index, int basisOrder, float t, float *bvals) const {
	if (basisOrder < 1) {
		return;
	}
	bvals[basisOrder - 1] = 1.0f;
	for (int r = 2; r <= basisOrder; r++) {
		bvals[basisOrder - r] = 0.0f;
		int q = index - r + 1;
		for (int s = basisOrder - r + 1; s < basisOrder; s++) {
			q++;
			const float w = this->Ratio(t - this->KnotTime(q), this->KnotTime(q + r - 1) - this->KnotTime(q));
			bvals[s - 1] += (1.0f - w) * bvals[s];
			bvals[s] *= w;
		}
	}
}

template <class T> void axCurve_NonUniformBSpline<T>::Differentiate(int index, int basisOrder, float *bvals) const {
	bvals[0] = 0.0f;
	bvals[basisOrder] = 0.0f;
	for (int k = 0; k < basisOrder; k++) {
		bvals[k] = this->Ratio((bvals[k] - bvals[k + 1]) * static_cast<float>(basisOrder - 1),
							   this->KnotTime(index + k + basisOrder - 3) - this->KnotTime(index + k - 2));
	}
}

template <class T>
void axCurve_NonUniformBSpline<T>::BasisFirstDerivatives(int index, int basisOrder, float t, float *bvals) const {
	if (basisOrder < 1) {
		return;
	}
	BasisValues(index, basisOrder - 1, t, bvals + 1);
	Differentiate(index, basisOrder, bvals);
}

template <class T>
void axCurve_NonUniformBSpline<T>::BasisSecondDerivatives(int index, int basisOrder, float t, float *bvals) const {
	if (basisOrder < 1) {
		return;
	}
	BasisFirstDerivatives(index, basisOrder - 1, t, bvals + 1);
	Differentiate(index, basisOrder, bvals);
}

template <class T> T axCurve_NonUniformBSpline<T>::Evaluate(float time, int derivative) const {
	T few;
	if (this->FewKeysValue(derivative, few)) {
		return few;
	}
	const float t = this->ClampTime(time);
	const int i = this->SegmentForTime(t);
	axWorkScope scope;
	float *const bvals = AX_WORK_ARRAY(scope, float, this->order + 1);
	Basis(derivative, i - 1, t, bvals);
	T v = this->ZeroValue();
	for (int j = 0; j < this->order; j++) {
		v += this->ControlValue(i + j - (this->order / 2)) * bvals[j];
	}
	return v;
}

extern template class axCurve_NonUniformBSpline<axVec3>;
extern template class axCurve_NonUniformBSpline<axVec4>;

#endif
