// axRandom, the game's random generator.
#ifndef VORN3_LIB_MATH_RANDOM_H
#define VORN3_LIB_MATH_RANDOM_H

#include <cstdint>

// The game's linear-congruential random generator. Its sequence is part of
// saved and networked behaviour, so every draw advances the one 32-bit seed
// as seed * 69069 + 1 (wrapping) and yields its low 15 bits.
class axRandom {
public:
	static constexpr int MAX_RAND = 0x7FFF;

	explicit axRandom(int32_t seed = 0) : seed(seed) {}

	void SetSeed(int32_t newSeed) { seed = newSeed; }
	int32_t GetSeed() const { return seed; }

	// 0 to MAX_RAND.
	int RandomInt() {
		seed = static_cast<int32_t>(69069u * static_cast<uint32_t>(seed) + 1u);
		return seed & MAX_RAND;
	}
	// 0 to max - 1; 0 without a draw when max is 0 or less.
	int RandomInt(int max) { return max > 0 ? RandomInt() % max : 0; }
	// [0, 1).
	float RandomFloat() { return static_cast<float>(RandomInt()) / static_cast<float>(MAX_RAND + 1); }
	// [-1, 1).
	float CRandomFloat() { return 2.0f * (RandomFloat() - 0.5f); }

private:
	int32_t seed;
};

#endif
