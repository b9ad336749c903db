// axVecX's storage, sizes, temporaries, fills and text.
#include "lib/math/VecX.h"

#include "lib/core/Str.h"
#include "lib/math/Random.h"
#include "lib/simd/Simd.h"

// Manages the three kinds of storage a vector can hold: its own heap block, a block of this shared
// pool, or a caller's array marked by alloced -1. The sizing methods choose the kind and
// FreeStorage gives back heap blocks alone. Operators build their result in a pool block, and
// assignment copies it out and then resets the pool.
axTempPool axVecX::tempPool;

axVecX::axVecX(const axVecX &a) {
	SetSize(a.size);
	SIMDProcessor->Copy16(p, a.p, a.size);
}

// The source is left empty, so its destructor frees nothing.
axVecX::axVecX(axVecX &&a) noexcept : size(a.size), alloced(a.alloced), p(a.p) {
	a.size = 0;
	a.alloced = 0;
	a.p = nullptr;
}

axVecX::~axVecX() {
	FreeStorage();
}

bool axVecX::OwnsHeapStorage() const {
	// Temporaries too large for the pool fail the Contains test and are freed like other heap
	// storage.
	return p && alloced != -1 && !tempPool.Contains(p);
}

void axVecX::FreeStorage() {
	if (OwnsHeapStorage()) {
		axVarSize::Free(p);
	}
	p = nullptr;
	alloced = 0;
}

void axVecX::ZeroTail() {
	// Size 5 clears floats 5 to 7; a multiple of four clears none.
	for (int i = size; i < ((size + 3) & ~3); i++) {
		p[i] = 0.0f;
	}
}

axVecX &axVecX::operator=(const axVecX &a) {
	SetSize(a.size);
	SIMDProcessor->Copy16(p, a.p, a.size);
	tempPool.Reset();
	return *this;
}

void axVecX::SetSize(int length) {
	const int alloc = axVarSize::AllocUnit(length, "axVecX::SetSize");
	// Shrinking keeps the block and its capacity.
	if (alloc > alloced && alloced != -1) {
		FreeStorage();
		p = axVarSize::Allocate(alloc);
		alloced = alloc;
	}
	size = length;
	ZeroTail();
}

void axVecX::SetTempSize(int length) {
	const int alloc = axVarSize::AllocUnit(length, "axVecX::SetTempSize");
	FreeStorage();
	p = tempPool.Take(alloc);
	alloced = alloc;
	size = length;
	ZeroTail();
}

void axVecX::SetData(int length, float *data) {
	// Called for its range check; the rounded size is not used.
	axVarSize::AllocUnit(length, "axVecX::SetData");
	FreeStorage();
	p = data;
	alloced = -1;
	size = length;
	// This writes into the caller's array past length, so 5 elements need room for 8.
	ZeroTail();
}

void axVecX::Zero() {
	SIMDProcessor->Zero16(p, size);
}

void axVecX::Random(int seed) {
	axRandom random(seed);
	for (int i = 0; i < size; i++) {
		p[i] = random.RandomFloat();
	}
}

axVecX axVecX::operator-() const {
	axVecX m;
	m.SetTempSize(size);
	for (int i = 0; i < size; i++) {
		m.p[i] = -p[i];
	}
	return m;
}

axVecX axVecX::operator-(const axVecX &a) const {
	axassert(size == a.size);
	axVecX m;
	m.SetTempSize(size);
	SIMDProcessor->Sub16(m.p, p, a.p, size);
	return m;
}

axVecX &axVecX::operator-=(const axVecX &a) {
	axassert(size == a.size);
	SIMDProcessor->SubAssign16(p, a.p, size);
	return *this;
}

axVecX &axVecX::operator*=(float a) {
	SIMDProcessor->MulAssign16(p, a, size);
	return *this;
}

const char *axVecX::ToString(int precision) const {
	return axStr::FloatsToText(p, size, precision);
}
