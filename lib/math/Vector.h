// axVec2 to axVec6 and axPolar3, the fixed-size vectors.
#ifndef VORN3_LIB_MATH_VECTOR_H
#define VORN3_LIB_MATH_VECTOR_H

#include "lib/math/Math.h"

// Fixed-size float vectors: the coordinates, directions, colours and texture
// coordinates of the whole engine. Each holds its floats contiguously and
// nothing else, so it can be read as a float array of its dimension; the
// default constructor leaves the components unset. Lengths go through
// axMath::Sqrt and normalisation through axMath::InvSqrt, so a zero vector
// normalises to itself.

class axAngles;
class axMat3;
class axPolar3;

class axVec2 {
public:
	float x;
	float y;

	axVec2() = default;
	constexpr axVec2(float x, float y) : x(x), y(y) {}

	void Set(float x_, float y_) {
		x = x_;
		y = y_;
	}
	void Zero() { x = y = 0.0f; }

	float operator[](int index) const { return (&x)[index]; }
	float &operator[](int index) { return (&x)[index]; }
	axVec2 operator-() const { return axVec2(-x, -y); }
	float operator*(const axVec2 &a) const { return x * a.x + y * a.y; }
	axVec2 operator*(float a) const { return axVec2(x * a, y * a); }
	axVec2 operator/(float a) const {
		const float inv = 1.0f / a;
		return axVec2(x * inv, y * inv);
	}
	axVec2 operator+(const axVec2 &a) const { return axVec2(x + a.x, y + a.y); }
	axVec2 operator-(const axVec2 &a) const { return axVec2(x - a.x, y - a.y); }
	axVec2 &operator+=(const axVec2 &a) {
		x += a.x;
		y += a.y;
		return *this;
	}
	axVec2 &operator-=(const axVec2 &a) {
		x -= a.x;
		y -= a.y;
		return *this;
	}
	axVec2 &operator*=(float a) {
		x *= a;
		y *= a;
		return *this;
	}
	axVec2 &operator/=(float a) { return *this *= 1.0f / a; }
	friend axVec2 operator*(float a, const axVec2 &b) { return b * a; }

	bool Compare(const axVec2 &a) const { return x == a.x && y == a.y; }
	bool Compare(const axVec2 &a, float epsilon) const {
		return std::fabs(x - a.x) <= epsilon && std::fabs(y - a.y) <= epsilon;
	}
	bool operator==(const axVec2 &a) const { return Compare(a); }
	bool operator!=(const axVec2 &a) const { return !Compare(a); }

	float LengthSqr() const { return x * x + y * y; }
	float Length() const { return axMath::Sqrt(LengthSqr()); }
	// Scales to unit length and returns the old length.
	float Normalize() {
		const float sqrLength = LengthSqr();
		const float invLength = axMath::InvSqrt(sqrLength);
		x *= invLength;
		y *= invLength;
		return invLength * sqrLength;
	}

	int GetDimension() const { return 2; }
	const float *ToFloatPtr() const { return &x; }
	float *ToFloatPtr() { return &x; }
	// The components as text, through axStr::FloatsToText.
	const char *ToString(int precision = 2) const;

	// a when l <= 0, b when l >= 1, the straight mix in between.
	void Lerp(const axVec2 &a, const axVec2 &b, float l);

	static const axVec2 origin;
};

class axVec3 {
public:
	float x;
	float y;
	float z;

	axVec3() = default;
	constexpr axVec3(float x, float y, float z) : x(x), y(y), z(z) {}

	void Set(float x_, float y_, float z_) {
		x = x_;
		y = y_;
		z = z_;
	}
	void Zero() { x = y = z = 0.0f; }

	float operator[](int index) const { return (&x)[index]; }
	float &operator[](int index) { return (&x)[index]; }
	axVec3 operator-() const { return axVec3(-x, -y, -z); }
	float operator*(const axVec3 &a) const { return x * a.x + y * a.y + z * a.z; }
	axVec3 operator*(float a) const { return axVec3(x * a, y * a, z * a); }
	axVec3 operator/(float a) const {
		const float inv = 1.0f / a;
		return axVec3(x * inv, y * inv, z * inv);
	}
	axVec3 operator+(const axVec3 &a) const { return axVec3(x + a.x, y + a.y, z + a.z); }
	axVec3 operator-(const axVec3 &a) const { return axVec3(x - a.x, y - a.y, z - a.z); }
	axVec3 &operator+=(const axVec3 &a) {
		x += a.x;
		y += a.y;
		z += a.z;
		return *this;
	}
	axVec3 &operator-=(const axVec3 &a) {
		x -= a.x;
		y -= a.y;
		z -= a.z;
		return *this;
	}
	axVec3 &operator*=(float a) {
		x *= a;
		y *= a;
		z *= a;
		return *this;
	}
	axVec3 &operator/=(float a) { return *this *= 1.0f / a; }
	friend axVec3 operator*(float a, const axVec3 &b) { return b * a; }

	bool Compare(const axVec3 &a) const { return x == a.x && y == a.y && z == a.z; }
	bool Compare(const axVec3 &a, float epsilon) const {
		return std::fabs(x - a.x) <= epsilon && std::fabs(y - a.y) <= epsilon && std::fabs(z - a.z) <= epsilon;
	}
	bool operator==(const axVec3 &a) const { return Compare(a); }
	bool operator!=(const axVec3 &a) const { return !Compare(a); }

	axVec3 Cross(const axVec3 &a) const { return axVec3(y * a.z - z * a.y, z * a.x - x * a.z, x * a.y - y * a.x); }
	float LengthSqr() const { return x * x + y * y + z * z; }
	float Length() const { return axMath::Sqrt(LengthSqr()); }
	// Scales to unit length and returns the old length.
	float Normalize() {
		const float sqrLength = LengthSqr();
		const float invLength = axMath::InvSqrt(sqrLength);
		x *= invLength;
		y *= invLength;
		z *= invLength;
		return invLength * sqrLength;
	}
	// Snaps a nearly axial unit normal onto its axis; all tests are exact.
	void FixDegenerateNormal() {
		if (x == 0.0f) {
			if (y == 0.0f) {
				z = z > 0.0f ? 1.0f : -1.0f;
				return;
			}
			if (z == 0.0f) {
				y = y > 0.0f ? 1.0f : -1.0f;
				return;
			}
		} else if (y == 0.0f && z == 0.0f) {
			x = x > 0.0f ? 1.0f : -1.0f;
			return;
		}
		if (std::fabs(x) == 1.0f) {
			y = z = 0.0f;
		} else if (std::fabs(y) == 1.0f) {
			x = z = 0.0f;
		} else if (std::fabs(z) == 1.0f) {
			x = y = 0.0f;
		}
	}

	int GetDimension() const { return 3; }
	const float *ToFloatPtr() const { return &x; }
	float *ToFloatPtr() { return &x; }
	// The components as text, through axStr::FloatsToText.
	const char *ToString(int precision = 2) const;
	axVec2 ToVec2() const { return axVec2(x, y); }

	// Degrees in [0, 360); yaw is 0 for a vertical vector, pitch 90 for one
	// pointing up and 270 otherwise.
	float ToYaw() const;
	float ToPitch() const;
	// The angles looking along the vector (axAngles negates the pitch).
	axAngles ToAngles() const;
	axPolar3 ToPolar() const;
	// A right-handed axis whose forward row is this unit vector.
	axMat3 ToMat3() const;
	// Two unit vectors perpendicular to this unit vector and to each other,
	// built about x when the vector is nearer z than 0.7, else about z.
	void OrthogonalBasis(axVec3 &left, axVec3 &up) const;

	void Lerp(const axVec3 &a, const axVec3 &b, float l);
	// Spherical interpolation between unit vectors.
	void SLerp(const axVec3 &a, const axVec3 &b, float t);
	// Sets z so that a trackball point lies on a sphere, or on the hyperbola
	// outside it.
	void ProjectSelfOntoSphere(float radius);

	static const axVec3 origin;
};

// A vector as a length and two angles in degrees: theta the yaw, phi the
// negated pitch.
class axPolar3 {
public:
	float radius;
	float theta;
	float phi;

	axPolar3() = default;
	constexpr axPolar3(float radius, float theta, float phi) : radius(radius), theta(theta), phi(phi) {}
};

class axVec4 {
public:
	float x;
	float y;
	float z;
	float w;

	axVec4() = default;
	constexpr axVec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

	void Set(float x_, float y_, float z_, float w_) {
		x = x_;
		y = y_;
		z = z_;
		w = w_;
	}
	void Zero() { x = y = z = w = 0.0f; }

	float operator[](int index) const { return (&x)[index]; }
	float &operator[](int index) { return (&x)[index]; }
	axVec4 operator-() const { return axVec4(-x, -y, -z, -w); }
	float operator*(const axVec4 &a) const { return x * a.x + y * a.y + z * a.z + w * a.w; }
	axVec4 operator*(float a) const { return axVec4(x * a, y * a, z * a, w * a); }
	axVec4 operator/(float a) const {
		const float inv = 1.0f / a;
		return axVec4(x * inv, y * inv, z * inv, w * inv);
	}
	axVec4 operator+(const axVec4 &a) const { return axVec4(x + a.x, y + a.y, z + a.z, w + a.w); }
	axVec4 operator-(const axVec4 &a) const { return axVec4(x - a.x, y - a.y, z - a.z, w - a.w); }
	axVec4 &operator+=(const axVec4 &a) {
		x += a.x;
		y += a.y;
		z += a.z;
		w += a.w;
		return *this;
	}
	axVec4 &operator-=(const axVec4 &a) {
		x -= a.x;
		y -= a.y;
		z -= a.z;
		w -= a.w;
		return *this;
	}
	axVec4 &operator*=(float a) {
		x *= a;
		y *= a;
		z *= a;
		w *= a;
		return *this;
	}
	axVec4 &operator/=(float a) { return *this *= 1.0f / a; }
	friend axVec4 operator*(float a, const axVec4 &b) { return b * a; }

	bool Compare(const axVec4 &a) const { return x == a.x && y == a.y && z == a.z && w == a.w; }
	bool Compare(const axVec4 &a, float epsilon) const {
		return std::fabs(x - a.x) <= epsilon && std::fabs(y - a.y) <= epsilon && std::fabs(z - a.z) <= epsilon &&
			   std::fabs(w - a.w) <= epsilon;
	}
	bool operator==(const axVec4 &a) const { return Compare(a); }
	bool operator!=(const axVec4 &a) const { return !Compare(a); }

	float LengthSqr() const { return x * x + y * y + z * z + w * w; }
	float Length() const { return axMath::Sqrt(LengthSqr()); }
	// Scales to unit length and returns the old length.
	float Normalize() {
		const float sqrLength = LengthSqr();
		const float invLength = axMath::InvSqrt(sqrLength);
		*this *= invLength;
		return invLength * sqrLength;
	}

	int GetDimension() const { return 4; }
	const float *ToFloatPtr() const { return &x; }
	float *ToFloatPtr() { return &x; }
	// The components as text, through axStr::FloatsToText.
	const char *ToString(int precision = 2) const;
	axVec2 ToVec2() const { return axVec2(x, y); }
	axVec3 ToVec3() const { return axVec3(x, y, z); }

	void Lerp(const axVec4 &a, const axVec4 &b, float l);

	static const axVec4 origin;
};

// A winding point: position and texture coordinates.
class axVec5 {
public:
	float x;
	float y;
	float z;
	float s;
	float t;

	axVec5() = default;
	constexpr axVec5(float x, float y, float z, float s, float t) : x(x), y(y), z(z), s(s), t(t) {}
	constexpr axVec5(const axVec3 &xyz, const axVec2 &st) : x(xyz.x), y(xyz.y), z(xyz.z), s(st.x), t(st.y) {}

	// Takes the position and clears the texture coordinates.
	axVec5 &operator=(const axVec3 &a) {
		x = a.x;
		y = a.y;
		z = a.z;
		s = t = 0.0f;
		return *this;
	}

	float operator[](int index) const { return (&x)[index]; }
	float &operator[](int index) { return (&x)[index]; }

	int GetDimension() const { return 5; }
	const float *ToFloatPtr() const { return &x; }
	float *ToFloatPtr() { return &x; }
	// The components as text, through axStr::FloatsToText.
	const char *ToString(int precision = 2) const;
	axVec3 ToVec3() const { return axVec3(x, y, z); }

	void Lerp(const axVec5 &a, const axVec5 &b, float l);

	static const axVec5 origin;
};

class axVec6 {
public:
	float p[6];

	axVec6() = default;
	constexpr axVec6(float a1, float a2, float a3, float a4, float a5, float a6) : p{ a1, a2, a3, a4, a5, a6 } {}
	explicit axVec6(const float *a) {
		for (int i = 0; i < 6; i++) {
			p[i] = a[i];
		}
	}

	void Zero() {
		for (float &v : p) {
			v = 0.0f;
		}
	}

	float operator[](int index) const { return p[index]; }
	float &operator[](int index) { return p[index]; }
	axVec6 operator-() const { return axVec6(-p[0], -p[1], -p[2], -p[3], -p[4], -p[5]); }
	float operator*(const axVec6 &a) const {
		return p[0] * a.p[0] + p[1] * a.p[1] + p[2] * a.p[2] + p[3] * a.p[3] + p[4] * a.p[4] + p[5] * a.p[5];
	}
	axVec6 operator*(float a) const { return axVec6(p[0] * a, p[1] * a, p[2] * a, p[3] * a, p[4] * a, p[5] * a); }
	axVec6 operator+(const axVec6 &a) const {
		return axVec6(p[0] + a.p[0], p[1] + a.p[1], p[2] + a.p[2], p[3] + a.p[3], p[4] + a.p[4], p[5] + a.p[5]);
	}
	axVec6 operator-(const axVec6 &a) const {
		return axVec6(p[0] - a.p[0], p[1] - a.p[1], p[2] - a.p[2], p[3] - a.p[3], p[4] - a.p[4], p[5] - a.p[5]);
	}
	axVec6 &operator+=(const axVec6 &a) {
		for (int i = 0; i < 6; i++) {
			p[i] += a.p[i];
		}
		return *this;
	}
	axVec6 &operator-=(const axVec6 &a) {
		for (int i = 0; i < 6; i++) {
			p[i] -= a.p[i];
		}
		return *this;
	}
	axVec6 &operator*=(float a) {
		for (float &v : p) {
			v *= a;
		}
		return *this;
	}
	friend axVec6 operator*(float a, const axVec6 &b) { return b * a; }

	bool Compare(const axVec6 &a) const {
		for (int i = 0; i < 6; i++) {
			if (p[i] != a.p[i]) {
				return false;
			}
		}
		return true;
	}
	bool Compare(const axVec6 &a, float epsilon) const {
		for (int i = 0; i < 6; i++) {
			if (std::fabs(p[i] - a.p[i]) > epsilon) {
				return false;
			}
		}
		return true;
	}
	bool operator==(const axVec6 &a) const { return Compare(a); }
	bool operator!=(const axVec6 &a) const { return !Compare(a); }

	float LengthSqr() const { return *this * *this; }
	float Length() const { return axMath::Sqrt(LengthSqr()); }

	int GetDimension() const { return 6; }
	const float *ToFloatPtr() const { return p; }
	float *ToFloatPtr() { return p; }
	// The components as text, through axStr::FloatsToText.
	const char *ToString(int precision = 2) const;

	static const axVec6 origin;
	static const axVec6 infinity;
};

static_assert(sizeof(axVec2) == 2 * sizeof(float), "axVec2 is two floats");
static_assert(sizeof(axVec3) == 3 * sizeof(float), "axVec3 is three floats");
static_assert(sizeof(axVec4) == 4 * sizeof(float), "axVec4 is four floats");
static_assert(sizeof(axVec5) == 5 * sizeof(float), "axVec5 is five floats");
static_assert(sizeof(axVec6) == 6 * sizeof(float), "axVec6 is six floats");
static_assert(sizeof(axPolar3) == 3 * sizeof(float), "axPolar3 is three floats");

#endif
