// axCurve_NURBS, the rational B-spline with a weight per key.
#ifndef VORN3_LIB_GEOMETRY_CURVE_NURBS_H
#define VORN3_LIB_GEOMETRY_CURVE_NURBS_H

#include "lib/core/WorkMemory.h"
#include "lib/geometry/Curve_NonUniformBSpline.h"

// The non-uniform rational B-spline: a weight per key pulls the curve toward
// it. Where the weighted basis sums to 0 the curve answers the zero value.
template <class T> class axCurve_NURBS : public axCurve_NonUniformBSpline<T> {
public:
	axCurve_NURBS() : weights(16) {}

	int AddValue(float time, const T &value) override { return AddValueWeighted(time, value, 1.0f); }
	virtual int AddValueWeighted(float time, const T &value, float weight) {
		const int i = axCurve<T>::AddValue(time, value);
		weights.Insert(weight, i);
		return i;
	}
	void RemoveIndex(int index) override {
		axCurve<T>::RemoveIndex(index);
		weights.RemoveIndex(index);
	}
	void Clear() override {
		axCurve<T>::Clear();
		weights.Clear();
	}

	T GetCurrentValue(float time) const override { return Evaluate(time, 0); }
	T GetCurrentFirstDerivative(float time) const override { return Evaluate(time, 1); }
	T GetCurrentSecondDerivative(float time) const override { return Evaluate(time, 2); }

	float GetWeight(int index) const { return weights[index]; }
	float ControlWeight(int index) const { return this->Extend(weights, index); }

protected:
	axList<float> weights;

private:
	// The weighted sums of the basis (or of a derivative of it) and of the
	// key values at t.
	struct axWeightedSums {
		float w;
		T v;
	};
	axWeightedSums Sums(int derivative, int segment, float t) const;
	T Evaluate(float time, int derivative) const;
};

template <class T>
typename axCurve_NURBS<T>::axWeightedSums axCurve_NURBS<T>::Sums(int derivative, int segment, float t) const {
	axWorkScope scope;
	float *const bvals = AX_WORK_ARRAY(scope, float, this->order + 1);
	this->Basis(derivative, segment - 1, t, bvals);
	axWeightedSums sums = { 0.0f, this->ZeroValue() };
	for (int j = 0; j < this->order; j++) {
		const int k = segment + j - (this->order / 2);
		const float b = bvals[j] * ControlWeight(k);
		sums.w += b;
		sums.v += this->ControlValue(k) * b;
	}
	return sums;
}

template <class T> T axCurve_NURBS<T>::Evaluate(float time, int derivative) const {
	T few;
	if (this->FewKeysValue(derivative, few)) {
		return few;
	}
	const float t = this->ClampTime(time);
	const int i = this->SegmentForTime(t);
	const axWeightedSums s0 = Sums(0, i, t);
	if (s0.w == 0.0f) {
		return this->ZeroValue();
	}
	const float w = s0.w;
	if (derivative == 0) {
		return s0.v * (1.0f / w);
	}
	const axWeightedSums s1 = Sums(1, i, t);
	const T d1 = s1.v * w - s0.v * s1.w;
	if (derivative == 1) {
		return d1 * (1.0f / (w * w));
	}
	const axWeightedSums s2 = Sums(2, i, t);
	return ((s2.v * w - s0.v * s2.w) * (w * w) - d1 * (2.0f * w * s1.w)) * (1.0f / (w * w * w * w));
}

extern template class axCurve_NURBS<axVec3>;
extern template class axCurve_NURBS<axVec4>;

#endif
