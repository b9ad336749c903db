// axVecX's sizing, the temporaries' pool, wrapped storage, copies, arithmetic and text.
#include "lib/math/VecX.h"

#include <gtest/gtest.h>

#include "lib/core/Exception.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/RecordingCommon.h"

namespace {

TEST(VecX, SizingZeroesTheTailAndNeverShrinks) {
	axVecX v(3);
	v[0] = v[1] = v[2] = 5.0f;
	// Storage is padded to four floats, and the padding is kept at zero.
	EXPECT_EQ(v.ToFloatPtr()[3], 0.0f);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(v.ToFloatPtr()) % 16, 0u);
	const float *storage = v.ToFloatPtr();
	// Counting starts after v has its block, so only the SetSize calls below are measured.
	axCountingAllocator counting;
	v.SetSize(1);
	// The block made for 3 elements holds 4 after padding, so growing back to 4 needs no new one.
	v.SetSize(4);
	EXPECT_EQ(v.ToFloatPtr(), storage);
	EXPECT_EQ(counting.Allocs(), 0);
	EXPECT_EQ(v[0], 5.0f);
	v.SetSize(2);
	EXPECT_EQ(v.ToFloatPtr()[2], 0.0f);
	EXPECT_EQ(v.ToFloatPtr()[3], 0.0f);

	axVecX empty;
	empty.SetSize(0);
	EXPECT_EQ(empty.ToFloatPtr(), nullptr);
}

TEST(VecX, TemporariesComeFromThePoolUntilTheNextAssignment) {
	axVecX a(4), b(4), c;
	a.Random(1);
	b.Random(2);
	c = a;  // resets the pool
	const axVecX first = -a;
	const axVecX second = a - b;
	EXPECT_NE(first.ToFloatPtr(), second.ToFloatPtr());
	EXPECT_EQ(first[1], -a[1]);
	EXPECT_EQ(second[2], a[2] - b[2]);
	c = second;
	// The pool starts again: the next temporary takes the first block.
	const axVecX third = -b;
	// The same address means that first now reads the values of third. A temporary must not be
	// used after the next assignment to a vector.
	EXPECT_EQ(third.ToFloatPtr(), first.ToFloatPtr());
}

TEST(VecX, ThePoolWrapsAndLargerTemporariesComeFromTheHeap) {
	axVecX scratch;
	// This assignment only rewinds the pool, so that the sizes below start from its first block.
	scratch = axVecX();
	axVecX whole, next;
	// 1024 floats fill the pool, so the next request starts over at the front and shares memory
	// with whole.
	whole.SetTempSize(1024);
	next.SetTempSize(3);
	EXPECT_EQ(next.ToFloatPtr(), whole.ToFloatPtr());
	EXPECT_EQ(next.ToFloatPtr()[3], 0.0f);

	axCountingAllocator counting;
	{
		axVecX large;
		// One float more than the pool holds gets its own heap block, which the destructor has to
		// free.
		large.SetTempSize(1025);
		EXPECT_EQ(counting.Live(), 1);
		large.ToFloatPtr()[1024] = 1.0f;
	}
	EXPECT_EQ(counting.Live(), 0);
}

TEST(VecX, WrappedStorageIsNeitherGrownNorFreed) {
	alignas(16) float data[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
	axVecX copy(2);
	axCountingAllocator counting;
	{
		axVecX v(3, data);
		// Wrapping 3 floats clears the fourth in the caller's array, which held 4. The array must
		// have room for the padding.
		EXPECT_EQ(data[3], 0.0f);
		// Growing past the wrapped 3 stays in the same array, so the caller answers for its
		// length.
		v.SetSize(8);
		EXPECT_EQ(v.ToFloatPtr(), data);
		v = copy;
		EXPECT_EQ(v.ToFloatPtr(), data);
	}
	EXPECT_EQ(counting.Allocs(), 0);
	EXPECT_EQ(counting.Frees(), 0);
}

TEST(VecX, CopiesOwnTheirStorage) {
	axVecX a(5);
	a.Random(3);
	axVecX copy(a);
	EXPECT_NE(copy.ToFloatPtr(), a.ToFloatPtr());
	EXPECT_EQ(copy[4], a[4]);
	axVecX moved(std::move(copy));
	// The source gives up its pointer, so the block has one owner and is freed once.
	EXPECT_EQ(copy.ToFloatPtr(), nullptr);
	EXPECT_EQ(moved[4], a[4]);
}

TEST(VecX, NegativeSizesAreRefused) {
	axCommonRecording common;
	axVecX v;
	EXPECT_THROW(v.SetSize(-1), axException);
	EXPECT_THROW(v.SetTempSize(-4), axException);
	EXPECT_EQ(common->errors.size(), 2u);
	// The throw comes before the size is changed.
	EXPECT_EQ(v.GetSize(), 0);
}

TEST(VecX, ArithmeticAndText) {
	axVecX a(3);
	a[0] = 1.0f;
	a[1] = -2.5f;
	a[2] = 0.25f;
	axVecX b = a;
	b *= 2.0f;
	EXPECT_STREQ(b.ToString(3), "2 -5 0.5");
	b -= a;
	EXPECT_STREQ(b.ToString(), "1 -2.5 0.25");
	// Arithmetic must leave the padding at zero.
	EXPECT_EQ(b.ToFloatPtr()[3], 0.0f);
}

TEST(VecX, RandomFollowsTheLinearCongruentialSequence) {
	axVecX v(2);
	v.Random(0);
	EXPECT_EQ(v[0], 1.0f / 32768.0f);
	EXPECT_EQ(v[1], 3534.0f / 32768.0f);
}

}
