// axRandom's sequence of the linear congruential generator and its bounded draws.
#include "lib/math/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, SequenceOfTheLinearCongruentialGenerator) {
	axRandom random;
	const int expected[] = { 1, 3534, 1015, 14284 };
	for (int value : expected) {
		EXPECT_EQ(random.RandomInt(), value);
	}
	EXPECT_EQ(static_cast<uint32_t>(random.GetSeed()), 0xC35937CCu);

	// The seed wraps as a signed 32-bit value; a bounded draw is the value
	// modulo the bound.
	axRandom negative(-5);
	EXPECT_EQ(negative.RandomInt(10), 4);
	EXPECT_EQ(negative.GetSeed(), -345344);

	axRandom fresh(0);
	EXPECT_EQ(fresh.RandomFloat(), 1.0f / 32768.0f);
	EXPECT_EQ(fresh.CRandomFloat(), 2.0f * (3534.0f / 32768.0f - 0.5f));
	// No bound draws nothing.
	fresh.SetSeed(77);
	EXPECT_EQ(fresh.RandomInt(0), 0);
	EXPECT_EQ(fresh.GetSeed(), 77);
}

}
