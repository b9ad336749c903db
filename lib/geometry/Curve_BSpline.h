// axCurve_BSpline, the uniform B-spline through its recursive basis.
#ifndef VORN3_LIB_GEOMETRY_CURVE_BSPLINE_H
#define VORN3_LIB_GEOMETRY_CURVE_BSPLINE_H

#include "lib/geometry/Curve_Spline.h"

// A B-spline shaped by order keys around each point (4: cubic), through
// the recursive basis. Terms over knot spans of no length drop out.
template <class T> class axCurve_BSpline : public axCurve_Spline<T> {
public:
	axCurve_BSpline() : order(4) {}

	T GetCurrentValue(float time) const override { return Evaluate(time, 0); }
	T GetCurrentFirstDerivative(float time) const override { return Evaluate(time, 1); }
	T GetCurrentSecondDerivative(float time) const override { return Evaluate(time, 2); }

	virtual int GetOrder() const { return order; }
	// Orders below 1 become 1.
	virtual void SetOrder(int newOrder) { order = newOrder < 1 ? 1 : newOrder; }

	float RecursiveBasis(int index, int basisOrder, float t) const;
	float RecursiveBasisDerivative(int index, int basisOrder, float t) const;
	float RecursiveBasisSecondDerivative(int index, int basisOrder, float t) const;

protected:
	int order;

	// a / b, or 0 over a span of no length.
	static float Ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

private:
	// Private and not virtual: a subclass with its own Evaluate must override the three getters
	// too, or they keep calling this one.
	T Evaluate(float time, int derivative) const;
};

// Blends two bases of one order less, each with a ramp over its own knots, so one call of order 4
// ends in up to 8 tests of order 1. With knots 0, 1, 2 and t = 0.5, order 2 gives 0.5 * 1 / 1 +
// 1.5 * 0 / 1 = 0.5.
template <class T> float axCurve_BSpline<T>::RecursiveBasis(int index, int basisOrder, float t) const {
	if (basisOrder <= 1) {
		// Open at the start and closed at the end, like the segments of SegmentForTime, so a t on
		// a knot belongs to the span that ends there and not to the next as well.
		return this->KnotTime(index) < t && t <= this->KnotTime(index + 1) ? 1.0f : 0.0f;
	}
	float sum = 0.0f;
	const float d1 = this->KnotTime(index + basisOrder - 1) - this->KnotTime(index);
	if (d1 != 0.0f) {
		sum += (t - this->KnotTime(index)) * RecursiveBasis(index, basisOrder - 1, t) / d1;
	}
	const float d2 = this->KnotTime(index + basisOrder) - this->KnotTime(index + 1);
	if (d2 != 0.0f) {
		sum += (this->KnotTime(index + basisOrder) - t) * RecursiveBasis(index + 1, basisOrder - 1, t) / d2;
	}
	return sum;
}

// One span divides both terms. With knots h apart it is (basisOrder - 1) * h, which leaves the
// plain difference over h.
template <class T> float axCurve_BSpline<T>::RecursiveBasisDerivative(int index, int basisOrder, float t) const {
	return Ratio((RecursiveBasis(index, basisOrder - 1, t) - RecursiveBasis(index + 1, basisOrder - 1, t)) *
					 static_cast<float>(basisOrder - 1),
				 this->KnotTime(index + basisOrder - 3) - this->KnotTime(index - 2));
}

template <class T>
float axCurve_BSpline<T>::RecursiveBasisSecondDerivative(int index, int basisOrder, float t) const {
	return Ratio((RecursiveBasisDerivative(index, basisOrder - 1, t) -
				  RecursiveBasisDerivative(index + 1, basisOrder - 1, t)) *
					 static_cast<float>(basisOrder - 1),
				 this->KnotTime(index + basisOrder - 3) - this->KnotTime(index - 2));
}

template <class T> T axCurve_BSpline<T>::Evaluate(float time, int derivative) const {
	T few;
	// One key on an open curve makes all knots equal and every weight 0, so it must be answered
	// here.
	if (this->FewKeysValue(derivative, few)) {
		return few;
	}
	const float t = this->ClampTime(time);
	const int i = this->SegmentForTime(t);
	T v = this->ZeroValue();
	for (int j = 0; j < order; j++) {
		// Order 4 blends keys i - 2 to i + 1 with the bases i - 4 to i - 1, the four that cover
		// the segment ending at knot i. With even knots and t on knot i the weights are 0, 1/6,
		// 4/6 and 1/6, so key i dominates but the curve need not pass through it.
		const int k = i + j - (order / 2);
		const float b = derivative == 0 ? RecursiveBasis(k - 2, order, t)
						: derivative == 1 ? RecursiveBasisDerivative(k - 2, order, t)
										  : RecursiveBasisSecondDerivative(k - 2, order, t);
		v += this->ControlValue(k) * b;
	}
	return v;
}

extern template class axCurve_BSpline<axVec3>;
extern template class axCurve_BSpline<axVec4>;

#endif
